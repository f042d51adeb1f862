#include "catalog/swap_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>

#include "catalog/catalog_file.h"
#include "catalog/records.h"
#include "config/program_config.h"
#include "platform/dos_file.h"
#include "platform/exit_cleanup.h"
#include "platform/number_text.h"

namespace catalog {

bool Paging() { return config::Config().useSwapFile; }

namespace {

namespace dos = platform::dos;

constexpr std::string_view kEndOfRecord = "$$$$$";

// ---- record bytes ----

bool OnlyDollars(std::string_view line) {
  return !line.empty() && line.find_first_not_of('$') == std::string_view::npos;
}

// A line of five or more "$" alone would end the record: one more "$" in the
// file, taken off again when read.
void AppendEscaped(std::string& out, std::string_view line) {
  out.append(line);
  if (line.size() >= kEndOfRecord.size() && OnlyDollars(line)) out += '$';
  out += "\r\n";
}

std::string_view Unescaped(std::string_view line) {
  if (line.size() > kEndOfRecord.size() && OnlyDollars(line)) line.remove_suffix(1);
  return line;
}

// The lines of a swap file: each ends at LF, with the CR before it dropped.
class Lines {
 public:
  explicit Lines(std::string_view bytes) : rest_(bytes) {}
  bool Next(std::string_view& line) {
    if (rest_.empty()) return false;
    size_t end = rest_.find('\n');
    line = rest_.substr(0, end);
    rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return true;
  }

