#include "app/main_loop.h"

#include "state/app_state.h"
#include "windows/artist_editing.h"
#include "windows/artist_window.h"
#include "catalog/swap_file.h"
#include "platform/machine.h"
#include "windows/release_window.h"
#include "windows/window_menu.h"
#include "ui/help_viewer.h"
#include "ui/line_editor.h"
#include "ui/message_box.h"
#include "ui/status_line.h"

namespace app {

using platform::key::kCtrlEnter;
using platform::key::kEnter;

void OpenCurrentReleases(AppState& s) {
  catalog::PageIn(s.currentArtist);
  // Open or New from the release window or a window over it: what its closing
  // put back is the old catalog's page, and nothing is handed back.
  if (releases::RunReleaseWindow(s, false) == CommandResult::kCatalogReplaced) {
    s.windowMode = kArtistWindowMode;
    artists::RedrawArtistWindow(s);
    return;
  }
  if (s.currentArtist && s.currentRelease) {
    catalog::PageOutAfterWindow(s.currentArtist, s.currentRelease, s.currentSong);
    artists::ShowReleaseCount(s.currentArtist, s.artistRow);
  }
  s.windowMode = kArtistWindowMode;
}

namespace {

void HandleCharacter(AppState& s, int code) {
  bool onName = s.artistColumn == 1;
  if ((code == kEnter || ui::IsTypedChar(code)) && onName && s.firstArtist) {
    artists::EditArtistName(s, code);
  } else if (code == kCtrlEnter && onName && s.currentArtist) {
    OpenCurrentReleases(s);
  }
}

void HandleExtended(AppState& s, int scan) {
  namespace key = platform::key;
  switch (scan) {
    case key::kDown: artists::MoveDown(s); break;
    case key::kUp: artists::MoveUp(s); break;
    case key::kRight:
      if (s.currentArtist && s.artistColumn == 2)
        artists::NextStyle(s.currentArtist, s.artistRow, s.artistColumn, s.artistForm);
      break;
    case key::kLeft:
      if (s.currentArtist && s.artistColumn == 2)
        artists::PreviousStyle(s.currentArtist, s.artistRow, s.artistColumn, s.artistForm);
      break;
    case key::kPgDn: artists::NextScreenPage(s); break;
    case key::kPgUp: artists::PreviousScreenPage(s); break;
    case key::kHome: artists::GoHome(s); break;
    case key::kDel:
      if (s.currentArtist && s.artistColumn == 1) artists::DeleteArtist(s);
      break;
    case key::kIns:
      if (s.artistColumn == 1) artists::AddArtist(s);
      break;
    case key::kF1: ui::ShowHelp(1); break;
    case key::kF10: windows::RunWindowMenu(s, false); break;
    case key::kAltQ: s.quitRequested = ui::AskYesNo("Quit:  Are you sure?"); break;
    default: break;
  }
}

}  // namespace

void HandleMainKey(AppState& s) {
  int code = platform::ReadKey();
  if (code == 0)
    HandleExtended(s, platform::ReadKey());
  else
    HandleCharacter(s, code);
}

void RunMainLoop(AppState& s) {
  while (!s.quitRequested) {
    ui::ShowFreeMemory();
    ui::ShowStatus(" ");
    ui::ShowFreeMemory();
    HandleMainKey(s);
  }
}

}  // namespace app
