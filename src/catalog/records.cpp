#include "catalog/records.h"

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
