/*
 * Exercises the artist selection window by calling its drawing and movement functions on an
 * AppState, then reading characters, colours and the cursor back from the screen. The fixture
 * prepares windows, configuration, colours and the two-column form; tests that need artists then
 * build a linked list with MakeCatalog, which makes the first name current and draws the window.
 * From there a test steps with the window's own operations, or reaches a cell through GoTo, and
 * compares state and screen. Page, row, column, the current artist pointer and the single
 * highlighted cell have to agree after a step, with 14 artists to a page.
 */
#include "platform/clock.h"
#include "windows/artist_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/records.h"
#include "config/program_config.h"
#include "platform/machine.h"
#include "state/app_state.h"
#include "support/screen_test.h"
#include "ui/window_kit.h"

namespace {

using catalog::ArtistRec;

// Screen columns where the three parts of a row begin. The name takes columns 11 to 45 and the
// style 48 to 58, so a change of width in the form has to be followed here and in
// ExpectCurrentCell.
constexpr int kNameCol = 11;
constexpr int kStyleCol = 48;
constexpr int kCountCol = 61;

// The name carries the artist's 1-based place in the whole list, not on the page, so a test can
// work out what a row must show: page 2, row 1 is "Artist 15".
std::string ArtistName(int position) {
  return "Artist " + std::to_string(position);
}

class ArtistWindowTest : public vytest::ScreenTest {
 protected:
  // Order matters here: the colour attributes are computed after the default configuration is in
  // place, and the form has to exist before any drawing call is given it.
  void SetUp() override {
    ui::InitWindows();
    config::SetDefaultConfig();
    config::ComputeColorAttrs();
    artists::BuildArtistFields(s_.artistForm);
    // A fixed date keeps the header text predictable; the frame test expects it as "December 21,
    // 1995".
    s_.lastUpdate = {1995, 12, 21, 0, 0, 0};
  }
  // The list belongs to the fixture at the end of a test. A test that builds several catalogs has
  // to free the earlier one itself, because MakeCatalog overwrites firstArtist.
  void TearDown() override { catalog::FreeCatalog(s_.firstArtist); }

  // A catalog of n artists "Artist 1" ... "Artist n"; styles run 1, 2, 3, ...
  // through the configured styles. The window shows page 1 with the name of
  // the first artist current.
  void MakeCatalog(int n) {
    // link is the address of the pointer to fill next, first the head and then each record's next.
    // This keeps list order without a special case for the first artist; with n = 0 nothing is
    // written and the list stays empty.
    ArtistRec** link = &s_.firstArtist;
    for (int i = 1; i <= n; ++i) {
      ArtistRec* a = catalog::NewArtist();
      // A failed ASSERT in a helper returns from the helper only, so the test body would still go
      // on after it.
      ASSERT_NE(a, nullptr);
      a->name = ArtistName(i);
      // Style numbers start at 1, so the remainder is taken from i - 1 and 1 is added back. With k
      // styles, artist k gets style k and artist k + 1 starts again at 1.
      a->styleIndex = static_cast<int16_t>((i - 1) % config::Config().styleCount + 1);
      *link = a;
      link = &a->next;
    }
    // Pointers and numbers are reset together, so a catalog rebuilt inside a loop doesn't inherit
    // the page or row where the last case ended.
    s_.currentArtist = s_.pageTopArtist = s_.firstArtist;
    s_.artistColumn = s_.artistRow = s_.artistPage = 1;
    artists::RedrawArtistWindow(s_);
  }

  // Finds an artist by walking from the head, independently of the window's own list functions.
  // Positions count from 1, and a position past the end gives null.
  ArtistRec* Nth(int position) {
    ArtistRec* a = s_.firstArtist;
    for (int i = 1; i < position && a; ++i) a = a->next;
    return a;
  }

  // Puts the current cell on a given place by moving there with the keys'
  // own operations, so the screen is as the user would see it.
  void GoTo(int page, int row, int column) {
    while (s_.artistPage < page) artists::NextScreenPage(s_);
    // The page has to exist in the catalog: NextScreenPage leaves the page number alone on the
    // last page, so the loop above would not end for a higher one.
    ASSERT_EQ(s_.artistPage, page);
    // A row takes two steps, name then style, so the target lies (row - 1) * 2 + column - 1 steps
    // from the first cell. Row 5, column 1 needs 8. The count holds only when the walk starts at
    // row 1, column 1, which is where a page change leaves it.
    for (int i = 1; i < (row - 1) * 2 + column; ++i) artists::MoveDown(s_);
    ASSERT_EQ(s_.artistRow, row);
    ASSERT_EQ(s_.artistColumn, column);
  }

