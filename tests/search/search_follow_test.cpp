// From a hit back into the catalog: the release window on the hit's release,
// the mix tape and CD label keys, and what leaving search mode gives back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/menu_dispatcher.h"
#include "catalog/records.h"
#include "platform/keyboard.h"
#include "search/search_match.h"
#include "search/search_result.h"
#include "search_fixture.h"
#include "ui/menu.h"
#include "ui/window_kit.h"
#include "windows/artist_editing.h"
#include "windows/search_mode.h"

namespace {

namespace key = platform::key;
using catalog::ArtistRec;
using catalog::ReleaseRec;
using catalog::SongRec;
using searchtest::ArtistPlan;

std::vector<ArtistPlan> Fixture() {
  return {
      {"The Beatles", 1,
       {{"Abbey Road", 1969, "George Martin", {{"Come Together", "Lennon", 4, 20}}}}},
      {"Queen", 3,
       {{"Greatest Hits", 1981, " ", {{"Bohemian Rhapsody", "Mercury", 5, 55}}},
        {"Greatest Hits", 1981, " ",
         {{"We Will Rock You", "May", 2, 2}, {"Bohemian Rhapsody", "Mercury", 5, 55}}}}},
      {"Queensryche", 2, {}},
  };
}

// What the release window was handed when a hit was followed.
struct Opened {
  ArtistRec* artist;
  ReleaseRec* release;
  SongRec* song;
  int searchField;
  int windowMode;
  bool fromSearch;
};

class SearchFollowTest : public searchtest::SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    s_.firstArtist = searchtest::BuildCatalog(Fixture());
    ShowArtistWindow();
    search::SetReleaseWindowRunner([this](AppState& s, bool fromSearch) {
      opened_.push_back({s.currentArtist, s.currentRelease, s.currentSong, s.searchField,
                         s.windowMode, fromSearch});
      s.windowMode = kReleaseWindowMode;
      if (inReleaseWindow_) inReleaseWindow_(s);
      s.windowMode = kSearchMode;
    });
  }

  void Find(int field, const std::string& k) {
    search::ClearSearchResults(s_);
    s_.searchField = static_cast<int16_t>(field);
    s_.searchKey = k;
    search::SearchCatalog(s_.firstArtist, {field, k, false}, false, s_.searchResults, nullptr);
  }

  ArtistRec* Artist(int n) {
    ArtistRec* a = s_.firstArtist;
    for (int i = 1; i < n; ++i) a = a->next;
    return a;
  }

  // Rows 3-23: the windows, without the free memory and the message area.
  std::vector<platform::Cell> Windows() const {
    std::vector<platform::Cell> c = Cells();
    return {c.begin() + 2 * 80, c.begin() + 23 * 80};
  }

  std::vector<Opened> opened_;
  std::function<void(AppState&)> inReleaseWindow_;
};

TEST_F(SearchFollowTest, EnterOnASongHitOpensItsOwnEditionWithTheSong) {
  Find(5, "bohemian");
  s_.currentRelease = Artist(1)->firstRelease;  // from an earlier release window
  const std::vector<platform::Cell> before = Windows();
  std::vector<platform::Cell> listBefore;
  keys().onRead = [&] {
    // Just before Enter, and again before Escape: the window as it was.
    if (keys().Pending() == 2) listBefore = Cells();
    if (keys().Pending() == 1) {
      EXPECT_TRUE(Cells() == listBefore);
    }
  };
  keys().Ext(key::kDown).Ext(key::kDown).Ext(key::kDown).Enter().Escape();
  search::RunSearchMode(s_);
  keys().onRead = nullptr;

  ASSERT_EQ(opened_.size(), 1u);
  ReleaseRec* second = Artist(2)->firstRelease->next;
  EXPECT_EQ(opened_[0].artist, Artist(2));
  EXPECT_EQ(opened_[0].release, second);
  EXPECT_EQ(opened_[0].song, second->firstSong->next);
  EXPECT_EQ(opened_[0].searchField, 5);
  EXPECT_EQ(opened_[0].windowMode, kSearchMode);
  EXPECT_TRUE(opened_[0].fromSearch);

  // Back in the artist window nothing shows of the visit, and the links are
  // those of the artist shown highlighted.
  EXPECT_TRUE(Windows() == before);
  EXPECT_EQ(s_.currentArtist, Artist(1));
  EXPECT_EQ(s_.currentRelease, Artist(1)->firstRelease);
  EXPECT_EQ(s_.currentSong, nullptr);
  EXPECT_EQ(s_.windowMode, kArtistWindowMode);
  EXPECT_EQ(ui::WindowCount(), 0);
  EXPECT_EQ(search::CountResults(s_.searchResults), 2);
}

