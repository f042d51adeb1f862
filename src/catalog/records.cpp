#include "catalog/records.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "catalog/swap_file.h"
#include "platform/machine.h"

namespace catalog {

namespace {

const char* const kTypeTexts[kTypeCount] = {"LP", "EP", "SP"};
const char* const kQualityTexts[kQualityCount] = {"AAD", "ADD", "DAD", "DDD", "N/A"};

MemoryReport g_memoryReport = nullptr;

// Every record is counted against the heap and needs the reserve left before
// it is made, so that a box or an editor still has room after it.
bool TakeRecord(int64_t size, const char* message) {
  platform::Heap& heap = platform::heap();
  if (heap.LargestFreeBlock() < kRecordReserve || !heap.Take(size)) {
    if (g_memoryReport) g_memoryReport(message);
    return false;
  }
  return true;
}

// The records of each kind come from a pool of their own: a catalog read
// from its file makes them by the hundred thousand, one after another, and
// frees them all together when the next is opened. The pools are never
// destroyed, since a catalog may still be freed while the program ends.
template <class Rec>
platform::SlotPool& PoolOf() {
  static platform::SlotPool* pool = new platform::SlotPool(sizeof(Rec), alignof(Rec));
  return *pool;
}

template <class Rec>
Rec* Make() {
  return new (PoolOf<Rec>().Take()) Rec;
}

template <class Rec>
void Unmake(Rec* rec) {
  rec->~Rec();
  PoolOf<Rec>().Give(rec);
}

}  // namespace

const char* TypeText(int typeIndex) {
  if (typeIndex < 1 || typeIndex > kTypeCount) return "??";
  return kTypeTexts[typeIndex - 1];
}

const char* QualityText(int qualityIndex) {
  if (qualityIndex < 1 || qualityIndex > kQualityCount) return "???";
  return kQualityTexts[qualityIndex - 1];
}

MemoryReport SetMemoryReport(MemoryReport report) {
  MemoryReport previous = g_memoryReport;
  g_memoryReport = report;
  return previous;
}

ArtistRec* NewArtist() {
  if (!TakeRecord(kArtistRecSize, kArtistMemoryMessage)) return nullptr;
  return Make<ArtistRec>();
}

ReleaseRec* NewRelease() {
  if (!TakeRecord(kReleaseRecSize, kRecordMemoryMessage)) return nullptr;
  return Make<ReleaseRec>();
}

SongRec* NewSong() {
  if (!TakeRecord(kSongRecSize, kRecordMemoryMessage)) return nullptr;
  return Make<SongRec>();
}

struct RecordBatch::Pools {
  platform::SlotPool artists{sizeof(ArtistRec), alignof(ArtistRec)};
  platform::SlotPool releases{sizeof(ReleaseRec), alignof(ReleaseRec)};
  platform::SlotPool songs{sizeof(SongRec), alignof(SongRec)};
};

RecordBatch::RecordBatch() : pools_(new Pools) {}
RecordBatch::~RecordBatch() { delete pools_; }

void RecordBatch::ReserveFor(size_t fileBytes, int64_t heapBytes) {
  // The fewest bytes of the file each record takes: a song its track, its
  // title and "0 0" with their line ends; a release a title of one
  // character and six lines of which four hold a number; an artist an
  // empty line, a name line and its style. No more records than the heap
  // could keep are ever made.
  const auto most = [heapBytes](size_t records, int64_t recordBytes) {
    const int64_t fit = heapBytes < 0 ? 0 : heapBytes / recordBytes + 1;
    return std::min<size_t>(records, static_cast<size_t>(fit));
  };
  pools_->songs.ReserveRoom(most(fileBytes / 6, kSongRecSize) * sizeof(SongRec));
  pools_->releases.ReserveRoom(most(fileBytes / 15, kReleaseRecSize) * sizeof(ReleaseRec));
  pools_->artists.ReserveRoom(most(fileBytes / 4, kArtistRecSize) * sizeof(ArtistRec));
}

ArtistRec* RecordBatch::NewArtist() {
  void* slot = pools_->artists.Take();
  heapBytes_ += kArtistRecSize;
  return new (slot) ArtistRec;
}

ReleaseRec* RecordBatch::NewRelease() {
  void* slot = pools_->releases.Take();
  heapBytes_ += kReleaseRecSize;
  return new (slot) ReleaseRec;
}

SongRec* RecordBatch::NewSong() {
  void* slot = pools_->songs.Take();
  heapBytes_ += kSongRecSize;
  return new (slot) SongRec;
}

bool HandOver(RecordBatch* const* batches, size_t count) {
  int64_t total = 0;
  for (size_t i = 0; i < count; ++i) total += batches[i]->heapBytes_;
  platform::Heap& heap = platform::heap();
  // Made one by one, each record would have needed the reserve left before
  // it; all of them fit so when it is still left after the last.
  if (heap.FreeBytes() - total < kRecordReserve || !heap.Take(total)) return false;
  for (size_t i = 0; i < count; ++i) {
    PoolOf<ArtistRec>().Adopt(batches[i]->pools_->artists);
    PoolOf<ReleaseRec>().Adopt(batches[i]->pools_->releases);
    PoolOf<SongRec>().Adopt(batches[i]->pools_->songs);
    batches[i]->heapBytes_ = 0;
  }
  return true;
}

int64_t HeapBytesOf(const ArtistRec* firstArtist) {
  int64_t bytes = 0;
  for (const ArtistRec* a = firstArtist; a; a = a->next) {
    bytes += kArtistRecSize;
    for (const ReleaseRec* r = a->firstRelease; r; r = r->next) {
      bytes += kReleaseRecSize;
      for (const SongRec* s = r->firstSong; s; s = s->next) bytes += kSongRecSize;
    }
  }
  return bytes;
}

void FreeSong(SongRec*& song) {
  if (!song) return;
  Unmake(song);
  song = nullptr;
  platform::heap().Give(kSongRecSize);
}

void FreeRelease(ReleaseRec*& release) {
  if (!release) return;
  SongRec* song = release->firstSong;
  while (song) {
    SongRec* next = song->next;
    FreeSong(song);
    song = next;
  }
  Unmake(release);
  release = nullptr;
  platform::heap().Give(kReleaseRecSize);
}

void FreeArtist(ArtistRec* artist) {
  if (!artist) return;
  ArtistFreed(artist);  // no remembered place may name it afterwards
  ReleaseRec* release = artist->firstRelease;
  while (release) {
    ReleaseRec* next = release->next;
    FreeRelease(release);
    release = next;
  }
  Unmake(artist);
  platform::heap().Give(kArtistRecSize);
}

void FreeCatalog(ArtistRec*& firstArtist) {
  ArtistRec* artist = firstArtist;
  while (artist) {
    ArtistRec* next = artist->next;
    FreeArtist(artist);
    artist = next;
  }
  firstArtist = nullptr;
}

int CountArtists(const ArtistRec* first) {
  int n = 0;
  for (const ArtistRec* a = first; a; a = a->next) ++n;
  return n;
}

int CountReleases(const ArtistRec* artist) {
  if (!artist) return 0;
  int n = 0;
  for (const ReleaseRec* r = artist->firstRelease; r; r = r->next) ++n;
  return n;
}

bool HoldsRelease(const ArtistRec* artist, const ReleaseRec* release) {
  for (const ReleaseRec* r = artist ? artist->firstRelease : nullptr; r; r = r->next)
    if (r == release) return true;
  return false;
}

bool HoldsSong(const ReleaseRec* release, const SongRec* song) {
  for (const SongRec* g = release ? release->firstSong : nullptr; g; g = g->next)
    if (g == song) return true;
  return false;
}

ReleaseTime ReleaseTotal(const ReleaseRec* release) {
  double total = 0;
  for (const SongRec* s = release ? release->firstSong : nullptr; s; s = s->next)
    total += s->minutes + s->seconds / 60.0;
  ReleaseTime t;
  t.minutes = static_cast<long>(std::trunc(total));
  t.seconds = static_cast<int>(std::lround((total - std::trunc(total)) * 60));
  if (t.seconds >= 60) {
    t.minutes += 1;
    t.seconds = 0;
  }
  return t;
}

int CountSongs(const ReleaseRec* release) {
  if (!release) return 0;
  int n = 0;
  for (const SongRec* s = release->firstSong; s; s = s->next) ++n;
  return n;
}

}  // namespace catalog
