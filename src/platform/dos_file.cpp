#include "platform/dos_file.h"

#include <dirent.h>
#include <stdio.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/exit_cleanup.h"
#include "platform/line_end.h"
#include "platform/number_text.h"
#include "platform/pseudo_file.h"

namespace platform::dos {

namespace {

// Bytes still allowed before writes fail; negative when no failure is planned.
long long g_writeBudget = -1;

// Files are read and written in blocks of this size.
constexpr size_t kBlockSize = 64 * 1024;
constexpr size_t kWritebackStep = 4 * 1024 * 1024;

// DOS compares names in ASCII capitals; code page 437 letters stay as they are.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

// "C:\DATA\X" -> "/DATA/X": separators turned round, the drive dropped (there
// is only the one file system).
std::string ToSlashes(const std::string& dosPath) {
  std::string s = dosPath;
  for (char& c : s)
    if (c == '\\') c = '/';
  if (s.size() >= 2 && s[1] == ':' &&
      ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z')))
    s.erase(0, 2);
  return s;
}

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// The directory a host path lives in ("." for a bare name).
std::string ParentOf(std::string host) {
  while (host.size() > 1 && host.back() == '/') host.pop_back();
  size_t pos = host.rfind('/');
  if (pos == std::string::npos) return ".";
  if (pos == 0) return "/";
  return host.substr(0, pos);
}

bool IsDirectory(const std::string& host) {
  struct stat st;
  return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The stored name of `name` in `dir`: the exact name when it is there, else
// the first entry that differs only in case; empty when there is none.
std::string FindEntry(const std::string& dir, const std::string& name) {
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) {
    // An unreadable directory may still be searchable: the exact name works.
    struct stat st;
    return lstat(Join(dir, name).c_str(), &st) == 0 ? name : std::string();
  }
  std::string caseMatch;
  bool exact = false;
  while (dirent* e = readdir(d)) {
    std::string_view entry(e->d_name);
    if (entry == name) {
      exact = true;
      break;
    }
    if (caseMatch.empty() && SameNoCase(entry, name)) caseMatch = e->d_name;
  }
  closedir(d);
  return exact ? name : caseMatch;
}

// A missing file is "file not found" when its directory is there, else
// "path not found", as DOS tells them apart.
int ErrorFor(int err, const std::string& host) {
  if (err == ENOENT) return IsDirectory(ParentOf(host)) ? kFileNotFound : kPathNotFound;
  return FromErrno(err);
}

void SyncDirectory(const std::string& dir) {
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  (void)fsync(fd);
  close(fd);
}

// One field of a DOS name: * takes any run, ? one character, and trailing
// ?s also match nothing (DOS pads a field with blanks that ? accepts).
bool MatchField(std::string_view p, std::string_view n) {
  size_t i = 0, j = 0;
  while (i < p.size()) {
    if (p[i] == '*') {
      while (i < p.size() && p[i] == '*') ++i;
      if (i == p.size()) return true;
      for (size_t k = j; k <= n.size(); ++k)
        if (MatchField(p.substr(i), n.substr(k))) return true;
      return false;
    }
    if (j == n.size()) {
      for (; i < p.size(); ++i)
        if (p[i] != '?' && p[i] != '*') return false;
      return true;
    }
    if (p[i] != '?' && Upper(p[i]) != Upper(n[j])) return false;
    ++i;
    ++j;
  }
  return j == n.size();
}

// Opens a host file for reading when it is an ordinary file. It is looked
// at before it is opened: opening a FIFO would wait for a writer, and opening
// a device may already do something. A folder is "access denied"; anything
// else that is not an ordinary file on a file system that keeps its bytes
// is refused like a missing file.
int OpenOrdinaryFile(const std::string& host, int& fd) {
  fd = -1;
  if (host.empty()) return kPathNotFound;
  struct stat st;
  if (stat(host.c_str(), &st) != 0) return ErrorFor(errno, host);
  if (S_ISDIR(st.st_mode)) return kAccessDenied;
  if (!S_ISREG(st.st_mode)) return kFileNotFound;
  int f = open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (f < 0) return ErrorFor(errno, host);
  // The name may have been given to something else in between.
  if (fstat(f, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(f);
    return S_ISDIR(st.st_mode) ? kAccessDenied : kFileNotFound;
  }
  // A file the kernel makes up as it is read holds no file of ours, and
  // reading some of them never ends.
  if (OnPseudoFileSystem(f)) {
    close(f);
    return kFileNotFound;
  }
  fcntl(f, F_SETFL, fcntl(f, F_GETFL) & ~O_NONBLOCK);
  fd = f;
  return kOk;
}

// A folder anyone may write to that keeps its entries to their owners (the
// system's temporary folder, a shared music folder).
bool SharedSticky(const struct stat& dir) { return (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0; }

constexpr int kMaxLinkHops = 40;

// Where a name that is to be written leads. A link is followed hop by hop,
// each hop only where the kernel's own rule for shared folders would follow
// it: the link is the user's own or its folder owner's, or the folder is no
// sticky one others write to. An existing file of another user in such a
// folder is never replaced either: it may be a planted file whose modes and
// owner the new one would take. kOk with the path to write (which need not
// exist yet), or kAccessDenied with nothing touched.
int ResolveForWrite(std::string& host) {
  for (int hop = 0;; ++hop) {
    struct stat st;
    if (lstat(host.c_str(), &st) != 0) return kOk;
    struct stat dir;
    const bool shared = stat(ParentOf(host).c_str(), &dir) == 0 && SharedSticky(dir);
    const bool trusted = !shared || st.st_uid == geteuid() || st.st_uid == dir.st_uid;
    if (!S_ISLNK(st.st_mode)) return trusted ? kOk : kAccessDenied;
    if (!trusted || hop >= kMaxLinkHops) return kAccessDenied;
    std::string to(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    ssize_t n = readlink(host.c_str(), to.data(), to.size());
    if (n <= 0 || static_cast<size_t>(n) >= to.size()) return kAccessDenied;
    to.resize(static_cast<size_t>(n));
    host = to.front() == '/' ? to : Join(ParentOf(host), to);
  }
}

}  // namespace

int WriteTargetCheck(const std::string& dosPath) {
  std::string host = HostPath(dosPath);
  if (host.empty()) return kPathNotFound;
  return ResolveForWrite(host);
}

std::string ErrorText(int code) {
  switch (code) {
    case kFileNotFound: return "file not found";
    case kPathNotFound: return "path not found";
    case kTooManyOpenFiles: return "too many open files";
    case kAccessDenied: return "access denied";
    case kNotEnoughMemory: return "not enough memory";
    case kInvalidFormat: return "invalid format";
    case kDiskReadError: return "disk read error";
    case kDiskWriteError: return "disk write error";
    default: return "error " + std::to_string(code);
  }
}

int FromErrno(int err) {
  switch (err) {
    case 0: return kOk;
    case ENOENT: return kFileNotFound;
    case ENOTDIR: return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return kAccessDenied;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    case ENOMEM: return kNotEnoughMemory;
    case ENOSPC:
    case EIO:
    case EFBIG:
#ifdef EDQUOT
    case EDQUOT:  // a full quota is a full disk to the user
#endif
      return kDiskWriteError;
    default: return kAccessDenied;
  }
}

std::string HostPath(const std::string& dosPath) {
  std::string s = ToSlashes(dosPath);
  if (s.empty()) return dosPath.empty() ? std::string() : std::string(".");  // "C:" alone

  std::vector<std::string> parts;
  for (size_t start = 0; start <= s.size();) {
    size_t end = s.find('/', start);
    if (end == std::string::npos) end = s.size();
    if (end > start) parts.push_back(s.substr(start, end - start));
    start = end + 1;
  }

  std::string out = s.front() == '/' ? "/" : "";
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    std::string name = part;
    if (part != "." && part != "..") {
      std::string found = FindEntry(out.empty() ? "." : out, part);
      if (!found.empty()) {
        name = found;
      } else if (i + 1 == parts.size()) {
        for (char& c : name) c = Upper(c);
      }
    }
    out = Join(out, name);
  }
  if (s.back() == '/' && !out.empty() && out.back() != '/') out += '/';
  return out.empty() ? "." : out;
}

bool Exists(const std::string& dosPath) {
  const std::string host = HostPath(dosPath);
  struct stat st;
  return stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !OnPseudoFileSystem(host);
}

bool NameTaken(const std::string& dosPath) {
  struct stat st;
  const std::string host = HostPath(dosPath);
  return !host.empty() && lstat(host.c_str(), &st) == 0;
}

bool DirectoryExists(const std::string& dosPath) {
  std::string host = HostPath(dosPath);
  return !host.empty() && IsDirectory(host);
}

int Remove(const std::string& dosPath) {
  std::string host = HostPath(dosPath);
  struct stat st;
  if (lstat(host.c_str(), &st) != 0) return ErrorFor(errno, host);
  if (S_ISDIR(st.st_mode)) return kAccessDenied;
  if (unlink(host.c_str()) != 0) return ErrorFor(errno, host);
  return kOk;
}

int Rename(const std::string& from, const std::string& to) {
  std::string src = HostPath(from);
  struct stat st;
  if (lstat(src.c_str(), &st) != 0) return ErrorFor(errno, src);
  std::string dst = HostPath(to);
  // DOS never renames over an existing name.
  if (lstat(dst.c_str(), &st) == 0) return kAccessDenied;
  if (!IsDirectory(ParentOf(dst))) return kPathNotFound;
  if (rename(src.c_str(), dst.c_str()) != 0) return ErrorFor(errno, dst);
  return kOk;
}

int CopyFile(const std::string& from, const std::string& to, CopyMode mode) {
  // What is copied is read only where it could be written: a link planted in
  // a shared folder would otherwise copy a victim's file where others read it.
  std::string source = HostPath(from);
  if (source.empty()) return kPathNotFound;
  if (int rc = ResolveForWrite(source)) return rc;
  int fd = -1;
  if (int rc = OpenOrdinaryFile(source, fd)) return rc;
  TextWriter out;
  if (int rc = out.Create(to)) {
    close(fd);
    return rc;
  }
  // The copy is as private as what it copies, and keeps its group.
  struct stat st;
  if (fstat(fd, &st) == 0) out.TakeModesOf(st.st_mode, st.st_gid);
  // The bytes go across whole, line ends and end-of-file marks included.
  std::string buf(kBlockSize, '\0');
  bool readFailed = false;
  for (;;) {
    ssize_t n = read(fd, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) readFailed = true;
    if (n <= 0) break;
    if (!out.Write(std::string_view(buf.data(), static_cast<size_t>(n)))) break;
  }
  close(fd);
  if (out.Failed()) {
    int err = out.Error();
    out.Abandon();
    return err;
  }
  if (readFailed) {
    out.Abandon();
    return kDiskReadError;
  }
  return mode == CopyMode::kNewFileOnly ? out.CommitNew() : out.Commit();
}

bool FileTime(const std::string& dosPath, DateTime& out) {
  struct stat st;
  if (stat(HostPath(dosPath).c_str(), &st) != 0) return false;
  out = FromUnixTime(static_cast<long long>(st.st_mtime));
  return true;
}

std::string PathIn(const std::string& dir, const std::string& name) {
  return dir.empty() ? name : dir + "\\" + name;
}

std::string CurrentDirectory() {
  std::vector<char> buf(4096);
  for (;;) {
    if (getcwd(buf.data(), buf.size()) != nullptr) return std::string(buf.data());
    if (errno != ERANGE) return ".";
    buf.resize(buf.size() * 2);
  }
}

std::vector<DirEntry> FindFiles(const std::string& dosPattern) {
  std::string s = ToSlashes(dosPattern);
  size_t pos = s.rfind('/');
  std::string dir, pattern;
  if (pos == std::string::npos) {
    dir = ".";
    pattern = s;
  } else {
    dir = pos == 0 ? "/" : HostPath(s.substr(0, pos));
    pattern = s.substr(pos + 1);
  }
  std::vector<DirEntry> found;
  if (pattern.empty()) return found;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return found;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    if (!MatchPattern(pattern, name)) continue;
    DirEntry entry;
    entry.name = name;
    if (e->d_type == DT_DIR) {
      entry.directory = true;
    } else if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
      entry.directory = IsDirectory(Join(dir, name));
    }
    found.push_back(std::move(entry));
  }
  closedir(d);
  return found;
}

bool MatchPattern(const std::string& pattern, const std::string& name) {
  size_t pdot = pattern.rfind('.');
  if (pdot == std::string::npos) return MatchField(pattern, name);
  // Base and extension are matched apart, so "*.*" also takes a name
  // without a dot and "*.VYD" does not take "X.VYD.BAK".
  std::string_view p(pattern), n(name);
  size_t ndot = name.rfind('.');
  std::string_view nbase = ndot == std::string::npos ? n : n.substr(0, ndot);
  std::string_view next = ndot == std::string::npos ? std::string_view() : n.substr(ndot + 1);
  return MatchField(p.substr(0, pdot), nbase) && MatchField(p.substr(pdot + 1), next);
}

// ---------------------------------------------------------------------------

namespace {

// A large file is read in blocks of this size: a catalog of a hundred
// megabytes then costs a hundred reads, and a block still fits the cache.
constexpr size_t kLargeReadBlock = 1024 * 1024;

}  // namespace

namespace {

int64_t Nanoseconds(const struct timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }

// The file system dates a change by a clock that moves in ticks of a few
// milliseconds: a change within the tick of the one before leaves the
// file's times as they were. A file changed this tick is given it to pass.
void WaitPastLastChange(int fd, struct stat& st) {
  for (int waited = 0; waited < 50; ++waited) {
    struct timespec now;
    if (clock_gettime(CLOCK_REALTIME_COARSE, &now) != 0) return;
    if (std::max(Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim)) < Nanoseconds(now)) return;
    struct timespec ms = {0, 1000000};
    nanosleep(&ms, nullptr);
    if (fstat(fd, &st) != 0) return;
  }
}

// The test hooks' counts, shared by all readers (parts read on threads).
struct ReadFaults {
  std::atomic<bool> armed{false};
  std::mutex lock;
  long long failAfter = -1, eventAfter = -1;
  std::function<void()> event;
};
ReadFaults g_readFaults;

// How much of `want` bytes a read may take before a planned fault, running
// an event that is due; false when the read is to fail.
bool ReadAllowed(size_t& want) {
  if (!g_readFaults.armed.load(std::memory_order_relaxed)) return true;
  std::function<void()> due;
  {
    std::lock_guard<std::mutex> hold(g_readFaults.lock);
    if (g_readFaults.eventAfter == 0) {
      due = std::move(g_readFaults.event);
      g_readFaults.event = nullptr;
      g_readFaults.eventAfter = -1;
    } else if (g_readFaults.eventAfter > 0) {
      want = static_cast<size_t>(std::min<long long>(static_cast<long long>(want), g_readFaults.eventAfter));
    }
    if (g_readFaults.failAfter == 0) return false;
    if (g_readFaults.failAfter > 0)
      want = static_cast<size_t>(std::min<long long>(static_cast<long long>(want), g_readFaults.failAfter));
  }
  if (due) due();
  return true;
}

void CountRead(long long n) {
  if (!g_readFaults.armed.load(std::memory_order_relaxed) || n <= 0) return;
  std::lock_guard<std::mutex> hold(g_readFaults.lock);
  if (g_readFaults.failAfter > 0) g_readFaults.failAfter -= std::min(n, g_readFaults.failAfter);
  if (g_readFaults.eventAfter > 0) g_readFaults.eventAfter -= std::min(n, g_readFaults.eventAfter);
}

void ArmReadFaults() {
  g_readFaults.armed = g_readFaults.failAfter >= 0 || g_readFaults.eventAfter >= 0;
}

}  // namespace

void InjectReadFailureAfter(long long bytes) {
  std::lock_guard<std::mutex> hold(g_readFaults.lock);
  g_readFaults.failAfter = bytes < 0 ? -1 : bytes;
  ArmReadFaults();
}

void InjectReadEventAfter(long long bytes, std::function<void()> event) {
  std::lock_guard<std::mutex> hold(g_readFaults.lock);
  g_readFaults.eventAfter = bytes < 0 || !event ? -1 : bytes;
  g_readFaults.event = bytes < 0 ? nullptr : std::move(event);
  ArmReadFaults();
}

TextReader::~TextReader() { Close(); }

int TextReader::Open(const std::string& dosPath) {
  Close();
  int fd = -1;
  if (int rc = OpenOrdinaryFile(HostPath(dosPath), fd)) return rc;
  fd_ = fd;
  struct stat st;
  const bool large = fstat(fd, &st) == 0 && st.st_size >= static_cast<off_t>(kLargeReadBlock);
  buf_.resize(large ? kLargeReadBlock : kBlockSize);
  return kOk;
}

void TextReader::OpenBytes(std::string_view bytes) {
  Close();
  memory_ = true;
  data_ = bytes.data();
  end_ = bytes.size();
}

void TextReader::Close() {
  if (fd_ >= 0 && ownsFd_) close(fd_);
  fd_ = -1;
  ownsFd_ = true;
  part_ = false;
  memory_ = false;
  watch_ = false;
  data_ = nullptr;
  start_ = 0;
  blockHook_ = nullptr;
  end_ = 0;
  Restart();
}

void TextReader::Restart() {
  base_ = 0;
  pos_ = 0;
  if (!memory_) {
    end_ = 0;
    next_ = start_;
    if (!part_) {
      limit_ = -1;
      settled_ = false;
    }
  }
  begun_ = false;
  eof_ = false;
  error_ = 0;
  lines_ = 0;
  spill_.clear();
}

// The file's size and stamp as the reading begins: the reading ends at that
// size, and a change from then on shows.
bool TextReader::Settle() {
  if (settled_ || part_) return true;
  struct stat st;
  if (fstat(fd_, &st) != 0) {
    error_ = kDiskReadError;
    return false;
  }
  if (watch_) WaitPastLastChange(fd_, st);
  stampSize_ = static_cast<int64_t>(st.st_size);
  stampModifiedNs_ = Nanoseconds(st.st_mtim);
  stampChangedNs_ = Nanoseconds(st.st_ctim);
  limit_ = st.st_size > 0 ? static_cast<long long>(st.st_size) : 0;
  settled_ = true;
  return true;
}

bool TextReader::ChangedWhileRead() const {
  if (fd_ < 0 || part_ || !settled_) return false;
  struct stat st;
  if (fstat(fd_, &st) != 0) return true;
  return static_cast<int64_t>(st.st_size) != stampSize_ || Nanoseconds(st.st_mtim) != stampModifiedNs_ ||
         Nanoseconds(st.st_ctim) != stampChangedNs_;
}

// While the rest of an over-long line is skipped, a hole of a sparse file
// (zeros the file system does not even keep) is passed over whole: it holds
// no line end.
void TextReader::SkipHole() {
  if (fd_ < 0 || limit_ < 0 || next_ >= limit_) return;
  const off_t data = lseek(fd_, static_cast<off_t>(next_), SEEK_DATA);
  if (data < 0) {
    if (errno == ENXIO) next_ = limit_;  // nothing but a hole up to the end
    return;
  }
  if (data > next_) next_ = std::min<long long>(data, limit_);
}

bool TextReader::Refill() {
  if (fd_ < 0 || error_ != 0) return false;
  if (!Settle()) return false;
  begun_ = true;
  if (blockHook_) blockHook_();
  if (next_ >= limit_) {
    // At the size the reading began with. A file that still gives bytes
    // there without having grown is not what its size says.
    char probe;
    if (!part_ && pread(fd_, &probe, 1, static_cast<off_t>(limit_)) > 0) {
      struct stat st;
      if (fstat(fd_, &st) == 0 && st.st_size <= limit_) error_ = kDiskReadError;
    }
    return false;
  }
  for (;;) {
    size_t want = static_cast<size_t>(std::min<long long>(static_cast<long long>(buf_.size()), limit_ - next_));
    if (!ReadAllowed(want)) {
      error_ = kDiskReadError;
      return false;
    }
    ssize_t n = pread(fd_, buf_.data(), want, static_cast<off_t>(next_));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error_ = kDiskReadError;
    if (n <= 0) return false;  // shorter than it was: the stamp tells
    CountRead(n);
    base_ = static_cast<size_t>(next_ - start_);
    next_ += n;
    data_ = buf_.data();
    pos_ = 0;
    end_ = static_cast<size_t>(n);
    return true;
  }
}

bool TextReader::ReadLineAcrossBlocks(std::string_view& line) {
  line = std::string_view();
  if (!IsOpen() || eof_) return false;
  // A line inside the block is handed out where it lies; one that runs
  // across blocks is gathered in spill_, never more than maxLine_ of it.
  bool spilled = false;
  size_t total = 0;  // length of the whole line, however much of it is kept
  char ending = 0;   // '\n', 26, or 0 at the end of the file
  const char* start = nullptr;
  size_t length = 0;
  spill_.clear();
  for (;;) {
    if (pos_ == end_) {
      if (spilled && spill_.size() >= maxLine_) SkipHole();
      if (!Refill()) break;
    }
    const char* p = data_ + pos_;
    size_t n = end_ - pos_;
    const char* t = FindLineEnd(p, n);
    size_t len = t ? static_cast<size_t>(t - p) : n;
    if (t && !spilled) {
      start = p;
      length = len;
      total = len;
    } else {
      spilled = true;
      if (spill_.size() < maxLine_)
        spill_.append(p, std::min(len, maxLine_ - spill_.size()));
      total += len;
    }
    pos_ += len;
    if (t) {
      ending = *t;
      ++pos_;
      break;
    }
  }
  if (ending != '\n') eof_ = true;
  if (ending != '\n' && total == 0) return false;
  if (spilled) {
    start = spill_.data();
    length = spill_.size();
  }
  // A CR before the end is what is left of a CR LF; a line cut to its limit
  // has lost its end anyway.
  if (total <= maxLine_ && length > 0 && start[length - 1] == '\r') --length;
  if (length > maxLine_) length = maxLine_;
  line = std::string_view(start, length);
  ++lines_;
  return true;
}

bool TextReader::ReadLine(std::string& line) {
  std::string_view view;
  bool read = ReadLine(view);
  line.assign(view.data(), view.size());
  return read;
}

bool TextReader::UnreadFileSize(size_t& size) {
  if (fd_ < 0 || part_ || begun_ || eof_ || error_ != 0 || lines_ != 0) return false;
  if (!Settle()) return false;
  size = static_cast<size_t>(limit_);
  return true;
}

void TextReader::OpenPartOf(const TextReader& file, size_t offset, size_t blockBytes) {
  Close();
  if (file.fd_ < 0 || file.limit_ < 0) return;
  fd_ = file.fd_;
  ownsFd_ = false;
  part_ = true;
  start_ = next_ = static_cast<long long>(offset);
  limit_ = file.limit_;
  settled_ = true;
  buf_.resize(std::max<size_t>(blockBytes, 1));
}

bool TextReader::AtEof() {
  if (!IsOpen() || eof_) return true;
  if (pos_ == end_ && !Refill()) {
    eof_ = true;
    return true;
  }
  if (data_[pos_] == kEndOfFileMark) {
    eof_ = true;
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------

namespace {

// Temporary files of unfinished writers, in a form a signal handler can use.
struct PendingFile {
  volatile sig_atomic_t used = 0;
  char path[4096];
};
constexpr int kMaxPending = 16;
PendingFile g_pending[kMaxPending];

int RegisterPending(const std::string& path) {
  std::string full = path;
  if (full.empty() || full[0] != '/') full = CurrentDirectory() + "/" + path;
  if (full.size() >= sizeof g_pending[0].path) return -1;
  for (int i = 0; i < kMaxPending; ++i) {
    if (g_pending[i].used) continue;
    std::memcpy(g_pending[i].path, full.c_str(), full.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    g_pending[i].used = 1;
    return i;
  }
  return -1;
}

void UnregisterPending(int& slot) {
  if (slot >= 0) g_pending[slot].used = 0;
  slot = -1;
}

// Six characters for a temporary name, as mkstemp makes them.
std::string TempSuffix() {
  static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[6] = {};
  if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    static unsigned counter = 0;
    const unsigned long long mix = static_cast<unsigned long long>(getpid()) * 2654435761u + ++counter;
    for (int i = 0; i < 6; ++i) bytes[i] = static_cast<unsigned char>(mix >> (8 * i));
  }
  std::string s(6, 'A');
  for (int i = 0; i < 6; ++i) s[static_cast<size_t>(i)] = kChars[bytes[i] % (sizeof kChars - 1)];
  return s;
}

}  // namespace

int KeepFileAs(const std::string& from, const std::string& to) {
  const std::string source = HostPath(from), target = HostPath(to);
  if (source.empty() || target.empty()) return CopyFile(from, to);
  // Opened, never through a link, so what is checked is what gets linked.
  const int fd = open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return CopyFile(from, to);
  struct stat src, old;
  const bool linkable =
      fstat(fd, &src) == 0 && S_ISREG(src.st_mode) && src.st_uid == geteuid() && src.st_nlink == 1 &&
      (src.st_mode & 07000) == 0 &&
      (lstat(target.c_str(), &old) != 0
           ? errno == ENOENT
           : S_ISREG(old.st_mode) && old.st_uid == geteuid() && access(target.c_str(), W_OK) == 0);
  // What a copy would have made sure of: the bytes are on the disk.
  const bool synced = linkable && fsync(fd) == 0;
  close(fd);
  if (!synced) return CopyFile(from, to);
  const std::string dir = ParentOf(target);
  for (int attempt = 0; attempt < 8; ++attempt) {
    // Named as a safe write's temporary file, so a kill leaves nothing a later
    // start would not clear.
    const std::string temp = Join(dir, kTempPrefix + std::to_string(getpid()) + "-" + TempSuffix());
    if (link(source.c_str(), temp.c_str()) != 0) {
      if (errno == EEXIST) continue;
      break;  // another file system, or one without hard links
    }
    int slot = RegisterPending(temp);
    struct stat now;
    // The name may have been given to another file between the look and the link.
    const bool same = stat(temp.c_str(), &now) == 0 && now.st_dev == src.st_dev && now.st_ino == src.st_ino;
    if (same && rename(temp.c_str(), target.c_str()) == 0) {
      UnregisterPending(slot);
      SyncDirectory(dir);
      return kOk;
    }
    unlink(temp.c_str());
    UnregisterPending(slot);
    break;
  }
  return CopyFile(from, to);
}

FileStamp StampOf(const std::string& dosPath) {
  FileStamp stamp;
  struct stat st;
  if (stat(HostPath(dosPath).c_str(), &st) != 0) return stamp;
  stamp.exists = true;
  stamp.device = static_cast<uint64_t>(st.st_dev);
  stamp.inode = static_cast<uint64_t>(st.st_ino);
  stamp.size = static_cast<int64_t>(st.st_size);
  stamp.changedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return stamp;
}

namespace {

// The marks held, for an end by signal or by the I/O error exit: those ends
// never run the destructors, and a mark left behind would say the catalog is
// still open here.
constexpr int kMarkSlots = 4;
constexpr size_t kMarkPathMax = 4096;
char g_markPath[kMarkSlots][kMarkPathMax];
volatile sig_atomic_t g_markUsed[kMarkSlots];

void RemoveHeldMarks() {
  for (int i = 0; i < kMarkSlots; ++i)
    if (g_markUsed[i]) {
      unlink(g_markPath[i]);
      g_markUsed[i] = 0;
    }
}

int RegisterMark(const std::string& host) {
  AddExitCleanup(RemoveHeldMarks);
  if (host.size() >= kMarkPathMax) return -1;
  for (int i = 0; i < kMarkSlots; ++i)
    if (!g_markUsed[i]) {
      std::memcpy(g_markPath[i], host.c_str(), host.size() + 1);
      g_markUsed[i] = 1;
      return i;
    }
  return -1;
}

void UnregisterMark(int slot) {
  if (slot >= 0) g_markUsed[slot] = 0;
}

}  // namespace

InUseMark::InUseMark(InUseMark&& other) noexcept
    : fd_(other.fd_), slot_(other.slot_), host_(std::move(other.host_)), file_(std::move(other.file_)) {
  other.fd_ = -1;
  other.slot_ = -1;
  other.host_.clear();
}

InUseMark& InUseMark::operator=(InUseMark&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = other.fd_;
    slot_ = other.slot_;
    host_ = std::move(other.host_);
    file_ = std::move(other.file_);
    other.fd_ = -1;
    other.slot_ = -1;
    other.host_.clear();
  }
  return *this;
}

bool InUseMark::TakeFile(const std::string& fileDosPath, long& heldBy) {
  return LockFileItself(fileDosPath, file_, heldBy);
}

void ReadMarkText(std::string_view text, long& pid, std::string& since) {
  const size_t eol = text.find("\r\n");
  pid = static_cast<long>(NumberOr(text.substr(0, eol), kProcessId, 0));
  since.clear();
  if (eol == std::string_view::npos) return;
  std::string_view rest = text.substr(eol + 2);
  since = std::string(rest.substr(0, std::min(rest.find("\r\n"), kMarkSinceLength)));
}

bool InUseMark::Take(const std::string& markDosPath, const std::string& since, long& heldBy,
                     std::string& heldSince) {
  Release();
  heldBy = 0;
  heldSince.clear();
  const std::string host = platform::dos::HostPath(markDosPath);
  // A few tries: the holder may remove its mark between our open and lock.
  for (int attempt = 0; attempt < 3; ++attempt) {
    int fd = open(host.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return true;  // a folder that takes no mark: nothing to guard with
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      // Held: its first line is the process, its second since when.
      char buf[256];
      ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
      close(fd);
      ReadMarkText(std::string_view(buf, n > 0 ? static_cast<size_t>(n) : 0), heldBy, heldSince);
      return false;
    }
    struct stat held, named;
    if (fstat(fd, &held) != 0 || lstat(host.c_str(), &named) != 0 || held.st_ino != named.st_ino ||
        held.st_dev != named.st_dev) {
      close(fd);  // removed and made anew under us: try the new one
      continue;
    }
    if (!S_ISREG(held.st_mode) || held.st_uid != geteuid()) {
      close(fd);  // another user's file under the mark's name is left alone
      return true;
    }
    if ((held.st_mode & 077) != 0) {
      // Ours, but others may hold it open: a new private one is made.
      unlink(host.c_str());
      close(fd);
      continue;
    }
    const std::string text = std::to_string(getpid()) + "\r\n" + since + "\r\n";
    if (ftruncate(fd, 0) != 0 || pwrite(fd, text.data(), text.size(), 0) < 0) {
      // A mark that says nothing is still a lock.
    }
    fd_ = fd;
    host_ = host;
    slot_ = RegisterMark(host);
    return true;
  }
  return true;
}

void InUseMark::Release() {
  file_.Release();
  if (fd_ < 0) return;
  UnregisterMark(slot_);
  slot_ = -1;
  unlink(host_.c_str());
  close(fd_);
  fd_ = -1;
  host_.clear();
}

int RemoveStaleTempFiles(const std::string& dosDir) {
  std::string dir = dosDir.empty() ? std::string(".") : HostPath(dosDir);
  if (dir.empty()) dir = ".";
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return 0;
  const std::string prefix = kTempPrefix;
  int removed = 0;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    // .VYTMP-<pid>-XXXXXX: only whole process ids, and only processes gone.
    size_t dash = name.find('-', prefix.size());
    if (dash == std::string::npos || dash == prefix.size() || name.size() - dash - 1 != 6) continue;
    const std::string pidText = name.substr(prefix.size(), dash - prefix.size());
    if (pidText.find_first_not_of("0123456789") != std::string::npos || pidText.size() > 9) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(pidText));
    if (pid <= 0 || pid == getpid() || kill(pid, 0) == 0 || errno != ESRCH) continue;
    // Ours alone, and never through a link: in a shared folder another
    // user's files and links are left as they are.
    const std::string path = Join(dir, name);
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) continue;
    if (unlink(path.c_str()) == 0) ++removed;
  }
  closedir(d);
  return removed;
}