  // The rule that ties the state together: the current artist is the one at the place given by
  // page and row. Page 3, row 9 means (3 - 1) * 14 + 9 = artist 37.
  void ExpectInvariant() {
    EXPECT_EQ(s_.currentArtist, Nth((s_.artistPage - 1) * kArtistsPerPage + s_.artistRow));
  }

  // Expected colours are looked up by role, so the tests don't depend on particular attribute
  // values.
  uint8_t Role(int role) const { return config::RoleAttr(role); }

  int CursorRow() const { return platform::machine().screen().CursorRow(); }
  int CursorCol() const { return platform::machine().screen().CursorCol(); }

  // The current cell: its text highlighted (and nothing past it), the right
  // label active and the other normal, the cursor on its first character.
  void ExpectCurrentCell(int row, int column, const std::string& text) {
    int col = column == 1 ? kNameCol : kStyleCol;
    int width = column == 1 ? 35 : 11;
    // The labels stand in screen row 6, so page rows 1 to 14 are screen rows 7 to 20.
    int screenRow = 6 + row;
    SCOPED_TRACE("current cell row " + std::to_string(row) + " column " + std::to_string(column));
    EXPECT_EQ(TextAt(screenRow, col, static_cast<int>(text.size())), text);
    for (int i = 0; i < static_cast<int>(text.size()); ++i) {
      EXPECT_EQ(AttrAt(screenRow, col + i), Role(config::kHighlightedFieldColor)) << i;
    }
    // The highlight has to end with the text, not with the field. A text that fills its field,
    // such as "Heavy Metal" in the 11 style columns, has no blank left to look at.
    if (static_cast<int>(text.size()) < width) {
      EXPECT_EQ(AttrAt(screenRow, col + static_cast<int>(text.size())),
                Role(config::kNormalFieldColor));
    }
    EXPECT_EQ(AttrAt(6, kNameCol), Role(column == 1 ? config::kActiveFieldColor
                                                     : config::kNormalTextColor));
    EXPECT_EQ(AttrAt(6, kStyleCol), Role(column == 2 ? config::kActiveFieldColor
                                                      : config::kNormalTextColor));
    EXPECT_EQ(CursorRow(), screenRow);
    EXPECT_EQ(CursorCol(), col);
  }

  // Exactly one highlighted cell text on the page.
  int HighlightedCells() const {
    // Looks only at the first character of each name and style cell, 28 places in all. That is
    // enough to catch an old highlight left behind by a move, while ExpectCurrentCell checks the
    // full length of the text.
    int cells = 0;
    for (int r = 7; r <= 20; ++r)
      for (int col : {kNameCol, kStyleCol})
        if (AttrAt(r, col) == config::RoleAttr(config::kHighlightedFieldColor)) ++cells;
    return cells;
  }

  std::string ShownName(int row) const {
    // Trailing blanks are cut off. For an all-blank row find_last_not_of returns npos, adding 1
    // wraps to 0, and the result is the empty string.
    std::string t = TextAt(6 + row, kNameCol, 35);
    return t.substr(0, t.find_last_not_of(' ') + 1);
  }

  AppState s_;
};

// ---------------------------------------------------------------------------
// Drawing

TEST_F(ArtistWindowTest, FieldTableHoldsTheTwoColumns) {
  ASSERT_EQ(ui::CountFields(s_.artistForm), 2);
  // The table describes only the first data row, 7, with each label directly above its column; the
  // rows below are drawn at the same columns.
  struct Expected {
    int n, column, row, width, labelRow, labelColumn;
    const char* label;
  } cases[] = {{1, 11, 7, 35, 6, 11, "Artist"}, {2, 48, 7, 11, 6, 48, "Style"}};
  for (const auto& c : cases) {
    const ui::ScreenField* f = ui::FieldAt(s_.artistForm, c.n);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->column, c.column);
    EXPECT_EQ(f->row, c.row);
    EXPECT_EQ(f->width, c.width);
    EXPECT_EQ(f->labelRow, c.labelRow);
    EXPECT_EQ(f->labelColumn, c.labelColumn);
    EXPECT_EQ(f->label.str(), c.label);
  }
}

