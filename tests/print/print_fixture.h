// What the print tests share: a headless machine in a fresh folder, records
// built by hand, the plan's checks, and poppler's tools run on a PDF.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "print/label_page.h"
#include "print/text_fit.h"
#include "support/screen_test.h"

namespace printtest {

// "A song title of sixty characters, number 07 ..." cut to exactly 60.
inline std::string SixtyCharacters(int n) {
  std::string t = "A song title of sixty characters, number " + std::to_string(n) +
                  " and then some more words to fill";
  t.resize(60, '.');
  return t;
}

// Runs a command and gives back what it printed; false when it failed.
inline bool Run(const std::string& command, std::string& out) {
  out.clear();
  std::FILE* p = popen(command.c_str(), "r");
  if (!p) return false;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  return pclose(p) == 0;
}

inline bool HaveTool(const std::string& name) {
  std::string out;
  return Run("command -v " + name + " >/dev/null 2>&1", out);
}

// The checks every plan must pass: its boxes inside the sheet, every panel
// inside a cut box and clear of the fold lines, every text inside its panel,
// no wider than its box at its size, never below the floor, and a text that
// was shortened ends in "…".
inline void ExpectFitted(const print::LabelPage& page, const print::TextMeasure& m, double floor) {
  const print::Rect sheet{0, 0, page.width, page.height};
  for (const print::Rect& cut : page.cuts) EXPECT_TRUE(sheet.Holds(cut));
  for (size_t p = 0; p < page.panels.size(); ++p) {
    const print::Rect& panel = page.panels[p];
    bool inCut = false;
    for (const print::Rect& cut : page.cuts) inCut = inCut || cut.Holds(panel);
    EXPECT_TRUE(inCut) << "panel " << p;
    for (const print::Line& fold : page.folds) {
      bool crossesX = fold.x1 > panel.x + 0.01 && fold.x1 < panel.Right() - 0.01;
      bool alongY = fold.y1 < panel.Bottom() && fold.y2 > panel.y;
      EXPECT_FALSE(crossesX && alongY) << "a fold runs through panel " << p;
    }
  }
  for (const print::TextItem& t : page.texts) {
    SCOPED_TRACE(t.text);
    ASSERT_GE(t.panel, 0);
    ASSERT_LT(static_cast<size_t>(t.panel), page.panels.size());
    EXPECT_TRUE(page.panels[static_cast<size_t>(t.panel)].Holds(t.box));
    const double length = t.turn == print::Turn::kNone ? t.box.w : t.box.h;
    const double across = t.turn == print::Turn::kNone ? t.box.h : t.box.w;
    EXPECT_LE(m.Width(t.text, t.size, t.bold), length + 0.01);
    EXPECT_LE(m.LineHeight(t.size, t.bold), across + 0.01);
    EXPECT_GE(t.size, floor - 1e-9);
    if (t.cut) {
      ASSERT_GE(t.text.size(), 3u);
      EXPECT_EQ(t.text.substr(t.text.size() - 3), print::kEllipsis);
    }
  }
}

// How many list entries were drawn: their numbers ("12.") are texts of their own.
inline int NumberItems(const print::LabelPage& page) {
  int n = 0;
  for (const print::TextItem& t : page.texts)
    if (t.text.size() >= 2 && t.text.back() == '.' &&
        t.text.find_first_not_of("0123456789") == t.text.size() - 1)
      ++n;
  return n;
}

}  // namespace printtest
