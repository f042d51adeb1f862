#include "app/menu_dispatcher.h"

#include <string>

#include "app/app_state.h"
#include "app/catalog_commands.h"
#include "app/shell_escape.h"
#include "app/sort_commands.h"
#include "artists/artist_window.h"
#include "catalog/records.h"
#include "catalog/sort.h"
#include "catalog/swap_file.h"
#include "config/config_file.h"
#include "config/program_config.h"
#include "mixtape/mix_file.h"
#include "mixtape/mix_label.h"
#include "mixtape/mix_tape.h"
#include "mixtape/mix_window.h"
#include "reports/catalog_report.h"
#include "reports/cd_label.h"
#include "reports/statistics.h"
#include "search/search_mode.h"
#include "search/search_result.h"
#include "platform/machine.h"
#include "ui/field_table.h"
#include "ui/file_prompt.h"
#include "ui/line_editor.h"
#include "ui/message_box.h"
#include "ui/status_line.h"
#include "ui/window_kit.h"

namespace app {

namespace {

// The release window has been closed by Open or New; its loop ends as soon as
// the dispatcher returns. Search mode ends with the catalog its hits came
// from, its window closed here too.
void LeaveReleaseWindow(AppState& s) {
  bool closed = s.windowMode == kReleaseWindowMode;
  if (closed) ui::CloseWindow();
  if (search::LeaveSearchMode(s)) closed = true;
  if (closed) artists::DrawArtistWindow(s.lastUpdate, s.artistForm);
}

void OpenCatalog(AppState& s) {
  LeaveReleaseWindow(s);
  search::ClearSearchResults(s);
  LoadCatalog(s);
  if (s.firstArtist) {
    artists::DrawArtistPage(s.firstArtist, s.artistPage, s.artistForm);
    if (s.currentArtist) artists::DrawCurrentCell(s, true);
  }
}

void NewCatalogCommand(AppState& s) {
  LeaveReleaseWindow(s);
  search::ClearSearchResults(s);
  s.lastUpdate = platform::Today();
  NewCatalog(s.firstArtist, s.artistColumn, s.artistRow, s.lastUpdate, s.artistForm);
  ++s.catalogGeneration;
  s.pageTopArtist = s.firstArtist;
  s.currentArtist = nullptr;
  s.currentRelease = nullptr;
  s.currentSong = nullptr;
  s.artistPage = 1;
  ui::ShowCatalogModified(false);
}

// The release the CD label command prints is the one last shown, with its own
// artist: the cursor of the artist window may have moved on to another since.
// Only a release still in the catalog's memory is printed, so a deleted or
// released record is never read.
bool FindLastShownRelease(const AppState& s, catalog::ArtistRec*& artist,
                          catalog::ReleaseRec*& release) {
  if (!s.currentRelease) return false;
  artist = nullptr;
  if (catalog::HoldsRelease(s.currentArtist, s.currentRelease)) artist = s.currentArtist;
  for (catalog::ArtistRec* a = s.firstArtist; a && !artist; a = a->next)
    if (catalog::HoldsRelease(a, s.currentRelease)) artist = a;
  release = artist ? s.currentRelease : nullptr;
  return artist != nullptr;
}

void CdLabelCommand(AppState& s) {
  catalog::ArtistRec* artist = nullptr;
  catalog::ReleaseRec* release = nullptr;
  std::string date = artists::FormatDate(s.lastUpdate);
  // With paging on the release last shown has left memory with its artist:
  // it is found again by its place, after a page-in.
  auto print = [&](catalog::ArtistRec* a, catalog::ReleaseRec* r, catalog::SongRec*) {
    reports::WriteCdLabel(a, r, date);
  };
  if (FindLastShownRelease(s, artist, release))
    reports::WriteCdLabel(artist, release, date);
  else if (s.currentRelease || !catalog::UseRememberedRelease(print))
    ui::ShowError("The release to print a label for", "has not been defined.");
}

void SaveConfiguration() {
  std::string name;
  ui::AskFileName(config::Config().databaseDir, "Enter configuration file name and press enter.",
                  "Save Configuration File", ".VYC", "Saving Configuration Information...", name);
  config::SaveConfig(name);
}

void FileMenu(AppState& s, int item) {
  switch (item) {
    case 2: OpenCatalog(s); break;
    case 3: SaveCatalog(s); break;
    case 4: NewCatalogCommand(s); break;
    case 5: reports::ShowStatistics(s.firstArtist); break;
    case 6: reports::WriteCatalogReport(s.firstArtist, s.catalogFileName.str(), s.lastUpdate); break;
    case 7: CdLabelCommand(s); break;
    case 8: SaveConfiguration(); break;
    case 9: ShellToDos(s); break;
    case 10: s.quitRequested = ui::AskYesNo("Quit:  Are you sure?"); break;
    default: break;
  }
}

void SearchMenu(AppState& s, bool nestedView) {
  if (nestedView) {
    ui::ShowInfo("You are already currently", "running a search.  Exit the current",
                 "search first before starting another.");
    return;
  }
  search::RunSearchMode(s);
}

void SortMenu(AppState& s, int item) {
  static const char* const kArtistTexts[] = {"Sorting Artists by Name... ",
                                             "Sorting Artists by Style... "};
  struct ReleaseSort {
    int key;
    const char* text;
  };
  static const ReleaseSort kReleaseSorts[] = {
      {catalog::kSortReleasesByTitle, "Sorting Current Artist's Releases by Name... "},
      {catalog::kSortReleasesByYear, "Sorting Current Artist's Releases by Date... "},
      {catalog::kSortReleasesByMedia, "Sorting Current Artist's Releases by Media Type... "},
      {catalog::kSortReleasesByLength, "Sorting Current Artist's Releases by Length... "},
      {catalog::kSortReleasesByQuality, "Sorting Current Artist's Releases by Rec. Quality... "},
      {catalog::kSortReleasesByCatalogNumber, "Sorting Current Artist's Releases by Cat. Number... "},
  };
  if (item == 1 || item == 2) {
    if (s.windowMode != kArtistWindowMode) {
      ui::ShowError("You must be in the Artist Window.", "Artists NOT Sorted.");
      return;
    }
    SortArtists(s.firstArtist, item - 1, kArtistTexts[item - 1]);
    search::ClearSearchResults(s);  // the hits would name moved contents
    EndArtistSort(s);
  } else if (item >= 3 && item <= 8) {
    if (s.windowMode != kReleaseWindowMode) {
      ui::ShowError("You must be in the Releases Window.", "Releases NOT Sorted.");
      return;
    }
    const ReleaseSort& sort = kReleaseSorts[item - 3];
    SortCurrentReleases(s, sort.text, sort.key);
    search::ClearSearchResults(s);
  }
}

void AddSongCommand(AppState& s, int sideChoice) {
  if (s.windowMode != kReleaseWindowMode || !s.mixTape) return;
  if (mixtape::AddSongToMix(*s.mixTape, s.currentArtist, s.currentRelease, s.currentSong,
                            sideChoice))
    ui::StatusAndWait("Song Added to Mix Tape.  Strike a key...");
}

void AddReleaseCommand(AppState& s, int sideChoice) {
  if (s.windowMode != kReleaseWindowMode || !s.mixTape) return;
  mixtape::AddReleaseToMix(*s.mixTape, s.currentArtist, s.currentRelease, sideChoice);
}

// The mix tape window's name field after a save, which may have renamed the tape.
void ShowMixName(const AppState& s) {
  const ui::ScreenField* f = ui::FieldAt(s.mixForm, 1);
  if (!f) return;
  config::ColorPair entered = config::RoleColors(config::kEnteredFieldInformationColor);
  ui::ClearField(*f, 0, entered.foreground, entered.background);
  ui::WriteFieldText(s.mixForm, 1, ui::UpperCase(s.mixFileName.str()), entered.foreground,
                     entered.background);
}

// The mix tape window over the artist window: a catalog opened or made new from
// inside it leaves the old catalog's page under it, so the page is drawn again.
void RunMixWindow(AppState& s) {
  const bool overArtists = s.windowMode == kArtistWindowMode;
  const uint32_t generation = s.catalogGeneration;
  mixtape::MixEditLoop(s);
  if (overArtists && s.windowMode == kArtistWindowMode && s.catalogGeneration != generation)
    artists::RedrawArtistWindow(s);
}

void MixMenu(AppState& s, int item) {
  switch (item) {
    case 1:
      if (s.windowMode != kMixWindowMode) RunMixWindow(s);
      break;
    case 2:
      if (ui::AskYesNo("Erase Current Mix?")) {
        mixtape::CreateMixTapeDialog(s);
        // The open window goes first, so the indicator is not covered by
        // what it gives back.
        if (s.windowMode == kMixWindowMode) ui::CloseWindow();
        ui::ShowMixModified(true);
        RunMixWindow(s);
      }
      break;
    case 3:
      mixtape::LoadMixTape(s);
      if (s.windowMode == kMixWindowMode) ui::CloseWindow();
      RunMixWindow(s);
      break;
    case 4:
      mixtape::SaveMixTape(s);
      if (s.windowMode == kMixWindowMode) ShowMixName(s);
      break;
    case 5:
      if (s.mixTape)
        mixtape::WriteMixLabel(*s.mixTape, s.mixFileName.str(),
                               artists::FormatDate(platform::Today()));
      break;
    case 6: AddSongCommand(s, 0); break;
    case 7: AddSongCommand(s, 1); break;
    case 8: AddSongCommand(s, 2); break;
    case 9: AddReleaseCommand(s, 0); break;
    case 10: AddReleaseCommand(s, 1); break;
    case 11: AddReleaseCommand(s, 2); break;
    default: break;
  }
}

}  // namespace

void RunMenuCommand(AppState& s, bool nestedView, ui::MenuChoice choice) {
  switch (choice.menu) {
    case 1: FileMenu(s, choice.item); break;
    case 2:
      if (choice.item != 0) SearchMenu(s, nestedView);
      break;
    case 3: SortMenu(s, choice.item); break;
    case 4: MixMenu(s, choice.item); break;
    default: break;
  }
}

void DispatchMenuCommand(AppState& s, bool nestedView) {
  uint8_t hint = config::WhiteOnBlackAttr();
  ui::WriteAt(25, 70, "ESCape=Exit", hint);
  ui::MenuChoice choice = ui::RunMenu(s.menuTree);
  ui::WriteAt(25, 70, "   F10=Menu", hint);
  RunMenuCommand(s, nestedView, choice);
}

}  // namespace app
