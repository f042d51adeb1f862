// The File menu's statistics, report and CD label commands through the
// dispatcher, from each window that can call them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/menu_dispatcher.h"
#include "platform/keyboard.h"
#include "reports/catalog_builder.h"
#include "reports/reports_fixture.h"
#include "state/app_state.h"
#include "windows/artist_window.h"

namespace {

// Runs commands on an application state that holds two artists and three releases. The second
// number of a command picks the entry: 4 new catalog, 5 statistics, 6 report, 7 CD label.
class MenuReportsTest : public vytest::ReportsTest {
 protected:
  void SetUp() override {
    // Goes first, as it installs the machine and the default configuration for the rest.
    ReportsTest::SetUp();
    artists::BuildArtistFields(s.artistForm);
    s.lastUpdate = {1994, 3, 7, 8, 9, 10};
    vytest::CatalogBuilder b;
    b.Artist("The Copper Lanterns");
    b.Release("Lanterns in the Fog", 1988);
    b.Song("A1", "Electric", 4, 0);
    b.Release("Harbor Lights", 1991);
    b.Artist("Velvet Thistle");
    b.Release("Thistledown", 1979);
    // The current release is not set here; the test of the missing release relies on that.
    s.firstArtist = s.currentArtist = s.pageTopArtist = b.first;
    // Otherwise the builder's destructor would free the records at the end of SetUp while s still
    // points to them.
    b.first = nullptr;  // the application state owns it now
  }
  // Lines count from 1 and n must exist in the file: n - 1 line ends are skipped, then the text up
  // to the next one is taken.
  std::string FileLine(const std::string& name, int n) {
    std::string bytes = ReadFile(dir_ / name);
    size_t pos = 0;
    for (int i = 1; i < n && pos != std::string::npos; ++i) pos = bytes.find("\r\n", pos) + 2;
    return bytes.substr(pos, bytes.find("\r\n", pos) - pos);
  }
  AppState s;
};

TEST_F(MenuReportsTest, StatisticsOfTheWholeCatalog) {
  keys().Enter();
  app::RunMenuCommand(s, false, {1, 5});
  ASSERT_EQ(keys().shots.size(), 1u);
  EXPECT_EQ(LastShot().TextAt(7, 27, 27), "Current Database Statistics");
  EXPECT_EQ(LastShot().TextAt(10, 27, 5), "    2");
  EXPECT_EQ(LastShot().TextAt(11, 27, 5), "    3");
  EXPECT_EQ(ui::WindowCount(), 0);
}

TEST_F(MenuReportsTest, ReportNamedAfterTheCatalogWithItsLastUpdate) {
  s.catalogFileName = "demo";
  app::RunMenuCommand(s, false, {1, 6});
  EXPECT_EQ(FileLine("DEMO.VYR", 2), "Full Catalog Listing of DEMO.VYD");
  EXPECT_EQ(FileLine("DEMO.VYR", 3), "Database Last Updated March 7, 1994");
  EXPECT_EQ(FileLine("DEMO.VYR", 7).substr(0, 40), " The Copper Lanterns:  Lanterns in the F");
}

TEST_F(MenuReportsTest, LabelOfTheCurrentReleaseFromEveryWindow) {
  for (int16_t mode : {kArtistWindowMode, kReleaseWindowMode, kMixWindowMode}) {
    s.windowMode = mode;
    // The second release, so a label made from the artist's first one would fail the check.
    s.currentRelease = s.firstArtist->firstRelease->next;
    keys().Enter();              // no track times
    keys().Text("lbl").Enter();  // in front of the proposed blank
    // The flag is true just for the release window's mode.
    app::RunMenuCommand(s, mode == kReleaseWindowMode, {1, 7});
    EXPECT_EQ(keys().Pending(), 0u) << mode;
    EXPECT_EQ(FileLine("LBL.VYL", 5), "|                Harbor Lights                 |") << mode;
    EXPECT_EQ(FileLine("LBL.VYL", 34), "|  Created March 7, 1994                       |") << mode;
    std::filesystem::remove(dir_ / "LBL.VYL");
  }
}

TEST_F(MenuReportsTest, LabelNamesTheReleasesOwnArtistAfterTheCursorMovedOn) {
  s.currentRelease = s.firstArtist->firstRelease;
  s.currentArtist = s.firstArtist->next;  // the artist window's cursor went on
  keys().Enter();
  keys().Text("lbl").Enter();
  app::RunMenuCommand(s, false, {1, 7});
  // Velvet Thistle is the current artist now, yet the name has to come from the artist whose list
  // holds the release.
  EXPECT_EQ(FileLine("LBL.VYL", 2), "|   The Copper Lanterns-Lanterns in the Fog    |");
  EXPECT_EQ(FileLine("LBL.VYL", 4), "|             The Copper Lanterns              |");
}

TEST_F(MenuReportsTest, LabelWithoutACurrentReleaseShowsTheBox) {
  const std::vector<std::pair<std::string, std::string>> box = {
      {"The release to print a label for", "has not been defined."}};
  // A single key is enough: the box appears in place of the prompts.
  keys().Enter();
  app::RunMenuCommand(s, false, {1, 7});
  EXPECT_EQ(ErrorBoxes(), box);

  // A release that is no longer one of the catalog's is never read.
  catalog::ReleaseRec detached;
  // Lives on the stack and hangs in no artist's list.
  detached.title = "Gone";
  s.currentRelease = &detached;
  // ErrorBoxes looks through all kept screens, so the earlier box would satisfy the next check by
  // itself.
  keys().shots.clear();
  keys().Enter();
  app::RunMenuCommand(s, false, {1, 7});
  EXPECT_EQ(ErrorBoxes(), box);

  // A new catalog leaves no release to print.
  s.currentRelease = s.firstArtist->firstRelease;
  app::RunMenuCommand(s, false, {1, 4});
  keys().shots.clear();
  keys().Enter();
  app::RunMenuCommand(s, false, {1, 7});
  EXPECT_EQ(ErrorBoxes(), box);
  EXPECT_EQ(keys().Pending(), 0u);
  // None of the three attempts may have written a label.
  EXPECT_TRUE(Files().empty());
}

}  // namespace