TEST_F(SearchFollowTest, AnArtistHitOpensTheArtistsFirstReleaseOrNone) {
  Find(1, "queen");
  keys().Ext(key::kDown).Ext(key::kDown).Enter().Ext(key::kDown).Enter().Escape();
  search::RunSearchMode(s_);
  ASSERT_EQ(opened_.size(), 2u);
  EXPECT_EQ(opened_[0].artist, Artist(2));
  EXPECT_EQ(opened_[0].release, Artist(2)->firstRelease);
  EXPECT_EQ(opened_[0].song, nullptr);
  EXPECT_EQ(opened_[0].searchField, 1);
  // An artist without releases: the release window makes its first.
  EXPECT_EQ(opened_[1].artist, Artist(3));
  EXPECT_EQ(opened_[1].release, nullptr);
}

TEST_F(SearchFollowTest, HitsKeepTheFieldTheyWereFoundWith) {
  Find(5, "bohemian");
  bool looked = false;
  keys().onRead = [&] {
    if (looked || keys().Pending() != 1) return;
    looked = true;
    // Rows and headings are still those of a song-name search.
    EXPECT_EQ(TextAt(5, 65, 11), "Song Writer");
    EXPECT_EQ(TextAt(7, 47, 4), "Song");
    EXPECT_EQ(TextAt(7, 28, 8), "Release:");
    EXPECT_EQ(TextAt(8, 47, 17), "Bohemian Rhapsody");
  };
  // Field, Right to Song Writer, Down to the first hit, Enter.
  keys().Ext(key::kDown).Ext(key::kRight).Ext(key::kDown).Enter().Escape();
  search::RunSearchMode(s_);
  EXPECT_TRUE(looked);
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0].searchField, 5);
  EXPECT_EQ(opened_[0].song, Artist(2)->firstRelease->firstSong);
  EXPECT_EQ(s_.searchField, 6);
}

TEST_F(SearchFollowTest, HitsClearedInTheReleaseWindowAreNeverReadAgain) {
  Find(5, "bohemian");
  inReleaseWindow_ = [](AppState& s) { search::ClearSearchResults(s); };  // as a delete does
  bool looked = false;
  keys().onRead = [&] {
    if (looked || keys().Pending() != 1) return;
    looked = true;
    EXPECT_EQ(TextAt(8, 9, 68), std::string(68, ' '));
    EXPECT_EQ(AttrAt(5, 28), Role(config::kActiveFieldColor));  // back on Key
  };
  keys().Ext(key::kDown).Ext(key::kDown).Ext(key::kDown).Enter();
  keys().Ext(key::kUp).Ext(key::kDown).Ext(key::kAltT).Ext(key::kAltP).Ext(key::kPgDn);
  keys().Escape();
  search::RunSearchMode(s_);
  EXPECT_TRUE(looked);
  EXPECT_EQ(opened_.size(), 1u);
  EXPECT_EQ(s_.searchResults, nullptr);
}

// A nested command that takes the search window away with the screen (as the
// DOS shell closes the top window and clears everything): the visit goes on
// in its window drawn again, and leaving it shows the artist window.
TEST_F(SearchFollowTest, ASearchWindowClosedUnderTheVisitIsDrawnAgain) {
  Find(5, "bohemian");
  inReleaseWindow_ = [this](AppState&) {
    ui::CloseWindow();
    PaintPattern();
  };
  bool looked = false;
  keys().onRead = [&] {
    if (looked || keys().Pending() != 1) return;
    looked = true;
    EXPECT_EQ(TextAt(5, 7, 16), " Search Results ");
    EXPECT_EQ(TextAt(5, 33, 8), "bohemian");
    EXPECT_EQ(TextAt(9, 47, 17), "Bohemian Rhapsody");
    EXPECT_EQ(AttrAt(8, 5), Role(config::kActiveFieldColor));
    EXPECT_EQ(ui::WindowCount(), 1);
  };
  keys().Ext(key::kDown).Ext(key::kDown).Enter().Escape();
  search::RunSearchMode(s_);
  EXPECT_TRUE(looked);
  EXPECT_EQ(ui::WindowCount(), 0);
  EXPECT_EQ(TextAt(4, 11, 23), "Artist Selection Window");
  EXPECT_EQ(TextAt(7, 11, 11), "The Beatles");
  EXPECT_EQ(s_.currentArtist, Artist(1));
}

