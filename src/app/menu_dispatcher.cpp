#include "app/menu_dispatcher.h"

#include <string>

#include "app/app_state.h"
#include "artists/artist_window.h"
#include "catalog/catalog_file.h"
#include "catalog/records.h"
#include "config/config_file.h"
#include "config/program_config.h"
#include "platform/machine.h"
#include "ui/file_prompt.h"
#include "ui/message_box.h"
#include "ui/status_line.h"
#include "ui/window_kit.h"

namespace app {

namespace {

// The release window has been closed by Open or New; its loop ends as soon as
// the dispatcher returns.
void LeaveReleaseWindow(AppState& s) {
  if (s.windowMode != kReleaseWindowMode) return;
  ui::CloseWindow();
  artists::DrawArtistWindow(s.lastUpdate, s.artistForm);
}

void OpenCatalog(AppState& s) {
  LeaveReleaseWindow(s);
  catalog::LoadCatalog(s);
  if (s.firstArtist) {
    artists::DrawArtistPage(s.firstArtist, s.artistPage, s.artistForm);
    if (s.currentArtist) artists::DrawCurrentCell(s, true);
  }
}

void NewCatalogCommand(AppState& s) {
  LeaveReleaseWindow(s);
  s.lastUpdate = platform::Today();
  catalog::NewCatalog(s.firstArtist, s.artistColumn, s.artistRow, s.lastUpdate, s.artistForm);
  s.pageTopArtist = s.firstArtist;
  s.currentArtist = nullptr;
  s.currentRelease = nullptr;
  s.currentSong = nullptr;
  s.artistPage = 1;
  ui::ShowCatalogModified(false);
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
    case 3: catalog::SaveCatalog(s); break;
    case 4: NewCatalogCommand(s); break;
    case 5:   // statistics
    case 6:   // catalog report
      break;  // come with the reports
    case 7:
      if (!s.currentRelease)
        ui::ShowError("The release to print a label for", "has not been defined.");
      // The CD label itself comes with the reports.
      break;
    case 8: SaveConfiguration(); break;
    case 9: break;  // the DOS shell comes with its own work
    case 10: s.quitRequested = ui::AskYesNo("Quit:  Are you sure?"); break;
    default: break;
  }
}

void SearchMenu(AppState&, bool nestedView) {
  if (nestedView) {
    ui::ShowInfo("You are already currently", "running a search.  Exit the current",
                 "search first before starting another.");
    return;
  }
  // The search mode comes with its own work.
}

void SortMenu(AppState& s, int item) {
  if (item == 1 || item == 2) {
    if (s.windowMode != kArtistWindowMode) {
      ui::ShowError("You must be in the Artist Window.", "Artists NOT Sorted.");
      return;
    }
    // The sorts themselves come with their own work.
  } else if (item >= 3 && item <= 8) {
    if (s.windowMode != kReleaseWindowMode) {
      ui::ShowError("You must be in the Releases Window.", "Releases NOT Sorted.");
      return;
    }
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
    case 4: break;  // the mix tape commands come with the mix tape window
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