TEST_F(ArtistWindowTest, WindowFrameHeaderAndKeysLine) {
  artists::DrawArtistWindow(s_.lastUpdate, s_.artistForm);
  const uint8_t win = Role(config::kArtistWindowColor);

  // Double frame, rows 3-22, columns 9-72.
  EXPECT_EQ(TextAt(3, 9, 1), "\xC9");
  EXPECT_EQ(TextAt(3, 72, 1), "\xBB");
  EXPECT_EQ(TextAt(22, 9, 1), "\xC8");
  EXPECT_EQ(TextAt(22, 72, 1), "\xBC");
  EXPECT_EQ(AttrAt(3, 9), win);
  EXPECT_EQ(AttrAt(12, 72), win);
  EXPECT_EQ(AttrAt(12, 65), win);  // interior
  EXPECT_EQ(TextAt(3, 8, 1), " ");  // nothing outside, no shadow
  EXPECT_EQ(TextAt(23, 10, 1), " ");

  EXPECT_EQ(TextAt(4, 11, 23), "Artist Selection Window");
  EXPECT_EQ(AttrAt(4, 11), Role(config::kNormalTextColor));

  // The short divider above the header line, and the header line itself.
  EXPECT_EQ(TextAt(3, 37, 1), "\xD1");
  EXPECT_EQ(TextAt(4, 37, 1), "\xB3");
  EXPECT_EQ(TextAt(5, 37, 1), "\xC1");
  EXPECT_EQ(AttrAt(4, 37), win);
  EXPECT_EQ(TextAt(5, 9, 1), "\xC7");
  // The line in row 5 is checked in two parts around the junction in column 37: 27 characters fill
  // columns 10 to 36 and 34 fill columns 38 to 71, leaving 9 and 72 to the frame.
  EXPECT_EQ(TextAt(5, 10, 27), std::string(27, '\xC4'));
  EXPECT_EQ(TextAt(5, 38, 34), std::string(34, '\xC4'));
  EXPECT_EQ(TextAt(5, 72, 1), "\xB6");
  EXPECT_EQ(AttrAt(5, 50), win);

  // The caption is 13 characters with its trailing blank, so the date starts at 40 + 13 = 53.
  EXPECT_EQ(TextAt(4, 40, 13), "Last Update: ");
  EXPECT_EQ(AttrAt(4, 40), Role(config::kInactiveFieldColor));
  EXPECT_EQ(TextAt(4, 53, 17), "December 21, 1995");
  EXPECT_EQ(AttrAt(4, 53), Role(config::kEnteredFieldInformationColor));

  // Labels normal, columns blank, "Releases" heading, counts 0.
  EXPECT_EQ(TextAt(6, 11, 6), "Artist");
  EXPECT_EQ(TextAt(6, 48, 5), "Style");
  EXPECT_EQ(AttrAt(6, 11), Role(config::kNormalTextColor));
  EXPECT_EQ(AttrAt(6, 48), Role(config::kNormalTextColor));
  EXPECT_EQ(TextAt(6, 61, 8), "Releases");
  EXPECT_EQ(AttrAt(6, 61), Role(config::kNormalTextColor));
  // No artists have been drawn yet, so the columns must be blank. Columns 45 and 58 are the last
  // of the two fields, and column 46 must already show the window colour, which fixes the field's
  // width on screen.
  for (int r = 7; r <= 20; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(TextAt(r, 11, 35), std::string(35, ' '));
    EXPECT_EQ(AttrAt(r, 11), Role(config::kNormalFieldColor));
    EXPECT_EQ(AttrAt(r, 45), Role(config::kNormalFieldColor));
    EXPECT_EQ(AttrAt(r, 46), win);
    EXPECT_EQ(TextAt(r, 48, 11), std::string(11, ' '));
    EXPECT_EQ(AttrAt(r, 58), Role(config::kNormalFieldColor));
    EXPECT_EQ(TextAt(r, 61, 1), "0");
    EXPECT_EQ(AttrAt(r, 61), Role(config::kEnteredFieldInformationColor));
  }

  // Keys line.
  const uint8_t key = Role(config::kCommandDisplayInformationColor);
  const uint8_t text = Role(config::kInactiveFieldColor);
  struct Piece {
    int col;
    std::string s;
    uint8_t attr;
  } pieces[] = {{11, "\x18\x19", key},       {13, "-Select Field", text},
                {28, "\x1B\x1A", key},       {30, "-Toggle", text},
                {39, "Enter", key},          {44, "-Edit", text},
                {51, "Ctrl-Enter", key},     {61, "-Releases", text}};
  // First and last characters are both checked for colour, so the change from key to description
  // must fall exactly between the pieces: "Ctrl-Enter" ends in column 60 and "-Releases" begins in
  // 61.
  for (const auto& p : pieces) {
    SCOPED_TRACE(p.s);
    EXPECT_EQ(TextAt(21, p.col, static_cast<int>(p.s.size())), p.s);
    EXPECT_EQ(AttrAt(21, p.col), p.attr);
    EXPECT_EQ(AttrAt(21, p.col + static_cast<int>(p.s.size()) - 1), p.attr);
  }

  // Drawing the empty window leaves the cursor where the first name will stand.
  EXPECT_EQ(CursorRow(), 7);
  EXPECT_EQ(CursorCol(), 11);
}

