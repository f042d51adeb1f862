// A printed label as a plan: the sheet, the cut boxes and fold lines, and
// every text already fitted to its place. The layouts make it, the PDF
// renderer only draws it, and tests read it without drawing anything.
#pragma once
#include <string>
#include <vector>

namespace print {

// Millimetres as the PDF's points.
constexpr double Mm(double mm) { return mm * 72.0 / 25.4; }

// A box on the sheet in points, from the sheet's top left corner.
struct Rect {
  double x = 0, y = 0, w = 0, h = 0;
  double Right() const { return x + w; }
  double Bottom() const { return y + h; }
  bool Holds(const Rect& r, double slack = 0.01) const {
    return r.x >= x - slack && r.y >= y - slack && r.Right() <= Right() + slack &&
           r.Bottom() <= Bottom() + slack;
  }
};

enum class Align { kLeft, kCentre, kRight };
// Text along a spine: kUp reads from the bottom up, kDown from the top down.
enum class Turn { kNone, kUp, kDown };

struct TextItem {
  Rect box;          // the line's box on the sheet (for a turned text, its box as drawn)
  std::string text;  // UTF-8, already cut to fit (ending in "…" when it was)
  double size = 10;  // points
  bool bold = false;
  Align align = Align::kLeft;
  Turn turn = Turn::kNone;
  bool cut = false;  // shortened with "…"
  int panel = 0;     // index of the panel that holds it
};

// A line on the sheet: the cut lines are solid, the fold lines dashed.
struct Line {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct LabelPage {
  std::string paperName;
  double width = 0, height = 0;  // the sheet, in points
  std::string title;             // the PDF's title
  std::vector<Rect> cuts;        // the outlines to cut along
  std::vector<Line> folds;       // dashed, inside the cut boxes
  std::vector<Rect> panels;      // where text may go: inside a cut box, between folds
  std::vector<TextItem> texts;
  // How each numbered list was fitted, in the order they were laid out.
  struct ListShape {
    double size = 0;
    int columns = 1, shown = 0, more = 0;
  };
  std::vector<ListShape> lists;
};

}  // namespace print
