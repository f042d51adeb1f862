// Maps a menu choice to its command, checks that it may run in the calling
// window, and runs it.
#pragma once
#include "ui/menu.h"

struct AppState;

namespace app {

// nestedView: the caller is the release window or the search mode.
void DispatchMenuCommand(AppState& s, bool nestedView);
// The command of one choice, as run after the menu has closed.
void RunMenuCommand(AppState& s, bool nestedView, ui::MenuChoice choice);

}  // namespace app
