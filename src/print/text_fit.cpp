/*
 * Measures text with Pango and chooses the size, shortening and columns that fit a given space.
 * FitLine and FitList try sizes from the base down to the floor, asking TextMeasure at each step;
 * FitLine turns to Ellipsize only when shrinking is not enough. All measuring goes through one
 * layout held by TextMeasure, which is set anew before each reading.
 */
#include "print/text_fit.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace print {

namespace {

// Sizes step down by half a point between the base and the floor.
constexpr double kSizeStep = 0.5;

// Byte offsets where UTF-8 characters begin: bytes of the form 10xxxxxx continue a character and
// are skipped. "Åg" is three bytes and gives 0 and 2, so a cut at an offset never splits a
// character.
std::vector<size_t> CharStarts(const std::string& s) {
  std::vector<size_t> starts;
  for (size_t i = 0; i < s.size(); ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
  return starts;
}

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

// Width and LineHeight are const but overwrite this layout, so one TextMeasure must not be used
// from two threads at once.
struct TextMeasure::Impl {
  PangoContext* context = nullptr;
  PangoLayout* layout = nullptr;

  void Set(const std::string& text, double size, bool bold) {
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, kLabelFont);
    pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  }
  // The logical box, not the ink: it counts spacing and blanks, and its height does not shrink for
  // letters without tails.
  PangoRectangle Logical() {
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    return logical;
  }
};

TextMeasure::TextMeasure() : impl_(std::make_unique<Impl>()) {
  impl_->context = pango_font_map_create_context(pango_cairo_font_map_get_default());
  // The metrics a PDF surface uses: unhinted, so a measured line is the line drawn.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(impl_->context, options);
  cairo_font_options_destroy(options);
  impl_->layout = pango_layout_new(impl_->context);
  pango_layout_set_single_paragraph_mode(impl_->layout, TRUE);
}

TextMeasure::~TextMeasure() {
  // Drops the references the constructor took; the default font map belongs to Pango and is not
  // released.
  g_object_unref(impl_->layout);
  g_object_unref(impl_->context);
}

double TextMeasure::Width(const std::string& text, double size, bool bold) const {
  impl_->Set(text, size, bold);
  return static_cast<double>(impl_->Logical().width) / PANGO_SCALE;
}

double TextMeasure::LineHeight(double size, bool bold) const {
  impl_->Set("\xC3\x85g", size, bold);  // "Åg": the tallest and the lowest
  return static_cast<double>(impl_->Logical().height) / PANGO_SCALE;
}

std::string TextMeasure::ResolvedFamily() const {
  PangoFontDescription* want = pango_font_description_from_string(kLabelFont);
  PangoFont* font = pango_context_load_font(impl_->context, want);
  pango_font_description_free(want);
  if (!font) return "";
  PangoFontDescription* got = pango_font_describe(font);
  std::string family = pango_font_description_get_family(got) ? pango_font_description_get_family(got) : "";
  pango_font_description_free(got);
  g_object_unref(font);
  return family;
}

std::string Ellipsize(const TextMeasure& m, const std::string& text, double width, double size,
                      bool bold, bool& cut) {
  cut = false;
  if (m.Width(text, size, bold) <= width) return text;
  cut = true;
  const std::vector<size_t> starts = CharStarts(text);
  // The most characters whose beginning and "…" still fit.
  size_t lo = 0, hi = starts.size();
  auto candidate = [&](size_t chars) {
    std::string head = chars < starts.size() ? text.substr(0, starts[chars]) : text;
    return TrimRight(head) + kEllipsis;
  };
  while (lo < hi) {
    // Rounded up, because `lo = mid` would otherwise repeat forever once `hi` is `lo + 1`.
    size_t mid = (lo + hi + 1) / 2;
    if (m.Width(candidate(mid), size, bold) <= width)
      lo = mid;
    else
      hi = mid - 1;
  }
  // If not even one character fits, `lo` is 0 and the result is "…" alone, even where that is
  // wider than the width.
  return candidate(lo);
}

FittedLine FitLine(const TextMeasure& m, const std::string& text, double width, double base,
                   double floor, bool bold) {
  FittedLine line{text, base, false};
  // The small allowance keeps the floor itself among the sizes tried despite rounding; 6.5 down to
  // 5 tries 6.5, 6, 5.5 and 5.
  for (double size = base; size >= floor - 1e-9; size -= kSizeStep) {
    line.size = size;
    if (m.Width(text, size, bold) <= width) return line;
  }
  line.size = floor;
  line.text = Ellipsize(m, text, width, floor, bold, line.cut);
  return line;
}

ListFit FitList(const TextMeasure& m, int entries, double height, double base, double floor) {
  ListFit fit;
  auto rowsAt = [&](double size) {
    double lh = m.LineHeight(size);
    // The allowance keeps a quotient such as 4.9999999999 from losing a row that does fit.
    return std::max(0, static_cast<int>(std::floor(height / lh + 1e-9)));
  };
  auto tryFit = [&](double size, int columns) {
    int rows = rowsAt(size);
    // Leaves `fit` untouched on a failure, so the first size that holds all entries is the one
    // returned.
    if (rows * columns < entries) return false;
    fit.size = size;
    fit.lineHeight = m.LineHeight(size);
    fit.columns = columns;
    fit.rows = rows;
    fit.shown = entries;
    fit.more = 0;
    return true;
  };
  if (tryFit(base, 1)) return fit;
  for (double size = base; size >= floor - 1e-9; size -= kSizeStep)
    if (tryFit(size, 2)) return fit;
  // At the floor in two columns, the last line says how many are left out.
  fit.size = floor;
  fit.lineHeight = m.LineHeight(floor);
  fit.columns = 2;
  fit.rows = rowsAt(floor);
  int room = fit.rows * 2;
  // One slot is given up for the closing line. With 10 rows there are 20 slots: of 25 entries 19
  // are shown and 6 are told as left out.
  fit.shown = std::max(0, room - 1);
  fit.more = entries - fit.shown;
  return fit;
}

}  // namespace print
