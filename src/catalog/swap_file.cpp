#include "catalog/swap_file.h"

#include "catalog/records.h"
#include "config/program_config.h"
#include "platform/dos_file.h"

// Paging keeps every artist's releases in memory until the swap records are
// written and read back; the release count shown while paging is on still
// follows the list, so nothing the user sees depends on it.
namespace catalog {

int InitSwap() {
  platform::dos::TextWriter w;
  std::string name = config::Config().swapDir.str() + "\\VYSWP0.SWP";
  if (int err = w.Create(name)) return err;
  return w.Commit();
}

void PageOut(ArtistRec* artist, bool write) {
  if (!artist || !config::Config().useSwapFile) return;
  if (write) artist->swappedReleaseCount = static_cast<int16_t>(CountReleases(artist));
}

void PageIn(ArtistRec*) {}

void ReserveSwapRecord(ArtistRec* artist) {
  if (artist) artist->swappedReleaseCount = 0;
}

void RemoveSwapFiles() {}

bool BeginVisit(ArtistRec*) { return false; }

void EndVisit(ArtistRec*, bool) {}

}  // namespace catalog
