/*
 * Runs the release window on a scripted keyboard and compares what it drew with the state it works
 * on. SetUp installs the machine and starts the program, the builders append records to the
 * catalog in s, and the run helpers drive the window loop until it returns or the queued keys are
 * used up. A copy of the screen is kept at each key read, which is how tests see boxes that have
 * closed since. ExpectConsistent works out from s which songs belong on the ten rows and checks
 * cells, marks, colours and cursor against that.
 */
#include "windows/release_fixture.h"

#include <cstdio>
#include <memory>

#include "app/startup.h"
#include "config/program_config.h"
#include "platform/machine.h"
#include "ui/field_table.h"
#include "ui/menu.h"
#include "ui/window_kit.h"
#include "windows/artist_window.h"
#include "windows/release_window.h"

namespace reltest {

using releases::SongAt;
using releases::SongField;
using releases::SongPosition;
using releases::SongRow;

std::string Trim(const std::string& s) {
  size_t end = s.find_last_not_of(' ');
  return end == std::string::npos ? "" : s.substr(0, end + 1);
}

bool Shot::Shows(const std::string& text) const {
  for (const std::string& row : rows)
    if (row.find(text) != std::string::npos) return true;
  return false;
}

int WatchingKeyboard::ReadKey() {
  const platform::Screen& scr = platform::screen();
  Shot shot;
  // Index 0 stays empty so that rows[r] is screen row r, counted from 1.
  shot.rows.resize(26);
  for (int r = 1; r <= platform::Screen::kRows; ++r) shot.rows[r] = scr.TextAt(r, 1, 80);
  shot.cursorRow = scr.CursorRow();
  shot.cursorCol = scr.CursorCol();
  // The copy is stored before the base class reads, since that read throws once the keys are used
  // up. The last shot is therefore the screen at the moment they ran out.
  shots.push_back(std::move(shot));
  return ScriptedKeyboard::ReadKey();
}

void ReleaseWindowTest::SetUp() {
  TempDirTest::SetUp();
  auto keys = std::make_unique<WatchingKeyboard>();
  // The machine takes ownership in the next statement, so the plain pointer has to be taken before
  // the move.
  keys_ = keys.get();
  platform::InstallMachine(std::make_unique<platform::Machine>(
      std::move(keys), std::make_unique<platform::RecordingSpeaker>(),
      std::make_unique<platform::FixedClock>()));
  WriteFile(dir_ / "MENU.DAT", ReadFile(std::string(VY_SOURCE_DATA_DIR) + "/MENU.DAT"));
  keys_->Enter();  // the start-up box
  ASSERT_FALSE(app::StartUp(s, "DEFAULT"));
  // ShotShowing would otherwise also find the shots of the start-up box.
  keys_->shots.clear();
}

void ReleaseWindowTest::TearDown() {
  catalog::FreeCatalog(s.firstArtist);
  TempDirTest::TearDown();
}

const Shot* ReleaseWindowTest::ShotShowing(const std::string& text) const {
  for (const Shot& shot : Shots())
    if (shot.Shows(text)) return &shot;
  return nullptr;
}

ArtistRec* ReleaseWindowTest::AddArtist(const std::string& name, int style) {
  ArtistRec* a = catalog::NewArtist();
  a->name = name;
  a->styleIndex = static_cast<int16_t>(style);
  // link points at the pointer to change, so an empty list, where that is s.firstArtist itself,
  // needs no case of its own.
  ArtistRec** link = &s.firstArtist;
  while (*link) link = &(*link)->next;
  *link = a;
  return a;
}

ReleaseRec* ReleaseWindowTest::AddRelease(ArtistRec* artist, const std::string& title, int year) {
  ReleaseRec* r = catalog::NewRelease();
  r->title = title;
  r->year = static_cast<int16_t>(year);
  ReleaseRec** link = &artist->firstRelease;
  while (*link) link = &(*link)->next;
  *link = r;
  return r;
}

SongRec* ReleaseWindowTest::AddSong(ReleaseRec* release, const std::string& track,
                                    const std::string& title, int minutes, int seconds,
                                    const std::string& writer) {
  SongRec* g = catalog::NewSong();
  g->track = track;
  g->title = title;
  g->minutes = static_cast<int16_t>(minutes);
  g->seconds = static_cast<int16_t>(seconds);
  g->writer = writer;
  SongRec** link = &release->firstSong;
  while (*link) link = &(*link)->next;
  *link = g;
  return g;
}

ReleaseRec* ReleaseWindowTest::ReleaseWithSongs(ArtistRec* artist, int n,
                                                const std::string& title) {
  ReleaseRec* r = AddRelease(artist, title);
  // The remainders keep the track at two characters and the seconds below 60: song 12 gets track
  // T2 and length 3:12.
  for (int k = 1; k <= n; ++k)
    AddSong(r, "T" + std::to_string(k % 10), "Song " + std::to_string(k), 3, k % 60,
            "Writer " + std::to_string(k));
  return r;
}

void ReleaseWindowTest::ShowCatalog() {
  s.currentArtist = s.pageTopArtist = s.firstArtist;
  s.artistColumn = s.artistRow = s.artistPage = 1;
  artists::RedrawArtistWindow(s);
}

void ReleaseWindowTest::RunUntilKeysRunOut(bool fromSearch) {
  // The exception leaves the loop before the window is closed, so the window, the screen and s
  // stay as they were at the last read.
  EXPECT_THROW(releases::RunReleaseWindow(s, fromSearch), platform::KeysExhausted);
}

void ReleaseWindowTest::RunToEnd(bool fromSearch) {
  EXPECT_NO_THROW(releases::RunReleaseWindow(s, fromSearch));
  EXPECT_EQ(keys().Pending(), 0u);
}

void ReleaseWindowTest::Restart() {
  keys().Clear();
  keys().shots.clear();
  // A run that ended in KeysExhausted leaves its window open, so the windows are reset before the
  // desktop and the artist window are drawn afresh.
  ui::InitWindows();
  ui::DrawDesktop(s.menuTree);
  ShowCatalog();
}

void ReleaseWindowTest::Down(int n) {
  for (int i = 0; i < n; ++i) keys().Ext(key::kDown);
}

void ReleaseWindowTest::Up(int n) {
  for (int i = 0; i < n; ++i) keys().Ext(key::kUp);
}

void ReleaseWindowTest::ExhaustMemory() {
  platform::Heap& heap = platform::heap();
  heap.Take(heap.FreeBytes() - (catalog::kRecordReserve - 1000));
}

void ReleaseWindowTest::ExhaustMemoryBehindTheWindow() {
  platform::Heap& heap = platform::heap();
  // The cost of the window is measured by opening one and closing it again. That cost plus
  // kRecordReserve - 1 bytes then stay free, which leaves kRecordReserve - 1 once the release
  // window has opened.
  int64_t before = heap.Used();
  uint8_t attr = config::RoleAttr(config::kReleaseWindowColor);
  ui::OpenWindow(3, 2, 20, 78, attr, attr, ui::kFrameDouble, ui::kNoShadow, 0);
  int64_t window = heap.Used() - before;
  ui::CloseWindow();
  heap.Take(heap.FreeBytes() - window - (catalog::kRecordReserve - 1));
}

std::string ReleaseWindowTest::Cell(int field) const {
  const ui::ScreenField* f = ui::FieldAt(s.releaseForm, field);
  return f ? TextAt(f->row, f->column, f->width) : "";
}

std::string ReleaseWindowTest::Trimmed(int field) const { return Trim(Cell(field)); }

uint8_t ReleaseWindowTest::CellAttr(int field) const {
  const ui::ScreenField* f = ui::FieldAt(s.releaseForm, field);
  return f ? AttrAt(f->row, f->column) : 0;
}

std::string ReleaseWindowTest::WriterLine() const { return Trim(TextAt(10, 35, 35)); }

std::string ReleaseWindowTest::Status() const {
  std::string area = TextAt(25, 12, 52);
  size_t b = area.find_first_not_of(' ');
  return b == std::string::npos ? "" : Trim(area.substr(b));
}

uint8_t ReleaseWindowTest::Role(int role) const { return config::RoleAttr(role); }

namespace {

std::string Number(const char* format, int value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, format, value);
  return buf;
}

}  // namespace