void RemoveUnfinishedFiles() {
  for (PendingFile& f : g_pending)
    if (f.used) {
      unlink(f.path);
      f.used = 0;
    }
}

TextWriter::~TextWriter() { Abandon(); }

int TextWriter::Create(const std::string& dosPath) { return Open(dosPath, false); }

int TextWriter::CreatePrivate(const std::string& dosPath) { return Open(dosPath, true); }

int TextWriter::Open(const std::string& dosPath, bool ownFile) {
  Abandon();
  error_ = 0;
  std::string host = HostPath(dosPath);
  if (host.empty()) return error_ = kPathNotFound;

  struct stat st;
  bool replacing = false;
  mode_t mode = 0600;
  if (ownFile) {
    // A file of the program's own is never reached through a link and never
    // one another user made: it is replaced by a new private file.
    if (lstat(host.c_str(), &st) == 0) {
      if (S_ISLNK(st.st_mode) || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) return error_ = kAccessDenied;
    }
  } else {
    // Through a link the file it points to is replaced, not the link, where
    // following the link is safe at all.
    if (int rc = ResolveForWrite(host)) return error_ = rc;
    replacing = stat(host.c_str(), &st) == 0;
    if (replacing) {
      if (!S_ISREG(st.st_mode)) return error_ = kAccessDenied;
      // A read-only file is not overwritten, as DOS refuses it.
      if (access(host.c_str(), W_OK) != 0) return error_ = kAccessDenied;
      // The permission bits carry over; set-user-ID, set-group-ID and sticky
      // bits never do, whatever file is replaced.
      mode = st.st_mode & 0777;
    } else {
      mode_t mask = umask(0);
      umask(mask);
      mode = 0666 & ~mask;
    }
  }
  std::string dir = ParentOf(host);
  if (!IsDirectory(dir)) return error_ = kPathNotFound;

  // The writer's process id in the name tells a file a killed save left
  // behind from one a running save is still writing.
  std::string temp = Join(dir, kTempPrefix + std::to_string(getpid()) + "-XXXXXX");
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return error_ = ErrorFor(errno, temp);
  pendingSlot_ = RegisterPending(temp);
  // mkstemp makes the file private, as the program's own files stay; give
  // any other the modes the target has or a new file would get.
  if (replacing) (void)fchown(fd, st.st_uid, st.st_gid);
  if (!ownFile) (void)fchmod(fd, mode);
  fd_ = fd;
  temp_ = temp;
  target_ = host;
  written_ = writebackFrom_ = 0;
  buf_.clear();
  buf_.reserve(kBlockSize);
  return kOk;
}

