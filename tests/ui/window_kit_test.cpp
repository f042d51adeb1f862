#include "ui/window_kit.h"

#include "support/screen_test.h"
#include "ui/screen_snapshot.h"

namespace {

using vytest::ScreenTest;

class WindowKitTest : public ScreenTest {
 protected:
  void SetUp() override { ui::InitWindows(); }
};

TEST_F(WindowKitTest, ClosingRestoresEveryCellAndAttribute) {
  PaintPattern();
  const auto before = Cells();

  ui::OpenWindow(5, 10, 8, 30, 0x1F, 0x1E, ui::kFrameDouble, ui::kShadowLowerLeft, 1);
  ui::OpenWindow(7, 3, 6, 40, 0x4F, 0x4F, ui::kFrameSingle, ui::kShadowLowerRight, 0);
  EXPECT_EQ(ui::WindowCount(), 2);
  ui::CloseWindow();
  ui::CloseWindow();

  EXPECT_TRUE(Cells() == before);
  EXPECT_EQ(platform::heap().Used(), 0);
}

// What changes beside a window while it is open (an indicator on the row under
// a shadowless window) stays changed when it closes; only covered cells return.
TEST_F(WindowKitTest, ClosingKeepsCellsTheWindowDidNotCover) {
  struct Case {
    int shadow;
    int row, col;      // a cell just outside the box
    bool putBack;      // under the shadow: restored
  } cases[] = {
      {ui::kNoShadow, 23, 10, false},        // row beneath the box
      {ui::kNoShadow, 10, 1, false},         // two columns left of the box
      {ui::kNoShadow, 10, 80, false},        // two columns right of the box
      {ui::kShadowLowerLeft, 23, 10, true},  // under the shadow's bottom row
      {ui::kShadowLowerLeft, 10, 80, false}, // the side without shadow
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shadow * 1000 + c.row * 100 + c.col);
    PaintPattern();
    ui::OpenWindow(3, 3, 20, 76, 0x1F, 0x1F, ui::kFrameDouble, c.shadow, 0);
    platform::screen().Put(c.row, c.col, 'X', 0x07);
    const platform::Cell saved = Cells()[(c.row - 1) * 80 + (c.col - 1)];
    ui::CloseWindow();
    if (c.putBack)
      EXPECT_NE(TextAt(c.row, c.col, 1), "X");
    else
      EXPECT_EQ(TextAt(c.row, c.col, 1), std::string(1, static_cast<char>(saved.ch)));
  }
}

TEST_F(WindowKitTest, OpenDrawsFrameShadowAndTextRegion) {
  ui::OpenWindow(10, 28, 6, 25, 0x4F, 0x4F, ui::kFrameDouble, ui::kShadowLowerLeft, 1);
  EXPECT_EQ(TextAt(10, 28, 1), "\xC9");
  EXPECT_EQ(TextAt(10, 52, 1), "\xBB");
  EXPECT_EQ(TextAt(15, 28, 1), "\xC8");
  EXPECT_EQ(TextAt(15, 52, 1), "\xBC");
  EXPECT_EQ(TextAt(12, 28, 1), "\xBA");
  EXPECT_EQ(TextAt(10, 29, 1), "\xCD");
  // Shadow: two columns left of the frame from its second row, and the row beneath.
  EXPECT_EQ(AttrAt(11, 26), 0);
  EXPECT_EQ(AttrAt(15, 27), 0);
  EXPECT_EQ(AttrAt(10, 26), 7);
  EXPECT_EQ(AttrAt(16, 26), 0);
  EXPECT_EQ(AttrAt(16, 50), 0);
  EXPECT_EQ(AttrAt(16, 51), 7);
  // The interior is the text region.
  EXPECT_EQ(screen().CursorRow(), 11);
  EXPECT_EQ(screen().CursorCol(), 29);
  EXPECT_EQ(screen().TextAttr(), 0x4F);
  screen().Write("Hi");
  EXPECT_EQ(TextAt(11, 29, 2), "Hi");
  ui::CloseWindow();
  EXPECT_EQ(screen().RegionTop(), 1);
  EXPECT_EQ(screen().TextAttr(), 7);
}

