#include "app/menu_dispatcher.h"

#include <string>

#include "app/catalog_commands.h"
#include "app/folder_import_commands.h"
#include "app/shell_escape.h"
#include "app/sort_commands.h"
#include "catalog/records.h"
#include "catalog/sort.h"
#include "catalog/swap_file.h"
#include "commands/config_commands.h"
#include "commands/mix_tape_commands.h"
#include "commands/print_commands.h"
#include "commands/recovery.h"
#include "commands/report_commands.h"
#include "config/program_config.h"
#include "mixtape/mix_tape.h"
#include "platform/clock.h"
#include "platform/machine.h"
#include "state/app_state.h"
#include "ui/field_table.h"
#include "ui/file_prompt.h"
#include "ui/line_editor.h"
#include "ui/message_box.h"
#include "ui/status_line.h"
#include "ui/window_kit.h"
#include "windows/artist_window.h"
#include "windows/mix_window.h"
#include "windows/search_mode.h"
#include "windows/statistics_window.h"
#include "windows/window_menu.h"

namespace app {

namespace {

// Open and New take the catalog away from the windows that show its records.
// Called from one of them, its window (the top one) goes first, and the search
// window under a release window opened from a hit with it; a window over them
// (the mix tape's) keeps them open until its loop hands the result back.
void CloseCatalogViews(AppState& s) {
  bool closed = false;
  if (s.windowMode == kReleaseWindowMode) {
    ui::CloseWindow();
    closed = true;
  }
  search::ClearSearchResults(s);
  if (s.searchView && s.searchView->EndWithCatalog()) closed = true;
  if (closed) artists::DrawArtistWindow(s.lastUpdate, s.artistForm);
}

// What Open and New did to the window that called them.
CommandResult AfterCatalogChange(bool replaced, bool callerClosed) {
  if (replaced) return CommandResult::kCatalogReplaced;
  return callerClosed ? CommandResult::kCloseWindow : CommandResult::kNothingChanged;
}

bool CallerShowsCatalog(const AppState& s) {
  return s.windowMode == kReleaseWindowMode || s.windowMode == kSearchMode;
}

// Open asks for the name; a catalog just made from a music folder is opened
// by its own.
CommandResult OpenCatalog(AppState& s, const std::string* name = nullptr) {
  recovery::KeepCatalogAside(s, recovery::KeepWhen::kNow);
  const bool callerClosed = CallerShowsCatalog(s);
  CloseCatalogViews(s);
  const bool replaced = name ? OpenCatalogNamed(s, *name) : LoadCatalog(s);
  if (s.firstArtist) {
    artists::DrawArtistPage(s.firstArtist, s.artistPage, s.artistForm);
    if (s.currentArtist) artists::DrawCurrentCell(s, true);
  }
  return AfterCatalogChange(replaced, callerClosed);
}

CommandResult NewCatalogCommand(AppState& s) {
  recovery::KeepCatalogAside(s, recovery::KeepWhen::kNow);
  CloseCatalogViews(s);
  s.catalogMark.Release();
  s.catalogDiskName = "";
  s.lastUpdate = platform::Today();
  NewCatalog(s.firstArtist, s.artistColumn, s.artistRow, s.lastUpdate, s.artistForm);
  s.pageTopArtist = s.firstArtist;
  s.currentArtist = nullptr;
  s.currentRelease = nullptr;
  s.currentSong = nullptr;
  s.artistPage = 1;
  ui::ShowCatalogModified(false);
  // Kept as an unnamed catalog's until it is saved: never over the copy of
  // the catalog it replaced.
  recovery::CatalogOpened("");
  return CommandResult::kCatalogReplaced;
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

// The CD label and the CD insert print the release last shown.
template <typename Print>
void LastShownReleaseCommand(AppState& s, Print printLabel) {
  catalog::ArtistRec* artist = nullptr;
  catalog::ReleaseRec* release = nullptr;
  // With paging on the release last shown has left memory with its artist:
  // it is found again by its place, after a page-in.
  auto print = [&](catalog::ArtistRec* a, catalog::ReleaseRec* r, catalog::SongRec*) {
    printLabel(a, r);
  };
  if (FindLastShownRelease(s, artist, release))
    printLabel(artist, release);
  else if (s.currentRelease || !catalog::UseRememberedRelease(print))
    ui::ShowError("The release to print a label for", "has not been defined.");
}

void CdLabelCommand(AppState& s) {
  const std::string date = platform::FormatDate(s.lastUpdate);
  LastShownReleaseCommand(s, [&](const catalog::ArtistRec* a, const catalog::ReleaseRec* r) {
    reports::WriteCdLabel(a, r, date);
  });
}

void CdInsertCommand(AppState& s) {
  LastShownReleaseCommand(s, [](const catalog::ArtistRec* a, const catalog::ReleaseRec* r) {
    print::WriteCdInsert(a, r);
  });
}

void SaveConfiguration() {
  std::string name;
  ui::AskFileName(config::Config().databaseDir, "Enter configuration file name and press enter.",
                  "Save Configuration File", ".VYC", "Saving Configuration Information...", name);
  config::SaveConfig(name);
}

CommandResult AskQuit(AppState& s) {
  s.quitRequested = ui::AskYesNo("Quit:  Are you sure?");
  return s.quitRequested ? CommandResult::kQuit : CommandResult::kNothingChanged;
}

CommandResult Search(AppState& s, bool nestedView) {
  if (nestedView) {
    ui::ShowInfo("You are already currently", "running a search.  Exit the current",
                 "search first before starting another.");
    return CommandResult::kNothingChanged;
  }
  return search::RunSearchMode(s);
}

void SortArtistsCommand(AppState& s, int key, const char* text) {
  if (s.windowMode != kArtistWindowMode) {
    ui::ShowError("You must be in the Artist Window.", "Artists NOT Sorted.");
    return;
  }
  SortArtists(s.firstArtist, key, text);
  search::ClearSearchResults(s);  // the hits would name moved contents
  EndArtistSort(s);
}

void SortReleasesCommand(AppState& s, int key, const char* text) {
  if (s.windowMode != kReleaseWindowMode) {
    ui::ShowError("You must be in the Releases Window.", "Releases NOT Sorted.");
    return;
  }
  SortCurrentReleases(s, text, key);
  search::ClearSearchResults(s);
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
CommandResult RunMixWindow(AppState& s) {
  const bool overArtists = s.windowMode == kArtistWindowMode;
  CommandResult result = mixtape::MixEditLoop(s);
  if (overArtists && result == CommandResult::kCatalogReplaced) artists::RedrawArtistWindow(s);
  return result;
}

// A fresh tape (erased or loaded) is edited in a window of its own: called from
// the mix tape window, that window goes first, so the indicator is not covered
// by what it gives back, and its loop ends once the new one has.
CommandResult EditFreshTape(AppState& s, bool showModified) {
  const bool fromMixWindow = s.windowMode == kMixWindowMode;
  if (fromMixWindow) ui::CloseWindow();
  if (showModified) ui::ShowMixModified(true);
  CommandResult result = RunMixWindow(s);
  if (fromMixWindow && result == CommandResult::kNothingChanged) return CommandResult::kCloseWindow;
  return result;
}

struct SortEntry {
  int key;
  const char* text;
};

constexpr SortEntry kArtistSorts[] = {
    {0, "Sorting Artists by Name... "},
    {1, "Sorting Artists by Style... "},
};

constexpr SortEntry kReleaseSorts[] = {
    {catalog::kSortReleasesByTitle, "Sorting Current Artist's Releases by Name... "},
    {catalog::kSortReleasesByYear, "Sorting Current Artist's Releases by Date... "},
    {catalog::kSortReleasesByMedia, "Sorting Current Artist's Releases by Media Type... "},
    {catalog::kSortReleasesByLength, "Sorting Current Artist's Releases by Length... "},
    {catalog::kSortReleasesByQuality, "Sorting Current Artist's Releases by Rec. Quality... "},
    {catalog::kSortReleasesByCatalogNumber, "Sorting Current Artist's Releases by Cat. Number... "},
};

}  // namespace

MenuCommand CommandOf(ui::MenuChoice choice) {
  using M = MenuCommand;
  static constexpr M kFile[] = {M::kNone,       M::kOpen,   M::kSave,       M::kNew,
                                M::kStatistics, M::kReport, M::kCdLabel,    M::kSaveConfig,
                                M::kShell,      M::kQuit,   M::kCdInsert,   M::kWebPage,
                                M::kImportFolder};
  static constexpr M kSort[] = {M::kSortArtistsByName,   M::kSortArtistsByStyle,
                                M::kSortReleasesByTitle, M::kSortReleasesByYear,
                                M::kSortReleasesByMedia, M::kSortReleasesByLength,
                                M::kSortReleasesByQuality, M::kSortReleasesByCatalogNumber};
  static constexpr M kMix[] = {M::kEditMix,       M::kEraseMix,           M::kLoadMix,
                               M::kSaveMix,       M::kPrintMixLabel,      M::kAddSong,
                               M::kAddSongSide1,  M::kAddSongSide2,       M::kAddRelease,
                               M::kAddReleaseSide1, M::kAddReleaseSide2, M::kPrintJCard};
  auto pick = [&](const M* table, int count) {
    return choice.item >= 1 && choice.item <= count ? table[choice.item - 1] : M::kNone;
  };
  switch (choice.menu) {
    case 1: return pick(kFile, static_cast<int>(std::size(kFile)));
    case 2: return choice.item != 0 ? M::kSearch : M::kNone;
    case 3: return pick(kSort, static_cast<int>(std::size(kSort)));
    case 4: return pick(kMix, static_cast<int>(std::size(kMix)));
    default: return M::kNone;
  }
}

CommandResult RunMenuCommand(AppState& s, bool nestedView, ui::MenuChoice choice) {
  using M = MenuCommand;
  const MenuCommand command = CommandOf(choice);
  switch (command) {
    case M::kOpen: return OpenCatalog(s);
    case M::kSave: SaveCatalog(s); break;
    case M::kNew: return NewCatalogCommand(s);
    case M::kStatistics: reports::ShowStatistics(s.firstArtist); break;
    case M::kReport:
      reports::WriteCatalogReport(s.firstArtist, s.catalogFileName.str(), s.lastUpdate);
      break;
    case M::kCdLabel: CdLabelCommand(s); break;
    case M::kSaveConfig: SaveConfiguration(); break;
    case M::kShell: ShellToDos(s); break;
    case M::kQuit: return AskQuit(s);
    case M::kCdInsert: CdInsertCommand(s); break;
    case M::kWebPage:
      print::WriteCatalogPage(s.firstArtist, s.catalogDiskName.str(), s.catalogFileName.str(), s.lastUpdate);
      break;
    case M::kImportFolder: {
      std::string name;
      if (ImportMusicFolder(s, name)) return OpenCatalog(s, &name);
      break;
    }
    case M::kSearch: return Search(s, nestedView);
    case M::kSortArtistsByName:
    case M::kSortArtistsByStyle: {
      const SortEntry& e = kArtistSorts[static_cast<int>(command) -
                                        static_cast<int>(M::kSortArtistsByName)];
      SortArtistsCommand(s, e.key, e.text);
      break;
    }
    case M::kSortReleasesByTitle:
    case M::kSortReleasesByYear:
    case M::kSortReleasesByMedia:
    case M::kSortReleasesByLength:
    case M::kSortReleasesByQuality:
    case M::kSortReleasesByCatalogNumber: {
      const SortEntry& e = kReleaseSorts[static_cast<int>(command) -
                                         static_cast<int>(M::kSortReleasesByTitle)];
      SortReleasesCommand(s, e.key, e.text);
      break;
    }
    case M::kEditMix:
      if (s.windowMode != kMixWindowMode) return RunMixWindow(s);
      break;
    case M::kEraseMix:
      if (ui::AskYesNo("Erase Current Mix?")) {
        recovery::KeepMixAside(s, recovery::KeepWhen::kNow);
        mixtape::CreateMixTapeDialog(s);
        return EditFreshTape(s, true);
      }
      break;
    case M::kLoadMix:
      recovery::KeepMixAside(s, recovery::KeepWhen::kNow);
      mixtape::LoadMixTape(s);
      return EditFreshTape(s, false);
    case M::kSaveMix:
      mixtape::SaveMixTape(s);
      if (s.windowMode == kMixWindowMode) ShowMixName(s);
      break;
    case M::kPrintMixLabel:
      if (s.mixTape)
        mixtape::WriteMixLabel(*s.mixTape, s.mixFileName.str(),
                               platform::FormatDate(platform::Today()));
      break;
    case M::kAddSong: AddSongCommand(s, 0); break;
    case M::kAddSongSide1: AddSongCommand(s, 1); break;
    case M::kAddSongSide2: AddSongCommand(s, 2); break;
    case M::kAddRelease: AddReleaseCommand(s, 0); break;
    case M::kAddReleaseSide1: AddReleaseCommand(s, 1); break;
    case M::kAddReleaseSide2: AddReleaseCommand(s, 2); break;
    case M::kPrintJCard:
      if (s.mixTape)
        print::WriteJCard(*s.mixTape, s.mixFileName.str(), platform::FormatDate(platform::Today()));
      break;
    case M::kNone: break;
  }
  return CommandResult::kNothingChanged;
}

CommandResult DispatchMenuCommand(AppState& s, bool nestedView) {
  uint8_t hint = config::WhiteOnBlackAttr();
  ui::WriteAt(25, 70, "ESCape=Exit", hint);
  ui::MenuChoice choice = ui::RunMenu(s.menuTree);
  ui::WriteAt(25, 70, "   F10=Menu", hint);
  return RunMenuCommand(s, nestedView, choice);
}

void InstallMenuDispatcher() { windows::SetMenuRunner(DispatchMenuCommand); }

}  // namespace app
