// Paging through the program: start-up with the swap flag on, a catalog
// opened from the menu, visits to release windows, an added artist, a save
// from inside a release window, the CD label of a release paged out, and no
// swap file left after quitting.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/menu_dispatcher.h"
#include "app/startup.h"
#include "catalog/records.h"
#include "catalog/swap_file.h"
#include "state/app_state.h"
#include "support/screen_test.h"
#include "windows/artist_editing.h"

namespace fs = std::filesystem;

namespace {

namespace key = platform::key;

class PagingTest : public vytest::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    WriteFile(dir_ / "MENU.DAT", ReadFile(std::string(VY_SOURCE_DATA_DIR) + "/MENU.DAT"));
    fs::copy_file(vytest::DataPath("swap/twelve.VYD"), dir_ / "TWELVE.VYD");
  }
  void TearDown() override {
    artists::SetReleaseWindowRunner({});
    TempDirTest::TearDown();
  }

  // DEFAULT.VYC as the program writes it, with the swap flag set and backups
  // off, then start-up through its box and TWELVE.VYD opened from the menu.
  void StartWithCatalog(bool paging) {
    std::string config = ReadFile(vytest::DataPath("config/DEFAULT.VYC"));
    auto setAfter = [&](const std::string& comment, const std::string& value) {
      size_t at = config.find(comment);
      ASSERT_NE(at, std::string::npos) << comment;
      size_t line = config.find("\r\n", at) + 2;
      config.replace(line, config.find("\r\n", line) - line, value);
    };
    setAfter("# Use Swap File? Flag.", paging ? "1" : "0");
    setAfter("# Backup Database Files? Flag.", "0");
    WriteFile(dir_ / "DEFAULT.VYC", config);
    keys().Enter();
    ASSERT_FALSE(app::StartUp(s, "DEFAULT"));
    keys().Text("TWELVE").Enter();
    app::RunMenuCommand(s, false, {1, 2});
    ASSERT_EQ(keys().Pending(), 0u);
  }
  std::string Swap(int n) { return ReadFile(dir_ / ("VYSWP" + std::to_string(n) + ".SWP")); }
  std::vector<std::string> SwapFiles() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().extension() == ".SWP") out.push_back(e.path().filename().string());
    return out;
  }
  void Key(int code) {
    keys().Char(code);
    app::HandleMainKey(s);
  }
  void ExtKey(int scan) {
    keys().Ext(scan);
    app::HandleMainKey(s);
  }

  AppState s;
};

// What the release window does for an artist without releases: it makes one.
void MakeFirstRelease(AppState& s, bool) {
  s.windowMode = kReleaseWindowMode;
  if (!s.currentArtist->firstRelease) {
    s.currentArtist->firstRelease = catalog::NewRelease();
    s.currentArtist->firstRelease->title = "First Steps";
  }
  s.currentRelease = s.currentArtist->firstRelease;
  s.currentSong = nullptr;
}

TEST_F(PagingTest, SwapFilesAfterOpeningVisitingAndAddingThenNoneAfterQuitting) {
  StartWithCatalog(true);
  EXPECT_EQ(Swap(0), ReadFile(vytest::DataPath("swap/VYSWP0.SWP")));
  EXPECT_EQ(Swap(1), ReadFile(vytest::DataPath("swap/VYSWP1.SWP")));
  EXPECT_EQ(TextAt(8, 61, 2), "2 ");  // artist 2's count, with its releases out

  for (int i = 0; i < 4; ++i) ExtKey(key::kDown);  // row 3, name column
  ASSERT_EQ(s.artistRow, 3);
  keys().Char(key::kCtrlEnter).Escape();  // in and out again
  app::HandleMainKey(s);
  EXPECT_EQ(Swap(1), ReadFile(vytest::DataPath("swap/VYSWP1-visit.SWP")));
  EXPECT_EQ(s.currentArtist->firstRelease, nullptr);

  artists::SetReleaseWindowRunner(MakeFirstRelease);
  keys().Ext(key::kIns);
  keys().Text("New One").Enter();  // its name
  keys().Enter();                  // its style
  app::HandleMainKey(s);
  ASSERT_EQ(keys().Pending(), 0u);
  EXPECT_EQ(Swap(1), ReadFile(vytest::DataPath("swap/VYSWP1-add.SWP")));
  EXPECT_EQ(s.currentArtist->name, "New One ");  // the blank it started with stays
  EXPECT_EQ(s.currentArtist->firstRelease, nullptr);
  EXPECT_EQ(s.currentRelease, nullptr);  // it went out with its artist
  EXPECT_EQ(TextAt(9, 61, 2), "1 ");

  // The menu's CD label finds the release last shown again.
  keys().Enter();              // no track times
  keys().Text("LBL").Enter();  // in front of the proposed blank
  app::RunMenuCommand(s, false, {1, 7});
  ASSERT_EQ(keys().Pending(), 0u);
  EXPECT_NE(ReadFile(dir_ / "LBL.VYL").find("First Steps"), std::string::npos);
  EXPECT_EQ(s.currentArtist->firstRelease, nullptr);

  keys().Ext(key::kAltQ).Ext(key::kLeft).Enter();  // Yes
  app::HandleMainKey(s);
  ASSERT_TRUE(s.quitRequested);
  app::ShutDown(s);
  EXPECT_TRUE(SwapFiles().empty());
}

TEST_F(PagingTest, SavesFromTheReleaseWindowAreTheSameWithPagingOnAndOff) {
  std::string saved[2];
  for (bool paging : {true, false}) {
    StartWithCatalog(paging);
    ExtKey(key::kDown);
    ExtKey(key::kDown);  // row 2: two releases
    s.catalogFileName = "";  // so the save prompt offers nothing
    keys().Char(key::kCtrlEnter);
    keys().Ext(key::kDown).Text("X").Enter();          // the title gets an X in front
    keys().Ext(key::kPgDn).Ext(key::kDown).Text("Y").Enter();  // so does the second's
    keys().Ext(key::kF10).Ext(key::kDown).Ext(key::kDown).Enter();  // Save Catalog
    keys().Text("INSIDE").Enter();
    keys().Escape();
    app::HandleMainKey(s);
    ASSERT_EQ(keys().Pending(), 0u);
    saved[paging] = ReadFile(dir_ / "INSIDE.VYD");
    // Saved again after the window closed: the same again.
    keys().Text("AGAIN").Enter();
    app::RunMenuCommand(s, false, {1, 3});
    EXPECT_EQ(ReadFile(dir_ / "AGAIN.VYD"), saved[paging]) << paging;
    app::ShutDown(s);
  }
  EXPECT_EQ(saved[1], saved[0]);
  EXPECT_NE(saved[1].find("\r\nArtist 2\r\n3\r\nXAlbum 2\r\n"), std::string::npos);
  EXPECT_NE(saved[1].find("\r\nYSecond Album\r\n1980\r\n"), std::string::npos);
}

}  // namespace