TEST_F(ArtistWindowTest, FormatDateNamesTheMonth) {
  struct Case {
    platform::DateTime date;
    const char* text;
  } cases[] = {
      {{1995, 12, 21}, "December 21, 1995"},
      {{2024, 1, 5}, "January 5, 2024"},
      {{1999, 9, 30}, "September 30, 1999"},
      {{1980, 5, 1}, "May 1, 1980"},
      // A month outside the table names no month.
      {{1995, 0, 3}, " 3, 1995"},
      {{1995, 13, 3}, " 3, 1995"},
      {{1995, 65535, 3}, " 3, 1995"},
  };
  // The month is checked at both ends of its range. For 0, 13 and 65535 the name is left out, but
  // the blank, the day and the year still appear.
  for (const auto& c : cases) EXPECT_EQ(platform::FormatDate(c.date), c.text);
}

TEST_F(ArtistWindowTest, LastUpdateIsRedrawnWholeAndStaysInsideTheFrame) {
  artists::DrawArtistWindow({1999, 9, 30}, s_.artistForm);
  // The shorter date goes over a longer one. "May 2, 2001" has 11 characters, and the 8 blanks
  // after it must wipe the rest of "September 30, 1999" up to column 71, just before the frame.
  artists::ShowLastUpdate({2001, 5, 2});
  EXPECT_EQ(TextAt(4, 53, 19), "May 2, 2001        ");
  EXPECT_EQ(AttrAt(4, 70), Role(config::kEnteredFieldInformationColor));
  artists::ShowLastUpdate({65535, 9, 30});  // 20 characters
  EXPECT_EQ(TextAt(4, 72, 1), "\xBA");
}

// ---------------------------------------------------------------------------
// Pages

TEST_F(ArtistWindowTest, EmptyCatalogShowsBlankColumnsAndZeroCounts) {
  MakeCatalog(0);
  for (int r = 7; r <= 20; ++r) {
    EXPECT_EQ(TextAt(r, kNameCol, 35), std::string(35, ' '));
    EXPECT_EQ(TextAt(r, kStyleCol, 11), std::string(11, ' '));
    EXPECT_EQ(TextAt(r, kCountCol, 2), "0 ");
  }
  // The label still shows which column is active although there is no cell to highlight.
  EXPECT_EQ(AttrAt(6, kNameCol), Role(config::kActiveFieldColor));
  EXPECT_EQ(HighlightedCells(), 0);
}

TEST_F(ArtistWindowTest, EmptyCatalogMovesOnlyTheActiveLabel) {
  MakeCatalog(0);
  // The steps run on one state without a reset, so each expected column follows from the step
  // before. The extra MoveUp at the end puts the window in column 2, giving GoHome something to
  // change.
  struct Step {
    void (*move)(AppState&);
    int column;
  } steps[] = {{artists::MoveDown, 2}, {artists::MoveDown, 1}, {artists::MoveUp, 2},
               {artists::MoveUp, 1},   {artists::MoveUp, 2},   {artists::GoHome, 1}};
  for (const auto& step : steps) {
    step.move(s_);
    EXPECT_EQ(s_.artistColumn, step.column);
    EXPECT_EQ(s_.artistRow, 1);
    EXPECT_EQ(s_.artistPage, 1);
    EXPECT_EQ(s_.currentArtist, nullptr);
    EXPECT_EQ(AttrAt(6, kNameCol),
              Role(step.column == 1 ? config::kActiveFieldColor : config::kNormalTextColor));
    EXPECT_EQ(AttrAt(6, kStyleCol),
              Role(step.column == 2 ? config::kActiveFieldColor : config::kNormalTextColor));
    EXPECT_EQ(HighlightedCells(), 0);
    EXPECT_EQ(CursorRow(), 7);
    EXPECT_EQ(CursorCol(), step.column == 1 ? kNameCol : kStyleCol);
  }
  // With no artists both page functions must leave the whole screen as it is, not merely end up on
  // page 1 again.
  std::string before = Dump();
  artists::NextScreenPage(s_);
  artists::PreviousScreenPage(s_);
  EXPECT_EQ(Dump(), before);
  EXPECT_EQ(s_.artistPage, 1);
}

