#include "platform/parallel.h"

#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

namespace {

// The processors this program may run on: those it is bound to where it is
// (a container, taskset), not all the machine has.
size_t Processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

int PartsFor(size_t bytes, size_t minPartBytes) {
  const size_t processors = Processors();
  const size_t bySize = minPartBytes > 0 ? bytes / minPartBytes : 1;
  return static_cast<int>(std::max<size_t>(1, std::min({processors, bySize, static_cast<size_t>(kMaxParts)})));
}

void RunInParts(int parts, const std::function<void(int)>& work) {
  std::vector<std::exception_ptr> failures(static_cast<size_t>(std::max(parts, 1)));
  auto run = [&](int i) {
    try {
      work(i);
    } catch (...) {
      failures[static_cast<size_t>(i)] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  std::vector<int> here;  // parts no thread could be had for
  {
    // Threads inherit the mask they are started with. A fault stays with
    // the thread that makes it, so that the program's handler still ends
    // the program cleanly.
    sigset_t all, before;
    sigfillset(&all);
    for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigdelset(&all, fault);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    for (int i = 1; i < parts; ++i) {
      try {
        threads.emplace_back(run, i);
      } catch (const std::system_error&) {
        here.push_back(i);
      }
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }
  if (parts >= 1) run(0);
  for (int i : here) run(i);
  for (std::thread& t : threads) t.join();
  for (const std::exception_ptr& e : failures)
    if (e) std::rethrow_exception(e);
}

}  // namespace platform
