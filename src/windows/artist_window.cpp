/*
 * Draws the artist list and moves the selection through it by key. HandleKey splits plain
 * characters from extended keys and passes them to the movement functions here, to the editing
 * functions, or to the release window and menu. The selection lives in AppState: currentArtist
 * must be the record at artistRow, counted from 1, on artistPage, with artistColumn naming the
 * active field. Movement functions therefore repaint the old cell before changing these values and
 * the new one after.
 */
#include "windows/artist_window.h"

#include "catalog/records.h"
#include "catalog/swap_file.h"
#include "config/program_config.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "state/app_state.h"
#include "ui/field_table.h"
#include "ui/help_viewer.h"
#include "ui/line_editor.h"
#include "ui/message_box.h"
#include "ui/status_line.h"
#include "ui/window_kit.h"
#include "windows/artist_editing.h"
#include "windows/release_window.h"
#include "windows/window_menu.h"

namespace artists {

namespace {

// Field numbers count from 1 in the order of kArtistFieldEntries.
constexpr int kNameField = 1;
constexpr int kStyleField = 2;

// Window geometry.
constexpr int kWindowTop = 3;
constexpr int kWindowLeft = 9;
constexpr int kWindowHeight = 20;
// With the top left corner at row 3, column 9, the frame reaches row 22 and column 72.
constexpr int kWindowWidth = 64;
constexpr int kFirstDataRow = 7;
constexpr int kCountColumn = 61;
// Columns after the two count cells up to the frame; a count of three or more
// digits spills into them, so they are wiped whenever the count cells are.
constexpr int kCountSpillColumn = 63;
constexpr int kCountSpillWidth = 5;
// "Last Update: " is followed by the date up to the right frame.
constexpr int kDateColumn = 53;
// 9 + 64 - 1 - 53 = 19 cells, columns 53 to 71, which stops just short of the right frame in
// column 72.
constexpr int kDateWidth = kWindowLeft + kWindowWidth - 1 - kDateColumn;

// Column, first row and width come first in an entry: names fill columns 11 to 45 and styles 48 to
// 58, clear of the counts from column 61. The rows below are reached by adding the list row.
const ui::ScreenField kArtistFieldEntries[] = {
    {11, 7, 35, "Artist", 6, 11},
    {48, 7, 11, "Style", 6, 48},
};

uint8_t Attr(int role) { return config::RoleAttr(role); }

std::string StyleText(const catalog::ArtistRec* artist) {
  return config::StyleName(artist->styleIndex);
}

// Text of the given column of an artist's row.
std::string CellText(const catalog::ArtistRec* artist, int column) {
  return column == kStyleField ? StyleText(artist) : artist->name.str();
}

int FieldColumn(const ui::FieldTable& form, int field) {
  const ui::ScreenField* f = ui::FieldAt(form, field);
  // Falls back on the static entries when the form lacks the field, so the cursor can still be
  // placed.
  return f ? f->column : kArtistFieldEntries[field == kStyleField ? 1 : 0].column;
}

int FieldRow(const ui::FieldTable& form, int field) {
  const ui::ScreenField* f = ui::FieldAt(form, field);
  return f ? f->row : kFirstDataRow;
}

void PlaceCursor(const AppState& s) { PlaceCursorOnCell(s.artistForm, s.artistColumn, s.artistRow); }

// One cell's text (not the cell width) in the highlight or the normal colour.
void DrawCell(const AppState& s, int column, bool highlighted) {
  // On an empty list there is no text to draw, yet the callers still move the label and the
  // cursor.
  if (!s.currentArtist) return;
  std::string text = CellText(s.currentArtist, column);
  if (highlighted)
    ui::WriteFieldValueHighlighted(s.artistForm, column, s.artistRow - 1, text);
  else
    ui::WriteFieldValue(s.artistForm, column, s.artistRow - 1, text);
}

void BlankCountColumn() {
  uint8_t entered = Attr(config::kEnteredFieldInformationColor);
  // Rows without an artist show a 0 in the first count cell. The second cell and the spill columns
  // are blanked so that digits of a longer count do not remain beside it.
  ui::FillArea(kFirstDataRow, kCountColumn, kArtistsPerPage, 1, '0', entered);
  ui::FillArea(kFirstDataRow, kCountColumn + 1, kArtistsPerPage, 1, ' ', entered);
  ui::FillArea(kFirstDataRow, kCountSpillColumn, kArtistsPerPage, kCountSpillWidth, ' ',
               Attr(config::kArtistWindowColor));
}

// The page a navigation key lands on: its first artist current on row 1 of the
// name column.
void ShowPageTop(AppState& s) {
  // The caller has already set artistPage to a page that exists.
  s.currentArtist = SeekScreenPage(s.firstArtist, s.artistPage);
  s.pageTopArtist = s.currentArtist;
  // The label of the old column has to lose its active look before artistColumn is overwritten.
  ui::DrawFieldLabel(s.artistForm, s.artistColumn);
  s.artistColumn = kNameField;
  ui::DrawActiveFieldLabel(s.artistForm, kNameField);
  s.artistRow = 1;
  DrawArtistPage(s.firstArtist, s.artistPage, s.artistForm);
  DrawCurrentCell(s, true);
}

}  // namespace

void BuildArtistFields(ui::FieldTable& artistForm) {
  ui::BuildFieldTable(artistForm, kArtistFieldEntries,
                      static_cast<int>(sizeof kArtistFieldEntries / sizeof kArtistFieldEntries[0]));
}

void DrawArtistWindow(const platform::DateTime& lastUpdate, const ui::FieldTable& artistForm) {
  uint8_t windowAttr = Attr(config::kArtistWindowColor);
  uint8_t normalText = Attr(config::kNormalTextColor);
  uint8_t inactive = Attr(config::kInactiveFieldColor);
  uint8_t command = Attr(config::kCommandDisplayInformationColor);

  // DrawFrame saves nothing and opens nothing, so this window is not on the window stack and can
  // be redrawn over itself whenever needed. It blanks the interior, so the texts have to follow
  // it.
  ui::DrawFrame(kWindowTop, kWindowLeft, kWindowHeight, kWindowWidth, windowAttr, windowAttr,
                ui::kFrameDouble, ui::kNoShadow, 0);
  ui::WriteAt(4, 11, "Artist Selection Window", normalText);
  // Replaces one cell of the top frame line, where the divider between title and date starts; it
  // runs down column 37 through rows 3 to 5.
  ui::WriteAt(3, 37, "\xD1", windowAttr);
  ui::WriteAt(4, 37, "\xB3", windowAttr);
  ui::WriteAt(4, 40, "Last Update: ", inactive);
  ShowLastUpdate(lastUpdate);
  config::ColorPair wc = config::RoleColors(config::kArtistWindowColor);
  ui::DrawWindowDivider(kWindowLeft, kWindowTop, kWindowWidth, wc.foreground, wc.background);
  // The foot of the title divider goes on after the header line, which would
  // otherwise run straight through it.
  ui::WriteAt(5, 37, "\xC1", windowAttr);

  uint8_t normalField = Attr(config::kNormalFieldColor);
  for (int n = 1; n <= ui::CountFields(artistForm); ++n) {
    const ui::ScreenField* f = ui::FieldAt(artistForm, n);
    // Blanks the field over the full height of the list, not just the rows that hold artists.
    ui::FillArea(f->row, f->column, kArtistsPerPage, f->width, ' ', normalField);
    ui::DrawFieldLabel(artistForm, n);
  }

  ui::WriteAt(6, kCountColumn, "Releases", normalText);
  ui::FillArea(kFirstDataRow, kCountColumn, kArtistsPerPage, 1, '0',
               Attr(config::kEnteredFieldInformationColor));

  ui::WriteAt(21, 11, "\x18\x19", command);
  ui::WriteAt(21, 13, "-Select Field", inactive);
  ui::WriteAt(21, 28, "\x1B\x1A", command);
  ui::WriteAt(21, 30, "-Toggle", inactive);
  ui::WriteAt(21, 39, "Enter", command);
  ui::WriteAt(21, 44, "-Edit", inactive);
  ui::WriteAt(21, 51, "Ctrl-Enter", command);
  ui::WriteAt(21, 61, "-Releases", inactive);

  // A resting place on the first name; RedrawArtistWindow moves the cursor on to the current cell
  // afterwards.
  platform::screen().SetCursorAbsolute(kFirstDataRow, 11);
}

void ShowLastUpdate(const platform::DateTime& lastUpdate) {
  uint8_t entered = Attr(config::kEnteredFieldInformationColor);
  // Blanked up to the frame: "September 30, 1995" is longer than the 17
  // blanks a shorter date needs, and its last digit must not stay behind.
  ui::WriteAt(4, kDateColumn, std::string(kDateWidth, ' '), entered);
  // Never over the frame, whatever year a file's time stamp gives.
  ui::WriteAt(4, kDateColumn, FormatDate(lastUpdate).substr(0, kDateWidth), entered);
}

void DrawArtistPage(catalog::ArtistRec* firstArtist, int page, const ui::FieldTable& artistForm) {
  // An empty list leaves the screen as it was, so a caller that has just removed the last artist
  // must call BlankArtistPage itself.
  if (!firstArtist) return;
  catalog::ArtistRec* artist = SeekScreenPage(firstArtist, page);
  // A last page that is only partly filled would otherwise keep rows of the page shown before.
  BlankArtistPage(artistForm);

  for (int k = 0; k < kArtistsPerPage && artist; ++k, artist = artist->next) {
    ui::WriteFieldValue(artistForm, kNameField, k, artist->name.str());
    ui::WriteFieldValue(artistForm, kStyleField, k, StyleText(artist));
    // The field writers take the row as an offset from 0, ShowReleaseCount as a list row from 1.
    ShowReleaseCount(artist, k + 1);
  }
}

void BlankArtistPage(const ui::FieldTable& artistForm) {
  uint8_t normalField = Attr(config::kNormalFieldColor);
  // Labels are left alone; just the data cells and the count columns are reset.
  for (int n = 1; n <= ui::CountFields(artistForm); ++n) {
    const ui::ScreenField* f = ui::FieldAt(artistForm, n);
    ui::FillArea(f->row, f->column, kArtistsPerPage, f->width, ' ', normalField);
  }
  BlankCountColumn();
}

void PlaceCursorOnCell(const ui::FieldTable& artistForm, int field, int listRow) {
  // listRow counts from 1: with fields starting at row 7, list row 3 is screen row 9.
  platform::screen().SetCursorAbsolute(FieldRow(artistForm, field) + listRow - 1,
                                       FieldColumn(artistForm, field));
}

void ShowReleaseCount(const catalog::ArtistRec* artist, int listRow) {
  int row = kFirstDataRow - 1 + listRow;
  uint8_t entered = Attr(config::kEnteredFieldInformationColor);
  // Clears before writing because counts differ in length: 12 fills columns 61 and 62, while 123
  // runs on into 63, and a later 5 must not leave the 23 behind it.
  ui::FillArea(row, kCountColumn, 1, 2, ' ', entered);
  ui::FillArea(row, kCountSpillColumn, 1, kCountSpillWidth, ' ', Attr(config::kArtistWindowColor));
  int count = 0;
  if (artist)
    count = config::Config().useSwapFile ? artist->swappedReleaseCount
                                         : catalog::CountReleases(artist);
  ui::WriteAt(row, kCountColumn, std::to_string(count), entered);
}

catalog::ArtistRec* SeekScreenPage(catalog::ArtistRec* firstArtist, int page) {
  catalog::ArtistRec* a = firstArtist;
  // Page 1 skips nothing. If a page held 10 artists, page 3 would skip 20 and return the 21st. A
  // page beyond the end gives null, which callers have to expect.
  for (int i = 0; i < (page - 1) * kArtistsPerPage && a; ++i) a = a->next;
  return a;
}

catalog::ArtistRec* PreviousArtist(catalog::ArtistRec* firstArtist, catalog::ArtistRec* artist) {
  catalog::ArtistRec* a = firstArtist;
  // The first artist has no predecessor and is returned itself, so code that relinks the list has
  // to deal with the head separately. An artist that is not in the list yields the last one.
  if (!a || a == artist) return a;
  while (a->next && a->next != artist) a = a->next;
  return a;
}

catalog::ArtistRec* SkipArtists(catalog::ArtistRec* artist, int n) {
  // Stops on the last artist instead of running off the end, so a non-null start never gives null.
  for (int i = 0; i < n && artist && artist->next; ++i) artist = artist->next;
  return artist;
}

void DrawCurrentCell(AppState& s, bool highlighted) {
  DrawCell(s, s.artistColumn, highlighted);
  PlaceCursor(s);
}

void RedrawArtistWindow(AppState& s) {
  // The order matters: the window draws its labels as inactive and the page writes its cells in
  // the normal colour, so the active label and the highlight have to come last.
  DrawArtistWindow(s.lastUpdate, s.artistForm);
  DrawArtistPage(s.firstArtist, s.artistPage, s.artistForm);
  ui::DrawActiveFieldLabel(s.artistForm, s.artistColumn);
  DrawCurrentCell(s, true);
}

void MoveDown(AppState& s) {
  // One step goes from name to style on the same row, and from there to the name on the next row.
  if (s.artistColumn == kNameField) {
    ui::DrawFieldLabel(s.artistForm, kNameField);
    DrawCell(s, kNameField, false);
    s.artistColumn = kStyleField;
    ui::DrawActiveFieldLabel(s.artistForm, kStyleField);
    DrawCell(s, kStyleField, true);
  } else {
    // DrawCell reads currentArtist and artistRow, so the old cell is repainted before either
    // moves.
    DrawCell(s, kStyleField, false);
    s.artistColumn = kNameField;
    ++s.artistRow;
    ui::DrawFieldLabel(s.artistForm, kStyleField);
    ui::DrawActiveFieldLabel(s.artistForm, kNameField);
    // Wraps to the top of the same page, never to the next one, both after the last row of a full
    // page and after the last artist in the list.
    if (s.artistRow > kArtistsPerPage || !s.currentArtist || !s.currentArtist->next) {
      s.currentArtist = SeekScreenPage(s.firstArtist, s.artistPage);
      s.artistRow = 1;
    } else {
      s.currentArtist = s.currentArtist->next;
    }
    DrawCell(s, kNameField, true);
  }
  PlaceCursor(s);
}

void MoveUp(AppState& s) {
  if (s.artistColumn == kNameField) {
    DrawCell(s, kNameField, false);
    ui::DrawFieldLabel(s.artistForm, kNameField);
    s.artistColumn = kStyleField;
    ui::DrawActiveFieldLabel(s.artistForm, kStyleField);
    if (s.currentArtist) {
      if (s.artistRow == 1) {
        // Goes from row 1 to the bottom of the same page. Skipping stops at the end of the list,
        // so a short page lands on its last artist.
        s.currentArtist = SkipArtists(s.currentArtist, kArtistsPerPage - 1);
        int count = catalog::CountArtists(s.firstArtist);
        // The row must match that artist. If a page held 10 and there were 23 artists, page 2
        // would give row 10, since 20 <= 23, and page 3 would give 23 % 10 = row 3. The remainder
        // is not 0 here, because an exactly full page takes the first branch.
        s.artistRow = static_cast<int16_t>(
            s.artistPage * kArtistsPerPage <= count ? kArtistsPerPage : count % kArtistsPerPage);
      } else {
        s.currentArtist = PreviousArtist(s.firstArtist, s.currentArtist);
        --s.artistRow;
      }
    }
    DrawCell(s, kStyleField, true);
  } else {
    // From the style the step goes back to the name of the same artist, so row and record stay.
    ui::DrawFieldLabel(s.artistForm, kStyleField);
    DrawCell(s, kStyleField, false);
    s.artistColumn = kNameField;
    ui::DrawActiveFieldLabel(s.artistForm, kNameField);
    DrawCell(s, kNameField, true);
  }
  PlaceCursor(s);
}

void NextScreenPage(AppState& s) {
  // Goes on only if artists remain after this page: were there 10 to a page, 20 artists would end
  // at page 2 and 21 would allow page 3. ShowPageTop thus finds an artist.
  if (s.artistPage * kArtistsPerPage >= catalog::CountArtists(s.firstArtist)) return;
  ++s.artistPage;
  ShowPageTop(s);
}

void PreviousScreenPage(AppState& s) {
  if (s.artistPage <= 1) return;
  --s.artistPage;
  ShowPageTop(s);
}

void GoHome(AppState& s) {
  s.artistPage = 1;
  s.currentArtist = s.firstArtist;
  // Keeps naming the first artist of the page on show.
  s.pageTopArtist = s.firstArtist;
  DrawArtistPage(s.firstArtist, 1, s.artistForm);
  // Comes after the page is drawn but before the column changes, since it needs the old column to
  // reset the right label.
  ui::DrawFieldLabel(s.artistForm, s.artistColumn);
  s.artistColumn = kNameField;
  ui::DrawActiveFieldLabel(s.artistForm, kNameField);
  s.artistRow = 1;
  DrawCurrentCell(s, true);
}

ArtistWindow::ArtistWindow(AppState& s) : s_(s) {}

CommandResult ArtistWindow::HandleKey(int code) {
  // An extended key arrives as two codes, a 0 and then the scan code, so the second is read at
  // once. Left unread, it would be taken for a typed character on the next call.
  if (code == 0) return HandleExtended(platform::ReadKey());
  HandleCharacter(code);
  return CommandResult::kNothingChanged;
}

void ArtistWindow::HandleCharacter(int code) {
  namespace key = platform::key;
  bool onName = s_.artistColumn == kNameField;
  // Typing on a name starts the edit with that character and Enter edits the name as it stands; in
  // the style column neither does anything.
  if ((code == key::kEnter || ui::IsTypedChar(code)) && onName && s_.firstArtist) {
    EditArtistName(s_, code);
  } else if (code == key::kCtrlEnter && onName && s_.currentArtist) {
    OpenCurrentReleases();
  }
}

CommandResult ArtistWindow::HandleExtended(int scan) {
  namespace key = platform::key;
  // Left and Right change the style just in the style column. Ins and Del work just in the name
  // column, and AddArtist relies on that when it uses MoveDown to reach the style.
  const bool onStyle = s_.currentArtist && s_.artistColumn == kStyleField;
  switch (scan) {
    case key::kDown: MoveDown(s_); break;
    case key::kUp: MoveUp(s_); break;
    case key::kRight:
      if (onStyle) NextStyle(s_.currentArtist, s_.artistRow, s_.artistColumn, s_.artistForm);
      break;
    case key::kLeft:
      if (onStyle) PreviousStyle(s_.currentArtist, s_.artistRow, s_.artistColumn, s_.artistForm);
      break;
    case key::kPgDn: NextScreenPage(s_); break;
    case key::kPgUp: PreviousScreenPage(s_); break;
    case key::kHome: GoHome(s_); break;
    case key::kDel:
      if (s_.currentArtist && s_.artistColumn == kNameField) DeleteArtist(s_);
      break;
    case key::kIns:
      if (s_.artistColumn == kNameField) AddArtist(s_);
      break;
    case key::kF1: ui::ShowHelp(1); break;
    // The menu's own result goes straight to the caller, which learns from it about a replaced
    // catalog, for example.
    case key::kF10: return windows::RunWindowMenu(s_, false);
    case key::kAltQ: s_.quitRequested = ui::AskYesNo("Quit:  Are you sure?"); break;
    default: break;
  }
  // Checked after the other keys too, so a quit requested while one of them was being handled is
  // passed on.
  return s_.quitRequested ? CommandResult::kQuit : CommandResult::kNothingChanged;
}

void ArtistWindow::OpenCurrentReleases() {
  // Callers make sure there is a current artist. Its releases are paged in before the window opens
  // and handed back once it closes.
  catalog::PageIn(s_.currentArtist);
  // Open or New from the release window or a window over it: what its closing
  // put back is the old catalog's page, and nothing is handed back.
  if (releases::RunReleaseWindow(s_, false) == CommandResult::kCatalogReplaced) {
    s_.windowMode = kArtistWindowMode;
    // The position in AppState now belongs to the new catalog, so the whole window is drawn again
    // from it.
    RedrawArtistWindow(s_);
    return;
  }
  // Without a current release there is nothing to hand back, and the count on screen stays.
  if (s_.currentArtist && s_.currentRelease) {
    catalog::PageOutAfterWindow(s_.currentArtist, s_.currentRelease, s_.currentSong);
    // Follows the hand-back because in swap mode the count is read from the artist record.
    ShowReleaseCount(s_.currentArtist, s_.artistRow);
  }
  s_.windowMode = kArtistWindowMode;
}

}  // namespace artists
