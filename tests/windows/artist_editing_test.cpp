/*
 * Runs the add, rename, restyle and delete operations of the artist window and checks that the
 * linked list, the position held in AppState and the screen cells still agree. A test builds a
 * catalog, walks the current cell to its starting place and queues the keys before the call,
 * because the operation reads its own answers from that queue. An empty queue afterwards shows
 * that the operation took exactly the keys meant for it. The release window is replaced by a
 * recording function, so adding an artist can be followed through to that window and back.
 */
#include "windows/artist_editing.h"

#include <gtest/gtest.h>

#include <string>

#include "catalog/records.h"
#include "config/program_config.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "state/app_state.h"
#include "support/screen_test.h"
#include "ui/status_line.h"
#include "ui/window_kit.h"
#include "windows/artist_window.h"

namespace {

using catalog::ArtistRec;
namespace key = platform::key;

// Screen columns count from 1. The name cell is 35 wide from column 11, the style cell 11 wide
// from column 48, and the count starts at column 61.
constexpr int kNameCol = 11;
constexpr int kStyleCol = 48;
constexpr int kCountCol = 61;
const char kModified[] = "Database Modified";

// The name carries the position the artist was created at, so after an insertion or deletion it
// still tells which record has moved where.
std::string ArtistName(int position) { return "Artist " + std::to_string(position); }

class ArtistEditingTest : public vytest::ScreenTest {
 protected:
  void SetUp() override {
    ui::InitWindows();
    config::SetDefaultConfig();
    config::ComputeColorAttrs();
    artists::BuildArtistFields(s_.artistForm);
    s_.lastUpdate = {1995, 12, 21, 0, 0, 0};
    // The release window AddArtist opens is stood in for: it records what it
    // was handed and makes the release the real one makes for a new artist.
    artists::SetReleaseWindowRunner([this](AppState& s, bool fromSearch) {
      ++releaseWindowRuns_;
      fromSearch_ = fromSearch;
      artistInReleaseWindow_ = s.currentArtist;
      // Cursor and status line are read here, at the moment of the call, because the artist window
      // is drawn again before AddArtist returns.
      cursorInReleaseWindow_ = {platform::machine().screen().CursorRow(),
                                platform::machine().screen().CursorCol()};
      statusInReleaseWindow_ = TextAt(25, 12, 52);
      if (s.currentArtist && !s.currentArtist->firstRelease)
        s.currentArtist->firstRelease = catalog::NewRelease();
      // Leaves the mode changed, so a test that finds kArtistWindowMode afterwards knows it was
      // set back once the release window was done.
      s.windowMode = kReleaseWindowMode;
    });
  }
  // The recording function captures this fixture, so it is taken out before the fixture is
  // destroyed; left in place, it would be called on a dead object.
  void TearDown() override {
    artists::SetReleaseWindowRunner(nullptr);
    catalog::FreeCatalog(s_.firstArtist);
  }

  // Builds n artists and puts the current cell on the first name. An earlier list is not freed
  // here: the head is simply written over, so a test that builds several catalogs must call
  // FreeCatalog between them.
  void MakeCatalog(int n, const char* firstName = nullptr) {
    // Points at the slot the next record goes into, first the list head and then the last record's
    // next, so the first artist needs no special case.
    ArtistRec** link = &s_.firstArtist;
    for (int i = 1; i <= n; ++i) {
      ArtistRec* a = catalog::NewArtist();
      ASSERT_NE(a, nullptr);
      a->name = (i == 1 && firstName) ? firstName : ArtistName(i).c_str();
      // Styles run from 1 to styleCount and then start again: with 11 styles, artist 11 has style
      // 11 and artist 12 has style 1. styleCount must not be zero.
      a->styleIndex = static_cast<int16_t>((i - 1) % config::Config().styleCount + 1);
      *link = a;
      link = &a->next;
    }
    // Pointers and numbers are set together, before the redraw, so that they describe the same
    // place: artist 1 on page 1, row 1, name column.
    s_.currentArtist = s_.pageTopArtist = s_.firstArtist;
    s_.artistColumn = s_.artistRow = s_.artistPage = 1;
    artists::RedrawArtistWindow(s_);
  }

