/*
 * Runs the release window as a key loop over one artist's releases and their songs. Open settles
 * the current release and song and draws them, then each key moves the highlight, edits, deletes,
 * changes release or starts a command until the user leaves or quits. The position lives in four
 * values that must agree: the current release, the current song, the field number and firstShown_,
 * the list position shown on row 1. The free functions draw from the records passed to them, while
 * the methods change the position first and then redraw what it affects, with the current field
 * last.
 */
#include "windows/release_window.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "commands/mix_tape_commands.h"
#include "commands/print_commands.h"
#include "commands/report_commands.h"
#include "config/program_config.h"
#include "mixtape/mix_tape.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "reports/cd_label.h"
#include "state/app_state.h"
#include "ui/field_table.h"
#include "ui/help_viewer.h"
#include "ui/line_editor.h"
#include "ui/message_box.h"
#include "ui/status_line.h"
#include "ui/window_kit.h"
#include "windows/artist_window.h"
#include "windows/release_editing.h"
#include "windows/release_fields.h"
#include "windows/song_editing.h"
#include "windows/window_menu.h"

namespace releases {

using catalog::ArtistRec;
using catalog::ReleaseRec;
using catalog::SongRec;

namespace {

// Window geometry.
constexpr int kTop = 3;
constexpr int kLeft = 2;
constexpr int kHeight = 20;
// The frame spans columns 2 to 79 and rows 3 to 22, so column 78 and row 21 are the last ones
// inside it.
constexpr int kWidth = 78;
constexpr int kFirstSongRow = 11;
constexpr int kMarkColumn = 78;
constexpr int kUpMarkRow = 11;
constexpr int kDownMarkRow = 20;
constexpr int kTotalRow = 21;
constexpr int kTotalColumn = 71;
constexpr int kTotalCells = 8;  // up to the frame: a total of four digits still fits
constexpr int kArtistColumn = 11;
// Columns 11 to 45, which ends short of the separator at column 47.
constexpr int kArtistCells = 35;
constexpr int kStyleColumn = 67;
// Columns 67 to 77, so a long style name is cut before it reaches the frame.
constexpr int kStyleCells = 11;

uint8_t Attr(int role) { return config::RoleAttr(role); }

// The format must hold exactly one conversion for a long, such as %4ld. Output beyond 31
// characters is cut off by snprintf.
std::string Format(const char* format, long value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, format, value);
  return buf;
}

// Gives the text of a field as displayed, or an empty string when the record it needs is null;
// that is how rows below the last song come out blank.
std::string FieldText(const ReleaseRec* release, const SongRec* song, int field) {
  if (field >= kYearField && field <= kQualityField) {
    if (!release) return "";
    switch (field) {
      case kYearField: return Format("%4ld", release->year);
      case kTitleField: return release->title.str();
      case kMediaField: return config::MediaName(release->mediaIndex);
      case kProducerField: return release->producer.str();
      case kTypeField: return catalog::TypeText(release->typeIndex);
      case kCompanyField: return release->company.str();
      case kCatalogNumberField: return release->catalogNumber.str();
      // The range test above leaves Quality as the one field that can get here.
      default: return catalog::QualityText(release->qualityIndex);
    }
  }
  if (!song) return "";
  switch (SongColumn(field)) {
    case 1: return song->track.str();
    case 2: return song->title.str();
    case 3: return song->writer.str();
    case 4: return Format("%2ld", song->minutes);
    // Seconds keep a leading zero, so 3 minutes 5 seconds reads 3:05 around the colon drawn by the
    // frame.
    case 5: return Format("%02ld", song->seconds);
    default: return "";
  }
}

bool IsSecondsCell(int field) { return SongColumn(field) == 5; }
bool IsTrackCell(int field) { return SongColumn(field) == 1; }

// The records a delete is about to free, by address only: once they are gone
// the search hits that named them must forget them.
using Addresses = std::vector<std::uintptr_t>;

std::uintptr_t AddressOf(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

// A null pointer matches nothing, so a hit without a song or release is left as it is.
bool Named(const Addresses& gone, const void* p) {
  return p && std::find(gone.begin(), gone.end(), AddressOf(p)) != gone.end();
}

// Media, Type and Quality hold list indexes that the arrows step through; the remaining fields,
// song cells included, take typed text.
bool Editable(int field) {
  return field != kMediaField && field != kTypeField && field != kQualityField;
}

}  // namespace

// Song cells run row by row from field 9, five to a row. Field 24 gives (24 - 9) % 5 + 1 = 1, the
// Track column. Zero means the field is not a song cell.
int SongColumn(int field) {
  if (field < 9 || field > kLastField) return 0;
  return (field - 9) % 5 + 1;
}

int SongRow(int field) {
  if (field < 9 || field > kLastField) return 0;
  // Field 24 gives 15 / 5 + 1 = 4. This is the row on the screen; the song's place in the list
  // also depends on how far the list is scrolled.
  return (field - 9) / 5 + 1;
}

int SongPosition(const SongRec* firstSong, const SongRec* song) {
  int position = 1;
  for (const SongRec* g = firstSong; g; g = g->next, ++position)
    if (g == song) return position;
  // A null song or one outside the list counts as position 1, so callers get a usable position
  // even for an empty list.
  return 1;
}

SongRec* LastSong(SongRec* firstSong) {
  SongRec* g = firstSong;
  while (g && g->next) g = g->next;
  return g;
}

// The list is linked forwards only, so the one before is found by walking from the head. The first
// song yields itself, an empty list yields null, and a song not in the list yields the last one.
// Code that unlinks a song must therefore handle the first song separately.
SongRec* PreviousSong(SongRec* firstSong, SongRec* song) {
  SongRec* g = firstSong;
  if (!g || g == song) return g;
  while (g->next && g->next != song) g = g->next;
  return g;
}

// Positions count from 1. A position past the end gives null, which the drawing code shows as a
// blank row.
SongRec* SongAt(const ReleaseRec* release, int position) {
  if (!release || position < 1) return nullptr;
  SongRec* g = release->firstSong;
  for (int i = 1; i < position && g; ++i) g = g->next;
  return g;
}

bool OpenReleaseWindow(const ui::FieldTable& releaseForm, ui::WindowHandle& window, bool grow) {
  uint8_t frame = Attr(config::kReleaseWindowColor);
  // A window the kit refused must not be drawn over the screen below.
  if (!window.Open(kTop, kLeft, kHeight, kWidth, frame, frame, ui::kFrameDouble, ui::kNoShadow,
                   grow))
    return false;
  DrawReleaseFrame(releaseForm);
  return true;
}

void DrawReleaseFrame(const ui::FieldTable& releaseForm) {
  uint8_t window = Attr(config::kReleaseWindowColor);

  config::ColorPair wc = config::RoleColors(config::kReleaseWindowColor);
  ui::DrawWindowDivider(kLeft, kTop, kWidth, wc.foreground, wc.background);      // row 5
  ui::DrawWindowDivider(kLeft, kTop + 4, kWidth, wc.foreground, wc.background);  // row 9
  // The separators run from the top border on row 3 to the divider on row 5, so they have to be
  // drawn after the divider or it would cover their lower ends.
  for (int col : {47, 59}) {
    ui::WriteAt(3, col, "\xD1", window);
    ui::WriteAt(4, col, "\xB3", window);
    ui::WriteAt(5, col, "\xC1", window);
  }
  uint8_t normalText = Attr(config::kNormalTextColor);
  ui::WriteAt(4, 4, "Artist:", normalText);
  ui::WriteAt(4, 61, "Style:", normalText);

  DrawReleaseLabels(releaseForm);

  // The dashes and colons between the song cells are drawn here and not by ShowRelease or Redraw,
  // so anything written into a cell has to stay within its width.
  ui::FillArea(kFirstSongRow, 7, kSongRows, 2, '-', window);
  ui::FillArea(kFirstSongRow, 74, kSongRows, 1, ':', window);

  uint8_t command = Attr(config::kCommandDisplayInformationColor);
  uint8_t inactive = Attr(config::kInactiveFieldColor);
  ui::WriteAt(21, 4, "\x18\x19", command);
  ui::WriteAt(21, 7, "- Select Field", inactive);
  ui::WriteAt(21, 23, "\x1B\x1A", command);
  ui::WriteAt(21, 26, "- Toggle", inactive);
  ui::WriteAt(21, 36, "Enter", command);
  ui::WriteAt(21, 41, "-Edit", inactive);
  ui::WriteAt(21, 48, "PgUp/PgDn", command);
  ui::WriteAt(21, 57, "-Releases", inactive);
}

void DrawReleaseLabels(const ui::FieldTable& releaseForm) {
  config::ColorPair normal = config::RoleColors(config::kNormalFieldColor);
  // Thirteen fields cover the eight release fields and the first song row. Redrawing their labels
  // also takes the active look off whichever one had it, which callers rely on when they change
  // release.
  for (int n = 1; n <= 13; ++n) {
    const ui::ScreenField* f = ui::FieldAt(releaseForm, n);
    if (!f) continue;
    ui::DrawFieldLabel(releaseForm, n);
    ui::ClearField(*f, 0, normal.foreground, normal.background);
  }
  uint8_t attr = Attr(config::kNormalFieldColor);
  // Column 3 is left out because the Writer cells of all rows share a single line, so there is no
  // ten-row block to colour.
  for (int column : {1, 2, 4, 5}) {
    if (const ui::ScreenField* f = ui::FieldAt(releaseForm, SongField(1, column)))
      ui::SetAreaAttr(f->row, f->column, kSongRows, f->width, attr);
  }
}

// Draws the list from song 1 whatever the window's scroll position is. A caller with a scrolled
// list has to draw the list again afterwards, as Redraw does.
void ShowRelease(const ArtistRec* artist, const ReleaseRec* release,
                 const ui::FieldTable& releaseForm) {
  uint8_t window = Attr(config::kReleaseWindowColor);
  uint8_t entered = Attr(config::kEnteredFieldInformationColor);
  // Both header cells are blanked first, so a shorter name leaves nothing of the previous one and
  // a null artist leaves them empty.
  ui::FillArea(4, kArtistColumn, 1, kArtistCells, ' ', window);
  ui::FillArea(4, kStyleColumn, 1, kStyleCells, ' ', window);
  if (artist) {
    ui::WriteAt(4, kArtistColumn, artist->name.str().substr(0, kArtistCells), entered);
    ui::WriteAt(4, kStyleColumn, config::StyleName(artist->styleIndex).substr(0, kStyleCells),
                entered);
  }
  const SongRec* first = release ? release->firstSong : nullptr;
  for (int n = 1; n <= 13; ++n) ShowReleaseField(release, first, n, kNormal, releaseForm);
  ShowSongList(release, 1, releaseForm);
  ShowScrollMarks(release, 1);
  ShowReleaseTotal(release);
}

void ShowReleaseField(const ReleaseRec* release, const SongRec* song, int field, FieldLook look,
                      const ui::FieldTable& releaseForm) {
  const ui::ScreenField* f = ui::FieldAt(releaseForm, field);
  if (!f) return;
  // Cut to the cell: a value from a file never runs over the window's marks.
  std::string text = FieldText(release, song, field).substr(0, static_cast<size_t>(
                                                                    std::max<int>(f->width, 0)));
  config::ColorPair normal = config::RoleColors(config::kNormalFieldColor);
  // The whole cell is cleared in the normal colour, so the highlight covers the text alone and no
  // end of a longer old value remains.
  ui::ClearField(*f, 0, normal.foreground, normal.background);
  ui::WriteAt(f->row, f->column, text,
              Attr(look == kHighlighted ? config::kHighlightedFieldColor
                                        : config::kNormalFieldColor));
  // The cursor ends up on the field drawn last, which is why the current field is drawn after
  // everything else.
  platform::screen().SetCursorAbsolute(f->row, f->column);
}

// Ten rows are drawn even when fewer songs remain: once the song pointer is null, the rows below
// are blanked.
void ShowSongList(const ReleaseRec* release, int firstShown, const ui::FieldTable& releaseForm) {
  const SongRec* song = SongAt(release, firstShown);
  const SongRec* rowOne = song;
  for (int row = 1; row <= kSongRows; ++row) {
    for (int column : {1, 2, 4, 5})
      ShowReleaseField(release, song, SongField(row, column), kNormal, releaseForm);
    if (song) song = song->next;
  }
  // The writer line gets the writer of row 1 here. When another song is current, the caller has to
  // draw the line again after this call.
  ShowReleaseField(release, rowOne, kWriterLineField, kNormal, releaseForm);
}

void ShowScrollMarks(const ReleaseRec* release, int firstShown) {
  int n = catalog::CountSongs(release);
  uint8_t attr = Attr(config::kInactiveFieldColor);
  ui::WriteAt(kUpMarkRow, kMarkColumn, firstShown > 1 ? "\x1E" : " ", attr);
  // With 12 songs and firstShown 2, the last row shows song 11 and 11 < 12 puts the mark up; with
  // firstShown 3 it shows song 12 and the mark is erased.
  ui::WriteAt(kDownMarkRow, kMarkColumn, firstShown + kSongRows - 1 < n ? "\x1F" : " ", attr);
}

void ShowReleaseTotal(const ReleaseRec* release) {
  catalog::ReleaseTime t = catalog::ReleaseTotal(release);
  // Minutes are padded to three places and seconds to two, so 45 minutes 7 seconds gives " 45:07".
  std::string text = Format("%3ld", t.minutes) + ":" + Format("%02ld", t.seconds);
  ui::FillArea(kTotalRow, kTotalColumn, 1, kTotalCells, ' ', Attr(config::kReleaseWindowColor));
  ui::WriteAt(kTotalRow, kTotalColumn, text.substr(0, kTotalCells),
              Attr(config::kEnteredFieldInformationColor));
}

ReleaseWindow::ReleaseWindow(AppState& s, bool fromSearch) : s_(s), fromSearch_(fromSearch) {}

CommandResult ReleaseWindow::Run() {
  const int16_t callerMode = fromSearch_ ? kSearchMode : kArtistWindowMode;
  if (Open()) {
    // Three things end the loop: a command whose result is other than kNothingChanged, a quit
    // request, or Escape through leaving_.
    while (result_ == CommandResult::kNothingChanged && !s_.quitRequested && !leaving_) {
      ui::ShowFreeMemory();
      // Written again before each key, because edits and commands put their own text on the status
      // line.
      ui::ShowStatus("ESCape to Return to Artist Window");
      HandleKey(platform::ReadKey());
    }
    window_.Close();
  }
  // The caller's mode is put back on every way out, including when the window did not open. A quit
  // request outranks the result of a command.
  s_.windowMode = callerMode;
  return s_.quitRequested ? CommandResult::kQuit : result_;
}

bool ReleaseWindow::Open() {
  const int16_t callerMode = fromSearch_ ? kSearchMode : kArtistWindowMode;
  ArtistRec* artist = s_.currentArtist;
  // The song to go to is saved before the current song is cleared. It is kept apart until it is
  // known to belong to the release being shown.
  SongRec* found = fromSearch_ ? s_.currentSong : nullptr;
  s_.currentSong = nullptr;
  if (!artist) {
    s_.currentRelease = nullptr;
    s_.windowMode = callerMode;
    return false;
  }
  s_.releaseField = kYearField;
  firstShown_ = 1;
  s_.windowMode = kReleaseWindowMode;

  // A release chosen by a search is kept only if this artist still holds it; otherwise, and when
  // coming from the artist window, the first release is shown.
  if (!fromSearch_ || !catalog::HoldsRelease(artist, s_.currentRelease))
    s_.currentRelease = artist->firstRelease;
  bool made = false;
  if (!s_.currentRelease) {
    // An artist opened without releases gets one first: without memory for
    // it there is nothing to show, and the window does not open.
    ReleaseRec* release = catalog::NewRelease();
    if (!release) return false;
    // Linked to the artist before anything is drawn, so the new release is part of the catalog
    // from here on.
    artist->firstRelease = release;
    s_.currentRelease = release;
    made = true;
  }
  s_.currentSong = s_.currentRelease->firstSong;
  // A song found elsewhere is dropped here, since GoToFoundSong counts its moves from the song's
  // position in this release.
  if (!catalog::HoldsSong(s_.currentRelease, found)) found = nullptr;

  if (!OpenReleaseWindow(s_.releaseForm, window_, true)) return false;
  if (made) ui::ShowCatalogModified(true);
  ShowRelease(artist, s_.currentRelease, s_.releaseForm);
  // ShowRelease draws every field in its normal look, so the highlight has to come after it.
  ShowCurrentField();
  // The guided entry runs after the first drawing, because it redraws single fields in a window
  // that is already complete.
  if (made) EnterNewRelease(s_.currentRelease, s_.releaseField, s_.currentSong, s_.releaseForm);
  if (found && s_.searchField >= 5 && s_.searchField <= 8) GoToFoundSong(found);
  return true;
}

void ReleaseWindow::HandleKey(int code) {
  namespace key = platform::key;
  if (code == key::kEscape) {
    leaving_ = true;
  } else if (code != 0) {
    if ((code == key::kEnter || ui::IsTypedChar(code)) && Editable(s_.releaseField))
      EditField(s_.currentRelease, s_.currentSong, s_.releaseField, code, s_.releaseForm);
  } else {
    // A zero code announces an extended key, and the second read fetches its scan code. Both reads
    // belong to one keystroke.
    HandleExtended(platform::ReadKey());
  }
}

void ReleaseWindow::HandleExtended(int scan) {
  namespace key = platform::key;
  switch (scan) {
    case key::kDown: MoveFieldDown(); break;
    case key::kUp: MoveFieldUp(); break;
    case key::kRight:
      ToggleNext(s_.currentRelease, s_.releaseField, s_.currentSong, s_.releaseForm);
      break;
    case key::kLeft:
      TogglePrevious(s_.currentRelease, s_.releaseField, s_.currentSong, s_.releaseForm);
      break;
    case key::kPgDn: NextRelease(); break;
    case key::kPgUp: PreviousRelease(); break;
    case key::kDel:
      // The delete key follows the highlight: on a release field it removes the release, on a song
      // cell just the song.
      if (s_.releaseField <= kQualityField)
        DeleteCurrentRelease();
      else
        DeleteCurrentSong();
      break;
    case key::kAltT: AddToMixTape(0); break;
    case key::kAlt1: AddToMixTape(1); break;
    case key::kAlt2: AddToMixTape(2); break;
    case key::kAltP:
      reports::WriteCdLabel(s_.currentArtist, s_.currentRelease,
                            platform::FormatDate(s_.lastUpdate));
      break;
    case key::kAltI: print::WriteCdInsert(s_.currentArtist, s_.currentRelease); break;
    case key::kF1: ui::ShowHelp(s_.releaseField <= kQualityField ? 2 : 3); break;
    case key::kF10:
      // Open and New close the window themselves (a catalog replaced from
      // the mix tape window over this one leaves it to close here); what
      // the window showed is gone either way.
      result_ = windows::RunWindowMenu(s_, true);
      // Redrawn only if the window lives on; after any other result the records it showed may no
      // longer exist.
      if (result_ == CommandResult::kNothingChanged && !s_.quitRequested) ShowAfterCommand();
      break;
    case key::kAltQ: s_.quitRequested = ui::AskYesNo("Quit:  Are you sure?"); break;
    default: break;
  }
}

// The current field: its label active, its value highlighted, the cursor on it.
void ReleaseWindow::ShowCurrentField() const {
  ui::DrawActiveFieldLabel(s_.releaseForm, s_.releaseField);
  ShowReleaseField(s_.currentRelease, s_.currentSong, s_.releaseField, kHighlighted, s_.releaseForm);
}

// The writer line shows the current song's writer.
void ReleaseWindow::ShowCurrentWriter() const {
  ShowReleaseField(s_.currentRelease, s_.currentSong, kWriterLineField, kNormal, s_.releaseForm);
}

// The list, its marks and the writer line as they stand after a change of the
// list, then the current field.
void ReleaseWindow::ShowListState() const {
  ShowSongList(s_.currentRelease, firstShown_, s_.releaseForm);
  ShowScrollMarks(s_.currentRelease, firstShown_);
  // Has to follow ShowSongList, which puts the writer of row 1 on this line. The highlight is left
  // to the caller, which draws the current field next.
  ShowCurrentWriter();
}

// The whole window redrawn from the state, after a command that may have
// drawn over it or moved the current release (a sort, the shell).
void ReleaseWindow::Redraw() const {
  DrawReleaseLabels(s_.releaseForm);
  // Draws the list from its first song; ShowListState then brings back the rows and marks for
  // firstShown_.
  ShowRelease(s_.currentArtist, s_.currentRelease, s_.releaseForm);
  ShowListState();
  ShowCurrentField();
}

// The release of `s` shown from its first song, Year current.
void ReleaseWindow::ShowFromYear() {
  s_.releaseField = kYearField;
  firstShown_ = 1;
  DrawReleaseLabels(s_.releaseForm);
  s_.currentSong = s_.currentRelease->firstSong;
  ShowRelease(s_.currentArtist, s_.currentRelease, s_.releaseForm);
  ui::DrawActiveFieldLabel(s_.releaseForm, kYearField);
  ShowReleaseField(s_.currentRelease, s_.currentSong, kYearField, kHighlighted, s_.releaseForm);
}

// Back from a menu command that left the window open: the command may have
// drawn over it or, as a sort does, put another release first. A song cell
// stays current only while its row still shows the current song; otherwise
// the window starts again on Year with the list from its first song.
void ReleaseWindow::ShowAfterCommand() {
  s_.windowMode = kReleaseWindowMode;
  if (!catalog::HoldsRelease(s_.currentArtist, s_.currentRelease)) {
    s_.currentRelease = s_.currentArtist->firstRelease;
    // Leaving the song cells also makes the test below fail, so the current song is taken anew
    // from the release now shown.
    s_.releaseField = kYearField;
  }
  // The field's row must still lead to the same song record: with firstShown_ 4 and row 3 that is
  // position 4 + 3 - 1 = 6. A release field fails the first test, so Title, for example, goes back
  // to Year as well.
  bool onSong = s_.releaseField > kQualityField && s_.releaseField <= kLastField &&
                SongAt(s_.currentRelease, firstShown_ + SongRow(s_.releaseField) - 1) == s_.currentSong;
  if (!onSong) {
    s_.releaseField = kYearField;
    firstShown_ = 1;
    s_.currentSong = s_.currentRelease->firstSong;
  }
  Redraw();
}

void ReleaseWindow::MoveFieldDown() {
  ReleaseRec* release = s_.currentRelease;
  if (!release) return;
  const ui::FieldTable& form = s_.releaseForm;
  int e = s_.releaseField;
  SongRec* song = s_.currentSong;
  int n = catalog::CountSongs(release);
  int p = SongPosition(release->firstSong, song);
  // A last song beyond position 10 stands on row 10 of the scrolled list, so its last cell is the
  // last field of all.
  int last = p > kSongRows ? kLastField : LastCellOf(n);

  if (e == last && (!song || !song->next)) {
    if (ui::AskYesNo("Add New Song (Y/N)?")) {
      ShowReleaseField(release, song, e, kNormal, form);
      // From a Seconds cell, two fields back is the Writer cell of the same row: 58 - 2 = 56,
      // column 3.
      ShowReleaseField(release, song, e - 2, kNormal, form);
      int oldFirst = firstShown_;
      // The new song will be number n + 1. Starting the list at n - 8 puts it on row 10: with 10
      // songs the list starts at 2, so song 11 lands on the tenth row.
      if (n >= kSongRows) {
        // The new song is to take row 10.
        firstShown_ = n - 8;
        ShowSongList(release, firstShown_, form);
        // The last existing song moved up one row, so the field number follows it by one row of
        // five cells before AddSong works from it.
        s_.releaseField = static_cast<int16_t>(e - 5);
      }
      if (SongRec* added = AddSong(release, s_.releaseField, form)) {
        s_.currentSong = added;
        ShowScrollMarks(release, firstShown_);
        return;  // its seconds cell is current, label active, value highlighted
      }
      // No memory: the list stands as it stood.
      firstShown_ = oldFirst;
      s_.releaseField = static_cast<int16_t>(e);
      ShowListState();
    } else {
      // Declining the new song wraps the highlight round to Year and scrolls the list back to its
      // start.
      ui::DrawFieldLabel(form, e);
      ShowReleaseField(release, song, e, kNormal, form);
      s_.releaseField = kYearField;
      s_.currentSong = release->firstSong;
      firstShown_ = 1;
      ShowListState();
    }
    ShowCurrentField();
    return;
  }

  ui::DrawFieldLabel(form, e);
  ShowReleaseField(release, song, e, kNormal, form);
  if (IsSecondsCell(e)) {
    SongRec* next = song ? song->next : nullptr;
    if (next) {
      s_.currentSong = next;
      if (SongRow(e) == kSongRows) {
        // Row 10 was the last row shown: the list scrolls by one song.
        e -= 5;
        // For a next song at position 11 the list starts at 11 - 9 = 2. The field drops from 58 to
        // 53, and the + 1 below makes it 54, the Track cell of row 10.
        firstShown_ = SongPosition(release->firstSong, next) - (kSongRows - 1);
        ShowListState();
      } else {
        ShowCurrentWriter();
        ShowScrollMarks(release, firstShown_);
      }
    } else {
      // Cancels the + 1 below, so the field number stays the same.
      --e;  // no song below to move to: stay
    }
  }
  s_.releaseField = static_cast<int16_t>(e + 1);
  ShowCurrentField();
}

void ReleaseWindow::MoveFieldUp() {
  ReleaseRec* release = s_.currentRelease;
  if (!release) return;
  const ui::FieldTable& form = s_.releaseForm;
  int c = s_.releaseField;
  SongRec* song = s_.currentSong;
  ui::DrawFieldLabel(form, c);
  ShowReleaseField(release, song, c, kNormal, form);

  if (c == kYearField) {
    // The highlight wraps to the last cell of the list.
    int n = catalog::CountSongs(release);
    // Null when the release has no songs.
    s_.currentSong = LastSong(release->firstSong);
    if (n <= kSongRows) {
      s_.releaseField = static_cast<int16_t>(LastCellOf(n));
    } else {
      s_.releaseField = kLastField;
      // With 12 songs the list starts at 3, so rows 1 to 10 show songs 3 to 12 and the last song
      // is on row 10. A list of ten or fewer needs no scrolling.
      firstShown_ = n - (kSongRows - 1);
      ShowSongList(release, firstShown_, form);
    }
    ShowCurrentWriter();
    ShowScrollMarks(release, firstShown_);
    ShowCurrentField();
    return;
  }

  if (IsTrackCell(c)) {
    if (c == SongField(1, 1) && song && song != release->firstSong) {
      // Row 1 of a scrolled list: the list scrolls back by one song.
      s_.currentSong = PreviousSong(release->firstSong, song);
      // The song before takes row 1: if the current song was at position 4, the list now starts at
      // 3. The field becomes one past the Seconds cell of row 1, which the - 1 below turns into
      // that cell.
      firstShown_ = SongPosition(release->firstSong, song) - 1;
      c = SongField(1, 5) + 1;
      ShowListState();
    } else {
      // From the first song this gives the same song again, so moving up to Quality keeps it as
      // the current song.
      s_.currentSong = PreviousSong(release->firstSong, song);
      ShowCurrentWriter();
    }
  }
  s_.releaseField = static_cast<int16_t>(c - 1);
  ShowCurrentField();
}

void ReleaseWindow::PreviousRelease() {
  catalog::ArtistRec* artist = s_.currentArtist;
  // On the first release the key does nothing; there is no wrap to the last one.
  if (!artist || !s_.currentRelease || s_.currentRelease == artist->firstRelease) return;
  ReleaseRec* before = artist->firstRelease;
  while (before->next && before->next != s_.currentRelease) before = before->next;
  s_.currentRelease = before;
  ShowFromYear();
}

void ReleaseWindow::NextRelease() {
  ReleaseRec* current = s_.currentRelease;
  if (!current) return;
  if (current->next) {
    s_.currentRelease = current->next;
    ShowFromYear();
    return;
  }
  if (!ui::AskYesNo("Add a new release?")) return;
  ui::ShowCatalogModified(true);
  ReleaseRec* release = catalog::NewRelease();
  if (!release) return;
  DrawReleaseLabels(s_.releaseForm);
  // The new release goes on the end of the list, since the current one is known to have no next.
  current->next = release;
  s_.currentRelease = release;
  ShowRelease(s_.currentArtist, release, s_.releaseForm);
  s_.releaseField = kYearField;
  firstShown_ = 1;
  // The old current song belongs to the release just left, so it is cleared before the entry
  // starts.
  s_.currentSong = nullptr;
  EnterNewRelease(release, s_.releaseField, s_.currentSong, s_.releaseForm);
}

bool ReleaseWindow::DeleteRelease() {
  catalog::ArtistRec* artist = s_.currentArtist;
  ReleaseRec* victim = s_.currentRelease;
  if (!artist || !victim) return false;
  // An artist keeps at least one release, so the first release is still there after the deletion
  // and ShowFromYear has something to show.
  if (catalog::CountReleases(artist) <= 1) {
    ui::ShowInfo("You can't delete the last release", "under an Artist.",
                 "Try deleting the entire artist.");
    return false;
  }
  if (victim == artist->firstRelease) {
    artist->firstRelease = victim->next;
  } else {
    ReleaseRec* before = artist->firstRelease;
    while (before->next && before->next != victim) before = before->next;
    before->next = victim->next;
  }
  // Cut off from the list before it is freed, so the releases after it cannot be reached through
  // it.
  victim->next = nullptr;
  catalog::FreeRelease(victim);
  // The window goes back to the artist's first release, not to a neighbour of the deleted one.
  s_.currentRelease = artist->firstRelease;
  ShowFromYear();
  return true;
}

bool ReleaseWindow::DeleteSong() {
  ReleaseRec* release = s_.currentRelease;
  SongRec* victim = s_.currentSong;
  if (!release || !victim) return false;
  if (!ui::AskYesNo("Delete Song?")) return false;

  const int column = std::max(SongColumn(s_.releaseField), 1);
  // Column and position are taken while the song is still linked; both are needed below to place
  // the highlight.
  const int position = SongPosition(release->firstSong, victim);
  SongRec* follower = victim->next;
  SongRec* before = nullptr;
  if (victim == release->firstSong) {
    release->firstSong = follower;
  } else {
    before = PreviousSong(release->firstSong, victim);
    before->next = follower;
  }
  victim->next = nullptr;
  catalog::FreeSong(victim);
  // The old label loses its active look while the field number still points to it.
  ui::DrawFieldLabel(s_.releaseForm, s_.releaseField);

  const int n = catalog::CountSongs(release);
  if (n == 0) {
    s_.currentSong = nullptr;
    firstShown_ = 1;
    // Without songs there is no song cell to stand on, so the highlight goes to the last release
    // field.
    s_.releaseField = kQualityField;
  } else {
    // The song that followed takes the deleted song's row; after the last
    // song the new last song is current instead.
    s_.currentSong = follower ? follower : before;
    // With no follower the song before is current, one position lower. It exists because the list
    // is not empty and the deleted song was its last.
    int current = follower ? position : position - 1;
    // No blank row while songs are hidden above, and the current song shown.
    firstShown_ = std::min(firstShown_, std::max(1, n - (kSongRows - 1)));
    // Deleting song 12 of 12 with the list starting at 3 leaves n = 11 and current = 11. The line
    // above lowers the start to 2, this one keeps it there, and the song is on row 11 - 2 + 1 =
    // 10.
    firstShown_ = std::clamp(firstShown_, std::max(1, current - (kSongRows - 1)), current);
    s_.releaseField = static_cast<int16_t>(SongField(current - firstShown_ + 1, column));
  }
  ShowSongList(release, firstShown_, s_.releaseForm);
  ShowScrollMarks(release, firstShown_);
  // The list drawing left the writer of row 1 here, so the current song's writer is put back.
  ShowReleaseField(release, s_.currentSong, kWriterLineField, kNormal, s_.releaseForm);
  ui::DrawActiveFieldLabel(s_.releaseForm, s_.releaseField);
  ShowReleaseField(release, s_.currentSong, s_.releaseField, kHighlighted, s_.releaseForm);
  ShowReleaseTotal(release);
  ui::ShowCatalogModified(true);
  return true;
}

void ReleaseWindow::DeleteCurrentRelease() {
  if (!ui::AskYesNo("Delete Release?")) return;
  // Collected before the delete, because the song list cannot be walked once the release has been
  // freed.
  Addresses release{AddressOf(s_.currentRelease)}, songs;
  for (const SongRec* g = s_.currentRelease ? s_.currentRelease->firstSong : nullptr; g; g = g->next)
    songs.push_back(AddressOf(g));
  if (DeleteRelease()) ForgetHits(release, songs);
  ui::ShowCatalogModified(true);
}

void ReleaseWindow::DeleteCurrentSong() {
  Addresses song{AddressOf(s_.currentSong)};
  if (DeleteSong()) ForgetHits({}, song);
}

void ReleaseWindow::ForgetHits(const Addresses& releases, const Addresses& songs) {
  for (search::SearchResult* hit = s_.searchResults; hit; hit = hit->next) {
    if (Named(releases, hit->release)) {
      // A hit on a deleted release loses its song too, as the songs go with the release. The hit
      // itself stays in the result list.
      hit->release = nullptr;
      hit->song = nullptr;
    }
    if (Named(songs, hit->song)) hit->song = nullptr;
  }
}

// Alt-T, Alt-1, Alt-2: the release or the song to the mix tape, and the box
// with the time left on both sides.
void ReleaseWindow::AddToMixTape(int sideChoice) {
  static const char* const kReleaseAdded[3] = {"Release Added to Mix Tape.",
                                               "Release Added to Mix Tape, Side 1.",
                                               "Release Added to Mix Tape, Side 2."};
  static const char* const kSongAdded[3] = {"Song Added to Mix Tape.",
                                            "Song Added to Mix Tape, Side 1.",
                                            "Song Added to Mix Tape, Side 2."};
  if (!s_.mixTape) return;
  const char* message;
  if (s_.releaseField <= kQualityField) {
    mixtape::AddReleaseToMix(*s_.mixTape, s_.currentArtist, s_.currentRelease, sideChoice);
    message = kReleaseAdded[sideChoice];
  } else {
    bool added = mixtape::AddSongToMix(*s_.mixTape, s_.currentArtist, s_.currentRelease,
                                       s_.currentSong, sideChoice);
    ui::ShowMixModified(true);
    // A song that was not added ends here without a message box, though the mix has already been
    // marked as modified.
    if (!added) return;
    message = kSongAdded[sideChoice];
  }
  mixtape::PlayTime side1, side2;
  mixtape::RemainingPerSide(*s_.mixTape, side1, side2);
  ui::ShowInfo(message,
               "Side 1 Time Remaining: " + mixtape::FormatPlayTime(side1.minutes, side1.seconds),
               "Side 2 Time Remaining: " + mixtape::FormatPlayTime(side2.minutes, side2.seconds));
}

// Step 7 of opening from the search: the found song's Track cell current.
void ReleaseWindow::GoToFoundSong(SongRec* found) {
  ShowReleaseField(s_.currentRelease, s_.currentSong, kYearField, kNormal, s_.releaseForm);
  ui::DrawFieldLabel(s_.releaseForm, kYearField);
  s_.releaseField = SongField(1, 1);
  ShowCurrentField();
  // Five cells make a song, so a song at position 12 takes 5 * 11 = 55 moves and ends on row 10
  // with the list starting at 3. Going through MoveFieldDown keeps the scrolling and the current
  // song right, and each Seconds cell passed has a song after it, so the question about a new song
  // does not come up.
  int moves = 5 * (SongPosition(s_.currentRelease->firstSong, found) - 1);
  for (int i = 0; i < moves; ++i) MoveFieldDown();
}

CommandResult RunReleaseWindow(AppState& s, bool fromSearch) { return ReleaseWindow(s, fromSearch).Run(); }

}  // namespace releases
