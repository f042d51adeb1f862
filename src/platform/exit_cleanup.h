// Work that must be done however the program ends: on a fatal signal and on
// the I/O error exit as well as on the normal way out. The functions run
// inside a signal handler, so they may only use async-signal-safe calls
// (unlink, write, ...).
#pragma once

namespace platform {

// At most a handful; a function added twice runs once.
void AddExitCleanup(void (*cleanup)());
// Runs every function added, once; async-signal-safe.
void RunExitCleanups();

}  // namespace platform
