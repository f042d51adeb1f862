/*
 * Draws a finished page plan as a one-page PDF in memory and writes such bytes to a file.
 * RenderPdf strokes cuts and folds, then passes the texts through DrawText with one shared layout,
 * while cairo streams its output into a string through Append. The font settings must match those
 * of TextMeasure, or the fitted sizes would no longer hold.
 */
#include "print/pdf_label.h"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>

#include <cmath>

#include "platform/dos_file.h"
#include "print/text_fit.h"

namespace print {

namespace {

constexpr double kCutLine = 0.4;   // points
constexpr double kFoldLine = 0.4;
constexpr double kFoldDash[] = {3.0, 2.0};

// Cairo calls this for each chunk it puts out; the closure is RenderPdf's string, which must
// outlive the surface.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void DrawText(cairo_t* cr, PangoLayout* layout, const TextItem& item) {
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, kLabelFont);
  pango_font_description_set_weight(font, item.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  // An absolute size is in device units, which are points on a PDF surface, so no screen
  // resolution enters into it.
  pango_font_description_set_absolute_size(font, item.size * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  pango_layout_set_text(layout, item.text.data(), static_cast<int>(item.text.size()));

  const bool turned = item.turn != Turn::kNone;
  const double length = turned ? item.box.h : item.box.w;
  const double across = turned ? item.box.w : item.box.h;
  // The plan has fitted the text already; the width and the ellipsis only
  // make sure that nothing ever runs past the box.
  pango_layout_set_width(layout, static_cast<int>(std::floor(length * PANGO_SCALE)));
  pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
  pango_layout_set_alignment(layout, item.align == Align::kCentre  ? PANGO_ALIGN_CENTER
                                     : item.align == Align::kRight ? PANGO_ALIGN_RIGHT
                                                                   : PANGO_ALIGN_LEFT);
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  // The height at the size really used, which is below the box's when the text was shrunk; the
  // difference centres the line across its box.
  const double height = static_cast<double>(logical.height) / PANGO_SCALE;

  // Saved and restored around each text, so one item's shift and turn do not carry over to the
  // next.
  cairo_save(cr);
  switch (item.turn) {
    case Turn::kNone: cairo_translate(cr, item.box.x, item.box.y); break;
    case Turn::kUp:
      // From the bottom left corner, a quarter turn back makes the text run up the page and its
      // lines stack to the right: the local point (10, 2) lands at (x + 2, Bottom - 10).
      cairo_translate(cr, item.box.x, item.box.Bottom());
      cairo_rotate(cr, -M_PI / 2);
      break;
    case Turn::kDown:
      cairo_translate(cr, item.box.Right(), item.box.y);
      cairo_rotate(cr, M_PI / 2);
      break;
  }
  cairo_move_to(cr, 0, (across - height) / 2);
  // Must follow the turn and precede the drawing, so that the layout matches the rotated context.
  pango_cairo_update_layout(cr, layout);
  pango_cairo_show_layout(cr, layout);
  cairo_restore(cr);
}

}  // namespace

std::string RenderPdf(const LabelPage& page) {
  std::string bytes;
  cairo_surface_t* surface =
      cairo_pdf_surface_create_for_stream(Append, &bytes, page.width, page.height);
  // Cairo reports a failure through the status of an object it still returns, so that object is
  // destroyed here too.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return "";
  }
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, page.title.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Vinylary! v1.00b");
  cairo_t* cr = cairo_create(surface);

  // Cut lines solid, fold lines dashed in grey.
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, kCutLine);
  for (const Rect& r : page.cuts) {
    const double half = kCutLine / 2;  // the line lies inside the box
    // A stroke lies half on each side of its path. A box from 162 to 450 gets a path from 162.2 to
    // 449.8, so the ink ends on the box's edges.
    cairo_rectangle(cr, r.x + half, r.y + half, r.w - kCutLine, r.h - kCutLine);
  }
  cairo_stroke(cr);
  cairo_set_source_rgb(cr, 0.45, 0.45, 0.45);
  cairo_set_line_width(cr, kFoldLine);
  cairo_set_dash(cr, kFoldDash, 2, 0);
  for (const Line& l : page.folds) {
    cairo_move_to(cr, l.x1, l.y1);
    cairo_line_to(cr, l.x2, l.y2);
  }
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);

  cairo_set_source_rgb(cr, 0, 0, 0);
  PangoLayout* layout = pango_cairo_create_layout(cr);
  pango_layout_set_single_paragraph_mode(layout, TRUE);
  for (const TextItem& item : page.texts) DrawText(cr, layout, item);
  g_object_unref(layout);

  cairo_show_page(cr);
  cairo_destroy(cr);
  // Finishing flushes the rest of the PDF through Append, so the bytes are complete and the status
  // is final only after this.
  cairo_surface_finish(surface);
  const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok ? bytes : std::string();
}

int WritePdfFile(const std::string& dosPath, const std::string& bytes) {
  platform::dos::TextWriter out;
  if (int err = out.Create(dosPath)) return err;
  if (bytes.empty() || !out.Write(bytes)) {
    // Empty bytes never reach Write, so the writer may hold no error of its own; the fallback code
    // still reports the failure.
    int err = out.Error() ? out.Error() : platform::dos::kDiskWriteError;
    out.Abandon();
    return err;
  }
  return out.Commit();
}

}  // namespace print