void TextWriter::TakeModesOf(unsigned mode, unsigned group) {
  if (fd_ < 0) return;
  // The group first: a change of group may clear set-ID bits, and none are
  // given anyway.
  (void)fchown(fd_, static_cast<uid_t>(-1), static_cast<gid_t>(group));
  (void)fchmod(fd_, static_cast<mode_t>(mode & 0777));
}

bool TextWriter::FlushBuffer() {
  const char* p = buf_.data();
  size_t n = buf_.size();
  while (n > 0 && error_ == 0) {
    ssize_t w = write(fd_, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      error_ = w < 0 ? FromErrno(errno) : kDiskWriteError;
      if (error_ == kOk || error_ == kAccessDenied) error_ = kDiskWriteError;
      break;
    }
    p += w;
    n -= static_cast<size_t>(w);
    written_ += w;
  }
  buf_.clear();
#ifdef SYNC_FILE_RANGE_WRITE
  // A large file goes to the disk while the rest of it is still being made,
  // so the flush of Commit waits only for its last part.
  if (error_ == 0 && written_ - writebackFrom_ >= static_cast<long long>(kWritebackStep)) {
    (void)sync_file_range(fd_, writebackFrom_, written_ - writebackFrom_, SYNC_FILE_RANGE_WRITE);
    writebackFrom_ = written_;
  }
#endif
  return error_ == 0;
}

