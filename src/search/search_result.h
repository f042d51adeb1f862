// The hits of a search, in catalog order, and the operations on their list.
#pragma once
#include <cstdint>

#include "platform/heap.h"


namespace catalog {
struct ArtistRec;
struct ReleaseRec;
struct SongRec;
}  // namespace catalog

namespace search {

struct SearchResult {
  catalog::ArtistRec* artist = nullptr;
  catalog::ReleaseRec* release = nullptr;  // none for an artist hit
  catalog::SongRec* song = nullptr;        // none for artist and release hits
  SearchResult* next = nullptr;
  // The field the hit was found with: rows, headings, following and adding
  // read the hit by it, whatever field the user has chosen since.
  int16_t field = 1;
  // Where the release stood in its artist's list and the song in its
  // release when found (1-based, 0 for none), so that following a hit finds
  // the same edition again.
  int16_t releasePosition = 0;
  int16_t songPosition = 0;
  // True when release and song are the hit's own copies (paging on), which
  // go with the hit.
  bool ownsCopies = false;
  // Taken from the pool of hits (NewSearchResult), not made with new.
  bool pooled = false;
};

// Size of a hit in its DOS layout (four links), plus the three places kept.
constexpr int64_t kSearchResultSize = 4 * platform::kLinkSize + 3 * platform::kIntSize;

// A hit with its starting values, from a pool: a search may find hundreds of
// thousands. What it counts against the heap is the caller's to take.
SearchResult* NewSearchResult();

int CountResults(const SearchResult* first);
// The n-th hit (1-based), or none.
SearchResult* ResultAt(SearchResult* first, int n);
// The 1-based position of a hit in the list, 0 when it is not in it.
int ResultPosition(const SearchResult* first, const SearchResult* hit);
// Releases every hit with its copies; the list becomes empty.
void FreeSearchResults(SearchResult*& first);

}  // namespace search
