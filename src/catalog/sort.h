// Sorting the artist list and one artist's release list in ascending order of
// one key. The records stay where they are in their lists; their contents are
// exchanged, so every link into a list keeps naming the same place.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace catalog {

struct ArtistRec;

// Key numbers of the Sort menu.
enum ArtistSortKey : int {
  kSortArtistsByName = 0,
  kSortArtistsByStyle = 1,
};
enum ReleaseSortKey : int {
  kSortReleasesByTitle = 0,
  kSortReleasesByYear = 2,
  kSortReleasesByMedia = 3,
  kSortReleasesByLength = 4,
  kSortReleasesByQuality = 5,
  kSortReleasesByCatalogNumber = 6,
};

// Called after every outer step of the exchange sort with the step j (0 to n)
// and n, so the last call reports n of n.
using SortProgress = std::function<void(long step, long count)>;

// One key per record, in list order: `prefix` orders the records, and where
// two prefixes are equal `text` (when given) decides, compared byte by byte
// as unsigned codes with a shorter text before a longer one that begins with
// it.
struct SortKeys {
  std::vector<uint64_t> prefix;
  std::vector<std::string> text;  // empty for a numeric key
};

// The order the exchange procedure leaves: for j = 0 to n, the record at j
// (positions past the end meaning the last record) is compared with every
// record k = j to n and exchanged with it whenever the key at k is strictly
// less. Equal keys are never exchanged, so the result is fixed but not
// stable. Returns, for every final position p, the list position whose
// record ends at p. Runs in quadratic time over an index of the keys.
std::vector<uint32_t> ExchangeOrder(const SortKeys& keys, const SortProgress& progress);

// Names and titles compare in capitals (a to z only).
void SortArtists(ArtistRec* firstArtist, int key, const SortProgress& progress);
// Sorts the artist's releases in memory. An unknown key compares nothing: the
// list keeps its order, and the progress still runs.
void SortReleases(ArtistRec* artist, int key, const SortProgress& progress);

}  // namespace catalog