TEST_F(WindowKitTest, StackLimitsGiveTheirNotices) {
  ui::CloseWindow();
  EXPECT_EQ(TextAt(1, 1, 21), "Minimum Window Error!");
  ui::InitWindows();
  for (int i = 0; i < ui::kMaxWindows; ++i) ui::OpenWindow(2, 2, 4, 40, 7, 7, 1, 0, 0);
  EXPECT_EQ(ui::WindowCount(), 30);
  int row = screen().CursorRow(), col = screen().CursorCol();
  ui::OpenWindow(10, 10, 4, 10, 7, 7, 1, 0, 0);
  EXPECT_EQ(ui::WindowCount(), 30);
  EXPECT_EQ(TextAt(row, col, 21), "Maximum Window Error!");
}

TEST_F(WindowKitTest, NoMemoryForTheSaveOpensNothing) {
  platform::heap().Take(platform::heap().FreeBytes() - 10);
  std::string before = Dump();
  ui::OpenWindow(5, 5, 5, 20, 0x1F, 0x1F, 2, 0, 0);
  EXPECT_EQ(ui::WindowCount(), 0);
  EXPECT_EQ(TextAt(1, 1, 20), "No memory available!");
}

TEST_F(WindowKitTest, CentringAndAttributes) {
  EXPECT_EQ(ui::ColorAttr(15, 1), 0x1F);
  EXPECT_EQ(ui::ColorAttr(16 + 4, 7), 0x80 | 0x74);
  ui::CenterAt(3, 12, 64, "abcd", 0x0C);
  EXPECT_EQ(TextAt(3, 36, 4), "abcd");
  ui::OpenWindow(8, 21, 9, 42, 0x4F, 0x4F, 2, 0, 0);
  ui::CenterInWindow(2, "xy");
  EXPECT_EQ(TextAt(10, 41, 2), "xy");
  ui::WriteInWindow(1, 0, "F");
  EXPECT_EQ(TextAt(9, 21, 1), "F");
  ui::SetAreaAttr(9, 21, 1, 3, 0x70);
  EXPECT_EQ(TextAt(9, 21, 1), "F");
  EXPECT_EQ(AttrAt(9, 23), 0x70);
}

}  // namespace

// A handle tells its owner whether its window still stands, by the window's
// own identity: a window opened later in the same place is not mistaken for it.
TEST_F(WindowKitTest, AHandleKnowsItsOwnWindowWhateverIsOpenedOrClosedAroundIt) {
  ui::WindowHandle below, above;
  ASSERT_TRUE(below.Open(3, 2, 20, 78, 0x1F, 0x1F, ui::kFrameDouble, ui::kNoShadow, false));
  ASSERT_TRUE(above.Open(5, 10, 8, 30, 0x1F, 0x1F, ui::kFrameDouble, ui::kNoShadow, false));
  EXPECT_TRUE(below.IsOpen());
  EXPECT_FALSE(below.IsTop());

  below.Close();  // not the top window: nothing is closed under the one above
  EXPECT_EQ(ui::WindowCount(), 2);
  EXPECT_TRUE(above.IsTop());

  ui::CloseWindow();  // closed by someone else
  EXPECT_FALSE(above.IsOpen());
  above.Close();  // nothing left for it to close
  EXPECT_EQ(ui::WindowCount(), 1);

  ui::WindowHandle again;
  ASSERT_TRUE(again.Open(5, 10, 8, 30, 0x1F, 0x1F, ui::kFrameDouble, ui::kNoShadow, false));
  EXPECT_FALSE(above.IsOpen()) << "a new window at the same depth is another window";
  ui::InitWindows();
  EXPECT_FALSE(again.IsOpen());
}

TEST_F(WindowKitTest, AFullStackRefusesTheWindowAndSaysSo) {
  for (int i = 0; i < ui::kMaxWindows; ++i)
    ASSERT_TRUE(ui::OpenWindow(2, 2, 5, 10, 0x1F, 0x1F, ui::kFrameSingle, ui::kNoShadow, false));
  ui::WindowHandle refused;
  EXPECT_FALSE(refused.Open(2, 2, 5, 10, 0x1F, 0x1F, ui::kFrameSingle, ui::kNoShadow, false));
  EXPECT_FALSE(refused.IsOpen());
  refused.Close();
  EXPECT_EQ(ui::WindowCount(), ui::kMaxWindows);
}

