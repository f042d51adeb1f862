/*
 * Ties a file to this process by an flock on an open descriptor, which is given up when that
 * descriptor is closed or the process ends. Both ways of taking a lock first release what the
 * caller's FileLock held, then open, check and lock without waiting, and hand the descriptor over
 * only on success. Files are compared by device and inode, so two names of one file count as the
 * same. When a lock is refused, /proc/locks is searched for the holder's process id.
 */
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/dos_file.h"

namespace platform::dos {

namespace {

constexpr const char* kNoteName = "user.vinylary";

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

void FileLock::Release() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

// lstat looks at the name itself, so a symbolic link to the held file gives false here.
bool FileLock::IsFileAt(const std::string& dosPath) const {
  struct stat held, named;
  return fd_ >= 0 && fstat(fd_, &held) == 0 && lstat(HostPath(dosPath).c_str(), &named) == 0 &&
         SameFile(held, named);
}

bool FileLock::IsSameFileAs(const std::string& dosPath) const {
  struct stat held, named;
  return fd_ >= 0 && fstat(fd_, &held) == 0 && stat(HostPath(dosPath).c_str(), &named) == 0 &&
         SameFile(held, named);
}

bool FileLock::SetNote(std::string_view text) const {
  return fd_ >= 0 && fsetxattr(fd_, kNoteName, text.data(), text.size(), 0) == 0;
}

std::string FileLock::Note() const {
  if (fd_ < 0) return {};
  char buf[256];
  // A note longer than the buffer makes the call fail instead of being cut, so it reads as empty,
  // just like no note.
  ssize_t n = fgetxattr(fd_, kNoteName, buf, sizeof buf);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

OwnFile TakeOwnFile(const std::string& dosPath, FileLock& lock) {
  lock.Release();
  const std::string host = HostPath(dosPath);
  struct stat named;
  if (host.empty() || lstat(host.c_str(), &named) != 0) return OwnFile::kMissing;
  // Another user's file, a link to anything, or a second name of some other
  // file (a hard link made to a private file of this user's) is never taken
  // for the program's own.
  if (!S_ISREG(named.st_mode) || named.st_uid != geteuid() || named.st_nlink != 1) return OwnFile::kNotOwn;
  // The name may have changed since lstat: O_NOFOLLOW refuses a link put there, and O_NONBLOCK
  // keeps a FIFO from stalling the open.
  int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return errno == ENOENT ? OwnFile::kMissing : OwnFile::kNotOwn;
  struct stat opened;
  if (fstat(fd, &opened) != 0 || !SameFile(opened, named)) {
    close(fd);
    return OwnFile::kNotOwn;  // changed under us: not to be trusted now
  }
  // Any failure of flock counts as held, including a lock this process has through another open of
  // the file.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return OwnFile::kHeld;
  }
  lock = FileLock(fd);
  return OwnFile::kFree;
}

bool LockFileItself(const std::string& dosPath, FileLock& lock, long& heldBy) {
  heldBy = 0;
  lock.Release();
  int fd = open(HostPath(dosPath).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return true;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return true;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
    lock = FileLock(fd);
    return true;
  }
  close(fd);
  heldBy = LockHolderOf(static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino));
  // Separate opens conflict even within one process. If the holder is this process, the result is
  // true, yet `lock` stays empty and heldBy carries our own id.
  return heldBy == static_cast<long>(getpid());
}

long LockHolderOf(uint64_t device, uint64_t inode) {
  // Lines such as "3: FLOCK  ADVISORY  WRITE 4711 fd:01:2345 0 EOF"; a
  // waiter's line has "->" after the number and is passed over.
  FILE* f = std::fopen("/proc/locks", "re");
  if (!f) return 0;
  const unsigned wantMajor = major(static_cast<dev_t>(device));
  const unsigned wantMinor = minor(static_cast<dev_t>(device));
  long found = 0;
  char line[256];
  while (found == 0 && std::fgets(line, sizeof line, f)) {
    char kind[16], advisory[16], mode[16];
    long pid = 0;
    unsigned maj = 0, min = 0;
    unsigned long long ino = 0;
    if (std::strstr(line, "->")) continue;
    // Device numbers are hexadecimal, the inode decimal: "fd:01:2345" gives major 253, minor 1,
    // inode 2345.
    if (std::sscanf(line, "%*d: %15s %15s %15s %ld %x:%x:%llu", kind, advisory, mode, &pid, &maj, &min, &ino) != 7)
      continue;
    if (std::strcmp(kind, "FLOCK") == 0 && maj == wantMajor && min == wantMinor && ino == inode) found = pid;
  }
  std::fclose(f);
  return found;
}

}  // namespace platform::dos
