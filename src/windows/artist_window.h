// The artist window, the home screen: fourteen artists to a screen page, each
// with its name, style and release count, and the moves of the current cell.
#pragma once
#include <string>

#include "catalog/records.h"
#include "platform/clock.h"
#include "state/command_result.h"
#include "ui/field_table.h"

struct AppState;

namespace artists {

void BuildArtistFields(ui::FieldTable& artistForm);
void DrawArtistWindow(const platform::DateTime& lastUpdate, const ui::FieldTable& artistForm);
void ShowLastUpdate(const platform::DateTime& lastUpdate);
void DrawArtistPage(catalog::ArtistRec* firstArtist, int page, const ui::FieldTable& artistForm);
// Both data columns blank and 0 in every row of the count column: the page as
// it stands before any artist is drawn on it.
void BlankArtistPage(const ui::FieldTable& artistForm);
// The cursor on the first character of field `field` on list row `listRow`.
void PlaceCursorOnCell(const ui::FieldTable& artistForm, int field, int listRow);
void ShowReleaseCount(const catalog::ArtistRec* artist, int listRow);

catalog::ArtistRec* SeekScreenPage(catalog::ArtistRec* firstArtist, int page);
catalog::ArtistRec* PreviousArtist(catalog::ArtistRec* firstArtist, catalog::ArtistRec* artist);
catalog::ArtistRec* SkipArtists(catalog::ArtistRec* artist, int n);

// The current cell in Highlighted Field Color (or the normal colours), with the
// cursor on its first character.
void DrawCurrentCell(AppState& s, bool highlighted);
// The whole window as after start-up or a load: frame, page, active label and
// the current cell highlighted when there is one.
void RedrawArtistWindow(AppState& s);

void MoveDown(AppState& s);
void MoveUp(AppState& s);
void NextScreenPage(AppState& s);
void PreviousScreenPage(AppState& s);
void GoHome(AppState& s);

// The window's keys, one at a time: the home screen's loop runs them. Its
// cursor (page, row, column, current artist) is the program state's; keys
// change it through the moves above, the drawing functions only read it.
class ArtistWindow {
 public:
  explicit ArtistWindow(AppState& s);
  // One key as read (0 for an extended key, whose scan code follows).
  CommandResult HandleKey(int code);

 private:
  void HandleCharacter(int code);
  CommandResult HandleExtended(int scan);
  // Ctrl-Enter: the current artist's releases in their window.
  void OpenCurrentReleases();

  AppState& s_;
};

}  // namespace artists