namespace {

// Rows of characters code page 437 lacks, marks and wide ones, set off by one
// column from row to row, so that wide characters stand across every edge of
// a box and its shadow.
void PaintUnicodeRows(platform::Screen& scr) {
  const std::string line = "\xe5\x9d\x82\xe6\x9c\xac\xc5\x82" "e\xcc\x81\xf0\x9f\x98\x80" "x";
  for (int r = 3; r <= 15; ++r)
    for (int c = 1 + r % 2; c <= platform::Screen::kCols;)
      c = scr.PutText(r, c, line, 0x10 + r, platform::Screen::kCols);
}

// A window over such text, with a dimmed shadow and without one, gives
// back every cell whole; the dimmed shadow keeps the characters it darkens,
// but for a half whose other half the box covers: that one is a blank.
TEST_F(WindowKitTest, UnicodeCellsComeBackWholeAndTheShadowKeepsThem) {
  for (int shadow : {ui::kShadowLowerRightDim, ui::kShadowLowerLeftDim, ui::kShadowLowerRight}) {
    SCOPED_TRACE(shadow);
    PaintPattern();
    PaintUnicodeRows(screen());
    const auto before = Cells();
    ui::OpenWindow(5, 10, 8, 31, 0x1F, 0x1E, ui::kFrameDouble, shadow, 0);
    ui::WriteInWindow(2, 2, "inside");
    if (shadow != ui::kShadowLowerRight) {
      const int side = shadow == ui::kShadowLowerRightDim ? 41 : 8;
      for (int r = 6; r <= 13; ++r)
        for (int c = side; c < side + 2; ++c) {
          SCOPED_TRACE(r * 100 + c);
          const platform::Cell was = before[(r - 1) * 80 + (c - 1)];
          const platform::Cell now = screen().Get(r, c);
          EXPECT_EQ(now.attr, 8);
          const int other = was.span == 1 ? c + 1 : was.span == 2 ? c - 1 : 0;
          if (r <= 12 && other >= 10 && other <= 40) {  // beside the box, not under it
            EXPECT_EQ(now.ch, ' ');
            EXPECT_EQ(now.uc, 0u);
          } else {
            platform::Cell dimmed = was;
            dimmed.attr = 8;
            EXPECT_TRUE(now == dimmed);
          }
        }
    }
    ui::CloseWindow();
    EXPECT_TRUE(Cells() == before);
  }
}

// New colours over an area keep every character, wide ones across its edges
// whole.
TEST_F(WindowKitTest, NewColoursKeepUnicodeCharacters) {
  PaintUnicodeRows(screen());
  const auto before = Cells();
  std::vector<std::string> text;
  for (int r = 1; r <= 25; ++r) text.push_back(screen().Utf8At(r, 1, 80));
  ui::SetAreaAttr(3, 2, 13, 40, 0x70);
  for (int r = 3; r <= 15; ++r) {
    EXPECT_EQ(screen().Utf8At(r, 1, 80), text[r - 1]) << r;
    for (int c = 2; c <= 41; ++c) {
      platform::Cell recoloured = before[(r - 1) * 80 + (c - 1)];
      recoloured.attr = 0x70;
      EXPECT_TRUE(screen().Get(r, c) == recoloured) << r << "," << c;
    }
  }
}

// A snapshot of the screen puts its Unicode cells back as they were.
TEST_F(WindowKitTest, ASnapshotKeepsUnicodeCells) {
  PaintUnicodeRows(screen());
  const auto before = Cells();
  ui::ScreenSnapshot snap;
  ui::FillArea(1, 1, 25, 80, 'z', 0x07);
  screen().PutText(4, 5, "\xe5\x9d\x82\xc5\x82", 0x07, 80);
  snap.Restore();
  EXPECT_TRUE(Cells() == before);
}

}  // namespace
