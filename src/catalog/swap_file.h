// Paging of artists' releases to swap files (VYSWPn.SWP in the swap
// directory). With the configuration's swap flag on, only the artist records
// stay in memory; an artist's releases are appended to a swap file as one
// record whenever they leave memory, and read back from its newest record.
// With the flag off every operation here leaves the catalog as it is.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace catalog {

struct ArtistRec;
struct ReleaseRec;
struct SongRec;

// ---- The record bytes (no files, no screen) ----

// One record: the number line, the releases exactly as the catalog file
// writes them (an empty title as a single blank), and a "$$$$$" line. A text
// line made only of five or more "$" gets one "$" more, so that no field can
// pass for the end of a record.
std::string SwapRecordBytes(int recordNo, ReleaseRec* firstRelease);

enum class SwapRead {
  kRead,      // the record was found and read whole
  kNotFound,  // no record of that number before the end of the file
  kDamaged,   // the record ends early or holds a line that cannot be read
  kNoMemory,  // a release or song could not be allocated
};
struct SwapRecordRead {
  SwapRead status = SwapRead::kNotFound;
  ReleaseRec* firstRelease = nullptr;  // what was read, owned by the caller
};
// Finds record `recordNo` in the bytes of a swap file, skipping the records
// before it, and reads its releases. Whatever was read before a failure is
// kept.
SwapRecordRead ReadSwapRecord(std::string_view fileBytes, int recordNo);

// ---- The swap files ----

// What the paging layer has to tell the user; the window side installs it at
// start-up. `ioErrorExit` ends the program (a swap file that cannot be opened
// or read); should it return, the artist's list stays empty.
struct SwapReports {
  std::function<void(const std::string& line1, const std::string& line2)> error;
  std::function<void(int code, const std::string& operation, const std::string& file)> ioErrorExit;
};
void SetSwapReports(SwapReports reports);
const SwapReports& CurrentSwapReports();

// The program-wide counters: the file records are appended to, and the
// number the next record there gets (0 to 10).
struct SwapCounters {
  int16_t currentSwapFile = 0;
  int16_t nextSwapRecord = 0;
};
const SwapCounters& SwapState();
constexpr int kRecordsPerSwapFile = 11;

// swapDir + "\VYSWPn.SWP" for the first instance in the swap folder; a
// later instance that finds that series held uses "VYS1_n.SWP", "VYS2_n.SWP"...
std::string SwapFileName(int fileNo);

// Counters to 0 and the first swap file of a series no running instance holds
// created empty and locked for the run, paging on or off; 0 or the DOS error
// code.
int InitSwap();
// With write, the artist's releases go to a new record first; then (and
// without write) they leave memory. Nothing happens with paging off, for
// none, or for an artist without releases in memory. A record that cannot be
// written leaves the releases in memory after "Error writing to swap file." /
// "Changes NOT saved."; false then.
bool PageOut(ArtistRec* artist, bool write);
// The artist's newest record read back into its empty release list. Releases
// already in memory stay; an artist without a record gets none.
SwapRead PageIn(ArtistRec* artist);
// An empty record for an artist created in the artist window; when it cannot
// be written the artist has no record.
void ReserveSwapRecord(ArtistRec* artist);
// Deletes VYSWP0.SWP to VYSWPn.SWP, n = currentSwapFile (paging on). Also
// done on a fatal signal and by the I/O error exit.
void RemoveSwapFiles();

// Whether artists' releases go to swap files (the configuration's swap flag).
bool Paging();

// One step of a pass over the whole catalog: brings the artist's releases in
// when they are not in memory; true when this visit paged them in, so that
// EndVisit releases them again. An artist already in memory (the one open in
// the release window) is read from memory and keeps its releases.
bool BeginVisit(ArtistRec* artist);
// The same, telling in `whole` whether the releases came in whole: false when
// the artist's swap record could not be read (the list then holds what could).
bool BeginVisit(ArtistRec* artist, bool& whole);
void EndVisit(ArtistRec* artist, bool pagedIn);

// ---- The release window's place across a page-out ----

// Where the release window's release and song stood when their artist was
// paged out: positions from 1 in the artist's lists, 0 for none.
struct ReleasePlace {
  ArtistRec* artist = nullptr;
  int release = 0;
  int song = 0;
};
// Pages the artist out with writing after its release window has closed.
// When the releases leave memory the links into them are cleared, and their
// place is remembered so that they can be found again after a page-in.
void PageOutAfterWindow(ArtistRec* artist, ReleaseRec*& currentRelease, SongRec*& currentSong);
// The last place remembered; its artist is none once that artist is freed.
const ReleasePlace& RememberedPlace();
// The release and song at the remembered place, from the artist's releases
// in memory (bring them in with BeginVisit first); false when there is no
// such release.
bool FindRememberedRelease(ReleaseRec*& release, SongRec*& song);
// For a command run after the release window has closed (the CD label): the
// remembered release with its artist and song, the artist's releases brought
// in for the time of `use` and sent out again afterwards. False, with `use`
// not called, when there is no such release.
bool UseRememberedRelease(const std::function<void(ArtistRec*, ReleaseRec*, SongRec*)>& use);
void ForgetPlace();
// Called for every artist that is freed and every list that is sorted, so
// that the remembered place never names a freed record or moved contents.
void ArtistFreed(const ArtistRec* artist);
void ArtistsMoved(ArtistRec* const* records, const uint32_t* order, size_t count);
void ReleasesMoved(const ArtistRec* artist, const uint32_t* order, size_t count);

// Test hook: every swap write after this many more bytes fails as a full
// disk would; negative switches it off.
void InjectSwapWriteFailureAfter(long long bytes);

}  // namespace catalog
