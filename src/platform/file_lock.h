// Files held by this process while it runs: a lock that dies with the process,
// so what a killed program held is free again, and what a running one holds is
// never taken from it. Used for the program's own files (recovery copies) and
// for the catalog file itself (in use here, whatever name reaches it).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::dos {

class FileLock {
 public:
  FileLock() = default;
  // Takes over an open descriptor already locked.
  explicit FileLock(int lockedFd) : fd_(lockedFd) {}
  FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock() { Release(); }

  bool Held() const { return fd_ >= 0; }
  // Whether the name leads (without a link) to the very file held.
  bool IsFileAt(const std::string& dosPath) const;
  // Whether the file held is the same as the one the name leads to (links
  // followed): two names of one catalog are one file.
  bool IsSameFileAs(const std::string& dosPath) const;
  // A short text kept with the file held (an extended attribute); false where
  // the file system keeps none.
  bool SetNote(std::string_view text) const;
  std::string Note() const;
  // The lock given up; the file stays.
  void Release();

 private:
  int fd_ = -1;
};

// A file of the program's own that another run may have left.
enum class OwnFile {
  kFree,     // this user's ordinary file, one name, no link: now held by `lock`
  kHeld,     // a running program holds it
  kNotOwn,   // a link, a file with other names, another user's, not a file
  kMissing,
};
OwnFile TakeOwnFile(const std::string& dosPath, FileLock& lock);

// The file a name leads to (links followed) locked for this process: true
// when taken or when this process holds it already through another
// descriptor; false when another running process holds it, with its process
// id in heldBy (0 when it cannot be told). A name that cannot be opened is
// nothing to guard: true with no lock.
bool LockFileItself(const std::string& dosPath, FileLock& lock, long& heldBy);

// The process holding a lock on that file (device and inode), 0 for none
// known.
long LockHolderOf(uint64_t device, uint64_t inode);

}  // namespace platform::dos
