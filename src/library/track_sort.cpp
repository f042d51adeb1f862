/*
 * An external merge sort for track entries. Add collects entries in memory and, when a run is
 * full, SpillRun sorts it and appends it to a spool file. Drain hands the entries over in
 * EntryLess order: straight from memory if nothing was spilled, else by merging the runs, in
 * several passes if there are too many for one. A failed spool operation leaves its errno in
 * error_, after which Add and Drain refuse to go on.
 */
#include "library/track_sort.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <queue>
#include <tuple>

#include "library/folder_walk.h"

namespace library {

namespace {

// The spool writes once this much is buffered. A reader's block is a quarter of it, as a merge
// holds one for each run.
constexpr size_t kBlock = size_t{1} << 16;

// Lowest byte first, whatever the machine: 258 becomes 02 01 00 00. RunReader::Int reverses it.
void PutInt(std::string& out, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(u >> (8 * i)));
}

// The length goes first, so a text may hold any byte, zero included.
void PutText(std::string& out, const std::string& s) {
  PutInt(out, static_cast<int32_t>(s.size()));
  out += s;
}

// The field order is the file format: RunReader::Next must read the same fields in the same order.
void Serialize(std::string& out, const TrackEntry& e) {
  for (const std::string* s : {&e.artistKey, &e.albumKey, &e.folderKey, &e.path, &e.artist, &e.album, &e.title,
                               &e.writer})
    PutText(out, *s);
  for (int32_t v : {e.disc, e.track, e.year, e.seconds, e.style}) PutInt(out, v);
}

// Tracks of 0 or less count as unnumbered and sort after the numbered ones.
int32_t TrackOrder(int32_t track) { return track <= 0 ? INT32_MAX : track; }

}  // namespace

// Must stay a strict order, false for equal entries, since both std::sort and the merge queue rely
// on it. The keys come first, so entries of one artist, and of one album within it, arrive next to
// each other.
bool EntryLess(const TrackEntry& a, const TrackEntry& b) {
  if (int c = a.artistKey.compare(b.artistKey)) return c < 0;
  if (int c = a.albumKey.compare(b.albumKey)) return c < 0;
  if (int c = a.folderKey.compare(b.folderKey)) return c < 0;
  if (a.disc != b.disc) return a.disc < b.disc;
  if (TrackOrder(a.track) != TrackOrder(b.track)) return TrackOrder(a.track) < TrackOrder(b.track);
  if (a.path != b.path) return NaturalLess(a.path, b.path);
  return false;
}

// The temporary file the runs go to: made beside the new catalog (or in the
// temporary folder) and unlinked at once, so nothing stays behind whatever
// happens to the program.
class TrackSorter::Spool {
 public:
  ~Spool() {
    if (fd_ >= 0) close(fd_);
  }
  int Open(const std::string& dir) {
    std::string base = dir;
    if (base.empty()) {
      const char* tmp = std::getenv("TMPDIR");
      base = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    }
    std::string name = base + "/.VYTMP-" + std::to_string(getpid()) + "-XXXXXX";
    // mkostemp writes the chosen name over the X's, so it needs a writable buffer ending in a zero
    // byte.
    std::vector<char> buf(name.begin(), name.end());
    buf.push_back('\0');
    fd_ = mkostemp(buf.data(), O_CLOEXEC);
    if (fd_ < 0) return errno;
    unlink(buf.data());
    return 0;
  }
  // Counts bytes still in the buffer, so a run's bounds can be taken before they are flushed.
  int64_t Size() const { return size_ + static_cast<int64_t>(out_.size()); }
  // Buffered appends.
  bool Append(const std::string& bytes) {
    out_ += bytes;
    return out_.size() < kBlock || Flush();
  }
  // Needed before reading back, because readers see only what is in the file. A short write goes
  // on where it stopped, and size_ moves only once the whole buffer is out.
  bool Flush() {
    size_t done = 0;
    while (done < out_.size()) {
      ssize_t n = pwrite(fd_, out_.data() + done, out_.size() - done, size_ + static_cast<int64_t>(done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // A write of 0 bytes sets no errno, so one is supplied.
        error_ = n < 0 ? errno : ENOSPC;
        return false;
      }
      done += static_cast<size_t>(n);
    }
    size_ += static_cast<int64_t>(out_.size());
    out_.clear();
    return true;
  }
  int fd() const { return fd_; }
  int Error() const { return error_; }

 private:
  int fd_ = -1;
  int64_t size_ = 0;
  std::string out_;
  int error_ = 0;
};

namespace {

// One run read back, a block at a time.
class RunReader {
 public:
  RunReader(int fd, int64_t begin, int64_t end) : fd_(fd), pos_(begin), end_(end) {}
  // The next entry; false at the run's end or on a failed read (error set).
  bool Next(TrackEntry& e) {
    // Only a run used up exactly between two entries is a normal end; running out within an entry
    // is an error.
    if (Left() == 0) return false;
    for (std::string* s : {&e.artistKey, &e.albumKey, &e.folderKey, &e.path, &e.artist, &e.album, &e.title,
                           &e.writer})
      if (!Text(*s)) return false;
    for (int32_t* v : {&e.disc, &e.track, &e.year, &e.seconds, &e.style})
      if (!Int(*v)) return false;
    return true;
  }
  int Error() const { return error_; }

