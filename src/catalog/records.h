// The catalog in memory: artists, each with its releases, each with its songs,
// as singly linked lists in the order the user sees them.
#pragma once
#include <cstdint>
#include <string>

#include "platform/fixed_string.h"

namespace catalog {

// The link and the title first: a pass along the songs that looks at their
// titles (a search) then mostly reads one cache line of each song.
struct SongRec {
  SongRec* next = nullptr;
  FixedString<60> title = " ";
  FixedString<2> track = "0";
  int16_t minutes = 0;
  int16_t seconds = 0;
  FixedString<35> writer = " ";
};

struct ReleaseRec {
  FixedString<50> title = " ";
  int16_t year = 0;
  FixedString<10> catalogNumber = " ";
  int16_t typeIndex = 1;
  int16_t qualityIndex = 1;
  FixedString<15> company = " ";
  FixedString<50> producer = " ";
  int16_t mediaIndex = 1;
  SongRec* firstSong = nullptr;
  ReleaseRec* next = nullptr;
};

struct ArtistRec {
  FixedString<35> name = " ";
  int16_t styleIndex = 1;
  ReleaseRec* firstRelease = nullptr;
  ArtistRec* next = nullptr;
  int16_t swapFileNo = 0;
  int16_t swapRecordNo = 0;
  int16_t swappedReleaseCount = 0;
  bool hasSwapRecord = false;  // the location fields mean something only once set
};

// Sizes of the records in their DOS layout, counted against the heap.
constexpr int64_t kSongRecSize = 3 + 2 + 2 + 61 + 36 + 4;
constexpr int64_t kReleaseRecSize = 51 + 2 + 11 + 2 + 2 + 16 + 51 + 2 + 4 + 4;
constexpr int64_t kArtistRecSize = 36 + 2 + 4 + 4 + 2 + 2 + 2;
// Below this largest free block no record is created.
constexpr int64_t kRecordReserve = 5000;

// The fixed code tables; any index outside them gives "??" (type) or "???"
// (quality), never a read outside the table.
const char* TypeText(int typeIndex);
const char* QualityText(int qualityIndex);
constexpr int kTypeCount = 3;
constexpr int kQualityCount = 5;

// The messages of a record that cannot be made.
constexpr const char* kArtistMemoryMessage = "Not Enough Memory";
constexpr const char* kRecordMemoryMessage = "Not Enough Memory!";

// How a record that cannot be made is reported. The program installs its
// error box here; without one (a file format core on its own) nothing is
// shown and the caller only sees the none it gets back.
// Gives back the report it replaces.
using MemoryReport = void (*)(const char* message);
MemoryReport SetMemoryReport(MemoryReport report);

// New records with their starting values, or nullptr after the memory report.
ArtistRec* NewArtist();
ReleaseRec* NewRelease();
SongRec* NewSong();

// Records made apart from the catalog's own, on a thread of their own: a
// large file read in parts makes each part's records so. Nothing is counted
// against the heap until they are handed over; records never handed over go
// with the batch.
class RecordBatch {
 public:
  RecordBatch();
  ~RecordBatch();
  RecordBatch(const RecordBatch&) = delete;
  RecordBatch& operator=(const RecordBatch&) = delete;
  // Room for the records of up to `fileBytes` of a catalog file, the most
  // such bytes can hold but no more than `heapBytes` of the heap would
  // count, its pages taken only as records fill them.
  void ReserveFor(size_t fileBytes, int64_t heapBytes);

  // With their starting values; std::bad_alloc when the system has no room.
  ArtistRec* NewArtist();
  ReleaseRec* NewRelease();
  SongRec* NewSong();
  // What the records would count against the heap.
  int64_t HeapBytes() const { return heapBytes_; }

 private:
  friend bool HandOver(RecordBatch* const* batches, size_t count);
  struct Pools;
  Pools* pools_;
  int64_t heapBytes_ = 0;
};

// The records of all the batches become the catalog's, counted against the
// heap as if each had been made on its own. False, and nothing handed
// over, when the heap would not keep its reserve after all of them.
bool HandOver(RecordBatch* const* batches, size_t count);

// What the records of a catalog in memory count against the heap (releases
// paged out to the swap file count nothing).
int64_t HeapBytesOf(const ArtistRec* firstArtist);

void FreeSong(SongRec*& song);  // one song, not its successors
void FreeRelease(ReleaseRec*& release);
void FreeArtist(ArtistRec* artist);
void FreeCatalog(ArtistRec*& firstArtist);

int CountArtists(const ArtistRec* first);
int CountReleases(const ArtistRec* artist);
int CountSongs(const ReleaseRec* release);
// Whether the record is in the list (none holds nothing): a link kept from
// before, a hit or the current release, may name one deleted since.
bool HoldsRelease(const ArtistRec* artist, const ReleaseRec* release);
bool HoldsSong(const ReleaseRec* release, const SongRec* song);

// A release's total playing time: minutes + seconds / 60 summed in real numbers,
// the whole part as minutes, the fraction times 60 rounded as seconds (60
// carries into a minute). Shown by the release window and the CD label.
struct ReleaseTime {
  long minutes = 0;
  int seconds = 0;
};
ReleaseTime ReleaseTotal(const ReleaseRec* release);

}  // namespace catalog
