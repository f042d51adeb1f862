#include "app/startup.h"

#include "app/catalog_commands.h"
#include "app/menu_dispatcher.h"
#include "commands/mix_tape_commands.h"
#include "commands/recovery.h"
#include "catalog/records.h"
#include "catalog/swap_file.h"
#include "config/config_file.h"
#include "config/program_config.h"
#include "platform/data_files.h"
#include "platform/dos_file.h"
#include "platform/machine.h"
#include "platform/terminal.h"
#include "state/app_state.h"
#include "ui/message_box.h"
#include "ui/status_line.h"
#include "ui/window_kit.h"
#include "windows/artist_window.h"
#include "windows/mix_fields.h"
#include "windows/release_fields.h"
#include "windows/search_fields.h"

namespace app {

namespace {
const char kVersion[] = "v1.00b";
}

StartupFailure StartUp(AppState& s, const std::string& configName) {
  ui::InitWindows();
  InstallMenuDispatcher();

  search::BuildSearchForm(s.searchForm);
  s.searchField = 1;
  s.searchKey = "";

  s.mixTape = mixtape::NewMixTape();

  s.catalogFileName = "";
  s.mixFileName = "UNTITLED";
  s.mixSide = 1;
  s.artistColumn = 1;
  s.artistRow = 1;
  s.artistPage = 1;

  // Its messages go to the plain screen, before any window exists.
  config::LoadConfig(configName);

  catalog::SetSwapReports({ui::ShowError, platform::IoErrorExit});
  // With paging off the file is never used: a folder that cannot take it
  // (read-only) does not stop the start.
  if (int err = catalog::InitSwap(); err != 0 && config::Config().useSwapFile)
    return {err, "creating", catalog::SwapFileName(0)};

  s.currentArtist = nullptr;
  s.currentRelease = nullptr;
  s.currentSong = nullptr;
  s.windowMode = kArtistWindowMode;

  config::ComputeColorAttrs();

  releases::BuildReleaseFields(s.releaseForm);
  artists::BuildArtistFields(s.artistForm);
  mixtape::BuildMixFields(s.mixForm);

  s.quitRequested = false;
  s.pageTopArtist = nullptr;
  s.firstArtist = nullptr;

  if (int err = ui::LoadMenu(platform::FindDataFile("MENU.DAT"), s.menuTree)) {
    // Only reading finds a file malformed, unreadable or too deep for the menu's memory.
    bool opened = err == platform::dos::kInvalidFormat || err == platform::dos::kDiskReadError ||
                  err == platform::dos::kNotEnoughMemory;
    return {err, opened ? "reading" : "opening", "MENU.DAT"};
  }

  s.lastUpdate = platform::Today();

  NewCatalog(s.firstArtist, s.artistColumn, s.artistRow, s.lastUpdate, s.artistForm);
  s.pageTopArtist = s.firstArtist;

  ui::ShowProgress(0, 1);
  ui::ShowInfo(std::string("Vinylary! Version ") + kVersion,
               "Your music collection, catalogued.", "F10 opens the menu, F1 gives help.");
  // What an earlier run kept aside of work it did not save.
  RecoverUnnamedCatalog(s);
  mixtape::RecoverUnsavedMix(s);
  return {};
}

void ShutDown(AppState& s) {
  // Quit with unsaved changes: they are kept aside for the next run.
  recovery::KeepCatalogAside(s, recovery::KeepWhen::kNow);
  recovery::KeepMixAside(s, recovery::KeepWhen::kNow);
  recovery::WithdrawRecovery();
  catalog::RemoveSwapFiles();
  catalog::FreeCatalog(s.firstArtist);
  s.pageTopArtist = s.currentArtist = nullptr;
  s.currentRelease = nullptr;
  s.currentSong = nullptr;
  ui::FreeFieldTable(s.artistForm);
  ui::FreeFieldTable(s.releaseForm);
  mixtape::FreeMixTape(s.mixTape);

  ui::SetTextColors(7, 0);
  auto& scr = platform::screen();
  scr.SetRegion(1, 1, platform::Screen::kRows, platform::Screen::kCols);
  scr.ClrScr();
  scr.Write("Vinylary!");
  scr.Write("  Music Database System ");
  scr.Write(kVersion);
  scr.WriteLn();
  scr.WriteLn();
}

}  // namespace app