// A delete in the release window may leave a hit without the release or song
// it named: the hit is then shown, followed and added only by what it holds.
TEST_F(SearchFollowTest, AHitThatLostItsRecordsShowsAndDoesOnlyWhatItHolds) {
  Find(5, "bohemian");
  search::SearchResult* hit = search::ResultAt(s_.searchResults, 2);
  hit->release = nullptr;
  hit->song = nullptr;
  bool looked = false;
  keys().onRead = [&] {
    if (looked || keys().Pending() != 1) return;
    looked = true;
    EXPECT_EQ(TextAt(9, 9, 68), "Queen" + std::string(63, ' '));
    EXPECT_EQ(TextAt(8, 28, 13), "Greatest Hits");
  };
  keys().Ext(key::kDown).Ext(key::kDown).Ext(key::kDown).Enter();
  keys().Ext(key::kAltT).Ext(key::kAltP).Escape();
  search::RunSearchMode(s_);
  EXPECT_TRUE(looked);
  EXPECT_EQ(keys().Pending(), 0u);
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0].artist, Artist(2));
  EXPECT_EQ(opened_[0].release, Artist(2)->firstRelease);
  EXPECT_EQ(opened_[0].song, nullptr);
  EXPECT_EQ(s_.mixTape->side1Songs, nullptr);
}

TEST_F(SearchFollowTest, NewInAReleaseWindowOpenedFromAHitEndsSearchMode) {
  Find(5, "bohemian");
  inReleaseWindow_ = [](AppState& s) {
    // The release window's own box, then New from its menu.
    ui::OpenWindow(3, 2, 20, 78, 0x1F, 0x1F, ui::kFrameDouble, ui::kNoShadow, 0);
    app::RunMenuCommand(s, true, {1, 4});
  };
  // No Escape: the visit ends on its own once the catalog is replaced.
  keys().Ext(key::kDown).Ext(key::kDown).Enter();
  search::RunSearchMode(s_);
  EXPECT_EQ(keys().Pending(), 0u);
  EXPECT_EQ(ui::WindowCount(), 0);
  EXPECT_EQ(s_.searchResults, nullptr);
  EXPECT_EQ(s_.firstArtist, nullptr);
  EXPECT_EQ(s_.currentArtist, nullptr);
  EXPECT_EQ(s_.windowMode, kArtistWindowMode);
  EXPECT_EQ(TextAt(4, 11, 23), "Artist Selection Window");
  EXPECT_EQ(Dump().find("Queen"), std::string::npos);
  EXPECT_EQ(Dump().find("Search Results"), std::string::npos);
}

// Open of a missing file from a followed hit's release window keeps the
// catalog and ends the visit: the artist window comes back for the artist at
// its place, not for the hit's artist the release window showed.
TEST_F(SearchFollowTest, AFailedOpenInAFollowedHitsReleaseWindowKeepsTheArtistWindowsPlace) {
  Find(1, "queen");
  s_.artistColumn = 2;
  artists::RedrawArtistWindow(s_);
  inReleaseWindow_ = [](AppState& s) {
    ui::OpenWindow(3, 2, 20, 78, 0x1F, 0x1F, ui::kFrameDouble, ui::kNoShadow, 0);
    app::RunMenuCommand(s, true, {1, 2});
  };
  keys().Ext(key::kDown).Ext(key::kDown).Enter();
  keys().Text("NOSUCHDB").Enter().Enter();  // the file name, the error box
  search::RunSearchMode(s_);
  EXPECT_TRUE(keys().Saw("error: File Not Found! / Returning to Current Database."));
  EXPECT_EQ(keys().Pending(), 0u);
  EXPECT_EQ(ui::WindowCount(), 0);
  EXPECT_EQ(s_.currentArtist, Artist(1));
  EXPECT_EQ(TextAt(7, 48, 11), "Pop/Rock   ");
  EXPECT_EQ(AttrAt(7, 48), Role(config::kHighlightedFieldColor));
  EXPECT_EQ(TextAt(8, 48, 11), "Hard Rock  ");
}

