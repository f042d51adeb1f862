#include "ui/status_line.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "support/screen_test.h"
#include "ui/message_box.h"
#include "ui/window_kit.h"

namespace {

const uint8_t kDarkGrey = ui::ColorAttr(8, 0);
const uint8_t kRed = ui::ColorAttr(4, 0);

class StatusLineTest : public vytest::ScreenTest {
 protected:
  void SetUp() override { ui::InitWindows(); }

  // The desktop background the indicators are written over.
  void PaintDesktop() { ui::FillArea(1, 1, 23, 80, 177, kDarkGrey); }

  void ExpectAttrRun(int row, int col, int len, uint8_t attr) {
    for (int c = col; c < col + len; ++c) EXPECT_EQ(AttrAt(row, c), attr) << row << "," << c;
  }
};

// --- Progress -----------------------------------------------------------------

TEST_F(StatusLineTest, ProgressTextRoundsToTheNearestPercent) {
  struct Case {
    long done, total;
    const char* text;
  };
  const Case cases[] = {
      {0, 1, "  0% Done"},
      {1, 3, " 33% Done"},
      {2, 3, " 67% Done"},
      {3, 3, "100% Done"},
      {1, 2, " 50% Done"},
      {1, 200, "  1% Done"},    // a half rounds up
      {5, 1000, "  1% Done"},   // 0.5 again, through a different quotient
      {4, 1000, "  0% Done"},
      {199, 200, "100% Done"},  // 99.5
      {100000, 300000, " 33% Done"},
      {2000000000L, 2000000000L, "100% Done"},  // no overflow on large counts
      // Nothing to do: done as soon as done reaches the total, never a division by zero.
      {0, 0, "100% Done"},
      {3, 0, "100% Done"},
      {-1, 0, "  0% Done"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(std::to_string(tc.done) + "/" + std::to_string(tc.total));
    EXPECT_EQ(ui::ProgressText(tc.done, tc.total), tc.text);
  }
}

// The figure is what "%3.0f" prints of the rounded percentage, for every
// count a pass gives it and past both ends.
TEST_F(StatusLineTest, ProgressTextIsPrintfsForEveryCount) {
  for (long total : {1L, 3L, 7L, 200L, 1000L, 4999L, 20000L}) {
    for (long done = -total - 2; done <= 11 * total + 2; done += 1 + total / 500) {
      const double percent = static_cast<double>(done) / static_cast<double>(total) * 100.0;
      char buf[48];
      std::snprintf(buf, sizeof buf, "%3.0f%% Done", std::round(percent));
      ASSERT_EQ(ui::ProgressText(done, total), buf) << done << "/" << total;
    }
  }
}

TEST_F(StatusLineTest, ShowProgressWritesRowTwoFromColumnOneInDarkGrey) {
  PaintDesktop();
  ui::ShowProgress(1, 3);
  EXPECT_EQ(TextAt(2, 1, 9), " 33% Done");
  ExpectAttrRun(2, 1, 9, kDarkGrey);
  EXPECT_EQ(TextAt(2, 10, 1), "\xB1");
  ui::ShowProgress(3, 3);
  EXPECT_EQ(TextAt(2, 1, 10), "100% Done\xB1");
}

// --- Free memory --------------------------------------------------------------

TEST_F(StatusLineTest, FreeMemoryTextHasTwoDecimalsInSixCells) {
  struct Case {
    int64_t bytes;
    const char* text;
  };
  const Case cases[] = {
      {25600, " 25.00K Free"},
      {25599, " 25.00K Free"},
      {320000, "312.50K Free"},
      {20480, " 20.00K Free"},
      {655360, "640.00K Free"},
      {0, "  0.00K Free"},
      // Past 999.99K the figure still fits its twelve cells at column 69.
      {1023994, "999.99K Free"},
      {1023995, "   999K Free"},
      {1024000, "  1000K Free"},
      {16736256, " 16344K Free"},
      {1023999999, "999999K Free"},
      {1024000000, "   976M Free"},
      {4LL * 1024 * 1024 * 1024, "  4096M Free"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.bytes);
    EXPECT_EQ(ui::FreeMemoryText(tc.bytes), tc.text);
  }
  // Below a thousand kilobytes the text is exactly printf's, ties included.
  for (int64_t bytes = 0; bytes < 1023995; bytes += 1 + bytes % 7) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%6.2fK Free", static_cast<double>(bytes) / 1024.0);
    ASSERT_EQ(ui::FreeMemoryText(bytes), buf) << bytes;
  }
}

// A long pass only writes the status rows; they reach the terminal on their
// own while it runs.
TEST_F(StatusLineTest, StatusRowsLetALongPassShowItself) {
  struct CountingDisplay : platform::Display {
    void Flush() override {}
    void Suspend() override {}
    void Resume() override {}
    void LiveUpdate() override { ++updates; }
    int updates = 0;
  } display;
  platform::machine().SetDisplay(&display);
  ui::ShowStatus("Saving File... /");
  ui::ShowProgress(1, 3);
  ui::ShowFreeMemory();
  platform::machine().SetDisplay(nullptr);
  EXPECT_EQ(display.updates, 3);
}

// A pass's status texts: on a terminal the first is due at once and the
// next only when a few milliseconds have passed; on a headless machine
// every one is, so the screen goes through exactly the states it always did.
TEST_F(StatusLineTest, StatusPacerLetsATextThroughEveryFewMillisecondsOnATerminal) {
  ui::StatusPacer headless;
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(headless.Due());

  ui::StatusPacer pacer;
  const struct {
    int64_t now;
    bool due;
  } steps[] = {{1000, true}, {1000, false}, {1004, false}, {1005, true},
               {1007, false}, {1010, true}, {2000, true}, {2001, false}};
  for (const auto& step : steps) EXPECT_EQ(pacer.Due(step.now), step.due) << step.now;
}

TEST(LivePacerTest, FirstCopyAfterAnIntervalThenOnePerInterval) {
  platform::LivePacer pacer;
  pacer.Restart(1000);  // a key was taken
  const struct {
    int64_t now;
    bool due;
  } steps[] = {{1000, false}, {1049, false}, {1050, true}, {1060, false},
               {1099, false}, {1100, true},  {1400, true}, {1449, false}};
  for (const auto& step : steps) EXPECT_EQ(pacer.Due(step.now), step.due) << step.now;
  pacer.Restart(5000);
  EXPECT_FALSE(pacer.Due(5010));
}

TEST_F(StatusLineTest, ShowFreeMemoryTurnsRedBelowTwentyFiveK) {
  struct Case {
    int64_t freeBytes;
    const char* text;
    uint8_t attr;
  };
  const Case cases[] = {
      {25600, " 25.00K Free", kDarkGrey},
      {25599, " 25.00K Free", kRed},  // prints as 25.00 but is below
      {320000, "312.50K Free", kDarkGrey},
      {20480, " 20.00K Free", kRed},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.freeBytes);
    auto& heap = platform::heap();
    heap.Give(heap.Used());
    ASSERT_TRUE(heap.Take(heap.Capacity() - tc.freeBytes));
    ASSERT_EQ(heap.FreeBytes(), tc.freeBytes);
    ui::ShowFreeMemory();
    EXPECT_EQ(TextAt(2, 69, 12), tc.text);
    ExpectAttrRun(2, 69, 12, tc.attr);
  }
}