TEST_F(ArtistWindowTest, PageShowsNamesStylesAndCounts) {
  MakeCatalog(3);
  catalog::ReleaseRec* r1 = catalog::NewRelease();
  catalog::ReleaseRec* r2 = catalog::NewRelease();
  r1->next = r2;
  Nth(2)->firstRelease = r1;
  // MakeCatalog drew the page before the releases were linked in, so it has to be drawn again.
  // DrawArtistPage doesn't highlight the current cell, which is why the first name is expected in
  // the normal colour below.
  artists::DrawArtistPage(s_.firstArtist, 1, s_.artistForm);

  EXPECT_EQ(ShownName(1), "Artist 1");
  EXPECT_EQ(TextAt(7, kStyleCol, 11), "Pop/Rock   ");
  EXPECT_EQ(TextAt(8, kStyleCol, 11), "Heavy Metal");
  EXPECT_EQ(TextAt(9, kStyleCol, 11), "Hard Rock  ");
  EXPECT_EQ(AttrAt(7, kNameCol), Role(config::kNormalFieldColor));
  EXPECT_EQ(TextAt(7, kCountCol, 2), "0 ");
  EXPECT_EQ(TextAt(8, kCountCol, 2), "2 ");
  EXPECT_EQ(AttrAt(8, kCountCol), Role(config::kEnteredFieldInformationColor));
  // The blank after the number is written in the number's colour as well.
  EXPECT_EQ(AttrAt(8, kCountCol + 1), Role(config::kEnteredFieldInformationColor));
  for (int r = 10; r <= 20; ++r) {
    EXPECT_EQ(TextAt(r, kNameCol, 35), std::string(35, ' '));
    EXPECT_EQ(TextAt(r, kCountCol, 2), "0 ");
  }
}

TEST_F(ArtistWindowTest, ReleaseCountFollowsThePagingSwitch) {
  MakeCatalog(1);
  s_.firstArtist->firstRelease = catalog::NewRelease();
  // The stored count differs on purpose from the one release in the list, so the number shown
  // tells which source was used: 1 from the list with paging off, 7 from the record with it on.
  s_.firstArtist->swappedReleaseCount = 7;
  struct Case {
    bool paging;
    const char* shown;
  } cases[] = {{false, "1 "}, {true, "7 "}};
  for (const auto& c : cases) {
    config::Config().useSwapFile = c.paging;
    // The row is passed separately from the artist, so the first artist's count can be shown in
    // page row 3, which is screen row 9.
    artists::ShowReleaseCount(s_.firstArtist, 3);
    EXPECT_EQ(TextAt(9, kCountCol, 2), c.shown);
    EXPECT_EQ(AttrAt(9, kCountCol), Role(config::kEnteredFieldInformationColor));
  }
}

TEST_F(ArtistWindowTest, ShorterCountLeavesNoDigitOfALongerOne) {
  MakeCatalog(1);
  config::Config().useSwapFile = true;
  s_.firstArtist->swappedReleaseCount = 123;
  artists::ShowReleaseCount(s_.firstArtist, 1);
  EXPECT_EQ(TextAt(7, kCountCol, 3), "123");
  s_.firstArtist->swappedReleaseCount = 9;
  artists::ShowReleaseCount(s_.firstArtist, 1);
  EXPECT_EQ(TextAt(7, kCountCol, 4), "9   ");
  // Blanking the old digits isn't enough. The third place, where the 3 of 123 stood, must also get
  // the window colour back.
  EXPECT_EQ(AttrAt(7, kCountCol + 2), Role(config::kArtistWindowColor));
  s_.firstArtist->swappedReleaseCount = 4567;
  artists::ShowReleaseCount(s_.firstArtist, 1);
  // The page is redrawn while the count is still 4567, so the digits to be cleared next come from
  // the page drawing. The 0 must still wipe all of them.
  artists::DrawArtistPage(s_.firstArtist, 1, s_.artistForm);
  s_.firstArtist->swappedReleaseCount = 0;
  artists::ShowReleaseCount(s_.firstArtist, 1);
  EXPECT_EQ(TextAt(7, kCountCol, 5), "0    ");
}

