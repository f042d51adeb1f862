/*
 * Inserts, renames, restyles and removes records of the linked artist list that starts at
 * firstArtist in AppState, and repaints the list to match. Adding runs through several of the
 * others: the record is linked in, its name is edited, MoveDown goes to the style column, the
 * arrows step the style until Enter, and the release window follows. currentArtist, artistRow,
 * artistPage and pageTopArtist have to describe the same spot after an insertion or removal,
 * because drawing and cursor placement work from them.
 */
#include "windows/artist_editing.h"

#include <utility>

#include "catalog/records.h"
#include "catalog/swap_file.h"
#include "config/program_config.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "search/search_result.h"
#include "state/app_state.h"
#include "ui/field_table.h"
#include "ui/line_editor.h"
#include "ui/message_box.h"
#include "ui/status_line.h"
#include "ui/window_kit.h"
#include "windows/artist_window.h"
#include "windows/release_window.h"

namespace artists {

namespace {

constexpr int kNameField = 1;
constexpr int kStyleField = 2;

// The cell of field f on list row r: blanked in a role's colours.
void ClearCell(const ui::FieldTable& form, int field, int row, int role) {
  // List rows count from 1, but ClearField takes an offset from the field's first row, so list row
  // 1 goes in as 0.
  const ui::ScreenField* f = ui::FieldAt(form, field);
  if (!f) return;
  config::ColorPair c = config::RoleColors(role);
  ui::ClearField(*f, row - 1, c.foreground, c.background);
}

bool SongBelongsTo(const catalog::ArtistRec* artist, const catalog::SongRec* song) {
  // Walks the releases linked to the artist in memory, so it has to run before the artist is
  // freed.
  for (const catalog::ReleaseRec* r = artist->firstRelease; r; r = r->next)
    if (catalog::HoldsSong(r, song)) return true;
  return false;
}

ReleaseWindowRunner& Runner() {
  // Built on first use and shared by the setter and AddArtist. It starts out empty, which selects
  // releases::RunReleaseWindow.
  static ReleaseWindowRunner runner;
  return runner;
}

CommandResult RunNewArtistsReleases(AppState& s) {
  if (!Runner()) return releases::RunReleaseWindow(s, false);
  Runner()(s, false);
  // A substituted runner returns no result, so AddArtist then decides by the current artist and
  // release alone.
  return CommandResult::kNothingChanged;
}

}  // namespace

void SetReleaseWindowRunner(ReleaseWindowRunner runner) { Runner() = std::move(runner); }

void AddArtist(AppState& s) {
  ui::ShowCatalogModified(true);
  catalog::ArtistRec* artist = catalog::NewArtist();
  if (!artist) return;

  if (!s.firstArtist) {
    s.firstArtist = artist;
    s.artistRow = 1;
    s.artistPage = 1;
  } else if (!s.currentArtist || s.currentArtist == s.firstArtist) {
    // With artists present but none current, the new one goes to the head of the list, so the
    // position has to go back to the first page as well.
    if (!s.currentArtist) {
      s.artistRow = 1;
      s.artistPage = 1;
    }
    artist->next = s.firstArtist;
    s.firstArtist = artist;
  } else {
    // The new record takes the current artist's place and pushes it one down, so artistRow and
    // artistPage already fit. The head was dealt with above, so this is a real predecessor.
    catalog::ArtistRec* before = PreviousArtist(s.firstArtist, s.currentArtist);
    before->next = artist;
    artist->next = s.currentArtist;
  }
  s.currentArtist = artist;
  // Inserting at the top of a page makes the new record that page's first, so the old pointer
  // can't be kept.
  s.pageTopArtist = SeekScreenPage(s.firstArtist, s.artistPage);

  DrawArtistPage(s.firstArtist, s.artistPage, s.artistForm);
  EditArtistName(s, 0);
  // From the name column MoveDown goes to the style column of the same row; the artist stays
  // current and artistColumn is right for the style calls below.
  MoveDown(s);

  ui::ShowStatus("Select Artist Style, Enter to Confirm.");
  // Raw codes, not decoded keys: the zero in front of an arrow's scan code is
  // passed over like any other code.
  for (;;) {
    int code = platform::ReadKey();
    if (code == platform::key::kEnter) break;
    if (code == platform::key::kRight)
      NextStyle(s.currentArtist, s.artistRow, s.artistColumn, s.artistForm);
    else if (code == platform::key::kLeft)
      PreviousStyle(s.currentArtist, s.artistRow, s.artistColumn, s.artistForm);
  }

  catalog::ReserveSwapRecord(s.currentArtist);
  PlaceCursorOnCell(s.artistForm, kStyleField, s.artistRow);

  // The artist is paged in before the window runs and handed back by PageOutAfterWindow
  // afterwards, the same bracket that OpenCurrentReleases uses.
  catalog::PageIn(s.currentArtist);
  const CommandResult result = RunNewArtistsReleases(s);

  // A menu command in the release window may have replaced the catalog; then
  // the new artist is gone and there is nothing of it to hand back. Without
  // memory for its first release the window did not open and the artist has
  // no releases either.
  bool handBack = result != CommandResult::kCatalogReplaced && s.currentArtist && s.currentRelease;
  if (handBack) catalog::PageOutAfterWindow(s.currentArtist, s.currentRelease, s.currentSong);
  s.windowMode = kArtistWindowMode;
  s.pageTopArtist = SeekScreenPage(s.firstArtist, s.artistPage);
  // The style loop left the column on the style; RedrawArtistWindow takes the active label and
  // highlighted cell from it.
  s.artistColumn = kNameField;
  RedrawArtistWindow(s);
  // A catalog opened in the window keeps the marker its loading left.
  if (handBack) ui::ShowCatalogModified(true);
}

void EditArtistName(AppState& s, int key) {
  catalog::ArtistRec* artist = s.currentArtist;
  if (!artist) return;
  const ui::ScreenField* f = ui::FieldAt(s.artistForm, kNameField);
  if (!f) return;

  std::string text = artist->name.str();
  int start = ui::StartEditWith(key, text, f->width);

  ui::ShowStatus("Hit Enter when done editing (Backspace to erase)");
  ClearCell(s.artistForm, s.artistColumn, s.artistRow, config::kFieldEditingColor);
  config::ColorPair editing = config::RoleColors(config::kFieldEditingColor);
  // The list row is added to the field's first row: with the field starting at row 7, list row 3
  // is edited on screen row 9.
  artist->name = ui::EditLine(f->column, f->row + s.artistRow - 1, f->width, text, start, true,
                              editing.foreground, editing.background);

  // Writing the value colours just its text, so the whole cell is cleared first; otherwise the
  // editing colour would stay behind a short name.
  ClearCell(s.artistForm, kNameField, s.artistRow, config::kHighlightedFieldColor);
  ui::WriteFieldValueHighlighted(s.artistForm, kNameField, s.artistRow - 1, artist->name.str());
  PlaceCursorOnCell(s.artistForm, kNameField, s.artistRow);
  ui::ShowCatalogModified(true);
}

void DeleteArtist(AppState& s) {
  catalog::ArtistRec* victim = s.currentArtist;
  if (!victim) return;
  if (!ui::AskYesNo("Delete Artist?")) return;
  ui::ShowCatalogModified(true);

  if (victim == s.firstArtist) {
    s.firstArtist = victim->next;
    s.currentArtist = s.firstArtist;
  } else {
    catalog::ArtistRec* before = PreviousArtist(s.firstArtist, victim);
    before->next = victim->next;
    // The follower moves up into the deleted artist's row, so row and page stay. Without a
    // follower the selection steps back one, and from row 1 that means the last row of the page
    // before.
    if (victim->next) {
      s.currentArtist = victim->next;
    } else {
      s.currentArtist = before;
      if (s.artistRow == 1) {
        --s.artistPage;
        s.artistRow = kArtistsPerPage;
      } else {
        --s.artistRow;
      }
    }
  }
  // Cuts the victim off from the remaining artists before it is freed.
  victim->next = nullptr;
  search::ClearSearchResults(s);

  // The release window's links must not outlive the records they name.
  if (s.currentSong && SongBelongsTo(victim, s.currentSong)) s.currentSong = nullptr;
  // Both checks read the victim's own releases and therefore come before FreeArtist. A song goes
  // with its release, so dropping the release drops the song too.
  if (s.currentRelease && catalog::HoldsRelease(victim, s.currentRelease)) {
    s.currentRelease = nullptr;
    s.currentSong = nullptr;
  }
  catalog::FreeArtist(victim);
  s.pageTopArtist = SeekScreenPage(s.firstArtist, s.artistPage);

  if (s.firstArtist)
    DrawArtistPage(s.firstArtist, s.artistPage, s.artistForm);
  else
    BlankArtistPage(s.artistForm);  // the rows of the deleted artist must not stay
  if (s.currentArtist)
    ui::WriteFieldValueHighlighted(s.artistForm, kNameField, s.artistRow - 1,
                                   s.currentArtist->name.str());
  PlaceCursorOnCell(s.artistForm, kNameField, s.artistRow);
}

void NextStyle(catalog::ArtistRec* artist, int row, int field, const ui::FieldTable& artistForm) {
  if (!artist) return;
  ClearCell(artistForm, field, row, config::kNormalFieldColor);
  int count = config::Config().styleCount;
  // Styles run from 1 to styleCount and wrap: with 5 styles, 4 becomes 5, 5 becomes 1, and an
  // index of 7 left from a longer list also becomes 1.
  artist->styleIndex = static_cast<int16_t>(artist->styleIndex >= count ? 1 : artist->styleIndex + 1);
  ui::WriteFieldValueHighlighted(artistForm, field, row - 1, config::StyleName(artist->styleIndex));
  ui::ShowCatalogModified(true);
}

void PreviousStyle(catalog::ArtistRec* artist, int row, int field,
                   const ui::FieldTable& artistForm) {
  if (!artist) return;
  ClearCell(artistForm, field, row, config::kNormalFieldColor);
  int count = config::Config().styleCount;
  // At least 1, so that with no styles configured the index settles on 1 instead of 0. With 5
  // styles, 3 becomes 2, while 1, 0 and 7 become 5.
  int last = count >= 1 ? count : 1;
  // An index beyond the configured styles steps back onto the last one.
  artist->styleIndex = static_cast<int16_t>(
      artist->styleIndex <= 1 || artist->styleIndex > last ? last : artist->styleIndex - 1);
  ui::WriteFieldValueHighlighted(artistForm, field, row - 1, config::StyleName(artist->styleIndex));
  ui::ShowCatalogModified(true);
}

}  // namespace artists
