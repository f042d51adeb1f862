#include "platform/dos_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace platform::dos {

namespace {

// Bytes still allowed before writes fail; negative when no failure is planned.
long long g_writeBudget = -1;

constexpr int kEndOfFileChar = 26;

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

}  // namespace

std::string ErrorText(int code) {
  switch (code) {
    case kFileNotFound: return "file not found";
    case kPathNotFound: return "path not found";
    case kTooManyOpenFiles: return "too many open files";
    case kAccessDenied: return "access denied";
    case kNotEnoughMemory: return "not enough memory";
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
  struct stat st;
  return stat(HostPath(dosPath).c_str(), &st) == 0 && S_ISREG(st.st_mode);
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

int CopyFile(const std::string& from, const std::string& to) {
  std::string src = HostPath(from);
  std::FILE* in = std::fopen(src.c_str(), "rb");
  if (in == nullptr) return ErrorFor(errno, src);
  struct stat st;
  if (fstat(fileno(in), &st) == 0 && S_ISDIR(st.st_mode)) {
    std::fclose(in);
    return kAccessDenied;
  }
  TextWriter out;
  int rc = out.Create(to);
  if (rc != kOk) {
    std::fclose(in);
    return rc;
  }
  std::string chunk;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) {
    chunk.assign(buf, n);
    if (!out.Write(chunk)) break;
  }
  bool readFailed = std::ferror(in) != 0;
  std::fclose(in);
  if (out.Failed()) {
    out.Abandon();
    return out.Error();
  }
  if (readFailed) {
    out.Abandon();
    return kDiskReadError;
  }
  return out.Commit();
}

bool FileTime(const std::string& dosPath, DateTime& out) {
  struct stat st;
  if (stat(HostPath(dosPath).c_str(), &st) != 0) return false;
  out = FromUnixTime(static_cast<long long>(st.st_mtime));
  return true;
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

TextReader::~TextReader() { Close(); }

int TextReader::Open(const std::string& dosPath) {
  Close();
  error_ = 0;
  eof_ = false;
  std::string host = HostPath(dosPath);
  if (host.empty()) return kPathNotFound;
  f_ = std::fopen(host.c_str(), "rb");
  if (f_ == nullptr) return ErrorFor(errno, host);
  struct stat st;
  if (fstat(fileno(f_), &st) == 0 && S_ISDIR(st.st_mode)) {
    Close();
    return kAccessDenied;
  }
  return kOk;
}

bool TextReader::ReadLine(std::string& line) {
  line.clear();
  if (f_ == nullptr || eof_) return false;
  bool any = false;
  for (;;) {
    int c = std::getc(f_);
    if (c == EOF) {
      if (std::ferror(f_)) error_ = kDiskReadError;
      eof_ = true;
      break;
    }
    if (c == kEndOfFileChar) {
      eof_ = true;
      break;
    }
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
    line.push_back(static_cast<char>(c));
    any = true;
  }
  // A last line without its end still counts; a CR right before the end is
  // what is left of a CR LF.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return any;
}

bool TextReader::AtEof() {
  if (f_ == nullptr || eof_) return true;
  int c = std::getc(f_);
  if (c == EOF) {
    if (std::ferror(f_)) error_ = kDiskReadError;
    eof_ = true;
    return true;
  }
  if (c == kEndOfFileChar) {
    eof_ = true;
    return true;
  }
  std::ungetc(c, f_);
  return false;
}

void TextReader::Close() {
  if (f_ != nullptr) std::fclose(f_);
  f_ = nullptr;
}

// ---------------------------------------------------------------------------

TextWriter::~TextWriter() { Abandon(); }

int TextWriter::Create(const std::string& dosPath) {
  Abandon();
  error_ = 0;
  std::string host = HostPath(dosPath);
  if (host.empty()) return error_ = kPathNotFound;

  // Through a link the file it points to is replaced, not the link.
  struct stat st;
  if (lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = realpath(host.c_str(), nullptr)) {
      host = real;
      std::free(real);
    }
  }
  std::string dir = ParentOf(host);
  if (!IsDirectory(dir)) return error_ = kPathNotFound;

  bool replacing = stat(host.c_str(), &st) == 0;
  mode_t mode;
  if (replacing) {
    if (!S_ISREG(st.st_mode)) return error_ = kAccessDenied;
    // A read-only file is not overwritten, as DOS refuses it.
    if (access(host.c_str(), W_OK) != 0) return error_ = kAccessDenied;
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }

  std::string temp = Join(dir, ".VYTMP-XXXXXX");
  int fd = mkstemp(temp.data());
  if (fd < 0) return error_ = ErrorFor(errno, temp);
  // mkstemp makes the file private; give it the modes the target has or a new
  // file would get.
  if (replacing) (void)fchown(fd, st.st_uid, st.st_gid);
  (void)fchmod(fd, mode);
  f_ = fdopen(fd, "wb");
  if (f_ == nullptr) {
    int err = errno;
    close(fd);
    unlink(temp.c_str());
    return error_ = FromErrno(err);
  }
  temp_ = temp;
  target_ = host;
  return kOk;
}

bool TextWriter::Write(const std::string& text) {
  if (f_ == nullptr || error_ != 0) return false;
  size_t allowed = text.size();
  bool cutShort = false;
  if (g_writeBudget >= 0) {
    if (static_cast<unsigned long long>(g_writeBudget) < allowed) {
      allowed = static_cast<size_t>(g_writeBudget);
      cutShort = true;
    }
    g_writeBudget -= static_cast<long long>(allowed);
  }
  if (allowed > 0 && std::fwrite(text.data(), 1, allowed, f_) != allowed) cutShort = true;
  if (cutShort) {
    error_ = kDiskWriteError;
    return false;
  }
  return true;
}

bool TextWriter::WriteLine(const std::string& line) { return Write(line) && Write("\r\n"); }

int TextWriter::Commit() {
  if (f_ == nullptr) return error_ != 0 ? error_ : kAccessDenied;
  int rc = error_;
  if (rc == 0 && std::fflush(f_) != 0) rc = kDiskWriteError;
  if (rc == 0 && fsync(fileno(f_)) != 0) rc = kDiskWriteError;
  if (std::fclose(f_) != 0 && rc == 0) rc = kDiskWriteError;
  f_ = nullptr;
  if (rc == 0 && rename(temp_.c_str(), target_.c_str()) != 0) rc = ErrorFor(errno, target_);
  if (rc != 0) {
    unlink(temp_.c_str());
    temp_.clear();
    error_ = rc;
    return rc;
  }
  temp_.clear();
  SyncDirectory(ParentOf(target_));
  return kOk;
}

void TextWriter::Abandon() {
  if (f_ != nullptr) std::fclose(f_);
  f_ = nullptr;
  if (!temp_.empty()) unlink(temp_.c_str());
  temp_.clear();
}

void InjectWriteFailureAfter(long long bytes) { g_writeBudget = bytes < 0 ? -1 : bytes; }

}  // namespace platform::dos
