// The Sort menu's commands on a headless machine: their status texts, the
// artist window after an artist sort, the release window's state after a
// release sort, and the order a save then writes.
#include "app/sort_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/catalog_commands.h"
#include "app/menu_dispatcher.h"
#include "app/startup.h"
#include "catalog/records.h"
#include "catalog/sort.h"
#include "config/program_config.h"
#include "search/search_result.h"
#include "state/app_state.h"
#include "support/screen_test.h"
#include "ui/status_line.h"
#include "ui/window_kit.h"
#include "windows/artist_window.h"
#include "windows/release_fields.h"
#include "windows/release_window.h"

namespace {

using catalog::ArtistRec;
using catalog::ReleaseRec;

// Sets up by hand what the commands work on, without StartUp: configuration, colours, windows and
// the fields of both forms. Commands are called by menu and item number, so this fixture writes no
// MENU.DAT.
class SortCommandsTest : public vytest::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    config::SetDefaultConfig();
    config::Config().backupCatalog = false;
    config::ComputeColorAttrs();
    ui::InitWindows();
    artists::BuildArtistFields(s.artistForm);
    releases::BuildReleaseFields(s.releaseForm);
    s.lastUpdate = {1995, 12, 21, 0, 0, 0};
  }
  void TearDown() override {
    // A sort relinks the records and leaves s.firstArtist on the new head, so freeing from there
    // reaches the whole list.
    catalog::FreeCatalog(s.firstArtist);
    TempDirTest::TearDown();
  }

  // Builds the list in the order given and puts the window's place on its first artist. It
  // overwrites s.firstArtist without freeing, so a test that calls it again has to free the old
  // list first. With no entries the head and the place pointers stay null.
  void MakeArtists(const std::vector<std::pair<std::string, int>>& entries) {
    // link is the address of the pointer to fill next, first the head and then each record's next,
    // so the first record needs no case of its own.
    ArtistRec** link = &s.firstArtist;
    for (const auto& [name, style] : entries) {
      *link = catalog::NewArtist();
      (*link)->name = name;
      (*link)->styleIndex = static_cast<int16_t>(style);
      link = &(*link)->next;
    }
    s.currentArtist = s.pageTopArtist = s.firstArtist;
    s.artistColumn = s.artistRow = s.artistPage = 1;
    artists::RedrawArtistWindow(s);
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const ArtistRec* a = s.firstArtist; a; a = a->next) out.push_back(a->name);
    return out;
  }

  // Text centred in the message area as ShowStatus puts it.
  std::string StatusText(const std::string& text) {
    // Half the length, rounded down, comes off column 38. "Sorting Artists by Name... " has 27
    // characters and the spinner makes 28, so that text is looked for from column 24.
    return TextAt(25, 38 - static_cast<int>(text.size()) / 2, static_cast<int>(text.size()));
  }

  AppState s;
};

TEST_F(SortCommandsTest, StatusTextTurnsTheSpinnerOncePerStep) {
  // n artists give n + 1 steps; the spinner shows / - \ | / - \ | in turn.
  struct {
    int artists;
    // One artist gives 2 steps and ends on the second sign. 3 and 7 artists give 4 and 8 steps,
    // which are full turns; 8 give 9 steps, two turns and one more, so the first sign is back.
    char last;
  } cases[] = {{1, '-'}, {3, '|'}, {7, '|'}, {8, '/'}};
  for (const auto& c : cases) {
    catalog::FreeCatalog(s.firstArtist);
    std::vector<std::pair<std::string, int>> entries;
    // The names count down, n8 to n1 for eight artists, so the list starts in reverse. With single
    // digits, text order and number order agree.
    for (int i = 0; i < c.artists; ++i) entries.emplace_back("n" + std::to_string(c.artists - i), 1);
    MakeArtists(entries);
    app::SortArtists(s.firstArtist, catalog::kSortArtistsByName, "Sorting Artists by Name... ");
    EXPECT_EQ(StatusText(std::string("Sorting Artists by Name... ") + c.last),
              std::string("Sorting Artists by Name... ") + c.last)
        << c.artists;
    EXPECT_EQ(TextAt(2, 1, 9), "100% Done");
  }
}

