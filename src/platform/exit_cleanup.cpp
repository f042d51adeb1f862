/*
 * Holds cleanup functions in a fixed table and runs them once, in the order added.
 */
#include "platform/exit_cleanup.h"

#include <atomic>

namespace platform {

namespace {

constexpr int kMaxCleanups = 8;
void (*g_cleanups[kMaxCleanups])() = {};
std::atomic<int> g_count{0};
std::atomic<bool> g_ran{false};

}  // namespace

void AddExitCleanup(void (*cleanup)()) {
  int n = g_count.load();
  for (int i = 0; i < n; ++i)
    if (g_cleanups[i] == cleanup) return;
  if (n >= kMaxCleanups) return;
  g_cleanups[n] = cleanup;
  // Raised only after the slot is filled, so a signal in between never calls a null pointer.
  g_count.store(n + 1);
}

void RunExitCleanups() {
  if (g_ran.exchange(true)) return;
  int n = g_count.load();
  for (int i = 0; i < n; ++i) g_cleanups[i]();
}

}  // namespace platform
