// How a window reaches the menu: the program's dispatcher is handed in from
// above (the windows never include it), and each window acts on the result.
#pragma once
#include <functional>

#include "state/command_result.h"

struct AppState;

namespace windows {

// nestedView: the caller is the release window or the search mode.
using MenuRunner = std::function<CommandResult(AppState&, bool nestedView)>;
void SetMenuRunner(MenuRunner runner);

// The menu and its command; without a runner handed in, nothing changes.
CommandResult RunWindowMenu(AppState& s, bool nestedView);

}  // namespace windows
