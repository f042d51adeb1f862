// Start-up, the main loop's key table, the menu commands and shutdown, on a
// headless machine.
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/main_loop.h"
#include "app/menu_dispatcher.h"
#include "app/startup.h"
#include "catalog/records.h"
#include "commands/config_commands.h"
#include "config/config_file.h"
#include "config/program_config.h"
#include "platform/dos_file.h"
#include "state/app_state.h"
#include "support/screen_test.h"
#include "ui/menu.h"
#include "ui/window_kit.h"

namespace {

using platform::key::kAltQ;
using platform::key::kLeft;

class AppTest : public vytest::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    WriteFile(dir_ / "MENU.DAT", ReadFile(std::string(VY_SOURCE_DATA_DIR) + "/MENU.DAT"));
  }
  // Start-up through the start-up box, which takes one key.
  void Start(const std::string& config = "DEFAULT") {
    keys().Enter();
    ASSERT_FALSE(app::StartUp(s, config));
  }
  void AddArtists(int n) {
    catalog::ArtistRec** link = &s.firstArtist;
    for (int i = 0; i < n; ++i) {
      *link = catalog::NewArtist();
      (*link)->name = "Artist " + std::to_string(i + 1);
      link = &(*link)->next;
    }
    s.currentArtist = s.pageTopArtist = s.firstArtist;
  }
  AppState s;
};

TEST_F(AppTest, StartUpShowsTheBoxOnTheDesktop) {
  // No key: the start-up box is still open when the keyboard runs dry.
  EXPECT_THROW(app::StartUp(s, "DEFAULT"), platform::KeysExhausted);
  EXPECT_NE(Dump().find("Vinylary! Version v1.00b"), std::string::npos);
  EXPECT_EQ(TextAt(9, 36, 11), "Information");
}

// An "S " item inside a drop-down takes its slot as a command does: the Sort
// drop-down shows it in its place, never the level under it, and the commands
// after it come one slot later. Only a nesting too deep for the menu's memory
// stops the start-up, with the error exit that names MENU.DAT.
TEST_F(AppTest, DeeperMenuLevelsAreReadAndNeverShown) {
  std::string menu = ReadFile(std::string(VY_SOURCE_DATA_DIR) + "/MENU.DAT");
  const std::string anchor = "C Artist Style\r\n";
  ASSERT_NE(menu.find(anchor), std::string::npos);
  menu.insert(menu.find(anchor) + anchor.size(), "S Deeper\r\nC Hidden\r\nE\r\n");
  WriteFile(dir_ / "MENU.DAT", menu);
  Start();

  // The Sort drop-down as shown, the keyboard running dry while it is open.
  keys().Ext(platform::key::kRight).Ext(platform::key::kRight);
  EXPECT_THROW(ui::RunMenu(s.menuTree), platform::KeysExhausted);
  const std::string shown = Dump();
  EXPECT_EQ(shown.find("Deeper"), shown.find("Artist Style") + 81);  // the row below
  EXPECT_EQ(shown.find("Release Title"), shown.find("Deeper") + 81);
  EXPECT_EQ(shown.find("Hidden"), std::string::npos);
  ui::InitWindows();
  // Enter on it gives its slot, 3; the release sort by title is the fourth.
  keys().Ext(platform::key::kRight).Ext(platform::key::kRight);
  keys().Ext(platform::key::kDown).Ext(platform::key::kDown).Enter();
  EXPECT_EQ(ui::RunMenu(s.menuTree), (ui::MenuChoice{3, 3}));
  EXPECT_EQ(ui::WindowCount(), 0);
  keys().Ext(platform::key::kRight).Ext(platform::key::kRight);
  keys().Ext(platform::key::kDown).Ext(platform::key::kDown).Ext(platform::key::kDown).Enter();
  EXPECT_EQ(ui::RunMenu(s.menuTree), (ui::MenuChoice{3, 4}));

  std::string deep = "S File\r\nC Open\r\n";
  for (int i = 0; i < 100000; ++i) deep += "S Deeper\r\n";
  WriteFile(dir_ / "MENU.DAT", deep);
  AppState again;
  app::StartupFailure f = app::StartUp(again, "DEFAULT");
  EXPECT_EQ(f.code, platform::dos::kNotEnoughMemory);
  EXPECT_EQ(f.operation, "reading");
  EXPECT_EQ(f.file, "MENU.DAT");
}

