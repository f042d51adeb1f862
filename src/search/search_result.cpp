#include "search/search_result.h"

#include <new>

#include "catalog/records.h"
#include "platform/machine.h"

namespace search {

namespace {

// Never destroyed: the hits may still be freed while the program ends.
platform::SlotPool& HitPool() {
  static platform::SlotPool* pool = new platform::SlotPool(sizeof(SearchResult), alignof(SearchResult));
  return *pool;
}

}  // namespace

SearchResult* NewSearchResult() {
  auto* hit = new (HitPool().Take()) SearchResult;
  hit->pooled = true;
  return hit;
}

int CountResults(const SearchResult* first) {
  int n = 0;
  for (const SearchResult* r = first; r; r = r->next) ++n;
  return n;
}

SearchResult* ResultAt(SearchResult* first, int n) {
  if (n < 1) return nullptr;
  SearchResult* r = first;
  for (int i = 1; r && i < n; ++i) r = r->next;
  return r;
}

int ResultPosition(const SearchResult* first, const SearchResult* hit) {
  int n = 1;
  for (const SearchResult* r = first; r; r = r->next, ++n)
    if (r == hit) return n;
  return 0;
}

void FreeSearchResults(SearchResult*& first) {
  // The state record may outlive the machine at exit; then there is no heap
  // left to give back to.
  bool account = platform::HasMachine();
  while (first) {
    SearchResult* next = first->next;
    int64_t bytes = kSearchResultSize;
    if (first->ownsCopies) {
      if (first->release) {
        delete first->release;
        bytes += catalog::kReleaseRecSize;
      }
      if (first->song) {
        delete first->song;
        bytes += catalog::kSongRecSize;
      }
    }
    if (first->pooled) {
      first->~SearchResult();
      HitPool().Give(first);
    } else {
      delete first;
    }
    if (account) platform::heap().Give(bytes);
    first = next;
  }
}

}  // namespace search
