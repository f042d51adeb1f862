#include "catalog/sort.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "catalog/records.h"
#include "catalog/swap_file.h"

namespace catalog {

namespace {

// A signed number as a prefix that orders the same way.
uint64_t NumberPrefix(int64_t value) { return static_cast<uint64_t>(value) ^ (uint64_t{1} << 63); }

// The first eight bytes, big-endian, padded with zeros: prefixes that differ
// order their texts, equal ones leave it to the whole texts.
uint64_t TextPrefix(const std::string& text) {
  uint64_t p = 0;
  for (size_t i = 0; i < 8; ++i)
    p = (p << 8) | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
  return p;
}

// a to z turned into capitals, every other code as it is.
std::string Capitals(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

void AddText(SortKeys& keys, std::string text) {
  keys.prefix.push_back(TextPrefix(text));
  keys.text.push_back(std::move(text));
}

// Everything but the link moves: the record keeps its place in the list.
template <typename Rec>
void ExchangeContents(Rec* a, Rec* b) {
  std::swap(*a, *b);
  std::swap(a->next, b->next);
}

// Record at final position p takes the contents that stood at order[p].
template <typename Rec>
void Rearrange(const std::vector<Rec*>& records, const std::vector<uint32_t>& order) {
  std::vector<bool> done(records.size(), false);
  for (size_t i = 0; i < records.size(); ++i) {
    if (done[i]) continue;
    size_t j = i;
    for (;;) {
      done[j] = true;
      size_t k = order[j];
      if (k == i) break;
      ExchangeContents(records[j], records[k]);
      j = k;
    }
  }
}

int64_t TotalSeconds(const ReleaseRec* release) {
  int64_t total = 0;
  for (const SongRec* s = release->firstSong; s; s = s->next)
    total += int64_t{s->minutes} * 60 + s->seconds;
  return total;
}

}  // namespace

std::vector<uint32_t> ExchangeOrder(const SortKeys& keys, const SortProgress& progress) {
  const size_t n = keys.prefix.size();
  std::vector<uint32_t> order;
  if (n == 0) return order;
  const bool hasText = !keys.text.empty();
  auto less = [&](uint32_t x, uint32_t y) {
    if (keys.prefix[x] != keys.prefix[y]) return keys.prefix[x] < keys.prefix[y];
    return hasText && keys.text[x] < keys.text[y];
  };

  // Each key replaced by its rank among the distinct keys: one key is less
  // than another exactly when its rank is, so the quadratic part compares
  // plain numbers.
  std::vector<uint32_t> byKey(n);
  for (size_t i = 0; i < n; ++i) byKey[i] = static_cast<uint32_t>(i);
  std::sort(byKey.begin(), byKey.end(), less);
  std::vector<uint32_t> rank(n);
  uint32_t r = 0;
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && less(byKey[i - 1], byKey[i])) ++r;
    rank[byKey[i]] = r;
  }

  // Each entry holds the rank of the record now at its position in the high
  // half and the list position its contents came from in the low half; the
  // entries move as the contents would. Exchanges are so frequent (this
  // procedure carries larger keys backwards all the time) that they are done
  // without branches.
  std::vector<uint64_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = (uint64_t{rank[i]} << 32) | i;
  constexpr uint64_t kRankBits = 0xFFFFFFFF00000000ull;
  const size_t last = n - 1;
  // Positions run to n inclusive; a walk past the last record stops on it,
  // so the last record is met once more in every step, and never exchanged
  // then, as it has just been compared.
  for (size_t j = 0; j <= n; ++j) {
    const size_t a = std::min(j, last);
    uint64_t held = v[a];  // A keeps collecting the smallest key seen so far
    for (size_t k = j; k <= last; ++k) {
      uint64_t e = v[k];
      // e's rank below held's: e < held's rank with a zero low half.
      uint64_t exchange = uint64_t{0} - static_cast<uint64_t>(e < (held & kRankBits));
      uint64_t diff = (e ^ held) & exchange;
      v[k] = e ^ diff;
      held ^= diff;
    }
    v[a] = held;
    if (progress) progress(static_cast<long>(j), static_cast<long>(n));
  }
  order.resize(n);
  for (size_t p = 0; p < n; ++p) order[p] = static_cast<uint32_t>(v[p]);
  return order;
}

void SortArtists(ArtistRec* firstArtist, int key, const SortProgress& progress) {
  if (!firstArtist) return;
  std::vector<ArtistRec*> records;
  for (ArtistRec* a = firstArtist; a; a = a->next) records.push_back(a);
  SortKeys keys;
  for (const ArtistRec* a : records) {
    if (key == kSortArtistsByName)
      AddText(keys, Capitals(a->name));
    else if (key == kSortArtistsByStyle)
      keys.prefix.push_back(NumberPrefix(a->styleIndex));
    else
      keys.prefix.push_back(0);
  }
  std::vector<uint32_t> order = ExchangeOrder(keys, progress);
  Rearrange(records, order);
  ArtistsMoved(records.data(), order.data(), order.size());
}

void SortReleases(ArtistRec* artist, int key, const SortProgress& progress) {
  if (!artist || !artist->firstRelease) return;
  std::vector<ReleaseRec*> records;
  for (ReleaseRec* r = artist->firstRelease; r; r = r->next) records.push_back(r);
  SortKeys keys;
  for (const ReleaseRec* r : records) {
    switch (key) {
      case kSortReleasesByTitle: AddText(keys, Capitals(r->title)); break;
      case kSortReleasesByYear: keys.prefix.push_back(NumberPrefix(r->year)); break;
      case kSortReleasesByMedia: keys.prefix.push_back(NumberPrefix(r->mediaIndex)); break;
      case kSortReleasesByLength: keys.prefix.push_back(NumberPrefix(TotalSeconds(r))); break;
      case kSortReleasesByQuality: keys.prefix.push_back(NumberPrefix(r->qualityIndex)); break;
      case kSortReleasesByCatalogNumber: AddText(keys, r->catalogNumber); break;
      default: keys.prefix.push_back(0); break;
    }
  }
  std::vector<uint32_t> order = ExchangeOrder(keys, progress);
  Rearrange(records, order);
  ReleasesMoved(artist, order.data(), order.size());
}

}  // namespace catalog