  // The current cell moved to a page and a row of the name column with the
  // navigation operations.
  void GoTo(int page, int row) {
    while (s_.artistPage < page) artists::NextScreenPage(s_);
    // The loop above ends only when artistPage reaches the page asked for, so the catalog must be
    // long enough to have it.
    ASSERT_EQ(s_.artistPage, page);
    // One step goes from a name to the style on the same row and the next to the name below, hence
    // two for each row: reaching row 4 takes six. The count relies on starting from row 1.
    for (int i = 1; i < row; ++i) {
      artists::MoveDown(s_);
      artists::MoveDown(s_);
    }
    ASSERT_EQ(s_.artistRow, row);
  }

  // Returns null past the end of the list, which the page checks use to tell the rows that must be
  // blank.
  ArtistRec* Nth(int position) {
    ArtistRec* a = s_.firstArtist;
    for (int i = 1; i < position && a; ++i) a = a->next;
    return a;
  }

  // Compares records by address, not by name, and gives 0 for one that is not in the list.
  int PositionOf(const ArtistRec* artist) {
    int i = 1;
    for (ArtistRec* a = s_.firstArtist; a; a = a->next, ++i)
      if (a == artist) return i;
    return 0;
  }

  // The rule every operation must keep: page and row name the same record as currentArtist, and
  // pageTopArtist heads that page. Page 2, row 3 is (2 - 1) * 14 + 3, the 17th artist. With an
  // empty catalog currentArtist must be null.
  void ExpectInvariant() {
    if (!s_.firstArtist) {
      EXPECT_EQ(s_.currentArtist, nullptr);
      return;
    }
    EXPECT_EQ(s_.currentArtist, Nth((s_.artistPage - 1) * kArtistsPerPage + s_.artistRow));
    EXPECT_EQ(s_.pageTopArtist, artists::SeekScreenPage(s_.firstArtist, s_.artistPage));
  }

  // Trailing blanks are cut off, so a stored "Solo " reads as "Solo" here; a test that cares about
  // the blank must look at the record itself.
  std::string ShownName(int row) const {
    std::string t = TextAt(6 + row, kNameCol, 35);
    size_t end = t.find_last_not_of(' ');
    return end == std::string::npos ? "" : t.substr(0, end + 1);
  }

  // Samples the first cell of the name and style columns on all 14 rows. A highlight left behind
  // on the old row makes the count 2.
  int HighlightedCells() const {
    int cells = 0;
    for (int r = 7; r <= 20; ++r)
      for (int col : {kNameCol, kStyleCol})
        if (AttrAt(r, col) == config::RoleAttr(config::kHighlightedFieldColor)) ++cells;
    return cells;
  }

  bool ModifiedShown() const { return TextAt(23, 1, 17) == kModified; }
  bool StatusShows(const std::string& text) const {
    return TextAt(25, 1, 80).find(text) != std::string::npos;
  }

  // The name cell of a row current after an edit or a redraw.
  void ExpectNameCurrent(int row, const std::string& name) {
    SCOPED_TRACE("name current on row " + std::to_string(row));
    EXPECT_EQ(ShownName(row), name);
    EXPECT_EQ(AttrAt(6 + row, kNameCol), Role(config::kHighlightedFieldColor));
    EXPECT_EQ(AttrAt(6, kNameCol), Role(config::kActiveFieldColor));
    EXPECT_EQ(AttrAt(6, kStyleCol), Role(config::kNormalTextColor));
    EXPECT_EQ(platform::machine().screen().CursorRow(), 6 + row);
    EXPECT_EQ(platform::machine().screen().CursorCol(), kNameCol);
    EXPECT_EQ(HighlightedCells(), 1);
  }

  uint8_t Role(int role) const { return config::RoleAttr(role); }

  // Answers the Yes/No box: Left moves the choice to Yes.
  void AnswerYes() { keys().Ext(key::kLeft).Enter(); }
  // The box opens with the choice on No, so Enter alone declines.
  void AnswerNo() { keys().Enter(); }