// --- Change indicators ----------------------------------------------------------

TEST_F(StatusLineTest, ModifiedIndicatorsWriteAndGiveBackTheDesktop) {
  struct Case {
    const char* name;
    void (*show)(bool);
    int col;
    std::string text;
  };
  const Case cases[] = {
      {"catalog", ui::ShowCatalogModified, 1, "Database Modified"},
      {"mix", ui::ShowMixModified, 69, "Mix Modified"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    PaintDesktop();
    std::string desktop = Dump();
    int len = static_cast<int>(tc.text.size());

    tc.show(true);
    EXPECT_EQ(TextAt(23, tc.col, len), tc.text);
    ExpectAttrRun(23, tc.col, len, kDarkGrey);
    // Only its own cells of row 23 change.
    std::string row = TextAt(23, 1, 80);
    EXPECT_EQ(row.substr(0, tc.col - 1), std::string(tc.col - 1, '\xB1'));
    EXPECT_EQ(row.substr(tc.col - 1 + len), std::string(80 - (tc.col - 1 + len), '\xB1'));

    tc.show(false);
    EXPECT_EQ(Dump(), desktop);
    ExpectAttrRun(23, 1, 80, kDarkGrey);
  }
}

TEST_F(StatusLineTest, IndicatorsKeepToTheirOwnColumns) {
  PaintDesktop();
  ui::ShowCatalogModified(true);
  ui::ShowMixModified(true);
  EXPECT_EQ(TextAt(23, 1, 80),
            "Database Modified" + std::string(51, '\xB1') + "Mix Modified");
  ui::ShowCatalogModified(false);
  EXPECT_EQ(TextAt(23, 1, 80), std::string(68, '\xB1') + "Mix Modified");
}

// --- Dividers and the cursor ----------------------------------------------------

TEST_F(StatusLineTest, DrawWindowDividerJoinsBothSidesOfTheFrame) {
  struct Case {
    int left, top, width;
  };
  const Case cases[] = {{2, 3, 78}, {21, 8, 42}, {1, 1, 80}, {10, 20, 2}};
  for (const Case& tc : cases) {
    SCOPED_TRACE(std::to_string(tc.left) + "," + std::to_string(tc.width));
    ui::InitWindows();
    ui::DrawWindowDivider(tc.left, tc.top, tc.width, 14, 1);
    int row = tc.top + 2, right = tc.left + tc.width - 1;
    EXPECT_EQ(TextAt(row, tc.left, 1), "\xC7");
    EXPECT_EQ(TextAt(row, tc.left + 1, tc.width - 2), std::string(tc.width - 2, '\xC4'));
    EXPECT_EQ(TextAt(row, right, 1), "\xB6");
    ExpectAttrRun(row, tc.left, tc.width, 0x1E);
    // Nothing outside it.
    if (tc.left > 1) {
      EXPECT_EQ(AttrAt(row, tc.left - 1), 7);
    }
    if (right < 80) {
      EXPECT_EQ(AttrAt(row, right + 1), 7);
    }
    EXPECT_EQ(TextAt(row - 1, 1, 80), std::string(80, ' '));
  }
}

TEST_F(StatusLineTest, DrawWindowDividerOfNoWidthDrawsNothing) {
  std::string before = Dump();
  ui::DrawWindowDivider(5, 5, 1, 15, 0);
  ui::DrawWindowDivider(5, 5, 0, 15, 0);
  ui::DrawWindowDivider(5, 5, -3, 15, 0);
  EXPECT_EQ(Dump(), before);
}

TEST_F(StatusLineTest, GotoInWindowIsRelativeToTheTextRegion) {
  ui::GotoInWindow(3, 2, 4, 1);  // whole screen: column 7, row 3
  EXPECT_EQ(screen().CursorRow(), 3);
  EXPECT_EQ(screen().CursorCol(), 7);

  ui::OpenWindow(5, 10, 10, 40, 0x1F, 0x1F, ui::kFrameDouble, ui::kNoShadow, 0);
  // The text region starts at row 6, column 11.
  ui::GotoInWindow(3, 2, 4, 1);
  EXPECT_EQ(screen().CursorRow(), 6 + 3 - 1);
  EXPECT_EQ(screen().CursorCol(), 11 + 7 - 1);
  EXPECT_EQ(screen().WhereX(), 7);
  EXPECT_EQ(screen().WhereY(), 3);
  screen().Write("x");
  EXPECT_EQ(TextAt(8, 17, 1), "x");
}

// --- Spinner ------------------------------------------------------------------

TEST_F(StatusLineTest, SpinnerTurnsThroughEightCharactersAndWraps) {
  const std::string turns = "/-\\|/-\\|";
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(ui::SpinnerChar(i), turns[i - 1]) << i;
  struct Case {
    int index;
    char ch;
  };
  const Case wraps[] = {{0, '|'}, {9, '/'}, {10, '-'}, {16, '|'}, {-1, '\\'}, {-8, '|'}};
  for (const Case& tc : wraps) EXPECT_EQ(ui::SpinnerChar(tc.index), tc.ch) << tc.index;

  int i = 1;
  std::string seen;
  for (int n = 0; n < 10; ++n, i = ui::NextSpinner(i)) seen.push_back(ui::SpinnerChar(i));
  EXPECT_EQ(seen, turns + "/-");
}

}  // namespace
