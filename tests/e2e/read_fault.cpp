// A disk that fails, or another program that writes, while the program reads
// one file: preloaded (LD_PRELOAD) into the real program by the real-terminal
// tests. It acts on reads (read, pread) of the file whose path ends in
// "/$VY_FAULT_FILE", once they reach byte $VY_FAULT_AT of it:
//   VY_FAULT=eio             every read from there on fails with EIO (a read
//                            across it first gives the bytes before it)
//   VY_FAULT=rewrite         the first time, the bytes of $VY_FAULT_WITH are
//                            written over the file in place before the read
//   VY_FAULT=rewrite-always  the same each time a read gets there again
//   VY_FAULT=slow            each read of the file from there on waits
//                            $VY_FAULT_MS milliseconds first
// Nothing else is touched.
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace {

using ReadFn = ssize_t (*)(int, void*, size_t);
using PreadFn = ssize_t (*)(int, void*, size_t, off_t);

ReadFn RealRead() {
  static ReadFn f = reinterpret_cast<ReadFn>(dlsym(RTLD_NEXT, "read"));
  return f;
}
PreadFn RealPread() {
  static PreadFn f = reinterpret_cast<PreadFn>(dlsym(RTLD_NEXT, "pread"));
  return f;
}
PreadFn RealPread64() {
  static PreadFn f = reinterpret_cast<PreadFn>(dlsym(RTLD_NEXT, "pread64"));
  return f;
}

const char* Env(const char* name) {
  const char* v = getenv(name);
  return v && *v ? v : nullptr;
}

bool IsTarget(int fd) {
  const char* want = Env("VY_FAULT_FILE");
  if (!want || fd < 0) return false;
  char link[64], path[PATH_MAX];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = readlink(link, path, sizeof path - 1);
  if (n <= 0) return false;
  path[n] = '\0';
  size_t w = strlen(want), p = static_cast<size_t>(n);
  return p > w && path[p - w - 1] == '/' && strcmp(path + p - w, want) == 0;
}

long long At() {
  const char* v = Env("VY_FAULT_AT");
  return v ? atoll(v) : 0;
}

bool Mode(const char* m) {
  const char* v = Env("VY_FAULT");
  return v && strcmp(v, m) == 0;
}

// The other version's bytes over the file, in place, as an editor that
// writes into the file it opened would.
void Rewrite(int fd) {
  const char* with = Env("VY_FAULT_WITH");
  char link[64], path[PATH_MAX];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = readlink(link, path, sizeof path - 1);
  if (!with || n <= 0) return;
  path[n] = '\0';
  int in = open(with, O_RDONLY | O_CLOEXEC);
  int out = open(path, O_WRONLY | O_CLOEXEC);
  if (in >= 0 && out >= 0) {
    char buf[65536];
    ssize_t got;
    off_t total = 0;
    while ((got = RealRead()(in, buf, sizeof buf)) > 0) {
      if (write(out, buf, static_cast<size_t>(got)) != got) break;
      total += got;
    }
    if (ftruncate(out, total) != 0) {
    }
  }
  if (in >= 0) close(in);
  if (out >= 0) close(out);
}

bool g_rewritten = false;

// What to do with a read of `count` bytes at `offset`: -1 with errno set
// when it fails, else how many bytes it may take.
ssize_t Decide(int fd, long long offset, size_t count, size_t& allowed) {
  allowed = count;
  if (!Env("VY_FAULT") || !IsTarget(fd)) return 0;
  const long long at = At();
  const bool reaches = offset + static_cast<long long>(count) > at;
  if (Mode("eio")) {
    if (offset >= at) {
      errno = EIO;
      return -1;
    }
    if (reaches) allowed = static_cast<size_t>(at - offset);
  } else if (Mode("rewrite") || Mode("rewrite-always")) {
    if (reaches && offset <= at && (!g_rewritten || Mode("rewrite-always"))) {
      g_rewritten = true;
      Rewrite(fd);
    }
  } else if (Mode("slow")) {
    if (reaches) {
      const char* ms = Env("VY_FAULT_MS");
      struct timespec t = {0, 0};
      long long wait = ms ? atoll(ms) : 100;
      t.tv_sec = static_cast<time_t>(wait / 1000);
      t.tv_nsec = static_cast<long>(wait % 1000) * 1000000;
      nanosleep(&t, nullptr);
    }
  }
  return 0;
}

}  // namespace

extern "C" ssize_t read(int fd, void* buf, size_t count) {
  size_t allowed = count;
  if (Env("VY_FAULT")) {
    const off_t offset = lseek(fd, 0, SEEK_CUR);
    if (offset >= 0 && Decide(fd, offset, count, allowed) < 0) return -1;
  }
  return RealRead()(fd, buf, allowed);
}

extern "C" ssize_t pread(int fd, void* buf, size_t count, off_t offset) {
  size_t allowed;
  if (Decide(fd, offset, count, allowed) < 0) return -1;
  return RealPread()(fd, buf, allowed, offset);
}

extern "C" ssize_t pread64(int fd, void* buf, size_t count, off_t offset) {
  size_t allowed;
  if (Decide(fd, offset, count, allowed) < 0) return -1;
  return RealPread64()(fd, buf, allowed, offset);
}
