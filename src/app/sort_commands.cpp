/*
 * Sorts the artists or the current artist's releases, then brings the window state in line with
 * the new order. Both sorts report through the same progress callback. SortArtists leaves AppState
 * alone, so EndArtistSort has to follow it, while SortCurrentReleases does both steps itself.
 */
#include "app/sort_commands.h"

#include "catalog/sort.h"
#include "state/app_state.h"
#include "ui/field_table.h"
#include "ui/message_box.h"
#include "ui/status_line.h"
#include "windows/artist_window.h"
#include "windows/release_window.h"

namespace app {

namespace {

// The percentage and the status text with its turning spinner, after every
// step of the sort.
catalog::SortProgress StatusProgress(const std::string& statusText) {
  // The text is copied into the callback and the spinner lives there too, hence `mutable`; each
  // sort starts its spinner at 1.
  return [statusText, spinner = 1](long step, long count) mutable {
    ui::ShowProgress(step, count);
    ui::ShowStatus(statusText + ui::SpinnerChar(spinner));
    spinner = ui::NextSpinner(spinner);
  };
}

}  // namespace

void SortArtists(catalog::ArtistRec* firstArtist, int key, const std::string& statusText) {
  catalog::SortArtists(firstArtist, key, StatusProgress(statusText));
}

void EndArtistSort(AppState& s) {
  // The label of the column left behind goes back to normal: the name column
  // is current from here on.
  if (s.artistColumn != 1) ui::DrawFieldLabel(s.artistForm, s.artistColumn);
  // Page, row and both pointers must agree, so all go to the start together; with an empty list
  // both pointers are null and no page is drawn.
  s.artistPage = 1;
  s.artistColumn = 1;
  s.artistRow = 1;
  s.currentArtist = s.firstArtist;
  s.pageTopArtist = s.firstArtist;
  ui::DrawActiveFieldLabel(s.artistForm, 1);
  ui::ShowCatalogModified(true);
  if (s.firstArtist) {
    artists::DrawArtistPage(s.firstArtist, 1, s.artistForm);
    artists::DrawCurrentCell(s, true);
  }
  artists::PlaceCursorOnCell(s.artistForm, 1, 1);
  ui::ShowStatus("");
}

void SortCurrentReleases(AppState& s, const std::string& statusText, int key) {
  ui::ShowCatalogModified(true);
  catalog::SortReleases(s.currentArtist, key, StatusProgress(statusText));
  // Starts again from the new first release; without an artist or a release the pointers below
  // become null.
  s.currentRelease = s.currentArtist ? s.currentArtist->firstRelease : nullptr;
  s.currentSong = s.currentRelease ? s.currentRelease->firstSong : nullptr;
  // Must run before releaseField is reset, which would lose the field whose label is highlighted.
  ui::DrawFieldLabel(s.releaseForm, s.releaseField);
  s.releaseField = 1;
  if (s.windowMode == kReleaseWindowMode && s.currentRelease) {
    releases::ShowRelease(s.currentArtist, s.currentRelease, s.releaseForm);
    releases::ShowReleaseField(s.currentRelease, s.currentSong, 1, releases::kNormal, s.releaseForm);
    ui::DrawActiveFieldLabel(s.releaseForm, 1);
  }
  ui::ShowStatus("");
}

}  // namespace app
