#include "screens/screen_picture.h"

#include <cstring>

#include "platform/terminal.h"
#include "platform/utf8.h"

namespace screens {

namespace {

// The colours of the DOS text screen, as the VGA draws them.
constexpr unsigned kPalette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                   0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                   0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

void SetColor(cairo_t* cr, int index) {
  // The mask keeps the index inside the 16 entries. Each colour byte is scaled to cairo's 0 to 1
  // range: 0xAA5500 becomes about 0.67, 0.33 and 0.
  const unsigned rgb = kPalette[index & 15];
  cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

// Lines and blocks are drawn as shapes, not taken from the font: they must
// meet their neighbours edge to edge as on the DOS screen.
bool DrawShape(cairo_t* cr, char32_t cp, double x, double y) {
  const double w = kCellWidth, h = kCellHeight;
  switch (cp) {
    case U'█': cairo_rectangle(cr, x, y, w, h); break;
    case U'▀': cairo_rectangle(cr, x, y, w, h / 2); break;
    case U'▄': cairo_rectangle(cr, x, y + h / 2, w, h / 2); break;
    case U'▌': cairo_rectangle(cr, x, y, w / 2, h); break;
    case U'▐': cairo_rectangle(cr, x + w / 2, y, w / 2, h); break;
    case U'░':
    case U'▒':
    case U'▓': {
      // A dot pattern of a quarter, a half or three quarters of the cell.
      for (int py = 0; py < kCellHeight; ++py)
        for (int px = 0; px < kCellWidth; ++px) {
          // One pixel in each 2 by 2 square is a corner, so of the cell's 200 pixels ░ lights 50,
          // ▒ 100 as a checkerboard, and ▓ the 150 that ░ leaves dark. Both cell sides are even,
          // so the pattern runs on unbroken into the next cell.
          const bool corner = px % 2 == 0 && py % 2 == 0;
          const bool on = cp == U'░' ? corner : cp == U'▒' ? (px + py) % 2 == 0 : !corner;
          if (on) cairo_rectangle(cr, x + px, y + py, 1, 1);
        }
      break;
    }
    // Returns before anything is added to the path, so the caller can go on to the font with a
    // clean context.
    default: return false;
  }
  cairo_fill(cr);
  return true;
}

// Box drawing: which of the four arms a character has, and whether each is
// single (1) or double (2).
struct Arms {
  // 0 means that the character has no arm on that side.
  int up, down, left, right;
};
// Leaves the arms untouched and returns false when the character is not a box line.
bool BoxArms(char32_t cp, Arms& a) {
  struct Entry {
    char32_t cp;
    Arms arms;
  };
  static const Entry table[] = {
      {U'─', {0, 0, 1, 1}}, {U'│', {1, 1, 0, 0}}, {U'┌', {0, 1, 0, 1}}, {U'┐', {0, 1, 1, 0}},
      {U'└', {1, 0, 0, 1}}, {U'┘', {1, 0, 1, 0}}, {U'├', {1, 1, 0, 1}}, {U'┤', {1, 1, 1, 0}},
      {U'┬', {0, 1, 1, 1}}, {U'┴', {1, 0, 1, 1}}, {U'┼', {1, 1, 1, 1}}, {U'═', {0, 0, 2, 2}},
      {U'║', {2, 2, 0, 0}}, {U'╔', {0, 2, 0, 2}}, {U'╗', {0, 2, 2, 0}}, {U'╚', {2, 0, 0, 2}},
      {U'╝', {2, 0, 2, 0}}, {U'╠', {2, 2, 0, 2}}, {U'╣', {2, 2, 2, 0}}, {U'╦', {0, 2, 2, 2}},
      {U'╩', {2, 0, 2, 2}}, {U'╬', {2, 2, 2, 2}}, {U'╒', {0, 1, 0, 2}}, {U'╓', {0, 2, 0, 1}},
      {U'╕', {0, 1, 2, 0}}, {U'╖', {0, 2, 1, 0}}, {U'╘', {1, 0, 0, 2}}, {U'╙', {2, 0, 0, 1}},
      {U'╛', {1, 0, 2, 0}}, {U'╜', {2, 0, 1, 0}}, {U'╞', {1, 1, 0, 2}}, {U'╟', {2, 2, 0, 1}},
      {U'╡', {1, 1, 2, 0}}, {U'╢', {2, 2, 1, 0}}, {U'╤', {0, 1, 2, 2}}, {U'╥', {0, 2, 1, 1}},
      {U'╧', {1, 0, 2, 2}}, {U'╨', {2, 0, 1, 1}}, {U'╪', {1, 1, 2, 2}}, {U'╫', {2, 2, 1, 1}},
  };
  for (const Entry& e : table)
    if (e.cp == cp) {
      a = e.arms;
      return true;
    }
  return false;
}

void DrawBox(cairo_t* cr, const Arms& a, double x, double y) {
  // Integer halves, 5 and 10, keep every stroke on whole pixels, so antialiasing does not blur it.
  const double cx = x + kCellWidth / 2, cy = y + kCellHeight / 2;
  const double gap = 2;  // between the two strokes of a double line
  auto rect = [&](double x0, double y0, double x1, double y1) { cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0); };
  // Horizontal arms.
  const bool doubleH = a.left == 2 || a.right == 2;
  // Arms that cross a double line must reach its far stroke, so each direction needs to know
  // whether the other one is double.
  const bool doubleV = a.up == 2 || a.down == 2;
  for (int side = 0; side < 2; ++side) {
    const int arm = side == 0 ? a.left : a.right;
    if (arm == 0) continue;
    // Both arms cover the centre pixel: the left one spans 0 to 6 and the right one 5 to 10, so a
    // lone arm still reaches the middle. The overlap does no harm, since one fill paints it all.
    const double x0 = side == 0 ? x : cx, x1 = side == 0 ? cx + 1 : x + kCellWidth;
    // A double arm meeting a double vertical stops at the outer stroke, as the
    // glyphs' corners do; simple and clean at this size.
    const double ext0 = side == 0 ? x0 : (doubleV ? cx - gap : cx);
    const double ext1 = side == 0 ? (doubleV ? cx + gap + 1 : x1) : x1;
    if (arm == 2) {
      rect(ext0, cy - gap, ext1, cy - gap + 1);
      rect(ext0, cy + gap, ext1, cy + gap + 1);
    } else {
      rect(ext0, cy, ext1, cy + 1);
    }
  }
  for (int side = 0; side < 2; ++side) {
    const int arm = side == 0 ? a.up : a.down;
    if (arm == 0) continue;
    // The same rule turned upright. For ╒ the lower arm starts at cy - gap, 8 pixels down, where
    // it meets the upper of the two horizontal strokes; starting at cy would leave a notch in the
    // corner.
    const double y0 = side == 0 ? y : (doubleH ? cy - gap : cy);
    const double y1 = side == 0 ? (doubleH ? cy + gap + 1 : cy + 1) : y + kCellHeight;
    if (arm == 2) {
      rect(cx - gap, y0, cx - gap + 1, y1);
      rect(cx + gap, y0, cx + gap + 1, y1);
    } else {
      rect(cx, y0, cx + 1, y1);
    }
  }
  cairo_fill(cr);
}

}  // namespace

cairo_surface_t* DrawScreen(const platform::Screen& screen) {
  using platform::Screen;
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, Screen::kCols * kCellWidth, Screen::kRows * kCellHeight);
  cairo_t* cr = cairo_create(surface);
  cairo_select_font_face(cr, "DejaVu Sans Mono", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 16);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  const double baseline = (kCellHeight - (fe.ascent + fe.descent)) / 2 + fe.ascent;
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);

  for (int r = 1; r <= Screen::kRows; ++r)
    for (int c = 1; c <= Screen::kCols; ++c) {
      const platform::Cell cell = screen.Get(r, c);
      // A wide character is drawn with its left half, both cells at once.
      if (cell.span == 2 && c > 1) continue;
      const double width = cell.span == 1 && c < Screen::kCols ? 2 * kCellWidth : kCellWidth;
      const double x = (c - 1) * kCellWidth, y = (r - 1) * kCellHeight;
      // Background in the high nibble (its top bit is blinking, drawn still).
      SetColor(cr, (cell.attr >> 4) & 7);
      cairo_rectangle(cr, x, y, width, kCellHeight);
      cairo_fill(cr);
      SetColor(cr, cell.attr & 15);
      const char32_t cp = cell.uc != 0 ? cell.uc : platform::Cp437ToUnicode(cell.ch);
      if ((cp == U' ' || cp == 0) && cell.marks[0] == 0) continue;
      Arms arms{};
      if (BoxArms(cp, arms)) {
        DrawBox(cr, arms, x, y);
        continue;
      }
      if (DrawShape(cr, cp, x, y)) continue;
      std::string utf8;
      platform::AppendUtf8(utf8, cp);
      for (char32_t m : cell.marks)
        if (m != 0) platform::AppendUtf8(utf8, m);
      cairo_text_extents_t te;
      cairo_text_extents(cr, utf8.c_str(), &te);
      cairo_move_to(cr, x + (width - te.x_advance) / 2, y + baseline);
      cairo_show_text(cr, utf8.c_str());
    }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  return surface;
}

