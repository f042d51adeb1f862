// Fitting text to a box with the fonts the PDF is drawn in: pango measures
// each line in DejaVu Sans, so what the plan says fits does fit on paper.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace print {

// The family every label is set in (Debian's fonts-dejavu-core).
inline constexpr const char* kLabelFont = "DejaVu Sans";
// What a cut text ends in.
inline constexpr const char* kEllipsis = "\xE2\x80\xA6";

class TextMeasure {
 public:
  TextMeasure();
  ~TextMeasure();
  TextMeasure(const TextMeasure&) = delete;
  TextMeasure& operator=(const TextMeasure&) = delete;

  // The logical width of one line of UTF-8 text, in points.
  double Width(const std::string& text, double size, bool bold = false) const;
  // The height of one line at that size.
  double LineHeight(double size, bool bold = false) const;
  // The family pango really took for the label font (a test's check that the
  // font is installed).
  std::string ResolvedFamily() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The longest beginning of the text (whole characters, trailing blanks
// dropped) that fits the width with "…" after it; the text itself when it
// fits whole. `cut` tells which.
std::string Ellipsize(const TextMeasure& m, const std::string& text, double width, double size,
                      bool bold, bool& cut);

struct FittedLine {
  std::string text;
  double size = 0;
  bool cut = false;
};
// A single line: at the base size when it fits, else shrunk as far as the
// floor, and only at the floor cut with "…".
FittedLine FitLine(const TextMeasure& m, const std::string& text, double width, double base,
                   double floor, bool bold = false);

// One entry of a numbered list: "12.", the text, "3:45".
struct ListEntry {
  std::string number, text, time;
};

// How a list fills its box: one column at the base size, else two columns,
// else two columns at smaller sizes down to the floor; what the floor cannot
// hold ends in a line "… N more".
struct ListFit {
  double size = 0;
  double lineHeight = 0;
  int columns = 1;
  int rows = 0;   // lines a column holds
  int shown = 0;  // entries drawn
  int more = 0;   // entries left out, told by the last line
};
ListFit FitList(const TextMeasure& m, int entries, double height, double base, double floor);

}  // namespace print