int ReleaseWindowTest::ExpectConsistent() {
  const ReleaseRec* r = s.currentRelease;
  EXPECT_NE(r, nullptr);
  if (!r) return 1;
  const int field = s.releaseField;
  EXPECT_GE(field, 1);
  EXPECT_LE(field, 58);
  const int n = catalog::CountSongs(r);
  int first = 1;
  if (field > 8) {
    EXPECT_NE(s.currentSong, nullptr) << "a song cell without a song";
    // The row of the current field and the list position of the current song fix the first song
    // shown: song 11 on row 10 gives 11 - 10 + 1 = 2.
    first = SongPosition(r->firstSong, s.currentSong) - SongRow(field) + 1;
    EXPECT_GE(first, 1);
    if (first > 1) {
      // A scrolled list must fill all ten rows: with 12 songs, row 1 may hold song 3 at the
      // latest.
      EXPECT_GE(n - first + 1, 10) << "a blank row while songs are hidden above";
    }
  } else {
    // On the header fields the current song is the first one, or null in a release without songs,
    // and the list is not scrolled.
    EXPECT_EQ(s.currentSong, r->firstSong);
  }

  for (int row = 1; row <= 10; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    const SongRec* g = SongAt(r, first + row - 1);
    EXPECT_EQ(Trimmed(SongField(row, 1)), g ? Trim(g->track.str()) : "");
    EXPECT_EQ(Trimmed(SongField(row, 2)), g ? Trim(g->title.str()) : "");
    // The cell holds two characters, so 120 minutes are expected as 12.
    EXPECT_EQ(Cell(SongField(row, 4)), g ? Number("%2d", g->minutes).substr(0, 2) : "  ");
    EXPECT_EQ(Cell(SongField(row, 5)), g ? Number("%02d", g->seconds).substr(0, 2) : "  ");
  }
  EXPECT_EQ(UpMark(), first > 1 ? '\x1E' : ' ');
  EXPECT_EQ(DownMark(), first + 9 < n ? '\x1F' : ' ');
  const SongRec* writerSong = s.currentSong;
  EXPECT_EQ(WriterLine(), writerSong ? Trim(writerSong->writer.str()) : "");

  // Exactly one highlighted cell and one active label: the current field's.
  const ui::ScreenField* current = ui::FieldAt(s.releaseForm, field);
  // Positions are collected, not field numbers, so fields that share a cell or a label count once.
  std::set<std::pair<int, int>> highlighted, active;
  for (int f = 1; f <= 58; ++f) {
    const ui::ScreenField* e = ui::FieldAt(s.releaseForm, f);
    if (!Trimmed(f).empty() && AttrAt(e->row, e->column) == Role(config::kHighlightedFieldColor))
      highlighted.insert({e->row, e->column});
    if (AttrAt(e->labelRow, e->labelColumn) == Role(config::kActiveFieldColor))
      active.insert({e->labelRow, e->labelColumn});
  }
  std::set<std::pair<int, int>> expectedCell;
  // A cell of blanks is left out on both sides, so an empty current field is checked by its label
  // and the cursor alone.
  if (!Trimmed(field).empty()) expectedCell.insert({current->row, current->column});
  EXPECT_EQ(highlighted, expectedCell) << "highlighted cells";
  EXPECT_EQ(active, (std::set<std::pair<int, int>>{{current->labelRow, current->labelColumn}}))
      << "active labels";
  EXPECT_EQ(screen().CursorRow(), current->row);
  EXPECT_EQ(screen().CursorCol(), current->column);
  return first;
}

}  // namespace reltest