TEST_F(ArtistWindowTest, ListWalkers) {
  MakeCatalog(30);
  // Thirty artists make pages of 14, 14 and 2, so pages 1 to 3 start at 1, 15 and 29. Page 4 does
  // not exist and gives null, not the last page.
  struct SeekCase {
    int page, position;  // 0: none
  } seeks[] = {{1, 1}, {2, 15}, {3, 29}, {4, 0}};
  for (const auto& c : seeks)
    EXPECT_EQ(artists::SeekScreenPage(s_.firstArtist, c.page), c.position ? Nth(c.position) : nullptr)
        << c.page;
  EXPECT_EQ(artists::SeekScreenPage(nullptr, 1), nullptr);

  // The first artist is its own predecessor, so null comes back only for an empty list.
  struct PrevCase {
    int of, expect;
  } prevs[] = {{1, 1}, {2, 1}, {15, 14}, {30, 29}};
  for (const auto& c : prevs)
    EXPECT_EQ(artists::PreviousArtist(s_.firstArtist, Nth(c.of)), Nth(c.expect)) << c.of;
  EXPECT_EQ(artists::PreviousArtist(nullptr, nullptr), nullptr);

  // Skipping stops at the last artist instead of running off the list: from 20, 13 steps would
  // lead to 33 but give 30.
  struct SkipCase {
    int from, n, expect;
  } skips[] = {{1, 0, 1}, {1, 13, 14}, {20, 13, 30}, {30, 5, 30}};
  for (const auto& c : skips)
    EXPECT_EQ(artists::SkipArtists(Nth(c.from), c.n), Nth(c.expect)) << c.from << "+" << c.n;
  EXPECT_EQ(artists::SkipArtists(nullptr, 3), nullptr);
}

TEST_F(ArtistWindowTest, PageDownNeedsMoreThanAFullPage) {
  // The sizes lie on both sides of a page boundary. Exactly 14 artists have no second page, 15 put
  // one on it, 28 fill it, and with 29 it is full although a third page follows.
  struct Case {
    int artists;
    int pageAfter;
    int shownOnPage;
  } cases[] = {{14, 1, 14}, {15, 2, 1}, {28, 2, 14}, {29, 2, 14}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.artists);
    // Frees the artists of the previous case before MakeCatalog links a new list into the same
    // pointer.
    catalog::FreeCatalog(s_.firstArtist);
    MakeCatalog(c.artists);
    std::string before = Dump();
    artists::NextScreenPage(s_);
    EXPECT_EQ(s_.artistPage, c.pageAfter);
    if (c.pageAfter == 1) {
      EXPECT_EQ(Dump(), before);
      continue;
    }
    int first = (c.pageAfter - 1) * 14 + 1;
    EXPECT_EQ(s_.currentArtist, Nth(first));
    EXPECT_EQ(s_.pageTopArtist, Nth(first));
    EXPECT_EQ(s_.artistRow, 1);
    ExpectCurrentCell(1, 1, ArtistName(first));
    for (int r = 1; r <= 14; ++r) {
      SCOPED_TRACE(r);
      if (r <= c.shownOnPage) {
        EXPECT_EQ(ShownName(r), ArtistName(first + r - 1));
      } else {
        // Rows after the last artist must lose what the previous page showed there: name and style
        // turn blank and the count goes back to 0.
        EXPECT_EQ(ShownName(r), "");
        EXPECT_EQ(TextAt(6 + r, kStyleCol, 11), std::string(11, ' '));
        EXPECT_EQ(TextAt(6 + r, kCountCol, 2), "0 ");
      }
    }
    EXPECT_EQ(HighlightedCells(), 1);
  }
}

