// Fatal signals (SIGTERM, SIGHUP, a crash, a stack overflow): whatever the
// program holds is given back before the process ends.
#pragma once

namespace platform {

// Installs the handlers once. On a fatal signal `restore` runs first (it must
// be async-signal-safe), then the temporary files of unfinished writes are
// removed, then the signal takes its default course. The handlers run on a
// stack of their own, so a stack overflow is handled like any crash. A signal
// the process was started to ignore (SIGHUP under nohup) stays ignored.
void InstallFatalSignalHandlers(void (*restore)());

}  // namespace platform