bool TextWriter::Write(std::string_view text) {
  if (fd_ < 0 || error_ != 0) return false;
  size_t allowed = text.size();
  bool cutShort = false;
  if (g_writeBudget >= 0) {
    if (static_cast<unsigned long long>(g_writeBudget) < allowed) {
      allowed = static_cast<size_t>(g_writeBudget);
      cutShort = true;
    }
    g_writeBudget -= static_cast<long long>(allowed);
  }
  text = text.substr(0, allowed);
  if (buf_.size() + text.size() > kBlockSize && !FlushBuffer()) return false;
  if (text.size() >= kBlockSize) {
    buf_.assign(text.data(), text.size());
    if (!FlushBuffer()) return false;
  } else {
    buf_.append(text.data(), text.size());
  }
  if (cutShort) {
    FlushBuffer();
    error_ = kDiskWriteError;
    return false;
  }
  return true;
}

bool TextWriter::WriteLine(std::string_view line) { return Write(line) && Write("\r\n"); }

int TextWriter::Commit(FileLock* keepLocked) { return Finish(true, keepLocked); }

int TextWriter::CommitNew(FileLock* keepLocked) { return Finish(false, keepLocked); }

namespace {

// The temporary file under the target's name, only when that name is free.
int PlaceNew(const std::string& temp, const std::string& target) {
#ifdef RENAME_NOREPLACE
  if (renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return kOk;
  if (errno == EEXIST) return kAccessDenied;
  if (errno != EINVAL && errno != ENOSYS) return ErrorFor(errno, target);
#endif
  // A file system without the exclusive rename: a hard link is exclusive too.
  if (link(temp.c_str(), target.c_str()) != 0) return errno == EEXIST ? kAccessDenied : ErrorFor(errno, target);
  unlink(temp.c_str());
  return kOk;
}

}  // namespace

int TextWriter::Finish(bool replace, FileLock* keepLocked) {
  if (fd_ < 0) return error_ != 0 ? error_ : kAccessDenied;
  int rc = error_;
  if (rc == 0 && !FlushBuffer()) rc = error_;
  if (rc == 0 && fsync(fd_) != 0) rc = kDiskWriteError;
  // Locked while still nameless: nobody else can hold it yet.
  int held = -1;
  if (rc == 0 && keepLocked && flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    held = fd_;
  } else if (close(fd_) != 0 && rc == 0) {
    rc = kDiskWriteError;
  }
  fd_ = -1;
  if (rc == 0) {
    if (replace) {
      if (rename(temp_.c_str(), target_.c_str()) != 0) rc = ErrorFor(errno, target_);
    } else {
      rc = PlaceNew(temp_, target_);
    }
  }
  if (rc != 0) {
    if (held >= 0) close(held);
    unlink(temp_.c_str());
    temp_.clear();
    UnregisterPending(pendingSlot_);
    error_ = rc;
    return rc;
  }
  if (held >= 0) {
    *keepLocked = FileLock(held);
  } else if (keepLocked) {
    keepLocked->Release();  // what it held is no longer under the name
  }
  temp_.clear();
  UnregisterPending(pendingSlot_);
  SyncDirectory(ParentOf(target_));
  return kOk;
}

void TextWriter::Abandon() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temp_.empty()) unlink(temp_.c_str());
  temp_.clear();
  buf_.clear();
  UnregisterPending(pendingSlot_);
}

void InjectWriteFailureAfter(long long bytes) { g_writeBudget = bytes < 0 ? -1 : bytes; }

}  // namespace platform::dos