 private:
  // pos_ already stands behind the buffered block, so the unused part of the buffer is added.
  int64_t Left() const { return end_ - pos_ + static_cast<int64_t>(buf_.size() - at_); }
  bool Bytes(char* to, size_t n) {
    while (n > 0) {
      if (at_ == buf_.size() && !Refill()) return false;
      size_t take = std::min(n, buf_.size() - at_);
      std::memcpy(to, buf_.data() + at_, take);
      at_ += take;
      to += take;
      n -= take;
    }
    return true;
  }
  bool Refill() {
    // Stops at the run's end, so a reader never takes in bytes of the next run. pread leaves the
    // shared descriptor's position alone, which lets many readers use one file.
    size_t want = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(kBlock) / 4, end_ - pos_));
    if (want == 0) {
      error_ = EIO;
      return false;
    }
    buf_.resize(want);
    at_ = 0;
    size_t got = 0;
    while (got < want) {
      ssize_t n = pread(fd_, buf_.data() + got, want - got, pos_ + static_cast<int64_t>(got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        error_ = n < 0 ? errno : EIO;
        return false;
      }
      got += static_cast<size_t>(n);
    }
    pos_ += static_cast<int64_t>(want);
    return true;
  }
  bool Int(int32_t& v) {
    unsigned char b[4];
    if (!Bytes(reinterpret_cast<char*>(b), 4)) return false;
    v = static_cast<int32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24));
    return true;
  }
  bool Text(std::string& s) {
    int32_t n = 0;
    // The length is checked against what is left of the run before the text is resized, so a
    // damaged length cannot ask for a huge allocation.
    if (!Int(n) || n < 0 || n > Left()) {
      if (error_ == 0) error_ = EIO;
      return false;
    }
    s.resize(static_cast<size_t>(n));
    return Bytes(s.data(), s.size());
  }

  int fd_;
  int64_t pos_, end_;
  std::string buf_;
  size_t at_ = 0;
  int error_ = 0;
};

}  // namespace

TrackSorter::TrackSorter(SortOptions options) : options_(std::move(options)) {
  if (options_.runEntries < 1) options_.runEntries = 1;
  // Merging groups of one would never lower the number of runs, and the loop in Drain would not
  // end.
  if (options_.fanIn < 2) options_.fanIn = 2;
}

TrackSorter::~TrackSorter() = default;

bool TrackSorter::Add(TrackEntry entry) {
  if (error_ != 0) return false;
  // Spills only when another entry arrives at a full run: with runEntries 1000, the first 1000
  // stay in memory and the 1001st causes the spill.
  if (run_.size() >= options_.runEntries && !SpillRun()) return false;
  ++count_;
  run_.push_back(std::move(entry));
  return true;
}