TEST_F(SearchFollowTest, OpenOrNewFromTheMenuInSearchModeShowTheNewArtistWindow) {
  ASSERT_EQ(ui::LoadMenu(std::string(VY_SOURCE_DATA_DIR) + "/MENU.DAT", s_.menuTree), 0);
  ShowArtistWindow();
  Find(1, "queen");
  // File menu, fourth command: New.
  keys().Ext(key::kF10).Ext(key::kDown).Ext(key::kDown).Ext(key::kDown).Enter();
  search::RunSearchMode(s_);
  EXPECT_EQ(keys().Pending(), 0u);
  EXPECT_EQ(ui::WindowCount(), 0);
  EXPECT_EQ(s_.searchResults, nullptr);
  EXPECT_EQ(s_.firstArtist, nullptr);
  EXPECT_EQ(TextAt(4, 11, 23), "Artist Selection Window");
  EXPECT_EQ(Dump().find("Queen"), std::string::npos);

  // Open of a file that is not there keeps the catalog, and still ends the
  // visit: the current artist is the one shown highlighted, whatever hit
  // was followed before.
  s_.firstArtist = searchtest::BuildCatalog(Fixture());
  ShowArtistWindow();
  Find(1, "queen");
  keys().Ext(key::kDown).Ext(key::kDown).Enter();  // follow Queen
  keys().Ext(key::kF10).Ext(key::kDown).Enter();   // Open
  keys().Text("NOSUCHDB").Enter();                  // the name, then the error box
  keys().Enter();
  search::RunSearchMode(s_);
  EXPECT_TRUE(keys().Saw("error: File Not Found! / Returning to Current Database."));
  EXPECT_EQ(keys().Pending(), 0u);
  EXPECT_EQ(ui::WindowCount(), 0);
  EXPECT_EQ(s_.searchResults, nullptr);
  EXPECT_EQ(s_.currentArtist, s_.firstArtist);
  EXPECT_EQ(TextAt(7, 11, 11), "The Beatles");
  EXPECT_EQ(Dump().find("Search Results"), std::string::npos);
}

TEST_F(SearchFollowTest, TheSearchCommandInsideSearchModeIsRefused) {
  ASSERT_EQ(ui::LoadMenu(std::string(VY_SOURCE_DATA_DIR) + "/MENU.DAT", s_.menuTree), 0);
  ShowArtistWindow();
  Find(1, "queen");
  keys().Ext(key::kF10).Ext(key::kRight).Enter().Enter().Escape();
  search::RunSearchMode(s_);
  EXPECT_TRUE(keys().Saw(
      "info: You are already currently / running a search.  Exit the current / search first before starting another."));
  EXPECT_EQ(keys().Pending(), 0u);
  EXPECT_EQ(search::CountResults(s_.searchResults), 2);
}

TEST_F(SearchFollowTest, KeysThatDoNothingOnTheHitTheyAreGiven) {
  // Alt-T/1/2 on an artist hit; Alt-P on a producer hit.
  Find(1, "queen");
  keys().Ext(key::kAltT).Ext(key::kAlt1).Ext(key::kAlt2).Ext(key::kAltP).Escape();
  search::RunSearchMode(s_);
  Find(4, "martin");
  keys().Ext(key::kAltP).Escape();
  search::RunSearchMode(s_);
  EXPECT_EQ(keys().Pending(), 0u);
  EXPECT_EQ(s_.mixTape->side1Songs, nullptr);
  for (const std::string& n : keys().notes) EXPECT_EQ(n.rfind("status: ", 0), 0u) << n;
}

