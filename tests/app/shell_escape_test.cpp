// The DOS shell escape and F1 in the artist window, on a headless machine with
// a real command processor: a small script named by COMSPEC.
#include "app/shell_escape.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/startup.h"
#include "catalog/records.h"
#include "state/app_state.h"
#include "support/screen_test.h"
#include "ui/message_box.h"
#include "ui/status_line.h"
#include "ui/window_kit.h"
#include "windows/artist_window.h"

namespace {

namespace key = platform::key;
using platform::KeysExhausted;
using platform::Tone;

// Stands in for the terminal: tells when it was handed over and taken back,
// and what the screen model held when the shell got the terminal.
class RecordingDisplay : public platform::Display {
 public:
  void Flush() override {}
  void Suspend() override {
    ++suspends;
    blankWhenHandedOver = true;
    const auto& scr = platform::screen();
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c)
        if (!(scr.Get(r, c) == platform::Cell{' ', 7})) blankWhenHandedOver = false;
  }
  void Resume() override { ++resumes; }
  int suspends = 0, resumes = 0;
  bool blankWhenHandedOver = false;
};

class ShellEscapeTest : public vytest::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    WriteFile(dir_ / "MENU.DAT", ReadFile(std::string(VY_SOURCE_DATA_DIR) + "/MENU.DAT"));
    const char* old = std::getenv("COMSPEC");
    oldComspec_ = old ? std::optional<std::string>(old) : std::nullopt;
    platform::machine().SetDisplay(&display_);
  }
  void TearDown() override {
    platform::machine().SetDisplay(nullptr);
    if (oldComspec_)
      setenv("COMSPEC", oldComspec_->c_str(), 1);
    else
      unsetenv("COMSPEC");
    TempDirTest::TearDown();
  }

  // COMSPEC names a script that leaves a mark and ends at once, as a user
  // typing EXIT would.
  void UseScriptShell() {
    WriteFile(dir_ / "shell.sh", "#!/bin/sh\necho ran >> ran.txt\n");
    chmod((dir_ / "shell.sh").c_str(), 0755);
    setenv("COMSPEC", (dir_ / "shell.sh").c_str(), 1);
  }
  int ShellRuns() {
    std::string marks = ReadFile(dir_ / "ran.txt");
    return static_cast<int>(std::count(marks.begin(), marks.end(), '\n'));
  }

  // The shell's own words go to a file rather than the test's output.
  template <typename F>
  void WithQuietStdout(F&& run) {
    int out = open((dir_ / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int saved = dup(1);
    dup2(out, 1);
    run();
    dup2(saved, 1);
    close(out);
    close(saved);
  }

  // Start-up through its box, twenty artists, the cursor on page 2.
  void StartWithArtists() {
    keys().Enter();
    ASSERT_FALSE(app::StartUp(s, "DEFAULT"));
    catalog::ArtistRec** link = &s.firstArtist;
    for (int i = 0; i < 20; ++i) {
      *link = catalog::NewArtist();
      (*link)->name = "Artist " + std::to_string(i + 1);
      link = &(*link)->next;
    }
    s.currentArtist = s.pageTopArtist = s.firstArtist;
    artists::DrawArtistPage(s.firstArtist, s.artistPage, s.artistForm);
    artists::DrawCurrentCell(s, true);
    keys().Ext(key::kPgDn).Ext(key::kDown).Ext(key::kDown).Ext(key::kDown);
    for (int i = 0; i < 4; ++i) app::HandleMainKey(s);
    ui::ShowCatalogModified(true);
    ui::ShowMixModified(true);
    LoopRefresh();
  }
  // What the main loop draws before every key.
  void LoopRefresh() {
    ui::ShowFreeMemory();
    ui::ShowStatus(" ");
    ui::ShowFreeMemory();
  }

  struct Cursor {
    int row, col, top, left, bottom, right;
    uint8_t attr;
    bool operator==(const Cursor&) const = default;
  };
  Cursor CursorNow() {
    auto& scr = screen();
    return {scr.CursorRow(), scr.CursorCol(),     scr.RegionTop(), scr.RegionLeft(),
            scr.RegionBottom(), scr.RegionRight(), scr.TextAttr()};
  }

  RecordingDisplay display_;
  std::optional<std::string> oldComspec_;
  AppState s;
};

// File menu, ninth command, from the artist window: the shell runs on a
// cleared screen and the artist window comes back cell for cell, with the
// same artist, row, page and field, the indicators, and nothing in memory or
// on disk changed.
TEST_F(ShellEscapeTest, FromTheArtistWindowEverythingComesBack) {
  StartWithArtists();
  UseScriptShell();
  const auto before = Cells();
  const Cursor cursor = CursorNow();
  const auto* artist = s.currentArtist;
  const int16_t row = s.artistRow, page = s.artistPage, column = s.artistColumn;
  const auto* mix = s.mixTape;
  const std::string swap = ReadFile(dir_ / "VYSWP0.SWP");
  ASSERT_EQ(page, 2);

  keys().Ext(key::kF10);
  for (int i = 0; i < 8; ++i) keys().Ext(key::kDown);
  keys().Enter();
  WithQuietStdout([&] { app::HandleMainKey(s); });
  LoopRefresh();

  EXPECT_EQ(ShellRuns(), 1);
  EXPECT_EQ(display_.suspends, 1);
  EXPECT_EQ(display_.resumes, 1);
  EXPECT_TRUE(display_.blankWhenHandedOver);
  EXPECT_TRUE(Cells() == before) << Dump();
  EXPECT_TRUE(CursorNow() == cursor);
  EXPECT_EQ(TextAt(23, 1, 17), "Database Modified");
  EXPECT_EQ(TextAt(23, 69, 12), "Mix Modified");
  EXPECT_EQ(s.currentArtist, artist);
  EXPECT_EQ(s.artistRow, row);
  EXPECT_EQ(s.artistPage, page);
  EXPECT_EQ(s.artistColumn, column);
  EXPECT_EQ(s.mixTape, mix);
  EXPECT_EQ(catalog::CountArtists(s.firstArtist), 20);
  EXPECT_EQ(s.windowMode, kArtistWindowMode);
  EXPECT_EQ(ui::WindowCount(), 0);
  EXPECT_EQ(ReadFile(dir_ / "VYSWP0.SWP"), swap);
  EXPECT_EQ(keys().Pending(), 0u);
}

// The release window, second release, its list of twelve songs scrolled to
// show song 12, a Writer cell current: after the shell the window goes on with
// the same screen, cursor and place as a run that never left it.
TEST_F(ShellEscapeTest, FromTheReleaseWindowTheScrolledListComesBack) {
  UseScriptShell();
  struct Seen {
    std::vector<platform::Cell> cells;
    Cursor cursor;
    std::string song;  // the current song, by its title
    int16_t field;
  };
  auto run = [&](bool withShell) {
    // A machine of its own for each run, so both start from the same heap.
    platform::HeadlessMachine m;
    platform::machine().SetDisplay(&display_);
    auto& keys = m.keys();
    AppState st;
    keys.Enter();
    EXPECT_FALSE(app::StartUp(st, "DEFAULT"));
    st.firstArtist = catalog::NewArtist();
    st.firstArtist->name = "Songwriter";
    catalog::ReleaseRec** release = &st.firstArtist->firstRelease;
    for (int r = 1; r <= 2; ++r) {
      *release = catalog::NewRelease();
      (*release)->title = "Release " + std::to_string(r);
      catalog::SongRec** song = &(*release)->firstSong;
      for (int n = 1; n <= 12; ++n) {
        *song = catalog::NewSong();
        (*song)->track = std::to_string(n);
        (*song)->title = "Song " + std::to_string(r) + "." + std::to_string(n);
        (*song)->writer = "Writer " + std::to_string(n);
        song = &(*song)->next;
      }
      release = &(*release)->next;
    }
    st.currentArtist = st.pageTopArtist = st.firstArtist;
    artists::DrawArtistPage(st.firstArtist, st.artistPage, st.artistForm);
    artists::DrawCurrentCell(st, true);
    // Down 8 times to the first Track cell, 5 per song, 2 more to song 12's Writer.
    keys.Char(key::kCtrlEnter).Ext(key::kPgDn);
    for (int i = 0; i < 7 + 5 * 11 + 1 + 2; ++i) keys.Ext(key::kDown);
    if (withShell) {
      keys.Ext(key::kF10);
      for (int i = 0; i < 8; ++i) keys.Ext(key::kDown);
      keys.Enter();
    }
    // The window's loop is still reading keys when they run out.
    WithQuietStdout([&] { EXPECT_THROW(app::HandleMainKey(st), KeysExhausted); });
    Seen seen{Cells(), CursorNow(), st.currentSong ? st.currentSong->title.str() : "",
              st.releaseField};
    ui::InitWindows();
    return seen;
  };
  const Seen stayed = run(false);
  ASSERT_EQ(stayed.song, "Song 2.12");
  ASSERT_EQ(stayed.field, 56);
  ASSERT_EQ(stayed.cells[10 * 80 + 77].ch, 30);  // the mark of songs hidden above row 1
  const Seen shelled = run(true);

  EXPECT_EQ(ShellRuns(), 1);
  EXPECT_TRUE(display_.blankWhenHandedOver);
  for (size_t i = 0; i < stayed.cells.size(); ++i)
    ASSERT_EQ(shelled.cells[i], stayed.cells[i]) << "row " << i / 80 + 1 << ", column " << i % 80 + 1;
  EXPECT_TRUE(shelled.cursor == stayed.cursor);
  EXPECT_EQ(shelled.song, stayed.song);
  EXPECT_EQ(shelled.field, stayed.field);
}

// A window opened over the artist window, whoever owns it, is still open
// afterwards with its cells, text region, colours and cursor; closing it then
// gives back the screen it covered.
TEST_F(ShellEscapeTest, AnOpenWindowStaysOpenAndWhole) {
  ui::InitWindows();
  PaintPattern();
  const auto under = Cells();
  ui::OpenWindow(3, 2, 20, 78, 0x1E, 0x1F, ui::kFrameDouble, ui::kNoShadow, 0);
  for (int r = 1; r <= 10; ++r) ui::WriteInWindow(r + 7, 3, "song row " + std::to_string(r + 4));
  screen().GotoXY(8, 12);
  const auto before = Cells();
  const Cursor cursor = CursorNow();
  UseScriptShell();

  WithQuietStdout([&] { app::ShellToDos(s); });

  EXPECT_EQ(ShellRuns(), 1);
  EXPECT_TRUE(display_.blankWhenHandedOver);
  EXPECT_TRUE(Cells() == before);
  EXPECT_TRUE(CursorNow() == cursor);
  ASSERT_EQ(ui::WindowCount(), 1);
  ui::CloseWindow();
  EXPECT_TRUE(Cells() == under);
}

// A command processor that cannot be started: the screen comes back first,
// then the error box stands over it; the terminal was never handed over.
TEST_F(ShellEscapeTest, MissingCommandProcessorIsReportedAfterTheRestore) {
  ui::InitWindows();
  PaintPattern();
  const auto before = Cells();
  setenv("COMSPEC", (dir_ / "NOSUCH.EXE").c_str(), 1);

  EXPECT_THROW(app::ShellToDos(s), KeysExhausted);
  EXPECT_EQ(TextAt(12, 33, 17), "Command Processor");
  EXPECT_EQ(TextAt(13, 37, 10), "Not Found!");
  EXPECT_EQ(display_.suspends, 0);
  const auto during = Cells();
  for (int r : {1, 5, 20, 24})  // rows the box does not cover
    for (int c = 1; c <= 80; ++c) {
      size_t i = static_cast<size_t>((r - 1) * 80 + (c - 1));
      ASSERT_EQ(during[i], before[i]) << r << "," << c;
    }

  ui::InitWindows();
  PaintPattern();
  keys().Enter();
  app::ShellToDos(s);
  EXPECT_EQ(keys().Pending(), 0u);
  auto after = Cells();
  // The box gives back what it covered; its wait leaves the message area blank.
  for (int c = 12; c <= 63; ++c) after[static_cast<size_t>(24 * 80 + c - 1)] = before[static_cast<size_t>(24 * 80 + c - 1)];
  EXPECT_TRUE(after == before);
}

TEST_F(ShellEscapeTest, FailureBoxesByDosErrorCode) {
  struct Case {
    int code;
    const char* line1;
    const char* line2;
  };
  const Case cases[] = {
      {2, "Command Processor", "Not Found!"},  // no such file
      {3, "Command Processor", "Not Found!"},  // no such path
      {5, "Command Processor", "Not Found!"},  // not allowed to run it
      {100, "Command Processor", "Not Found!"},
      {8, "Not Enough Memory!", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    ui::InitWindows();
    EXPECT_THROW(app::ReportShellFailure(c.code), KeysExhausted);
    std::string l1 = c.line1, l2 = c.line2;
    EXPECT_EQ(TextAt(9, 36, 13), "Error Message");
    EXPECT_EQ(TextAt(12, 42 - static_cast<int>(l1.size() + 1) / 2, static_cast<int>(l1.size())), l1);
    if (l2.empty())
      EXPECT_EQ(TextAt(13, 22, 40), std::string(40, ' '));
    else
      EXPECT_EQ(TextAt(13, 42 - static_cast<int>(l2.size() + 1) / 2, static_cast<int>(l2.size())), l2);
  }
  ui::InitWindows();
  PaintPattern();
  const auto before = Cells();
  app::ReportShellFailure(0);
  EXPECT_TRUE(Cells() == before);
  EXPECT_EQ(machine_.speaker().Tones().size(), 10u);
}

// F1 in the artist window shows topic 1 and any key gives the window back.
TEST_F(ShellEscapeTest, HelpKeyInTheArtistWindowShowsTopicOne) {
  platform::machine().SetDisplay(nullptr);
  WriteFile(dir_ / "VINYLARY.HLP", ReadFile(std::string(VY_SOURCE_DATA_DIR) + "/VINYLARY.HLP"));
  StartWithArtists();
  const auto before = Cells();
  const int16_t row = s.artistRow;
  // The Down that closes the box is taken whole: the cursor stays.
  keys().Ext(key::kF1).Ext(key::kDown);
  app::HandleMainKey(s);
  EXPECT_EQ(keys().Pending(), 0u);
  EXPECT_TRUE(Cells() == before);
  EXPECT_EQ(s.artistRow, row);

  keys().Ext(key::kF1);
  EXPECT_THROW(app::HandleMainKey(s), KeysExhausted);
  EXPECT_EQ(TextAt(5, 29, 13), "Artist Window");
  ui::InitWindows();
}

}  // namespace