// Without artists neither the status text nor the percentage may appear, so the screen has to
// match its state before the call.
TEST_F(SortCommandsTest, AnEmptyCatalogShowsNoProgress) {
  MakeArtists({});
  std::string before = Dump();
  app::SortArtists(s.firstArtist, catalog::kSortArtistsByStyle, "Sorting Artists by Style... ");
  EXPECT_EQ(Dump(), before);
}

TEST_F(SortCommandsTest, ArtistSortFromTheMenuEndsOnTheFirstArtist) {
  std::vector<std::pair<std::string, int>> entries;
  // From T down to A, the reverse of the order wanted. A page holds 14 artists, so twenty reach a
  // second one.
  for (int i = 0; i < 20; ++i) entries.emplace_back("Artist " + std::string(1, static_cast<char>('T' - i)), 1);
  MakeArtists(entries);
  // Page 2, row 3, the style column.
  artists::NextScreenPage(s);
  // Down goes from a name to its style and then to the next row's name, so five of them lead from
  // row 1's name to row 3's style.
  for (int i = 0; i < 5; ++i) artists::MoveDown(s);
  ASSERT_EQ(s.artistPage, 2);
  ASSERT_EQ(s.artistColumn, 2);

  app::RunMenuCommand(s, false, {3, 1});

  EXPECT_EQ(Names().front(), "Artist A");
  EXPECT_EQ(Names().back(), "Artist T");
  EXPECT_EQ(s.artistPage, 1);
  EXPECT_EQ(s.artistRow, 1);
  EXPECT_EQ(s.artistColumn, 1);
  EXPECT_EQ(s.currentArtist, s.firstArtist);
  EXPECT_EQ(s.pageTopArtist, s.firstArtist);
  EXPECT_EQ(TextAt(23, 1, 17), "Database Modified");
  EXPECT_EQ(TextAt(7, 11, 8), "Artist A");
  EXPECT_EQ(AttrAt(7, 11), config::RoleAttr(config::kHighlightedFieldColor));
  // Rows 7 to 20 hold 14 artists and N is the 14th letter: the page was redrawn to its last row.
  EXPECT_EQ(TextAt(20, 11, 8), "Artist N");
  EXPECT_EQ(AttrAt(20, 11), config::RoleAttr(config::kNormalFieldColor));
  // Row 6, above the artists, shows which column is current. The style column was current before
  // the sort, so both colours here have to change back.
  EXPECT_EQ(AttrAt(6, 11), config::RoleAttr(config::kActiveFieldColor));
  EXPECT_EQ(AttrAt(6, 48), config::RoleAttr(config::kNormalTextColor));
  EXPECT_EQ(screen().CursorRow(), 7);
  EXPECT_EQ(screen().CursorCol(), 11);
  // The status text is wiped from columns 12 to 63, while the percentage at the top stays.
  EXPECT_EQ(TextAt(25, 12, 52), std::string(52, ' '));
  EXPECT_EQ(TextAt(2, 1, 9), "100% Done");
}

TEST_F(SortCommandsTest, StyleSortPutsStyleOneFirst) {
  MakeArtists({{"Ann", 2}, {"Bob", 2}, {"Cy", 1}, {"Dee", 3}});
  app::RunMenuCommand(s, false, {3, 2});
  // Ann and Bob share style 2 and change places, so artists of equal style do not keep their list
  // order here. The test holds the sort to exactly this outcome.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Cy", "Bob", "Ann", "Dee"}));
  EXPECT_EQ(TextAt(7, 48, 8), config::StyleName(1).substr(0, 8));
}