 private:
  std::string_view rest_;
};

// ---- the files ----

SwapReports g_reports;
SwapCounters g_counters;
ReleasePlace g_place;
long long g_writeBudget = -1;

// Where the files are, resolved once by InitSwap, and what the signal path
// needs to delete them: plain memory, since a handler may look nothing up.
std::string g_hostDir;
char g_signalDir[PATH_MAX];
volatile sig_atomic_t g_signalLastFile = -1;  // -1: nothing to delete

// This instance's series of swap files: "VYSWP" for the first instance in a
// folder, "VYS1_" ... "VYS99_" for later ones; the first file of the series
// is held locked for the whole run, so no other instance takes the series.
char g_prefix[16] = "VYSWP";
int g_series = 0;
int g_lockFd = -1;
constexpr int kMaxSeries = 100;

void SetSeries(int series) {
  g_series = series;
  std::string prefix = series == 0 ? "VYSWP" : "VYS" + std::to_string(series) + "_";
  std::memcpy(g_prefix, prefix.c_str(), prefix.size() + 1);
}

void ReportError(const char* line1, const char* line2) {
  if (g_reports.error) g_reports.error(line1, line2);
}

std::string FileName(int fileNo) { return g_prefix + std::to_string(fileNo) + ".SWP"; }

std::string HostFile(int fileNo) { return g_hostDir + "/" + FileName(fileNo); }

// Async-signal-safe: unlink(2) over names built in place.
void RemoveOnSignal() {
  int last = g_signalLastFile;
  if (last < 0) return;
  char path[PATH_MAX + 32];
  size_t dirLen = std::strlen(g_signalDir);
  if (dirLen == 0 || dirLen + 24 > sizeof path) return;  // never names in "/"
  std::memcpy(path, g_signalDir, dirLen);
  for (int n = 0; n <= last; ++n) {
    char digits[8];
    int len = 0;
    int v = n;
    do {
      digits[len++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v > 0);
    size_t p = dirLen;
    path[p++] = '/';
    for (const char* c = g_prefix; *c; ++c) path[p++] = *c;
    while (len > 0) path[p++] = digits[--len];
    for (char c : std::string_view(".SWP")) path[p++] = c;
    path[p] = '\0';
    unlink(path);
  }
}

void ArmSignalRemoval() {
  if (!config::Config().useSwapFile) return;
  g_signalLastFile = g_counters.currentSwapFile;
  static bool registered = false;
  if (!registered) {
    registered = true;
    platform::AddExitCleanup(RemoveOnSignal);
  }
}

// The swap file read last, kept whole: a pass over the catalog visits the
// artists in the order their records were written, so one read serves the
// eleven records of a file. Any write to that file drops it.
struct ReadCache {
  int fileNo = -1;
  std::string bytes;
};
ReadCache g_cache;

// The file records were last appended to, kept open with its length, so
// that opening a catalog does not open and close a file for every artist.
struct AppendHandle {
  int fileNo = -1;
  int fd = -1;
  off_t size = 0;
};
AppendHandle g_append;

void CloseAppendHandle() {
  if (g_append.fd >= 0) close(g_append.fd);
  g_append = {};
}

void Written(int fileNo) {
  if (g_cache.fileNo == fileNo) g_cache.fileNo = -1;
}

// A swap file of ours: an ordinary file this user owns that no one else may
// read or write. Any other under the name (a link, a planted file) is never
// used.
bool OursAlone(int fd) {
  struct stat st;
  return fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

// 0 or the DOS error code. The file is made anew and kept open for the
// records appended to it.
int CreateEmpty(int fileNo) {
  Written(fileNo);
  CloseAppendHandle();
  const std::string host = HostFile(fileNo);
  // One an earlier run of ours left is removed first; it may have been
  // opened by others while its modes let them.
  struct stat st;
  if (lstat(host.c_str(), &st) == 0 && st.st_uid == geteuid() && !S_ISDIR(st.st_mode)) unlink(host.c_str());
  // Made exclusively, never through a link planted under the name: the
  // file is the program's own, readable by this user alone.
  int fd = open(host.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    // A swap folder that is not there is "path not found", as DOS says it.
    if (errno == ENOENT) return dos::kPathNotFound;
    if (errno == EEXIST) return dos::kAccessDenied;  // another user's file
    return dos::FromErrno(errno);
  }
  g_append = {fileNo, fd, 0};
  return 0;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    size_t chunk = bytes.size() - done;
    bool planned = false;
    if (g_writeBudget >= 0) {
      if (static_cast<long long>(chunk) > g_writeBudget) {
        chunk = static_cast<size_t>(g_writeBudget);
        planned = true;
      }
      g_writeBudget -= static_cast<long long>(chunk);
    }
    if (chunk > 0) {
      ssize_t w = write(fd, bytes.data() + done, chunk);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return false;
      done += static_cast<size_t>(w);
    }
    if (planned) return false;
  }
  return true;
}

// Appends a whole record or nothing: a record cut short would swallow the
// record after it when the file is searched, so a failed write is cut off
// again. False when the bytes are not in the file; `damaged` when the file
// could not be given back its old length.
bool AppendRecord(int fileNo, const std::string& bytes, bool& damaged) {
  damaged = false;
  Written(fileNo);
  if (g_append.fileNo != fileNo) {
    CloseAppendHandle();
    int fd = open(HostFile(fileNo).c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    struct stat st;
    if (!OursAlone(fd) || fstat(fd, &st) != 0) {
      close(fd);
      return false;
    }
    g_append = {fileNo, fd, st.st_size};
  }
  if (WriteAll(g_append.fd, bytes)) {
    g_append.size += static_cast<off_t>(bytes.size());
    return true;
  }
  if (ftruncate(g_append.fd, g_append.size) != 0) damaged = true;
  CloseAppendHandle();  // opened afresh next time, with the length it has then
  return false;
}

// The next file, created empty; later records go there.
void StartNextFile() {
  g_counters.nextSwapRecord = 0;
  ++g_counters.currentSwapFile;
  ArmSignalRemoval();
  if (CreateEmpty(g_counters.currentSwapFile) != 0)
    ReportError("Error Initializing Swap File", "Errors may occur.");
}

// After a record number has been handed out.
void AdvanceSlot() {
  if (++g_counters.nextSwapRecord >= kRecordsPerSwapFile) StartNextFile();
}

// The whole file; none (after the I/O error exit, should it return) when it
// cannot be opened or read.
const std::string* ReadWholeFile(int fileNo) {
  if (g_cache.fileNo == fileNo) return &g_cache.bytes;
  g_cache.fileNo = -1;
  std::string& out = g_cache.bytes;
  std::string host = HostFile(fileNo);
  int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd >= 0 && !OursAlone(fd)) {
    // Records are never taken from a file others could have written.
    close(fd);
    fd = -1;
    errno = EACCES;
  }
  if (fd < 0) {
    int code = dos::FromErrno(errno);
    if (g_reports.ioErrorExit) g_reports.ioErrorExit(code, "opening", SwapFileName(fileNo));
    return nullptr;
  }
  out.clear();
  char buf[65536];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      if (g_reports.ioErrorExit) g_reports.ioErrorExit(dos::kDiskReadError, "reading", SwapFileName(fileNo));
      return nullptr;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  g_cache.fileNo = fileNo;
  return &out;
}

void FreeReleases(ArtistRec* artist) {
  ReleaseRec* r = artist->firstRelease;
  while (r) {
    ReleaseRec* next = r->next;
    FreeRelease(r);
    r = next;
  }
  artist->firstRelease = nullptr;
}

template <typename Rec>
int PositionOf(Rec* first, const Rec* rec) {
  int pos = 1;
  for (Rec* r = first; r; r = r->next, ++pos)
    if (r == rec) return pos;
  return 0;
}

}  // namespace

std::string SwapRecordBytes(int recordNo, ReleaseRec* firstRelease) {
  std::string out = std::to_string(recordNo) + "\r\n";
  // The releases by the catalog file's own grammar, escaped line by line;
  // every line of those bytes ends in CR LF.
  const std::string releases = ReleasesBytes(firstRelease);
  std::string_view rest(releases);
  for (size_t end; (end = rest.find("\r\n")) != std::string_view::npos; rest.remove_prefix(end + 2))
    AppendEscaped(out, rest.substr(0, end));
  out.append(kEndOfRecord);  // the one line of "$" that is not escaped
  out += "\r\n";
  return out;
}

SwapRecordRead ReadSwapRecord(std::string_view fileBytes, int recordNo) {
  SwapRecordRead result;
  Lines lines(fileBytes);
  std::string_view line;
  // The number line of each record; the records before the one wanted are
  // skipped up to their end line, never past the end of the file.
  for (;;) {
    if (!lines.Next(line)) return result;  // not found
    int number = 0;
    if (!platform::ParseNumber(line, platform::kRecordNumberLine, number)) {
      result.status = SwapRead::kDamaged;
      return result;
    }
    if (number == recordNo) break;
    do {
      if (!lines.Next(line)) return result;
    } while (line != kEndOfRecord);
  }

  // The record's lines as the catalog file would hold them, read by its core.
  std::string body;
  bool ended = false;
  while (lines.Next(line)) {
    if (line == kEndOfRecord) {
      ended = true;
      break;
    }
    body.append(Unescaped(line));
    body += "\r\n";
  }
  platform::dos::TextReader in(platform::dos::TextReader::kDosLine);
  in.OpenBytes(body);
  ReadResult read = ReadReleases(in, result.firstRelease);
  if (read.end == ReadEnd::kNoMemory)
    result.status = SwapRead::kNoMemory;
  else if (read.end == ReadEnd::kFormatError || !ended)
    result.status = SwapRead::kDamaged;  // a line that is not one, or the file ends inside
  else
    result.status = SwapRead::kRead;
  return result;
}

void SetSwapReports(SwapReports reports) { g_reports = std::move(reports); }

const SwapReports& CurrentSwapReports() { return g_reports; }

const SwapCounters& SwapState() { return g_counters; }

namespace {

// The first series whose first file no running instance holds: that file is
// locked and emptied (a file a finished or killed instance left is taken
// over), and it stays open, and locked, until the swap files are removed.
// 0 or the DOS error code of the first file of the first series.
int TakeSeries() {
  if (g_lockFd >= 0) {
    close(g_lockFd);
    g_lockFd = -1;
  }
  // Whatever was read or kept open of a file 0 belongs to the series given up.
  Written(0);
  if (g_append.fileNo == 0) CloseAppendHandle();
  int firstError = 0;
  for (int series = 0; series < kMaxSeries; ++series) {
    SetSeries(series);
    const std::string host = HostFile(0);
    // A few tries: a file of ours that others could open is made anew, and
    // another instance may remove or make the file between our steps.
    bool taken = false, folderFails = false;
    for (int attempt = 0; attempt < 3 && !taken; ++attempt) {
      int fd = open(host.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
      if (fd < 0) {
        int err = errno == ENOENT ? dos::kPathNotFound : dos::FromErrno(errno);
        if (series == 0) firstError = err;
        // The folder itself, or only this name (a link planted under it)?
        folderFails = errno == ENOENT || errno == EROFS || access(g_hostDir.c_str(), W_OK | X_OK) != 0;
        break;
      }
      struct stat held, named;
      // Another user's file, or a link, is never used: the next series is.
      if (fstat(fd, &held) != 0 || !S_ISREG(held.st_mode) || held.st_uid != geteuid() ||
          flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        break;
      }
      if (lstat(host.c_str(), &named) != 0 || named.st_ino != held.st_ino || named.st_dev != held.st_dev) {
        close(fd);  // removed and made anew under us
        continue;
      }
      if ((held.st_mode & 077) != 0) {
        // Ours, but others may hold it open: never written into again.
        unlink(host.c_str());
        close(fd);
        continue;
      }
      if (ftruncate(fd, 0) != 0) {
        close(fd);
        break;
      }
      g_lockFd = fd;
      taken = true;
    }
    if (taken) return 0;
    if (folderFails) break;
  }
  SetSeries(0);
  return firstError != 0 ? firstError : dos::kAccessDenied;
}

}  // namespace

std::string SwapFileName(int fileNo) {
  return dos::PathIn(config::Config().swapDir.str(), FileName(fileNo));
}

int InitSwap() {
  g_counters = {};
  g_cache.fileNo = -1;
  CloseAppendHandle();
  g_signalLastFile = -1;
  std::string dir = dos::HostPath(config::Config().swapDir.str());
  // An empty swap folder is the current one, never the root.
  if (dir.empty()) dir = ".";
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(dir, ec);
  g_hostDir = ec ? dir : absolute.lexically_normal().string();
  while (g_hostDir.size() > 1 && g_hostDir.back() == '/') g_hostDir.pop_back();
  if (g_hostDir.size() < sizeof g_signalDir) {
    std::memcpy(g_signalDir, g_hostDir.c_str(), g_hostDir.size() + 1);
  } else {
    g_signalDir[0] = '\0';
  }
  if (int err = TakeSeries()) return err;
  ArmSignalRemoval();
  return 0;
}

bool PageOut(ArtistRec* artist, bool write) {
  if (!artist || !Paging() || !artist->firstRelease) return true;
  // Without a record to come back from, the releases are the only copy.
  if (!write && !artist->hasSwapRecord) return true;
  if (write) {
    const int16_t oldFile = artist->swapFileNo, oldRecord = artist->swapRecordNo;
    const bool hadRecord = artist->hasSwapRecord;
    artist->swapFileNo = g_counters.currentSwapFile;
    artist->swapRecordNo = g_counters.nextSwapRecord;
    artist->swappedReleaseCount = static_cast<int16_t>(std::min(CountReleases(artist), 32767));
    const int fileNo = artist->swapFileNo;
    std::string bytes = SwapRecordBytes(artist->swapRecordNo, artist->firstRelease);
    AdvanceSlot();
    bool damaged = false;
    if (!AppendRecord(fileNo, bytes, damaged)) {
      // The releases stay in memory and the artist keeps its older record:
      // nothing of the edits is lost, and the next page-out tries again.
      artist->swapFileNo = oldFile;
      artist->swapRecordNo = oldRecord;
      artist->hasSwapRecord = hadRecord;
      if (damaged && fileNo == g_counters.currentSwapFile) StartNextFile();
      ReportError("Error writing to swap file.", "Changes NOT saved.");
      return false;
    }
    artist->hasSwapRecord = true;
  }
  FreeReleases(artist);
  return true;
}

SwapRead PageIn(ArtistRec* artist) {
  if (!artist || !Paging() || artist->firstRelease) return SwapRead::kRead;
  if (!artist->hasSwapRecord) return SwapRead::kRead;
  const std::string* bytes = ReadWholeFile(artist->swapFileNo);
  if (!bytes) return SwapRead::kNotFound;
  SwapRecordRead read = ReadSwapRecord(*bytes, artist->swapRecordNo);
  artist->firstRelease = read.firstRelease;
  if (read.status != SwapRead::kRead) ReportError("Swap File Corrupted.", "Errors may occur.");
  return read.status;
}

void ReserveSwapRecord(ArtistRec* artist) {
  if (!artist || !Paging()) return;
  artist->swapFileNo = g_counters.currentSwapFile;
  artist->swapRecordNo = g_counters.nextSwapRecord;
  bool damaged = false;
  if (!AppendRecord(artist->swapFileNo, SwapRecordBytes(artist->swapRecordNo, nullptr), damaged)) {
    // Without a record of its own the artist must never be taken for the
    // owner of the one written next in this slot.
    artist->hasSwapRecord = false;
    if (damaged) StartNextFile();
    ReportError("Error Writing To Swap File", "Errors may occur.");
    return;
  }
  artist->hasSwapRecord = true;
  artist->swappedReleaseCount = 0;
  AdvanceSlot();
}

void RemoveSwapFiles() {
  if (!Paging()) {
    // With paging off the first instance's empty VYSWP0.SWP stays, as it
    // always has; a later instance's file of its own goes with it.
    if (g_series > 0 && g_lockFd >= 0 && !g_hostDir.empty()) unlink(HostFile(0).c_str());
    if (g_series > 0 && g_lockFd >= 0) {
      close(g_lockFd);
      g_lockFd = -1;
    }
    return;
  }
  if (g_hostDir.empty()) return;
  g_signalLastFile = -1;
  CloseAppendHandle();
  g_cache.fileNo = -1;
  for (int n = 0; n <= g_counters.currentSwapFile; ++n) unlink(HostFile(n).c_str());
  if (g_lockFd >= 0) {
    close(g_lockFd);
    g_lockFd = -1;
  }
}

bool BeginVisit(ArtistRec* artist, bool& whole) {
  whole = true;
  if (!artist || !Paging() || artist->firstRelease || !artist->hasSwapRecord) return false;
  whole = PageIn(artist) == SwapRead::kRead;
  return true;
}

bool BeginVisit(ArtistRec* artist) {
  bool whole = true;
  return BeginVisit(artist, whole);
}

void EndVisit(ArtistRec* artist, bool pagedIn) {
  if (pagedIn) PageOut(artist, false);
}

void PageOutAfterWindow(ArtistRec* artist, ReleaseRec*& currentRelease, SongRec*& currentSong) {
  if (!artist) return;
  ReleasePlace place;
  place.artist = artist;
  place.release = PositionOf(artist->firstRelease, currentRelease);
  if (place.release > 0 && currentSong) place.song = PositionOf(currentRelease->firstSong, currentSong);
  PageOut(artist, true);
  if (Paging() && !artist->firstRelease) {
    g_place = place;
    if (place.release > 0) {
      currentRelease = nullptr;
      currentSong = nullptr;
    }
  }
}

const ReleasePlace& RememberedPlace() { return g_place; }

bool FindRememberedRelease(ReleaseRec*& release, SongRec*& song) {
  release = nullptr;
  song = nullptr;
  if (!g_place.artist || g_place.release < 1) return false;
  ReleaseRec* r = g_place.artist->firstRelease;
  for (int i = 1; r && i < g_place.release; ++i) r = r->next;
  if (!r) return false;
  release = r;
  SongRec* s = r->firstSong;
  for (int i = 1; s && i < g_place.song; ++i) s = s->next;
  song = g_place.song > 0 ? s : nullptr;
  return true;
}

bool UseRememberedRelease(const std::function<void(ArtistRec*, ReleaseRec*, SongRec*)>& use) {
  ArtistRec* artist = g_place.artist;
  if (!artist || g_place.release < 1) return false;
  bool pagedIn = BeginVisit(artist);
  ReleaseRec* release = nullptr;
  SongRec* song = nullptr;
  bool found = FindRememberedRelease(release, song);
  if (found) use(artist, release, song);
  EndVisit(artist, pagedIn);
  return found;
}

void ForgetPlace() { g_place = {}; }

void ArtistFreed(const ArtistRec* artist) {
  if (artist && g_place.artist == artist) ForgetPlace();
}

void ArtistsMoved(ArtistRec* const* records, const uint32_t* order, size_t count) {
  if (!g_place.artist) return;
  size_t from = count;
  for (size_t i = 0; i < count; ++i)
    if (records[i] == g_place.artist) from = i;
  if (from == count) return;
  for (size_t p = 0; p < count; ++p)
    if (order[p] == from) g_place.artist = records[p];
}

void ReleasesMoved(const ArtistRec* artist, const uint32_t* order, size_t count) {
  if (!artist || g_place.artist != artist || g_place.release < 1) return;
  size_t from = static_cast<size_t>(g_place.release - 1);
  for (size_t p = 0; p < count; ++p)
    if (order[p] == from) {
      g_place.release = static_cast<int>(p) + 1;
      return;
    }
}

void InjectSwapWriteFailureAfter(long long bytes) { g_writeBudget = bytes; }

}  // namespace catalog