bool TrackSorter::SpillRun() {
  if (run_.empty()) return true;
  if (!spool_) {
    spool_ = std::make_unique<Spool>();
    if (int e = spool_->Open(options_.spoolDir)) {
      error_ = e;
      return false;
    }
  }
  std::sort(run_.begin(), run_.end(), EntryLess);
  Run run{spool_->Size(), 0};
  std::string bytes;
  for (const TrackEntry& e : run_) {
    bytes.clear();
    Serialize(bytes, e);
    if (!spool_->Append(bytes)) {
      error_ = spool_->Error();
      return false;
    }
  }
  run.end = spool_->Size();
  runs_.push_back(run);
  run_.clear();
  return true;
}

// heads[i] is the next entry of run i, and the queue holds only run numbers, ordered through
// heads. A head may change only while its number is out of the queue, hence the pop before `each`
// and Next.
bool TrackSorter::MergeRuns(Spool& from, const std::vector<Run>& runs,
                            const std::function<bool(TrackEntry&)>& each) {
  std::vector<RunReader> readers;
  std::vector<TrackEntry> heads(runs.size());
  readers.reserve(runs.size());
  for (const Run& r : runs) readers.emplace_back(from.fd(), r.begin, r.end);
  // priority_queue puts the largest on top, so the comparison is reversed to bring up the smallest
  // entry.
  auto greater = [&](size_t a, size_t b) {
    if (EntryLess(heads[b], heads[a])) return true;
    if (EntryLess(heads[a], heads[b])) return false;
    return a > b;  // equal entries keep their runs' order
  };
  std::priority_queue<size_t, std::vector<size_t>, decltype(greater)> queue(greater);
  for (size_t i = 0; i < readers.size(); ++i) {
    if (readers[i].Next(heads[i]))
      queue.push(i);
    else if (readers[i].Error() != 0)
      return error_ = readers[i].Error(), false;
  }
  while (!queue.empty()) {
    size_t i = queue.top();
    queue.pop();
    // The callback may alter or move out the entry, as Next fills it anew. If it stops the merge,
    // error_ is left as it is.
    if (!each(heads[i])) return false;
    if (readers[i].Next(heads[i]))
      queue.push(i);
    else if (readers[i].Error() != 0)
      return error_ = readers[i].Error(), false;
  }
  return true;
}

bool TrackSorter::Drain(const std::function<bool(TrackEntry&)>& each) {
  if (error_ != 0) return false;
  if (runs_.empty()) {
    // Everything fitted in one run: no spool at all.
    std::sort(run_.begin(), run_.end(), EntryLess);
    for (TrackEntry& e : run_)
      if (!each(e)) return false;
    run_.clear();
    return true;
  }
  // The entries still in memory become the last run, so the merge has a single kind of source.
  if (!SpillRun() || !spool_->Flush()) {
    if (error_ == 0) error_ = spool_->Error();
    return false;
  }
  // Merge passes until one last merge of at most fanIn runs is left; each
  // pass writes its longer runs to a fresh spool and drops the old one.
  while (runs_.size() > options_.fanIn) {
    auto next = std::make_unique<Spool>();
    if (int e = next->Open(options_.spoolDir)) {
      error_ = e;
      return false;
    }
    std::vector<Run> merged;
    std::string bytes;
    for (size_t i = 0; i < runs_.size(); i += options_.fanIn) {
      std::vector<Run> group(runs_.begin() + static_cast<long>(i),
                             runs_.begin() + static_cast<long>(std::min(runs_.size(), i + options_.fanIn)));
      // Offsets count from the start of the new spool, not the one being read.
      Run out{next->Size(), 0};
      bool ok = MergeRuns(*spool_, group, [&](TrackEntry& e) {
        bytes.clear();
        Serialize(bytes, e);
        if (next->Append(bytes)) return true;
        error_ = next->Error();
        return false;
      });
      if (!ok) return false;
      out.end = next->Size();
      merged.push_back(out);
    }
    if (!next->Flush()) {
      error_ = next->Error();
      return false;
    }
    // The runs' offsets belong to their spool, so both are replaced together. The old file is
    // closed only here, so during a pass both take up disk space.
    spool_ = std::move(next);
    runs_ = std::move(merged);
  }
  // The last merge goes straight to the caller without being written again.
  return MergeRuns(*spool_, runs_, each);
}

}  // namespace library