TEST_F(SortCommandsTest, ReleaseSortResetsTheWindowsPlace) {
  MakeArtists({{"X", 1}});
  ArtistRec* a = s.firstArtist;
  ReleaseRec** link = &a->firstRelease;
  for (int year : {1999, 1970, 1985}) {
    *link = catalog::NewRelease();
    (*link)->year = static_cast<int16_t>(year);
    (*link)->firstSong = catalog::NewSong();
    (*link)->firstSong->title = "song of " + std::to_string(year);
    link = &(*link)->next;
  }
  // Cleared so that the mark checked at the end comes from the sort.
  ui::ShowCatalogModified(false);
  s.windowMode = kReleaseWindowMode;
  // The release of 1985 is last now and second in the new order 1970, 1985, 1999. The window must
  // go to the first release instead of following this one, and field 12 must likewise go back to
  // 1.
  s.currentRelease = a->firstRelease->next->next;
  s.currentSong = s.currentRelease->firstSong;
  s.releaseField = 12;

  app::RunMenuCommand(s, true, {3, 4});

  EXPECT_EQ(a->firstRelease->year, 1970);
  EXPECT_EQ(a->firstRelease->next->year, 1985);
  EXPECT_EQ(s.currentRelease, a->firstRelease);
  EXPECT_EQ(s.currentSong, a->firstRelease->firstSong);
  EXPECT_EQ(s.currentSong->title, "song of 1970");
  EXPECT_EQ(s.releaseField, 1);
  EXPECT_EQ(TextAt(23, 1, 17), "Database Modified");
}

TEST_F(SortCommandsTest, EverySortForgetsTheSearchHits) {
  MakeArtists({{"b", 1}, {"a", 1}});
  s.firstArtist->firstRelease = catalog::NewRelease();
  auto hit = [&] {
    // The record's size is claimed from platform::heap() before the record is made. ASSERT_TRUE
    // leaves by a plain return, so the lambda has to return void.
    ASSERT_TRUE(platform::heap().Take(search::kSearchResultSize));
    auto* h = new search::SearchResult;
    // A hit points straight at catalog records instead of holding copies of their names.
    h->artist = s.firstArtist;
    h->release = s.firstArtist->firstRelease;
    s.searchResults = h;
  };
  hit();
  app::RunMenuCommand(s, false, {3, 1});
  EXPECT_EQ(s.searchResults, nullptr);

  // The artist sort has dropped the first hit, so the release sort needs one of its own.
  hit();
  s.windowMode = kReleaseWindowMode;
  s.currentArtist = s.firstArtist->next;  // "b", with the release, after the sort
  s.currentRelease = s.currentArtist->firstRelease;
  app::RunMenuCommand(s, true, {3, 3});
  EXPECT_EQ(s.searchResults, nullptr);
}

TEST_F(SortCommandsTest, ASaveAfterTheSortWritesTheNewOrder) {
  MakeArtists({{"beta", 2}, {"Alpha", 1}, {"alpha", 3}});
  app::RunMenuCommand(s, false, {3, 1});
  // Queued before the call, because the save asks for a name and reads the keys at once.
  keys().Text("SORTED").Enter();
  app::SaveCatalog(s);
  // Each style number moves with its name, so beta keeps its 2. An empty line stands between
  // artists and none after the last.
  EXPECT_EQ(ReadFile(dir_ / "SORTED.VYD"), "Alpha\r\n1\r\n\r\nalpha\r\n3\r\n\r\nbeta\r\n2\r\n");
}

// The release sorts chosen from the menu inside the release window: the
// window then shows the first release of the new order with Year current.
class ReleaseSortWindowTest : public vytest::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    WriteFile(dir_ / "MENU.DAT", ReadFile(std::string(VY_SOURCE_DATA_DIR) + "/MENU.DAT"));
    keys().Enter();  // the start-up box
    ASSERT_FALSE(app::StartUp(s, "DEFAULT"));
  }
  void TearDown() override {
    catalog::FreeCatalog(s.firstArtist);
    TempDirTest::TearDown();
  }
  AppState s;
};