TEST_F(AppTest, StartUpLeavesTheArtistWindowAndTheFixedRows) {
  Start();
  EXPECT_EQ(TextAt(1, 30, 25), "Vinylary! Database v1.00b");
  EXPECT_EQ(TextAt(4, 11, 23), "Artist Selection Window");
  EXPECT_EQ(TextAt(4, 53, 17), "December 21, 1995");
  EXPECT_EQ(TextAt(2, 1, 9), "  0% Done");
  EXPECT_EQ(TextAt(24, 1, 10), "F1 = Help ");
  EXPECT_EQ(TextAt(25, 1, 10), "Alt-Q=Quit");
  EXPECT_EQ(TextAt(25, 70, 11), "   F10=Menu");
  EXPECT_EQ(Dump().find("Information"), std::string::npos);
  EXPECT_EQ(s.windowMode, kArtistWindowMode);
  EXPECT_EQ(s.mixFileName, "UNTITLED");
  ASSERT_NE(s.mixTape, nullptr);
  EXPECT_EQ(s.mixTape->sideMinutes, 45);
  EXPECT_EQ(s.firstArtist, nullptr);
  EXPECT_EQ(catalog::CountArtists(s.firstArtist), 0);
  EXPECT_EQ(ui::CountFields(s.releaseForm), 58);
  EXPECT_EQ(ui::CountFields(s.artistForm), 2);
  EXPECT_EQ(ui::CountFields(s.mixForm), 9);
  EXPECT_EQ(ui::CountFields(s.searchForm), 7);
  EXPECT_EQ(s.lastUpdate, (platform::DateTime{1995, 12, 21, 0, 0, 0}));
}

TEST_F(AppTest, TheConfigurationNamedOnTheCommandLineIsRead) {
  // A configuration written by the program itself, under another name.
  config::SetDefaultConfig();
  config::Config().backupCatalog = false;
  config::Config().styleNames[0] = "Surf";
  config::SaveConfig("X");
  config::SetDefaultConfig();
  Start("X");
  EXPECT_FALSE(config::Config().backupCatalog);
  EXPECT_EQ(config::Config().styleNames[0], "Surf");
}

// With paging off the swap file is never used: a folder that cannot take it
// does not stop the start (with paging on it does, as the error exit).
TEST_F(AppTest, WithPagingOffASwapFolderThatCannotTakeTheFileDoesNotStopTheStart) {
  config::SetDefaultConfig();
  config::Config().swapDir = "NOSUCH";
  config::Config().useSwapFile = false;
  config::SaveConfig("OFF");
  config::Config().useSwapFile = true;
  config::SaveConfig("ON");
  config::SetDefaultConfig();
  Start("OFF");
  EXPECT_EQ(s.windowMode, kArtistWindowMode);

  AppState again;
  app::StartupFailure f = app::StartUp(again, "ON");
  EXPECT_EQ(f.code, platform::dos::kPathNotFound);
  EXPECT_EQ(f.operation, "creating");
  EXPECT_EQ(f.file, "NOSUCH\\VYSWP0.SWP");
}

TEST_F(AppTest, WithoutAConfigurationFileTheDefaultsHold) {
  Start();
  EXPECT_EQ(config::Config().styleCount, 11);
  EXPECT_TRUE(config::Config().backupCatalog);
  EXPECT_FALSE(config::Config().useSwapFile);
}

TEST_F(AppTest, QuitQuestionKeepsRunningOnNoAndEndsOnYes) {
  Start();
  std::string before = Dump();
  keys().Ext(kAltQ).Enter();
  app::HandleMainKey(s);
  EXPECT_FALSE(s.quitRequested);
  EXPECT_EQ(Dump(), before);
  keys().Ext(kAltQ).Ext(kLeft).Enter();
  app::RunMainLoop(s);
  EXPECT_TRUE(s.quitRequested);
}

