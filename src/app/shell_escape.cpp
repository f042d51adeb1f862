#include "app/shell_escape.h"

#include "app/app_state.h"

namespace app {

// The shell comes with its own work.
void ShellToDos(AppState&) {}

}  // namespace app
