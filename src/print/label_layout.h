// The pieces both label layouts are made of: fitted lines and numbered lists
// placed into a panel of the plan.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "print/label_page.h"
#include "print/text_fit.h"

namespace print {

// Catalog text (code page 437) as UTF-8, blanks at both ends dropped.
std::string LabelText(std::string_view cp437);

// The panel's index after adding it.
int AddPanel(LabelPage& page, const Rect& panel);

struct LineStyle {
  double base = 10, floor = 7;
  bool bold = false;
  Align align = Align::kLeft;
  Turn turn = Turn::kNone;
};

// One line fitted to a box whose top is at `top` (for a turned line: whose
// edge is there, across the turn) and whose length is the panel's; the box
// is the line's height at the base size. Returns the box's far edge.
double AddLine(LabelPage& page, const TextMeasure& m, int panel, double top,
               const std::string& text, const LineStyle& style);
// The same in a box given whole.
void AddLineIn(LabelPage& page, const TextMeasure& m, int panel, const Rect& box,
               const std::string& text, const LineStyle& style);

// A numbered list in the box, laid out as FitList says; `moreWord` names what
// is left out in the last line ("… 8 more songs").
ListFit AddList(LabelPage& page, const TextMeasure& m, int panel, const Rect& box,
                const std::vector<ListEntry>& entries, double base, double floor,
                const std::string& moreWord);

}  // namespace print
