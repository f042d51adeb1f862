/*
 * Fits texts to boxes and appends them to a page plan. AddLine builds a box from a panel and hands
 * it to AddLineIn, which fits the text and stores the item; AddList takes size and columns from
 * FitList and places its cells itself. Panels are named by index, so a panel must be added before
 * AddLine can use it.
 */
#include "print/label_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/terminal.h"

namespace print {

namespace {

// The gap between two columns and between a list's number, text and time.
constexpr double kColumnGapEm = 1.5;
constexpr double kCellGapEm = 0.4;

}  // namespace

// Trims while one byte is still one character, then converts. Text of nothing but spaces becomes
// empty, which AddLineIn skips.
std::string LabelText(std::string_view cp437) {
  size_t b = cp437.find_first_not_of(' ');
  if (b == std::string_view::npos) return "";
  size_t e = cp437.find_last_not_of(' ');
  return platform::Cp437ToUtf8(std::string(cp437.substr(b, e - b + 1)));
}

int AddPanel(LabelPage& page, const Rect& panel) {
  page.panels.push_back(panel);
  return static_cast<int>(page.panels.size()) - 1;
}

void AddLineIn(LabelPage& page, const TextMeasure& m, int panel, const Rect& box,
               const std::string& text, const LineStyle& style) {
  if (text.empty()) return;
  // A turned line runs along the height of its box, so that is the length it must fit.
  const double length = style.turn == Turn::kNone ? box.w : box.h;
  FittedLine fitted = FitLine(m, text, length, style.base, style.floor, style.bold);
  TextItem item;
  item.box = box;
  item.text = fitted.text;
  item.size = fitted.size;
  item.bold = style.bold;
  item.align = style.align;
  item.turn = style.turn;
  item.cut = fitted.cut;
  item.panel = panel;
  page.texts.push_back(item);
}

double AddLine(LabelPage& page, const TextMeasure& m, int panel, double top,
               const std::string& text, const LineStyle& style) {
  // This reference stays valid through the call below, because AddLineIn appends to the texts and
  // not to the panels.
  const Rect& p = page.panels[static_cast<size_t>(panel)];
  const double height = m.LineHeight(style.base, style.bold);
  Rect box = style.turn == Turn::kNone ? Rect{p.x, top, p.w, height} : Rect{top, p.y, height, p.h};
  AddLineIn(page, m, panel, box, text, style);
  return top + height;
}

ListFit AddList(LabelPage& page, const TextMeasure& m, int panel, const Rect& box,
                const std::vector<ListEntry>& entries, double base, double floor,
                const std::string& moreWord) {
  const int count = static_cast<int>(entries.size());
  ListFit fit = FitList(m, count, box.h, base, floor);
  // Recorded before the empty return, so a list without entries leaves its shape in the plan too.
  page.lists.push_back({fit.size, fit.columns, fit.shown, fit.more});
  if (count == 0) return fit;
  const double size = fit.size, lh = fit.lineHeight;
  const double columnGap = kColumnGapEm * size, cellGap = kCellGapEm * size;
  const double columnWidth = (box.w - columnGap * (fit.columns - 1)) / fit.columns;

  // The widest number and time among the shown entries set the cell widths, so the texts line up
  // down each column.
  double numberWidth = 0, timeWidth = 0;
  for (int i = 0; i < fit.shown; ++i) {
    numberWidth = std::max(numberWidth, m.Width(entries[static_cast<size_t>(i)].number, size));
    timeWidth = std::max(timeWidth, m.Width(entries[static_cast<size_t>(i)].time, size));
  }
  const double textWidth = std::max(0.0, columnWidth - numberWidth - timeWidth - 2 * cellGap);

  const int lines = fit.shown + (fit.more > 0 ? 1 : 0);
  // Rounds up to share the lines evenly instead of filling the first column: 9 lines in 2 columns
  // give 5 rows, so 5 and 4. An empty list has returned by now, so this is at least 1 and can
  // divide below.
  const int rowsUsed = (lines + fit.columns - 1) / fit.columns;
  auto place = [&](int line, double x, double w, const std::string& text, Align align, bool& cut) {
    int column = line / rowsUsed, row = line % rowsUsed;
    TextItem item;
    item.box = {box.x + column * (columnWidth + columnGap) + x, box.y + row * lh, w, lh};
    // Sets `cut` afresh for each cell, so it must run before the item copies the flag.
    item.text = Ellipsize(m, text, w, size, false, cut);
    item.size = size;
    item.align = align;
    item.cut = cut;
    item.panel = panel;
    page.texts.push_back(item);
  };
  bool cut = false;
  for (int i = 0; i < fit.shown; ++i) {
    const ListEntry& e = entries[static_cast<size_t>(i)];
    place(i, 0, numberWidth, e.number, Align::kRight, cut);
    place(i, numberWidth + cellGap, textWidth, e.text, Align::kLeft, cut);
    place(i, columnWidth - timeWidth, timeWidth, e.time, Align::kRight, cut);
  }
  if (fit.more > 0)
    place(fit.shown, 0, columnWidth,
          std::string(kEllipsis) + " " + std::to_string(fit.more) + " " + moreWord, Align::kLeft,
          cut);
  return fit;
}

}  // namespace print