TEST_F(AppTest, KeysOfAnEmptyCatalogDoNothing) {
  Start();
  std::string before = Dump();
  struct {
    bool extended;
    int code;
  } cases[] = {{false, 13}, {false, 'a'}, {false, 10}, {true, 77}, {true, 75}, {true, 83},
               {false, 27}, {true, 59}, {true, 81}, {true, 73}};
  for (auto c : cases) {
    if (c.extended)
      keys().Ext(c.code);
    else
      keys().Char(c.code);
    if (c.extended && c.code == platform::key::kF1) keys().Enter();  // closes the help box
    app::HandleMainKey(s);
    EXPECT_EQ(s.firstArtist, nullptr) << c.code;
    EXPECT_EQ(s.windowMode, kArtistWindowMode) << c.code;
  }
  // Only the cursor position may differ; the cells are as they were.
  EXPECT_EQ(Dump(), before);
}

TEST_F(AppTest, MenuCommandsInTheWrongWindowShowTheirMessages) {
  Start();
  struct {
    int16_t mode;
    ui::MenuChoice choice;
    const char* line1;
    const char* line2;
  } cases[] = {
      {kReleaseWindowMode, {3, 1}, "You must be in the Artist Window.", "Artists NOT Sorted."},
      {kReleaseWindowMode, {3, 2}, "You must be in the Artist Window.", "Artists NOT Sorted."},
      {kArtistWindowMode, {3, 3}, "You must be in the Releases Window.", "Releases NOT Sorted."},
      {kArtistWindowMode, {3, 8}, "You must be in the Releases Window.", "Releases NOT Sorted."},
      {kArtistWindowMode, {1, 7}, "The release to print a label for", "has not been defined."},
  };
  for (const auto& c : cases) {
    s.windowMode = c.mode;
    std::string before = Dump();
    // No key for the box's wait: it is still open when the keyboard runs dry.
    EXPECT_THROW(app::RunMenuCommand(s, false, c.choice), platform::KeysExhausted);
    std::string l1 = c.line1, l2 = c.line2;
    EXPECT_EQ(TextAt(12, 42 - static_cast<int>(l1.size() + 1) / 2, static_cast<int>(l1.size())), l1);
    EXPECT_EQ(TextAt(13, 42 - static_cast<int>(l2.size() + 1) / 2, static_cast<int>(l2.size())), l2);
    // Rebuild a clean screen for the next case.
    ui::InitWindows();
  }
}

TEST_F(AppTest, SearchFromANestedViewIsRefused) {
  Start();
  keys().Enter();
  std::string before = Dump();
  app::RunMenuCommand(s, true, {2, 1});
  EXPECT_EQ(Dump(), before);
  EXPECT_EQ(keys().Pending(), 0u);
}

TEST_F(AppTest, NewCatalogEmptiesItWithTodaysDate) {
  Start();
  AddArtists(20);
  s.artistPage = 2;
  s.lastUpdate = {1990, 1, 2, 3, 4, 5};
  machine_.clock().Set({2001, 7, 4, 12, 0, 0});
  app::RunMenuCommand(s, false, {1, 4});
  EXPECT_EQ(s.firstArtist, nullptr);
  EXPECT_EQ(s.currentArtist, nullptr);
  EXPECT_EQ(s.pageTopArtist, nullptr);
  EXPECT_EQ(s.artistPage, 1);
  EXPECT_EQ(s.lastUpdate, (platform::DateTime{2001, 7, 4, 0, 0, 0}));
  EXPECT_EQ(TextAt(4, 53, 12), "July 4, 2001");
  EXPECT_EQ(TextAt(23, 1, 17), std::string(17, '\xB1'));
}

TEST_F(AppTest, EscapeInTheMenuChangesNothing) {
  Start();
  std::string before = Dump();
  keys().Ext(platform::key::kRight).Escape();
  app::DispatchMenuCommand(s, false);
  EXPECT_EQ(TextAt(25, 70, 11), "   F10=Menu");
  // The menu's own hint stays in the message area until the loop clears it.
  EXPECT_EQ(Dump().substr(0, 24 * 81), before.substr(0, 24 * 81));
  EXPECT_EQ(TextAt(25, 1, 11), "Alt-Q=Quit ");
  EXPECT_EQ(TextAt(25, 64, 17), "         F10=Menu");
  EXPECT_FALSE(s.quitRequested);
}

