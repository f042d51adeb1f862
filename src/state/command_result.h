// What a menu command did, as the window that called it needs to know: the
// key loop acts on it in one place instead of working out afterwards what
// happened under it.
#pragma once

enum class CommandResult {
  kNothingChanged,   // the window carries on (it may have been drawn over)
  kCatalogReplaced,  // Open or New: every record the window showed is gone
  kCloseWindow,      // the calling window must close (the command closed it or needs it gone)
  kQuit,             // the program ends
};
