// The files of a music folder in the order of the catalog they make: by
// artist, release, disc, track and file. A large folder does not fit in
// memory, so the sort is an external one: runs of a fixed number of entries
// are sorted in memory and spooled to a temporary file, then merged a fixed
// number at a time. What it holds is one run, or one block of each run being
// merged, whatever the folder's size.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace library {

// One audio file as the catalog will hold it: texts in code page 437, cut to
// their fields; keys for grouping (a-z folded).
struct TrackEntry {
  std::string artistKey;  // the artist's name, grouping artists
  std::string albumKey;   // the release's title, grouping releases
  std::string folderKey;  // for a release named after its folder: that folder
  int32_t disc = 0;
  int32_t track = 0;      // 0 when the tags give none: after the numbered ones
  std::string path;       // the file; orders what is left, names it in notes
  std::string artist, album, title, writer;
  int32_t year = 0;
  int32_t seconds = 0;
  int32_t style = 0;      // 1-based configured style its genre names, 0 none
};

// The catalog's order.
bool EntryLess(const TrackEntry& a, const TrackEntry& b);

struct SortOptions {
  size_t runEntries = 8192;  // entries sorted in memory at a time
  size_t fanIn = 16;         // runs merged at a time
  std::string spoolDir;      // where the temporary file goes; "" for TMPDIR or /tmp
};

class TrackSorter {
 public:
  explicit TrackSorter(SortOptions options);
  ~TrackSorter();
  TrackSorter(const TrackSorter&) = delete;
  TrackSorter& operator=(const TrackSorter&) = delete;

  // False once the spool could not be written (Error tells why).
  bool Add(TrackEntry entry);
  long Count() const { return count_; }
  // Every entry in order; stops early when `each` returns false. False when
  // the spool failed (Error set) or `each` stopped it.
  bool Drain(const std::function<bool(TrackEntry&)>& each);
  int Error() const { return error_; }
  // Runs spooled so far (0: everything stayed in memory).
  size_t Runs() const { return runs_.size(); }

 private:
  struct Run {
    int64_t begin, end;
  };
  class Spool;
  bool SpillRun();
  bool MergeRuns(Spool& from, const std::vector<Run>& runs, const std::function<bool(TrackEntry&)>& each);

  SortOptions options_;
  std::vector<TrackEntry> run_;
  std::unique_ptr<Spool> spool_;
  std::vector<Run> runs_;
  long count_ = 0;
  int error_ = 0;
};

}  // namespace library
