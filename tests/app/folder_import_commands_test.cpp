// The folder import as the user meets it: on the command line (exit codes,
// the notes and the summary on the error stream, never over a catalog) and
// as the File menu's command (its prompts, its box, the new catalog opened,
// the notes kept in NAME.LOG).
#include "app/folder_import_commands.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/menu_dispatcher.h"
#include "app/startup.h"
#include "catalog/records.h"
#include "config/program_config.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "state/app_state.h"
#include "support/music_fixtures.h"
#include "support/screen_test.h"
#include "ui/window_kit.h"

namespace {

namespace fs = std::filesystem;
using platform::key::kEnd;

std::string Captured(std::FILE* f) {
  std::fflush(f);
  std::rewind(f);
  std::string s;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  return s;
}

// Scripted keys that keep the screen as it is at every key read: the box
// and the status row of the end are gone once the catalog opens.
class ScreenKeepingKeyboard : public platform::ScriptedKeyboard {
 public:
  int ReadKey() override {
    std::string dump;
    for (int row = 1; row <= 25; ++row) dump += platform::screen().TextAt(row, 1, 80) + "\n";
    screens.push_back(dump);
    return ScriptedKeyboard::ReadKey();
  }
  std::vector<std::string> screens;
};

class FolderImportTest : public vytest::TempDirTest {
 protected:
  static void SetUpTestSuite() {
    folder_ = new fs::path(fs::temp_directory_path() / ("vymusic-app-" + std::to_string(getpid())));
    fs::remove_all(*folder_);
    made_ = vytest::MakeMusicFolder(*folder_, why_);
  }
  static void TearDownTestSuite() {
    fs::remove_all(*folder_);
    delete folder_;
  }
  void SetUp() override {
    TempDirTest::SetUp();
    if (!made_) GTEST_SKIP() << "no music folder: " << why_;
    WriteFile(dir_ / "MENU.DAT", ReadFile(std::string(VY_SOURCE_DATA_DIR) + "/MENU.DAT"));
  }
  void TearDown() override {
    catalog::FreeCatalog(s.firstArtist);
    config::SetDefaultConfig();
    TempDirTest::TearDown();
  }
  // A machine whose keyboard keeps the screen each key was asked on.
  ScreenKeepingKeyboard& InstallScreenKeepingMachine() {
    auto keeping = std::make_unique<ScreenKeepingKeyboard>();
    ScreenKeepingKeyboard& watched = *keeping;
    platform::InstallMachine(std::make_unique<platform::Machine>(std::move(keeping),
                                                                 std::make_unique<platform::RecordingSpeaker>(),
                                                                 std::make_unique<platform::FixedClock>()));
    return watched;
  }
  int Batch(const std::string& folder, const std::string& catalog, std::string& err) {
    std::FILE* e = std::tmpfile();
    int rc = app::ImportFolderToCatalog("DEFAULT", folder, catalog, 640 * 1024, e);
    err = Captured(e);
    std::fclose(e);
    return rc;
  }
  static fs::path* folder_;
  static bool made_;
  static std::string why_;
  AppState s;
};

fs::path* FolderImportTest::folder_ = nullptr;
bool FolderImportTest::made_ = false;
std::string FolderImportTest::why_;

TEST_F(FolderImportTest, TheCommandLineWritesTheCatalogOnceAndTellsWhatItSkipped) {
  std::string err;
  ASSERT_EQ(Batch(folder_->string(), "music", err), 0) << err;
  const std::string f = folder_->string();
  EXPECT_EQ(err,
            f + "/Broken/broken.flac: skipped: damaged: not a readable FLAC file\n" +
            f + "/Compilations/Caf\xC3\xA9 del Mar/3 Cinq euros.wma: note: Title: characters code page 437 lacks became ?\n" +
            f + "/Field Recordings/2 rain.wav: note: no tags: a song of the release \"Field Recordings\"\n" +
            f + "/Field Recordings/10 wind.wav: note: no tags: a song of the release \"Field Recordings\"\n" +
            f + "/The Doubles/Twice/CD2/b.mp3: note: Title cut to 60 characters\n"
            "vinylary: 1 genre names no configured style (Pop/Rock unless the artist's other songs name one): "
            "Chill-out\n"
            "vinylary: MUSIC.VYD written: 4 artists, 4 releases, 12 songs from 13 files (1 skipped, 2 without tags)\n");
  const std::string catalog = ReadFile(dir_ / "MUSIC.VYD");
  EXPECT_EQ(catalog.substr(0, 12), "Bj\x94rk\r\n7\r\nD\x82");
  // Never over a catalog, whatever the case of its name.
  EXPECT_EQ(Batch(folder_->string(), "Music.vyd", err), 1);
  EXPECT_EQ(err, "vinylary: MUSIC.VYD exists: a catalog is never overwritten\n");
  EXPECT_EQ(ReadFile(dir_ / "MUSIC.VYD"), catalog);
}

TEST_F(FolderImportTest, AFolderWithoutMusicOrNoFolderWritesNothing) {
  std::string err;
  EXPECT_EQ(Batch((*folder_ / "Broken").string(), "NONE", err), 1);
  EXPECT_EQ(err, (*folder_ / "Broken").string() + "/broken.flac: skipped: damaged: not a readable FLAC file\n" +
                     "vinylary: NONE.VYD not written: no audio file TagLib can read in " + (*folder_ / "Broken").string() +
                     "\n");
  EXPECT_EQ(Batch("nowhere", "NONE", err), 1);
  EXPECT_EQ(err, "vinylary: cannot read nowhere: No such file or directory\n");
  EXPECT_EQ(Batch(folder_->string(), "sub/NONE", err), 1);
  EXPECT_NE(err.find("cannot write"), std::string::npos) << err;
  // Nothing is left behind, not even a temporary file.
  for (const auto& e : fs::directory_iterator(dir_))
    EXPECT_EQ(e.path().filename(), "MENU.DAT") << e.path();
}

TEST_F(FolderImportTest, TheCommandLineTakesTheFolderAndTheCatalog) {
  const char* ok[] = {"vinylary", "MINE", "--import-folder", "/music", "NEW"};
  app::CommandLine cl = app::ParseCommandLine(5, ok);
  EXPECT_EQ(cl.error, "");
  EXPECT_EQ(cl.action, app::CommandAction::kImportFolder);
  EXPECT_EQ(cl.configName, "MINE");
  EXPECT_EQ(cl.musicFolder, "/music");
  EXPECT_EQ(cl.csvTo, "NEW");
  const char* short_[] = {"vinylary", "--import-folder", "/music"};
  EXPECT_EQ(app::ParseCommandLine(3, short_).error,
            "--import-folder needs the music folder and the name of the new catalog");
  const char* both[] = {"vinylary", "--import-csv", "a.csv", "A", "--import-folder", "/music", "B"};
  EXPECT_EQ(app::ParseCommandLine(7, both).error, "--import-csv and --import-folder exclude each other");
  EXPECT_NE(app::UsageText().find("--import-folder DIR NEW[.VYD]"), std::string::npos);
}

// The File menu's last command: the folder, then the name (proposed from
// the folder's), the box with the counts; the new catalog is opened and its
// notes are in NAME.LOG.
TEST_F(FolderImportTest, TheMenuCommandAsksReadsAndOpensTheNewCatalog) {
  ScreenKeepingKeyboard& watched = InstallScreenKeepingMachine();
  watched.Enter();
  ASSERT_FALSE(app::StartUp(s, "DEFAULT"));
  watched.Text(folder_->string()).Enter();
  watched.Ext(kEnd);
  for (int i = 0; i < 8; ++i) watched.Char(platform::key::kBackspace);
  watched.Text("lib").Enter();
  // The box, read when its key is asked for.
  watched.Enter();
  EXPECT_EQ(app::RunMenuCommand(s, false, {1, 13}), CommandResult::kCatalogReplaced);
  EXPECT_EQ(watched.Pending(), 0u);
  // The prompts, then the box over the count of files read and 100% done.
  ASSERT_GE(watched.screens.size(), 3u);
  const std::string& box = watched.screens.back();
  EXPECT_NE(watched.screens[1].find("Catalog a Music Folder"), std::string::npos);
  EXPECT_NE(watched.screens[1].find("Enter the folder (Enter alone returns):"), std::string::npos);
  // The name proposed is the folder's, in capitals.
  EXPECT_TRUE(std::any_of(watched.screens.begin(), watched.screens.end(), [](const std::string& screen) {
    return screen.find("New Catalog from Folder") != std::string::npos &&
           screen.find("VYMUSICA") != std::string::npos;
  }));
  EXPECT_NE(box.find("LIB.VYD: 12 songs of 13 files"), std::string::npos) << box;
  EXPECT_NE(box.find("in 4 releases by 4 artists."), std::string::npos) << box;
  EXPECT_NE(box.find("1 skipped: see LIB.LOG."), std::string::npos) << box;
  EXPECT_EQ(box.substr(81, 9), "100% Done");
  ASSERT_NE(s.firstArtist, nullptr);
  EXPECT_EQ(s.firstArtist->name.str(), "Bj\x94rk");
  EXPECT_EQ(catalog::CountArtists(s.firstArtist), 4);
  EXPECT_EQ(s.catalogFileName.str(), "lib");
  EXPECT_NE(Dump().find("Bj\x94rk"), std::string::npos);
  const std::string log = ReadFile(dir_ / "LIB.LOG");
  EXPECT_NE(log.find("/Broken/broken.flac: skipped: damaged: not a readable FLAC file\r\n"), std::string::npos);
  EXPECT_NE(log.find("Chill-out\r\n"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir_ / "LIB.VYD"));

  // Again under the same name: refused in a box, the catalog left as it was.
  const std::string before = ReadFile(dir_ / "LIB.VYD");
  watched.Enter();  // the folder proposed: the one typed last
  watched.Ext(kEnd);
  for (int i = 0; i < 8; ++i) watched.Char(platform::key::kBackspace);
  watched.Text("LIB").Enter().Enter();
  EXPECT_EQ(app::RunMenuCommand(s, false, {1, 13}), CommandResult::kNothingChanged);
  EXPECT_EQ(watched.Pending(), 0u);
  EXPECT_EQ(ReadFile(dir_ / "LIB.VYD"), before);
  // An empty folder name returns at once.
  watched.Ext(kEnd);
  for (size_t i = 0; i < folder_->string().size(); ++i) watched.Char(platform::key::kBackspace);
  watched.Enter();
  EXPECT_EQ(app::RunMenuCommand(s, false, {1, 13}), CommandResult::kNothingChanged);
  EXPECT_EQ(ui::WindowCount(), 0);
}

// One of each is said as one, on the command line and in the menu's box.
TEST_F(FolderImportTest, OneOfEachIsSaidInTheSingular) {
  const fs::path one = dir_ / "one";
  fs::create_directories(one);
  fs::copy_file(*folder_ / fs::u8path("Björk/Début/02 Crying.mp3"), one / "02 Crying.mp3");
  std::string err;
  ASSERT_EQ(Batch(one.string(), "ONE", err), 0) << err;
  EXPECT_EQ(err, "vinylary: ONE.VYD written: 1 artist, 1 release, 1 song from 1 file\n");

  ScreenKeepingKeyboard& watched = InstallScreenKeepingMachine();
  watched.Enter();
  ASSERT_FALSE(app::StartUp(s, "DEFAULT"));
  watched.Ext(kEnd);  // the folder of an earlier import is proposed
  for (int i = 0; i < 68; ++i) watched.Char(platform::key::kBackspace);
  watched.Text(one.string()).Enter();
  watched.Ext(kEnd);
  for (int i = 0; i < 8; ++i) watched.Char(platform::key::kBackspace);
  watched.Text("single").Enter();
  watched.Enter();  // the box
  EXPECT_EQ(app::RunMenuCommand(s, false, {1, 13}), CommandResult::kCatalogReplaced);
  const std::string& box = watched.screens.back();
  EXPECT_NE(box.find("SINGLE.VYD: 1 song of 1 file"), std::string::npos) << box;
  EXPECT_NE(box.find("in 1 release by 1 artist."), std::string::npos) << box;
}

TEST_F(FolderImportTest, AFolderThatIsNotThereIsToldInABox) {
  keys().Enter();
  ASSERT_FALSE(app::StartUp(s, "DEFAULT"));
  keys().Text("/no/such/folder").Enter().Enter();
  EXPECT_EQ(app::RunMenuCommand(s, false, {1, 13}), CommandResult::kNothingChanged);
  EXPECT_EQ(keys().Pending(), 0u);
  EXPECT_EQ(s.firstArtist, nullptr);
}

}  // namespace