TEST_F(AppTest, QuitFromTheMenu) {
  Start();
  // File menu, Quit (Up wraps round past the three commands after it), then Yes.
  keys().Ext(platform::key::kUp).Ext(platform::key::kUp).Ext(platform::key::kUp).Ext(platform::key::kUp).Enter()
      .Ext(kLeft).Enter();
  app::DispatchMenuCommand(s, false);
  EXPECT_TRUE(s.quitRequested);
}

TEST_F(AppTest, ShutdownWritesTheExitScreen) {
  Start();
  AddArtists(3);
  int64_t used = platform::heap().Used();
  EXPECT_GT(used, 0);
  app::ShutDown(s);
  EXPECT_EQ(TextAt(1, 1, 40), "Vinylary!  Music Database System v1.00b ");
  EXPECT_EQ(TextAt(2, 1, 80), std::string(80, ' '));
  EXPECT_EQ(AttrAt(1, 1), 7);
  EXPECT_EQ(AttrAt(20, 40), 7);
  EXPECT_EQ(s.firstArtist, nullptr);
  EXPECT_EQ(screen().CursorRow(), 3);
}

TEST(CommandLineTest, ConfigNameAndHeap) {
  struct {
    std::vector<const char*> args;
    std::string config;
    int64_t heap;
    bool error;
  } cases[] = {
      {{"vinylary"}, "DEFAULT", 640 * 1024, false},
      {{"vinylary", "MINE"}, "MINE", 640 * 1024, false},
      {{"vinylary", "MINE", "OTHER"}, "MINE", 640 * 1024, false},
      {{"vinylary", "--heap=64"}, "DEFAULT", 64 * 1024, false},
      {{"vinylary", "--heap=32", "C"}, "C", 32 * 1024, false},
      {{"vinylary", "--heap=abc"}, "DEFAULT", 640 * 1024, true},
      {{"vinylary", "--heap=0"}, "DEFAULT", 640 * 1024, true},
      // A real collection needs far more than a DOS machine had: up to 4 GiB.
      {{"vinylary", "--heap=16385"}, "DEFAULT", 16385LL * 1024, false},
      {{"vinylary", "--heap=4194304"}, "DEFAULT", 4LL * 1024 * 1024 * 1024, false},
      {{"vinylary", "--heap=4194305"}, "DEFAULT", 640 * 1024, true},
      {{"vinylary", "--heap=99999999999999999999"}, "DEFAULT", 640 * 1024, true},
  };
  for (const auto& c : cases) {
    app::CommandLine cl = app::ParseCommandLine(static_cast<int>(c.args.size()), c.args.data());
    EXPECT_EQ(cl.configName, c.config);
    EXPECT_EQ(cl.heapBytes, c.heap);
    EXPECT_EQ(!cl.error.empty(), c.error);
  }
}

}  // namespace

// A catalog replaced from the mix tape window leaves no window showing the old
// one: over a release window that window ends, and the artist window is drawn
// for the catalog now in memory.
class ReplacedUnderMixTest : public AppTest {
 protected:
  void OpenDemo() {
    WriteFile(dir_ / "DEMO.VYD", ReadFile(std::string(VY_SOURCE_DATA_DIR) + "/DEMO.VYD"));
    keys().Ext(platform::key::kF10).Ext(platform::key::kDown).Enter().Text("DEMO").Enter();
  }
  void MixWindow() { keys().Ext(platform::key::kF10).Ext(platform::key::kLeft).Enter(); }
  void QuitAndRun() {
    keys().Ext(kAltQ).Ext(kLeft).Enter();
    app::RunMainLoop(s);
  }
};

TEST_F(ReplacedUnderMixTest, NewFromAMixWindowOverTheReleaseWindowEndsIt) {
  Start();
  OpenDemo();
  keys().Char(platform::key::kCtrlEnter);
  MixWindow();
  keys().Ext(platform::key::kF10).Ext(platform::key::kDown).Ext(platform::key::kDown)
      .Ext(platform::key::kDown).Enter();  // New
  keys().Escape();                          // the mix tape window
  QuitAndRun();
  EXPECT_EQ(s.firstArtist, nullptr);
  EXPECT_EQ(s.currentRelease, nullptr);
  EXPECT_EQ(s.windowMode, kArtistWindowMode);
  EXPECT_EQ(TextAt(4, 11, 23), "Artist Selection Window");
  EXPECT_EQ(Dump().find("Release:"), std::string::npos);
  EXPECT_EQ(Dump().find("The Copper Lanterns"), std::string::npos);
}

