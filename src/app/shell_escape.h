// The DOS shell escape: the command processor runs, then the screen comes back.
#pragma once

struct AppState;

namespace app {

void ShellToDos(AppState& s);

}  // namespace app
