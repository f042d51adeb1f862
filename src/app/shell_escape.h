// The DOS shell escape: the command processor runs, then the screen comes back.
#pragma once

struct AppState;

namespace app {

// Clears the screen, runs the command processor (COMSPEC, else SHELL, else
// /bin/sh) on the terminal until the user types EXIT, and puts the screen back
// exactly as it was: whichever windows are open, their scrolling, the
// indicators. Nothing in memory changes; a failed start is reported after.
void ShellToDos(AppState& s);

// The box for a command processor that could not be started, by its DOS
// error code; nothing for 0.
void ReportShellFailure(int dosError);

}  // namespace app