TEST_F(ReplacedUnderMixTest, OpenFromAMixWindowOverTheArtistWindowDrawsTheNewPage) {
  Start();
  MixWindow();
  OpenDemo();
  keys().Escape();
  QuitAndRun();
  ASSERT_NE(s.firstArtist, nullptr);
  EXPECT_EQ(TextAt(4, 11, 23), "Artist Selection Window");
  EXPECT_NE(Dump().find("The Copper Lanterns"), std::string::npos);
  EXPECT_EQ(Dump().find("Make Mix Tape"), std::string::npos);
}

// The drop-downs' order binds, not MENU.DAT's wording: every choice names its
// command by place, and a line past a drop-down's end names none.
TEST(MenuCommandTest, AChoiceNamesItsCommandByItsPlace) {
  using M = app::MenuCommand;
  struct {
    ui::MenuChoice choice;
    M command;
  } cases[] = {
      {{1, 0}, M::kNone},           {{1, 1}, M::kNone},
      {{1, 2}, M::kOpen},           {{1, 4}, M::kNew},
      {{1, 10}, M::kQuit},          {{1, 11}, M::kCdInsert},
      {{1, 12}, M::kWebPage},       {{1, 13}, M::kImportFolder},
      {{1, 14}, M::kNone},
      {{2, 0}, M::kNone},           {{2, 3}, M::kSearch},
      {{3, 1}, M::kSortArtistsByName}, {{3, 8}, M::kSortReleasesByCatalogNumber},
      {{3, 9}, M::kNone},           {{4, 1}, M::kEditMix},
      {{4, 11}, M::kAddReleaseSide2}, {{4, 12}, M::kPrintJCard},
      {{4, 13}, M::kNone},
      {{5, 1}, M::kNone},           {{0, 1}, M::kNone},
  };
  for (const auto& c : cases)
    EXPECT_EQ(app::CommandOf(c.choice), c.command) << c.choice.menu << "," << c.choice.item;
}

// What a command did is what it returns, for the window that called it.
TEST_F(AppTest, ACommandTellsTheCallingWindowWhatItDid) {
  Start();
  AddArtists(3);
  EXPECT_EQ(app::RunMenuCommand(s, false, {1, 0}), CommandResult::kNothingChanged);

  // Open of a file that is not there: the catalog stays; called from the
  // release window, that window (the top one here) is closed all the same.
  keys().Text("NOSUCHDB").Enter().Enter();
  EXPECT_EQ(app::RunMenuCommand(s, false, {1, 2}), CommandResult::kNothingChanged);
  ASSERT_NE(s.firstArtist, nullptr);
  ui::OpenWindow(3, 2, 20, 78, 0x1F, 0x1F, ui::kFrameDouble, ui::kNoShadow, false);
  s.windowMode = kReleaseWindowMode;
  keys().Text("NOSUCHDB").Enter().Enter();
  EXPECT_EQ(app::RunMenuCommand(s, true, {1, 2}), CommandResult::kCloseWindow);
  EXPECT_EQ(ui::WindowCount(), 0);
  EXPECT_NE(s.firstArtist, nullptr);

  s.windowMode = kArtistWindowMode;
  EXPECT_EQ(app::RunMenuCommand(s, false, {1, 4}), CommandResult::kCatalogReplaced);
  EXPECT_EQ(s.firstArtist, nullptr);

  keys().Enter();  // No, as the box proposes
  EXPECT_EQ(app::RunMenuCommand(s, false, {1, 10}), CommandResult::kNothingChanged);
  keys().Ext(kLeft).Enter();  // Yes
  EXPECT_EQ(app::RunMenuCommand(s, false, {1, 10}), CommandResult::kQuit);
  EXPECT_TRUE(s.quitRequested);
}
