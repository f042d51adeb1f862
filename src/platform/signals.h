// Fatal signals (SIGTERM, SIGHUP, a crash, a stack overflow): whatever the
// program holds is given back before the process ends.
#pragma once
#include <functional>

namespace platform {

// Installs the handlers once. On a fatal signal `restore` runs first (it must
// be async-signal-safe), then the temporary files of unfinished writes are
// removed, then the signal takes its default course. The handlers run on a
// stack of their own, so a stack overflow is handled like any crash. A signal
// the process was started to ignore (SIGHUP under nohup) stays ignored.
void InstallFatalSignalHandlers(void (*restore)());

// The work that ends the program in good order, outside any signal handler
// (keeping aside what the user typed). While it is installed, SIGTERM, SIGHUP
// and SIGINT do not end the program at once: the key wait ends it through
// EndOnSignal as soon as it runs. A second such signal before then ends it at
// once, as without the work.
void SetLastWork(std::function<void()> work);
// Runs the last work once; later calls do nothing.
void RunLastWork();
// The termination signal waiting for the key wait, 0 for none; `wakeFd` is
// written to when one comes, so a wait in poll(2) returns.
int PendingTermination();
void SetTerminationWake(int wakeFd);

}  // namespace platform
