#include "platform/signals.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <utility>

#include "platform/dos_file.h"
#include "platform/exit_cleanup.h"

namespace platform {

namespace {

void (*g_restore)() = nullptr;

std::function<void()>& LastWork() {
  static std::function<void()> work;
  return work;
}
volatile sig_atomic_t g_lastWorkInstalled = 0;
volatile sig_atomic_t g_pendingSignal = 0;
volatile sig_atomic_t g_lastWorkDone = 0;
int g_terminationWake = -1;

// The handler's own stack: an overflowed stack has no room left for it.
alignas(16) char g_altStack[64 * 1024];

constexpr int kFatalSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                                 SIGABRT, SIGBUS, SIGFPE,  SIGILL};

void OnFatalSignal(int sig);

void InstallHandler(int sig) {
  struct sigaction sa{};
  sa.sa_handler = OnFatalSignal;
  sigemptyset(&sa.sa_mask);
  for (int s : kFatalSignals) sigaddset(&sa.sa_mask, s);
  sa.sa_flags = SA_RESETHAND | SA_ONSTACK;
  sigaction(sig, &sa, nullptr);
}

bool Deferrable(int sig) { return sig == SIGTERM || sig == SIGHUP || sig == SIGINT; }

// SA_RESETHAND has put the default action back: the raised signal takes it
// once this handler returns (a crash faults again and dumps as it would have).
// The other fatal signals wait while it runs, so a second hang-up cannot cut
// it short; the files go first, since writing to a terminal that has gone
// away may never come back.
void OnFatalSignal(int sig) {
  // A request to end, with work to do first: the key wait does it.
  if (Deferrable(sig) && g_lastWorkInstalled && !g_lastWorkDone && g_pendingSignal == 0) {
    g_pendingSignal = sig;
    InstallHandler(sig);  // a second one ends the program at once
    int saved = errno;
    if (g_terminationWake >= 0) {
      ssize_t w = write(g_terminationWake, "t", 1);
      (void)w;
    }
    errno = saved;
    return;
  }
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
  for (int sig : kFatalSignals) {
    struct sigaction old{};
    sigaction(sig, nullptr, &old);
    if (old.sa_handler == SIG_IGN) continue;
    InstallHandler(sig);
  }
}

void SetLastWork(std::function<void()> work) {
  g_lastWorkInstalled = 0;
  LastWork() = std::move(work);
  g_lastWorkDone = 0;
  g_lastWorkInstalled = LastWork() ? 1 : 0;
}

void RunLastWork() {
  if (g_lastWorkDone || !LastWork()) return;
  g_lastWorkDone = 1;
  try {
    LastWork()();
  } catch (...) {
    // Ending the program goes on whatever the work met.
  }
}

int PendingTermination() { return g_pendingSignal; }

void SetTerminationWake(int wakeFd) { g_terminationWake = wakeFd; }

}  // namespace platform