  AppState s_;
  int releaseWindowRuns_ = 0;
  // Starts as true so that finding it false proves the value came from AddArtist.
  bool fromSearch_ = true;
  ArtistRec* artistInReleaseWindow_ = nullptr;
  std::pair<int, int> cursorInReleaseWindow_{0, 0};
  std::string statusInReleaseWindow_;
};

// ---------------------------------------------------------------------------
// Adding

TEST_F(ArtistEditingTest, InsOnAnEmptyCatalogMakesTheOnlyArtist) {
  MakeCatalog(0);
  keys().Text("Solo").Enter();  // the name
  keys().Enter();                // the style as it is
  artists::AddArtist(s_);

  ASSERT_NE(s_.firstArtist, nullptr);
  EXPECT_EQ(s_.firstArtist->next, nullptr);
  EXPECT_EQ(s_.currentArtist, s_.firstArtist);
  EXPECT_EQ(s_.firstArtist->name.str(), "Solo ");  // typed in front of the blank
  EXPECT_EQ(s_.firstArtist->styleIndex, 1);
  EXPECT_EQ(s_.artistRow, 1);
  EXPECT_EQ(s_.artistPage, 1);
  EXPECT_EQ(s_.artistColumn, 1);
  EXPECT_EQ(s_.windowMode, kArtistWindowMode);
  EXPECT_EQ(keys().Pending(), 0u);

  // Its release window was opened, from the artist window, on the new artist,
  // with the cursor on its Style cell.
  EXPECT_EQ(releaseWindowRuns_, 1);
  EXPECT_FALSE(fromSearch_);
  EXPECT_EQ(artistInReleaseWindow_, s_.firstArtist);
  EXPECT_EQ(cursorInReleaseWindow_, std::make_pair(7, kStyleCol));

  // The whole window again, the name current, the new release counted.
  EXPECT_EQ(TextAt(4, 11, 23), "Artist Selection Window");
  ExpectNameCurrent(1, "Solo");
  EXPECT_EQ(TextAt(7, kStyleCol, 8), "Pop/Rock");
  EXPECT_EQ(AttrAt(7, kStyleCol), Role(config::kNormalFieldColor));
  EXPECT_EQ(TextAt(7, kCountCol, 2), "1 ");
  EXPECT_TRUE(ModifiedShown());
  ExpectInvariant();
}

// The new artist takes the current one's place instead of following it. With 17 artists and the
// last one current, the new record becomes the 17th and the old "Artist 17" the 18th.
TEST_F(ArtistEditingTest, InsertionShiftsTheCurrentArtistAndAllAfterIt) {
  struct Case {
    const char* what;
    int artists, page, row;
  } cases[] = {
      {"row 5 of a full page", 28, 1, 5},
      {"row 1 of page 2", 20, 2, 1},
      {"row 1 of page 1", 3, 1, 1},
      {"row 14, pushing it onto page 2", 14, 1, 14},
      {"the last artist", 17, 2, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    catalog::FreeCatalog(s_.firstArtist);
    MakeCatalog(c.artists);
    GoTo(c.page, c.row);
    int position = (c.page - 1) * kArtistsPerPage + c.row;
    // Del removes the blank a new name starts with, leaving exactly what is typed. The first Enter
    // ends the name, the second accepts the style.
    keys().Ext(key::kDel).Text("New One").Enter().Enter();
    artists::AddArtist(s_);

    EXPECT_EQ(PositionOf(s_.currentArtist), position);
    EXPECT_EQ(s_.currentArtist->name.str(), "New One");
    EXPECT_EQ(s_.artistPage, c.page);
    EXPECT_EQ(s_.artistRow, c.row);
    EXPECT_EQ(catalog::CountArtists(s_.firstArtist), c.artists + 1);
    ExpectInvariant();
    ExpectNameCurrent(c.row, "New One");
    // The one that stood there and the ones after it, one place on.
    for (int p = position + 1; p <= c.artists + 1; ++p)
      EXPECT_EQ(Nth(p)->name.str(), ArtistName(p - 1)) << p;
    for (int p = 1; p < position; ++p) EXPECT_EQ(Nth(p)->name.str(), ArtistName(p)) << p;
    // Worked example: after inserting into 20 artists on page 2, the page starts at position 15,
    // rows 1 to 7 show artists 15 to 21, and rows 8 to 14 must be blank.
    int pageFirst = (c.page - 1) * kArtistsPerPage + 1;
    for (int r = 1; r <= kArtistsPerPage; ++r) {
      ArtistRec* a = Nth(pageFirst + r - 1);
      EXPECT_EQ(ShownName(r), a ? a->name.str() : "") << r;
    }
  }
}

TEST_F(ArtistEditingTest, InsOnRowFiveOfAFullPageMovesRowFourteenToTheNextPage) {
  // Fourteen artists fill page 1 exactly, so page 2 exists only because the insertion pushes one
  // over.
  MakeCatalog(14);
  GoTo(1, 5);
  keys().Ext(key::kDel).Text("Fresh").Enter().Enter();
  artists::AddArtist(s_);
  EXPECT_EQ(ShownName(5), "Fresh");
  EXPECT_EQ(ShownName(6), "Artist 5");
  EXPECT_EQ(ShownName(14), "Artist 13");
  artists::NextScreenPage(s_);
  ASSERT_EQ(s_.artistPage, 2);
  EXPECT_EQ(ShownName(1), "Artist 14");
  EXPECT_EQ(ShownName(2), "");
}

TEST_F(ArtistEditingTest, StyleLoopReadsRawCodesUntilEnter) {
  MakeCatalog(2);
  keys().Ext(key::kDel).Text("Styled").Enter();
  // Right, Right, Left as their two codes; Escape, Up and a letter are
  // ignored like the zeros.
  keys().Ext(key::kRight).Ext(key::kRight).Ext(key::kLeft).Escape().Ext(key::kUp).Char('x');
  keys().Enter();
  artists::AddArtist(s_);
  EXPECT_EQ(s_.firstArtist->name.str(), "Styled");
  // A new artist starts with style 1, and Right, Right, Left takes it to 2, 3 and back to 2.
  EXPECT_EQ(s_.firstArtist->styleIndex, 2);
  EXPECT_EQ(TextAt(7, kStyleCol, 11), "Heavy Metal");
  EXPECT_EQ(keys().Pending(), 0u);
  EXPECT_EQ(releaseWindowRuns_, 1);
  // The style question was still on show when the release window opened.
  EXPECT_NE(statusInReleaseWindow_.find("Select Artist Style, Enter to Confirm."), std::string::npos);
}

TEST_F(ArtistEditingTest, NoMemoryForAnArtistAddsNothing) {
  MakeCatalog(3);
  GoTo(1, 2);
  platform::Heap& heap = platform::machine().heap();
  // Leaves 4000 bytes free, which is too little for AddArtist to go ahead.
  ASSERT_TRUE(heap.Take(heap.FreeBytes() - 4000));
  std::string before = TextAt(7, 1, 80) + TextAt(8, 1, 80) + TextAt(9, 1, 80);
  keys().Enter();  // the error box waits for a key
  artists::AddArtist(s_);

  EXPECT_EQ(catalog::CountArtists(s_.firstArtist), 3);
  EXPECT_EQ(s_.currentArtist, Nth(2));
  EXPECT_EQ(s_.artistRow, 2);
  EXPECT_EQ(releaseWindowRuns_, 0);
  EXPECT_EQ(keys().Pending(), 0u);
  EXPECT_FALSE(machine_.speaker().Tones().empty());
  // The error box must give back the rows it covered, and the list must not have been redrawn with
  // a gap for the new artist.
  EXPECT_EQ(TextAt(7, 1, 80) + TextAt(8, 1, 80) + TextAt(9, 1, 80), before);
  // The change indicator is expected here even though nothing was added.
  EXPECT_TRUE(ModifiedShown());
}

// ---------------------------------------------------------------------------
// Editing the name

TEST_F(ArtistEditingTest, NameEditStartsWithTheKeyThatOpenedIt) {
  // A printable opening key goes in front of the name and the cursor stands after it, so 'X' and
  // then "Y" turn "abc" into "XYabc". Enter or 0 adds nothing and leaves the cursor on the first
  // character.
  struct Case {
    const char* what;
    int key;
    const char* typed;  // then Enter
    std::string expect;
  } cases[] = {
      {"X on abc, Enter", 'X', "", "Xabc"},
      {"X on abc, cursor after the X", 'X', "Y", "XYabc"},
      {"Enter, cursor on the first character", key::kEnter, "Y", "Yabc"},
      {"no key", 0, "", "abc"},
      {"Backspace at the first character does nothing", key::kEnter, "\b", "abc"},
      {"a blank is printable", ' ', "", " abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    catalog::FreeCatalog(s_.firstArtist);
    MakeCatalog(3, "abc");
    keys().Text(c.typed).Enter();
    artists::EditArtistName(s_, c.key);
    EXPECT_EQ(s_.firstArtist->name.str(), c.expect);
    EXPECT_EQ(keys().Pending(), 0u);
    EXPECT_TRUE(ModifiedShown());
    EXPECT_TRUE(StatusShows("Hit Enter when done editing (Backspace to erase)"));
  }
}

TEST_F(ArtistEditingTest, EditedNameIsShownHighlightedOnItsRow) {
  MakeCatalog(20);
  GoTo(2, 3);
  keys().Text("Renamed").Enter();
  artists::EditArtistName(s_, 'Z');
  // Page 2, row 3 is artist 17. The Z goes in first and "Renamed" follows it at the cursor, ahead
  // of the old name. The result is 17 characters long, so the last of the 35 cells, checked below,
  // lies well past the text.
  EXPECT_EQ(Nth(17)->name.str(), "ZRenamedArtist 17");
  ExpectNameCurrent(3, "ZRenamedArtist 17");
  // The whole cell was blanked in the highlight colour.
  EXPECT_EQ(AttrAt(9, kNameCol + 34), Role(config::kHighlightedFieldColor));
  EXPECT_EQ(ShownName(2), ArtistName(16));
  EXPECT_EQ(s_.currentArtist, Nth(17));
  ExpectInvariant();
}

TEST_F(ArtistEditingTest, TypedKeyInFrontOfAFullNameCutsItToThirtyFive) {
  std::string full(35, 'n');
  MakeCatalog(1, full.c_str());
  keys().Enter();
  artists::EditArtistName(s_, 'A');
  // The field holds 35 characters, so the key pushes the last n out; the key itself is not
  // refused.
  EXPECT_EQ(s_.firstArtist->name.str(), "A" + std::string(34, 'n'));
}

TEST_F(ArtistEditingTest, EnterTwiceKeepsTheNameButShowsTheChange) {
  MakeCatalog(2, "Unchanged");
  ASSERT_FALSE(ModifiedShown());
  keys().Enter();
  artists::EditArtistName(s_, key::kEnter);
  EXPECT_EQ(s_.firstArtist->name.str(), "Unchanged");
  // The indicator follows from having edited at all, not from comparing the old and new names.
  EXPECT_TRUE(ModifiedShown());
  ExpectNameCurrent(1, "Unchanged");
}

TEST_F(ArtistEditingTest, EditingAnEmptyCatalogDoesNothing) {
  MakeCatalog(0);
  std::string before = Dump();
  artists::EditArtistName(s_, 'X');
  EXPECT_EQ(Dump(), before);
}

// ---------------------------------------------------------------------------
// Styles

TEST_F(ArtistEditingTest, StyleStepsAndWrapsBothWays) {
  // Valid styles are 1 to styleCount. An index outside that range is brought back into it by one
  // step: 14 of 11 becomes 1 going forward and 11 going back, not 15 or 13.
  struct Case {
    const char* what;
    int styleCount;
    int from;
    bool next;
    int to;
  } cases[] = {
      {"last to first", 11, 11, true, 1},
      {"first to last", 11, 1, false, 11},
      {"one on", 11, 4, true, 5},
      {"one back", 11, 4, false, 3},
      {"three styles, last to first", 3, 3, true, 1},
      {"three styles, first to last", 3, 1, false, 3},
      {"below the table steps onto the first", 11, 0, true, 1},
      {"past the table forward wraps", 11, 14, true, 1},
      {"past the table back goes to the last", 11, 14, false, 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    catalog::FreeCatalog(s_.firstArtist);
    // Set before the catalog is built, since MakeCatalog spreads the styles over this count.
    config::Config().styleCount = static_cast<int16_t>(c.styleCount);
    MakeCatalog(5);
    GoTo(1, 4);
    artists::MoveDown(s_);  // the Style cell
    ArtistRec* a = s_.currentArtist;
    a->styleIndex = static_cast<int16_t>(c.from);
    // A long name in the cell first, so a shorter one must blank the rest.
    ui::WriteAt(10, kStyleCol, "XXXXXXXXXXX", Role(config::kHighlightedFieldColor));
    // Switched off first, so that seeing it later proves this step turned it on.
    ui::ShowCatalogModified(false);
    if (c.next)
      artists::NextStyle(a, s_.artistRow, s_.artistColumn, s_.artistForm);
    else
      artists::PreviousStyle(a, s_.artistRow, s_.artistColumn, s_.artistForm);
    EXPECT_EQ(a->styleIndex, c.to);
    std::string name = config::StyleName(c.to);
    std::string shown = name + std::string(11 - name.size(), ' ');
    EXPECT_EQ(TextAt(10, kStyleCol, 11), shown);
    EXPECT_EQ(AttrAt(10, kStyleCol), Role(config::kHighlightedFieldColor));
    // The highlight covers just the letters; the padding goes back to the normal field colour.
    // "Jazz" is highlighted on four cells and the fifth is normal, while "Heavy Metal" fills all
    // 11 and leaves no cell to check.
    if (name.size() < 11) {
      EXPECT_EQ(AttrAt(10, kStyleCol + static_cast<int>(name.size())),
                Role(config::kNormalFieldColor));
    }
    EXPECT_TRUE(ModifiedShown());
  }
}

TEST_F(ArtistEditingTest, DefaultStylesWrapByName) {
  MakeCatalog(1);
  artists::MoveDown(s_);
  s_.firstArtist->styleIndex = 11;
  artists::NextStyle(s_.firstArtist, 1, 2, s_.artistForm);
  EXPECT_EQ(TextAt(7, kStyleCol, 11), "Pop/Rock   ");
  // Going back writes "Jazz" over the longer "Pop/Rock", so the last four letters must be blanked.
  artists::PreviousStyle(s_.firstArtist, 1, 2, s_.artistForm);
  EXPECT_EQ(TextAt(7, kStyleCol, 11), "Jazz       ");
}

// ---------------------------------------------------------------------------
// Deleting

TEST_F(ArtistEditingTest, DeletionKeepsTheCurrentRowOrStepsBack) {
  // The artist after the deleted one moves up into its row. If there is none, the current cell
  // steps back one artist, even across a page: deleting the 29th, on page 3, row 1, lands on page
  // 2, row 14. When the last record goes, page and row stay at 1 and the pointers become null.
  struct Case {
    const char* what;
    int artists, page, row;
    int expectPage, expectRow;
    const char* expectCurrent;  // nullptr: the catalog is empty
  } cases[] = {
      {"last, on row 1 of page 3", 29, 3, 1, 2, 14, "Artist 28"},
      {"last, on row 2 of page 3", 30, 3, 2, 3, 1, "Artist 29"},
      {"in the middle", 20, 1, 5, 1, 5, "Artist 6"},
      {"on row 1 of page 2 with a successor", 20, 2, 1, 2, 1, "Artist 16"},
      {"the first", 3, 1, 1, 1, 1, "Artist 2"},
      {"the last of two", 2, 1, 2, 1, 1, "Artist 1"},
      {"the only one", 1, 1, 1, 1, 1, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    catalog::FreeCatalog(s_.firstArtist);
    MakeCatalog(c.artists);
    GoTo(c.page, c.row);
    ui::ShowCatalogModified(false);
    AnswerYes();
    artists::DeleteArtist(s_);

    EXPECT_EQ(keys().Pending(), 0u);
    EXPECT_TRUE(ModifiedShown());
    EXPECT_EQ(catalog::CountArtists(s_.firstArtist), c.artists - 1);
    EXPECT_EQ(s_.artistPage, c.expectPage);
    EXPECT_EQ(s_.artistRow, c.expectRow);
    ExpectInvariant();
    // Names keep their original numbers, so the deleted artist's name must not turn up anywhere in
    // what remains.
    for (ArtistRec* a = s_.firstArtist; a; a = a->next)
      EXPECT_NE(a->name.str(), ArtistName((c.page - 1) * kArtistsPerPage + c.row));
    if (c.expectCurrent) {
      ASSERT_NE(s_.currentArtist, nullptr);
      EXPECT_EQ(s_.currentArtist->name.str(), c.expectCurrent);
      ExpectNameCurrent(c.expectRow, c.expectCurrent);
    } else {
      EXPECT_EQ(s_.currentArtist, nullptr);
      EXPECT_EQ(s_.firstArtist, nullptr);
      EXPECT_EQ(s_.pageTopArtist, nullptr);
      EXPECT_EQ(HighlightedCells(), 0);
    }
    // The page on show is the page of the new current row.
    int pageFirst = (s_.artistPage - 1) * kArtistsPerPage + 1;
    for (int r = 1; r <= kArtistsPerPage; ++r) {
      ArtistRec* a = Nth(pageFirst + r - 1);
      EXPECT_EQ(ShownName(r), a ? a->name.str() : "") << r;
      if (!a) {
        EXPECT_EQ(TextAt(6 + r, kStyleCol, 11), std::string(11, ' ')) << r;
        // A row without an artist still shows a count of 0, while its name and style are blank.
        EXPECT_EQ(TextAt(6 + r, kCountCol, 2), "0 ") << r;
      }
    }
  }
}

TEST_F(ArtistEditingTest, AnsweringNoChangesNothing) {
  MakeCatalog(20);
  GoTo(1, 7);
  std::string before = Dump();
  ArtistRec* current = s_.currentArtist;
  AnswerNo();
  artists::DeleteArtist(s_);
  EXPECT_EQ(keys().Pending(), 0u);
  // The question box must put back what it covered, and declining must not redraw anything
  // differently.
  EXPECT_EQ(Dump(), before);
  EXPECT_FALSE(ModifiedShown());
  EXPECT_EQ(catalog::CountArtists(s_.firstArtist), 20);
  EXPECT_EQ(s_.currentArtist, current);
  EXPECT_EQ(s_.artistRow, 7);
}

TEST_F(ArtistEditingTest, EscapeDoesNotAnswerTheQuestion) {
  MakeCatalog(3);
  keys().Escape().Ext(key::kRight).Ext(key::kRight).Enter();  // back on No
  artists::DeleteArtist(s_);
  EXPECT_EQ(catalog::CountArtists(s_.firstArtist), 3);
  // This is what shows that Escape was passed over: had it closed the box as a No, the artist
  // count would be the same but three keys would still be waiting.
  EXPECT_EQ(keys().Pending(), 0u);
}

TEST_F(ArtistEditingTest, DeletionForgetsTheReleaseWindowLinksIntoTheVictim) {
  struct Case {
    const char* what;
    int owner;  // artist holding currentRelease and currentSong
    bool forgotten;
  } cases[] = {
      {"links into the deleted artist", 2, true},
      {"links into another artist", 3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    catalog::FreeCatalog(s_.firstArtist);
    MakeCatalog(4);
    for (int p = 1; p <= 4; ++p) {
      catalog::ReleaseRec* first = catalog::NewRelease();
      first->next = catalog::NewRelease();
      first->next->firstSong = catalog::NewSong();
      first->next->firstSong->next = catalog::NewSong();
      Nth(p)->firstRelease = first;
    }
    // The links point at the second release and its second song, so a search that looks only at
    // the first of either would miss them.
    catalog::ReleaseRec* release = Nth(c.owner)->firstRelease->next;
    catalog::SongRec* song = release->firstSong->next;
    s_.currentRelease = release;
    s_.currentSong = song;
    GoTo(1, 2);
    AnswerYes();
    artists::DeleteArtist(s_);
    ASSERT_EQ(catalog::CountArtists(s_.firstArtist), 3);
    if (c.forgotten) {
      EXPECT_EQ(s_.currentRelease, nullptr);
      EXPECT_EQ(s_.currentSong, nullptr);
    } else {
      // The owner is still in the catalog, so its links remain valid and must survive the deletion
      // of another artist.
      EXPECT_EQ(s_.currentRelease, release);
      EXPECT_EQ(s_.currentSong, song);
    }
  }
}

TEST_F(ArtistEditingTest, DeletionReturnsTheVictimsMemory) {
  MakeCatalog(3);
  platform::Heap& heap = platform::machine().heap();
  catalog::ReleaseRec* r = catalog::NewRelease();
  r->firstSong = catalog::NewSong();
  Nth(1)->firstRelease = r;
  // Measured after the records are made and before the question box opens. Windows save what they
  // cover on the same heap, so the sum below comes out only if the box has also returned its
  // memory.
  int64_t used = heap.Used();
  AnswerYes();
  artists::DeleteArtist(s_);
  EXPECT_EQ(heap.Used(),
            used - catalog::kArtistRecSize - catalog::kReleaseRecSize - catalog::kSongRecSize);
}

TEST_F(ArtistEditingTest, DeleteThenInsertOnAnEmptyCatalog) {
  MakeCatalog(1);
  AnswerYes();
  artists::DeleteArtist(s_);
  // Unlike a catalog that was never filled, this one was emptied by a deletion, so AddArtist has
  // to work from the page, row and null pointers DeleteArtist left behind.
  ASSERT_EQ(s_.firstArtist, nullptr);
  keys().Ext(key::kDel).Text("Again").Enter().Enter();
  artists::AddArtist(s_);
  ASSERT_NE(s_.firstArtist, nullptr);
  EXPECT_EQ(s_.firstArtist->name.str(), "Again");
  ExpectNameCurrent(1, "Again");
  ExpectInvariant();
}

}  // namespace