TEST_F(ReleaseSortWindowTest, EverySortShowsTheFirstReleaseOfItsOrder) {
  struct {
    int item;
    // Item 3 ignores case, or "alpha" would come after the capitals. Item 4 finds the lowest year,
    // 1960. Short has both the lowest media index and the least playing time, alpha the lowest
    // quality index. Item 8 puts number "B" of On Tape ahead of "b" of Short.
    const char* first;
  } cases[] = {{3, "alpha"}, {4, "Old"}, {5, "Short"}, {6, "Short"}, {7, "alpha"}, {8, "On Tape"}};
  for (const auto& c : cases) {
    catalog::FreeCatalog(s.firstArtist);
    ArtistRec* a = s.firstArtist = s.currentArtist = s.pageTopArtist = catalog::NewArtist();
    struct {
      const char* title;
      int year, media, quality;
      const char* number;
      int songs;
    } rels[] = {{"Short", 1990, 1, 3, "b", 1},
                {"Old", 1960, 3, 5, "c", 12},
                {"On Tape", 1990, 2, 4, "B", 3},
                {"alpha", 1975, 3, 1, "d", 2}};
    ReleaseRec** link = &a->firstRelease;
    for (const auto& r : rels) {
      ReleaseRec* rel = *link = catalog::NewRelease();
      rel->title = r.title;
      rel->year = static_cast<int16_t>(r.year);
      rel->mediaIndex = static_cast<int16_t>(r.media);
      rel->qualityIndex = static_cast<int16_t>(r.quality);
      rel->catalogNumber = r.number;
      catalog::SongRec** sl = &rel->firstSong;
      // Each song lasts 4 minutes, so the song counts 1, 12, 3 and 2 give playing times of 4, 48,
      // 12 and 8 minutes.
      for (int k = 0; k < r.songs; ++k) {
        *sl = catalog::NewSong();
        (*sl)->minutes = 4;
        (*sl)->title = std::string(r.title) + " song " + std::to_string(k + 1);
        sl = &(*sl)->next;
      }
      link = &rel->next;
    }
    s.artistColumn = s.artistRow = s.artistPage = 1;
    artists::RedrawArtistWindow(s);

    // Into the second release (twelve songs), down its list so it scrolls,
    // then the sort from the menu.
    keys().Ext(platform::key::kPgDn);
    // Eight Downs reach the first song and five pass each song, so 63 end on the twelfth.
    for (int i = 0; i < 8 + 5 * 11; ++i) keys().Ext(platform::key::kDown);
    keys().Ext(platform::key::kF10).Ext(platform::key::kRight).Ext(platform::key::kRight);
    // The menu opens on its first item, so item 3 takes two Downs.
    for (int i = 1; i < c.item; ++i) keys().Ext(platform::key::kDown);
    keys().Enter();
    // The window's loop goes on reading after the sort, and running out of keys is what ends it.
    // The window is therefore still on the screen for the checks below.
    EXPECT_THROW(releases::RunReleaseWindow(s, false), platform::KeysExhausted);

    EXPECT_EQ(s.currentRelease, a->firstRelease) << c.item;
    EXPECT_EQ(a->firstRelease->title, c.first) << c.item;
    EXPECT_EQ(s.currentSong, a->firstRelease->firstSong) << c.item;
    EXPECT_EQ(s.releaseField, 1) << c.item;
    std::string title = c.first;
    EXPECT_EQ(TextAt(6, 13, static_cast<int>(title.size())), title) << c.item;
    // The first list row has to show song 1 again, although the list was scrolled before the sort.
    EXPECT_EQ(TextAt(11, 10, static_cast<int>(title.size()) + 7), title + " song 1") << c.item;
    EXPECT_EQ(AttrAt(4, 49), config::RoleAttr(config::kActiveFieldColor)) << c.item;
    EXPECT_EQ(AttrAt(6, 4), config::RoleAttr(config::kNormalTextColor)) << c.item;
    EXPECT_EQ(TextAt(23, 1, 17), "Database Modified") << c.item;
    keys().Clear();
    // The exception left the release window open, so the windows are reset before the next round.
    ui::InitWindows();
  }
}

}  // namespace