// Alt-P on a release hit prints the label of the catalog's own release, also
// when the hit holds only a copy of it without songs.
TEST_F(SearchFollowTest, AltPPrintsTheLabelOfTheHitsRelease) {
  const std::filesystem::path old = std::filesystem::current_path();
  std::string tmpl = (std::filesystem::temp_directory_path() / "vysearch-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  std::filesystem::current_path(tmpl);
  for (bool paging : {false, true}) {
    SCOPED_TRACE(paging ? "paging" : "no paging");
    config::Config().useSwapFile = paging;
    search::ClearSearchResults(s_);
    s_.searchField = 2;
    search::SearchCatalog(s_.firstArtist, {2, "greatest", false}, paging, s_.searchResults,
                          nullptr);
    ASSERT_EQ(search::CountResults(s_.searchResults), 2);
    EXPECT_EQ(s_.searchResults->ownsCopies, paging);
    // The second edition: no track times, the file name, then Escape.
    keys().Ext(key::kDown).Ext(key::kDown).Ext(key::kDown).Ext(key::kAltP);
    keys().Enter().Text(paging ? "PAGED" : "PLAIN").Enter().Escape();
    search::RunSearchMode(s_);
    EXPECT_EQ(keys().Pending(), 0u);
    std::ifstream in(paging ? "PAGED.VYL" : "PLAIN.VYL", std::ios::binary);
    std::stringstream label;
    label << in.rdbuf();
    EXPECT_NE(label.str().find("|             Queen-Greatest Hits"), std::string::npos);
    EXPECT_NE(label.str().find("  1. We Will Rock You"), std::string::npos);
    EXPECT_NE(label.str().find("  2. Bohemian Rhapsody"), std::string::npos);
  }
  config::Config().useSwapFile = false;
  std::filesystem::current_path(old);
  std::filesystem::remove_all(tmpl);
}

// The mix tape keys: one song for a song hit, with its confirmation; every
// song of the release for a release hit, from the catalog's own release also
// when the hit holds only a copy.
TEST_F(SearchFollowTest, AltTAndAltOneAndTwoAddTheHitToTheMixTape) {
  auto titles = [&](int side) {
    std::vector<std::string> out;
    for (const mixtape::MixSong* m = side == 1 ? s_.mixTape->side1Songs : s_.mixTape->side2Songs; m;
         m = m->next)
      out.push_back(m->artistName.str() + "/" + m->releaseTitle.str() + "/" + m->songTitle.str());
    return out;
  };
  Find(5, "bohemian");
  // The second hit to side 2, the first wherever it fits.
  keys().Ext(key::kDown).Ext(key::kDown).Ext(key::kDown).Ext(key::kAlt2).Char(' ');
  keys().Ext(key::kUp).Ext(key::kAltT).Char(' ').Escape();
  search::RunSearchMode(s_);
  EXPECT_EQ(keys().Pending(), 0u);
  EXPECT_TRUE(keys().Saw("status: Song Added to Mix Tape.  Strike a key..."));
  EXPECT_EQ(titles(1), (std::vector<std::string>{"Queen/Greatest Hits/Bohemian Rhapsody"}));
  EXPECT_EQ(titles(2), (std::vector<std::string>{"Queen/Greatest Hits/Bohemian Rhapsody"}));

  for (bool paging : {false, true}) {
    SCOPED_TRACE(paging ? "paging" : "no paging");
    config::Config().useSwapFile = paging;
    mixtape::FreeMixTape(s_.mixTape);
    s_.mixTape = mixtape::NewMixTape();
    search::ClearSearchResults(s_);
    s_.searchField = 2;
    search::SearchCatalog(s_.firstArtist, {2, "greatest", false}, paging, s_.searchResults, nullptr);
    keys().notes.clear();
    keys().Ext(key::kDown).Ext(key::kDown).Ext(key::kDown).Ext(key::kAlt1).Escape();
    search::RunSearchMode(s_);
    EXPECT_EQ(keys().Pending(), 0u);
    EXPECT_FALSE(keys().Saw("status: Song Added to Mix Tape.  Strike a key..."));
    EXPECT_EQ(titles(1), (std::vector<std::string>{"Queen/Greatest Hits/We Will Rock You",
                                                   "Queen/Greatest Hits/Bohemian Rhapsody"}));
  }
  config::Config().useSwapFile = false;
}

TEST_F(SearchFollowTest, ASongTheTapeRefusesBringsNoConfirmation) {
  s_.mixTape->sideMinutes = 0;
  Find(5, "bohemian");
  keys().Ext(key::kDown).Ext(key::kDown).Ext(key::kAltT).Enter().Escape();
  search::RunSearchMode(s_);
  EXPECT_EQ(keys().Pending(), 0u);
  EXPECT_TRUE(keys().Saw("error: Current Song won't fit on tape! / Song NOT added."));
  EXPECT_FALSE(keys().Saw("status: Song Added to Mix Tape.  Strike a key..."));
  EXPECT_EQ(s_.mixTape->side1Songs, nullptr);
}

TEST_F(SearchFollowTest, QuitConfirmedInSearchModeEndsIt) {
  keys().Ext(key::kAltQ).Enter();  // No, the default
  keys().Ext(key::kAltQ).Ext(key::kLeft).Enter();
  search::RunSearchMode(s_);
  EXPECT_TRUE(keys().Saw("ask: Are you sure?"));
  EXPECT_TRUE(s_.quitRequested);
  EXPECT_EQ(ui::WindowCount(), 0);
}

TEST_F(SearchFollowTest, DeletingAnArtistClearsTheHits) {
  Find(1, "e");
  ASSERT_EQ(search::CountResults(s_.searchResults), 3);
  keys().Ext(key::kLeft).Enter();
  artists::DeleteArtist(s_);
  EXPECT_EQ(s_.searchResults, nullptr);
}

}  // namespace