bool SamePixels(cairo_surface_t* a, cairo_surface_t* b) {
  // A PNG that is missing or unreadable gives a surface in an error state, so it counts as
  // different and its pixel data is never touched.
  if (cairo_surface_status(a) != CAIRO_STATUS_SUCCESS || cairo_surface_status(b) != CAIRO_STATUS_SUCCESS) return false;
  const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
  if (w != cairo_image_surface_get_width(b) || h != cairo_image_surface_get_height(b)) return false;
  // Pending drawing must reach the image memory before it is read directly.
  cairo_surface_flush(a);
  cairo_surface_flush(b);
  const unsigned char* pa = cairo_image_surface_get_data(a);
  const unsigned char* pb = cairo_image_surface_get_data(b);
  // Rows are stepped by each image's own stride, which may be more than 4 bytes times the width.
  const int sa = cairo_image_surface_get_stride(a), sb = cairo_image_surface_get_stride(b);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t va, vb;
      std::memcpy(&va, pa + y * sa + 4 * x, 4);
      std::memcpy(&vb, pb + y * sb + 4 * x, 4);
      // Only the colour: an RGB24 image leaves the top byte undefined.
      if ((va & 0xFFFFFF) != (vb & 0xFFFFFF)) return false;
    }
  return true;
}

}  // namespace screens