TEST_F(ArtistWindowTest, PageKeysAtTheEndsChangeNothing) {
  MakeCatalog(30);
  // Starts away from the first cell, so that a page key that wrongly reset row or column would be
  // noticed.
  GoTo(1, 4, 2);
  std::string before = Dump();
  ArtistRec* current = s_.currentArtist;
  artists::PreviousScreenPage(s_);
  EXPECT_EQ(Dump(), before);
  EXPECT_EQ(s_.currentArtist, current);
  EXPECT_EQ(s_.artistRow, 4);
  EXPECT_EQ(s_.artistColumn, 2);
  EXPECT_EQ(CursorRow(), 10);
  EXPECT_EQ(CursorCol(), kStyleCol);

  artists::NextScreenPage(s_);
  artists::NextScreenPage(s_);
  ASSERT_EQ(s_.artistPage, 3);
  // Page 3 holds artists 29 and 30, so this is the last cell of the whole catalog. GoTo can count
  // its steps because the page change has just put the window on row 1, column 1.
  GoTo(3, 2, 2);
  before = Dump();
  current = s_.currentArtist;
  artists::NextScreenPage(s_);
  EXPECT_EQ(Dump(), before);
  EXPECT_EQ(s_.currentArtist, current);
  EXPECT_EQ(s_.artistPage, 3);
  EXPECT_EQ(s_.artistRow, 2);
  EXPECT_EQ(s_.artistColumn, 2);
}

TEST_F(ArtistWindowTest, PageUpShowsTheFirstArtistOfThePreviousPage) {
  MakeCatalog(30);
  artists::NextScreenPage(s_);
  artists::NextScreenPage(s_);
  // Starting in row 2 on the style shows that paging up resets both row and column and doesn't
  // carry them over to page 2.
  GoTo(3, 2, 2);
  artists::PreviousScreenPage(s_);
  EXPECT_EQ(s_.artistPage, 2);
  EXPECT_EQ(s_.currentArtist, Nth(15));
  EXPECT_EQ(s_.pageTopArtist, Nth(15));
  ExpectCurrentCell(1, 1, ArtistName(15));
  EXPECT_EQ(ShownName(14), ArtistName(28));
  EXPECT_EQ(HighlightedCells(), 1);
  ExpectInvariant();
}

// ---------------------------------------------------------------------------
// Moving the current cell

TEST_F(ArtistWindowTest, DownWalksArtistStyleThenNextRow) {
  MakeCatalog(3);
  ExpectCurrentCell(1, 1, "Artist 1");
  artists::MoveDown(s_);
  ExpectCurrentCell(1, 2, "Pop/Rock");
  // The cell just left must lose its highlight; checking the new cell alone wouldn't show that.
  EXPECT_EQ(AttrAt(7, kNameCol), Role(config::kNormalFieldColor));
  EXPECT_EQ(HighlightedCells(), 1);
  artists::MoveDown(s_);
  ExpectCurrentCell(2, 1, "Artist 2");
  EXPECT_EQ(AttrAt(7, kStyleCol), Role(config::kNormalFieldColor));
  EXPECT_EQ(HighlightedCells(), 1);
  EXPECT_EQ(s_.currentArtist, Nth(2));
}

TEST_F(ArtistWindowTest, DownOnTheLastStyleWrapsToRowOneOfThePage) {
  // lastRow is the number of artists on the page, such as 20 - 14 = 6 or 30 - 28 = 2. The case of
  // 30 artists on page 1 shows that Down wraps within the page even when another page follows.
  struct Case {
    int artists, page, lastRow;
  } cases[] = {{5, 1, 5}, {20, 2, 6}, {28, 2, 14}, {30, 1, 14}, {30, 3, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.artists) + " artists, page " + std::to_string(c.page));
    catalog::FreeCatalog(s_.firstArtist);
    MakeCatalog(c.artists);
    GoTo(c.page, c.lastRow, 2);
    artists::MoveDown(s_);
    int first = (c.page - 1) * 14 + 1;
    EXPECT_EQ(s_.artistRow, 1);
    EXPECT_EQ(s_.artistPage, c.page);
    EXPECT_EQ(s_.currentArtist, Nth(first));
    ExpectCurrentCell(1, 1, ArtistName(first));
    EXPECT_EQ(HighlightedCells(), 1);
  }
}

TEST_F(ArtistWindowTest, UpOnRowOneWrapsToTheLastStyleOfThePage) {
  struct Case {
    int artists, page, expectRow;
  } cases[] = {
      {30, 1, 14},  // full page
      {30, 3, 2},   // partial last page: count mod 14
      {28, 2, 14},  // last page exactly full
      {5, 1, 5},
      {1, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.artists) + " artists, page " + std::to_string(c.page));
    catalog::FreeCatalog(s_.firstArtist);
    MakeCatalog(c.artists);
    while (s_.artistPage < c.page) artists::NextScreenPage(s_);
    artists::MoveUp(s_);
    // Turns the page row into a place in the list: page 3, row 2 is 2 * 14 + 2 = 30, the last
    // artist.
    int position = (c.page - 1) * 14 + c.expectRow;
    EXPECT_EQ(s_.artistRow, c.expectRow);
    EXPECT_EQ(s_.artistColumn, 2);
    EXPECT_EQ(s_.currentArtist, Nth(position));
    ExpectCurrentCell(c.expectRow, 2, config::StyleName(Nth(position)->styleIndex));
    EXPECT_EQ(AttrAt(7, kNameCol), Role(config::kNormalFieldColor));
    EXPECT_EQ(HighlightedCells(), 1);
    ExpectInvariant();
  }
}

