#include "platform/signals.h"

#include <signal.h>

#include <cstdint>

#include "platform/dos_file.h"
#include "platform/exit_cleanup.h"

namespace platform {

namespace {

void (*g_restore)() = nullptr;

// The handler's own stack: an overflowed stack has no room left for it.
alignas(16) char g_altStack[64 * 1024];

constexpr int kFatalSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                                 SIGABRT, SIGBUS, SIGFPE,  SIGILL};

// SA_RESETHAND has put the default action back: the raised signal takes it
// once this handler returns (a crash faults again and dumps as it would have).
// The other fatal signals wait while it runs, so a second hang-up cannot cut
// it short; the files go first, since writing to a terminal that has gone
// away may never come back.
void OnFatalSignal(int sig) {
  dos::RemoveUnfinishedFiles();
  RunExitCleanups();
  if (g_restore) g_restore();
  raise(sig);
}

}  // namespace

void InstallFatalSignalHandlers(void (*restore)()) {
  g_restore = restore;
  static bool done = false;
  if (done) return;
  done = true;
  stack_t ss{};
  ss.ss_sp = g_altStack;
  ss.ss_size = sizeof g_altStack;
  ss.ss_flags = 0;
  sigaltstack(&ss, nullptr);
  sigset_t fatalSet;
  sigemptyset(&fatalSet);
  for (int sig : kFatalSignals) sigaddset(&fatalSet, sig);
  for (int sig : kFatalSignals) {
    struct sigaction old{};
    sigaction(sig, nullptr, &old);
    if (old.sa_handler == SIG_IGN) continue;
    struct sigaction sa{};
    sa.sa_handler = OnFatalSignal;
    sa.sa_mask = fatalSet;
    sa.sa_flags = SA_RESETHAND | SA_ONSTACK;
    sigaction(sig, &sa, nullptr);
  }
}

}  // namespace platform