TEST_F(ArtistWindowTest, UpFromArtistGoesToThePreviousStyleThenToItsArtist) {
  MakeCatalog(20);
  GoTo(1, 5, 1);
  artists::MoveUp(s_);
  // One step up from a name changes the artist and the column together; the next step changes only
  // the column.
  EXPECT_EQ(s_.currentArtist, Nth(4));
  ExpectCurrentCell(4, 2, config::StyleName(4));
  artists::MoveUp(s_);
  EXPECT_EQ(s_.currentArtist, Nth(4));
  ExpectCurrentCell(4, 1, "Artist 4");
  EXPECT_EQ(HighlightedCells(), 1);
  ExpectInvariant();
}

TEST_F(ArtistWindowTest, InvariantHoldsThroughARoundOfMoves) {
  // Gives pages of 14, 14 and 3 artists, that is 28, 28 and 6 cells.
  MakeCatalog(31);
  // Down and Up in long runs over every page.
  for (int page = 1; page <= 3; ++page) {
    // Forty steps exceed the 28 cells of a full page, so each run wraps at least once. The same
    // number up brings the window back to the first cell.
    for (int i = 0; i < 40; ++i) {
      artists::MoveDown(s_);
      ExpectInvariant();
      EXPECT_EQ(HighlightedCells(), 1);
    }
    for (int i = 0; i < 40; ++i) {
      artists::MoveUp(s_);
      ExpectInvariant();
      EXPECT_EQ(HighlightedCells(), 1);
    }
    // After page 3 this call finds no further page and changes nothing.
    artists::NextScreenPage(s_);
  }
}

TEST_F(ArtistWindowTest, HomeFromRowNineOfPageThreeStyle) {
  MakeCatalog(40);
  // Page, row and column all differ from 1 here, so GoHome has to reset each of them.
  GoTo(3, 9, 2);
  ASSERT_EQ(s_.currentArtist, Nth(37));
  artists::GoHome(s_);
  EXPECT_EQ(s_.artistPage, 1);
  EXPECT_EQ(s_.artistRow, 1);
  EXPECT_EQ(s_.artistColumn, 1);
  EXPECT_EQ(s_.currentArtist, s_.firstArtist);
  EXPECT_EQ(s_.pageTopArtist, s_.firstArtist);
  ExpectCurrentCell(1, 1, "Artist 1");
  // The names prove that the page itself was drawn again; page 3 showed artists 29 to 40 in these
  // rows.
  for (int r = 1; r <= 14; ++r) EXPECT_EQ(ShownName(r), ArtistName(r));
  EXPECT_EQ(HighlightedCells(), 1);
}

TEST_F(ArtistWindowTest, RedrawShowsTheCurrentCellOfAnyColumn) {
  MakeCatalog(20);
  GoTo(2, 3, 2);
  // A full redraw has to keep the place: page 2, row 3 is still artist 14 + 3 = 17, with the style
  // and not the name highlighted.
  artists::RedrawArtistWindow(s_);
  EXPECT_EQ(TextAt(4, 11, 23), "Artist Selection Window");
  ExpectCurrentCell(3, 2, config::StyleName(Nth(17)->styleIndex));
  EXPECT_EQ(ShownName(1), ArtistName(15));
  EXPECT_EQ(HighlightedCells(), 1);
}

TEST_F(ArtistWindowTest, DrawCurrentCellNormalTakesTheHighlightAway) {
  MakeCatalog(2);
  // Removing the highlight changes neither the current place nor the cursor, so the same call with
  // true brings the cell back.
  artists::DrawCurrentCell(s_, false);
  EXPECT_EQ(HighlightedCells(), 0);
  EXPECT_EQ(AttrAt(7, kNameCol), Role(config::kNormalFieldColor));
  EXPECT_EQ(CursorRow(), 7);
  EXPECT_EQ(CursorCol(), kNameCol);
  artists::DrawCurrentCell(s_, true);
  ExpectCurrentCell(1, 1, "Artist 1");
}

}  // namespace
