/*
 * Runs a search over the linked catalog of artists, releases and songs, and later leads a stored
 * hit back to its record. SearchCatalog sets up one Matcher from the criteria, walks the lists in
 * order and hands each match to a HitList, which charges the heap before it links the hit into the
 * caller's list. The pass descends only as deep as the chosen field needs. LocateHit works in the
 * other direction, by pointer or by recorded position and titles, depending on whether the hit
 * owns copies.
 */
#include "search/search_match.h"

#include <array>
#include <charconv>
#include <cstring>

#include "catalog/records.h"
#include "catalog/swap_file.h"
#include "platform/machine.h"
#include "platform/number_text.h"
#include "platform/text.h"

namespace search {

namespace {

// a-z to A-Z, every other byte itself: the program's UpperCase as a table.
constexpr std::array<unsigned char, 256> MakeFoldTable() {
  std::array<unsigned char, 256> t{};
  for (int c = 0; c < 256; ++c)
    t[static_cast<size_t>(c)] = static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return t;
}
constexpr std::array<unsigned char, 256> kFold = MakeFoldTable();

// The key is already folded; the text is folded where it is stored.
bool ContainsFolded(std::string_view text, std::string_view key) { return platform::ContainsFoldedBy<kFold>(text, key); }

std::string Fold(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char keeps bytes above 127 from becoming negative indexes where char is
  // signed.
  for (char& c : out) c = static_cast<char>(kFold[static_cast<unsigned char>(c)]);
  return out;
}

// The comparison of one search, set up once for the whole pass.
class Matcher {
 public:
  explicit Matcher(const SearchCriteria& c)
      : field_(c.field), caseSensitive_(c.caseSensitive),
        key_(c.caseSensitive ? c.key : Fold(c.key)) {
    // When the key doesn't parse, lengthKey_ stays false and ComparesSongs tells the pass to leave
    // every song alone.
    if (IsLengthField(field_)) lengthKey_ = ParseWholeNumber(c.key, minutes_);
  }

  bool ComparesSongs() const { return !IsLengthField(field_) || lengthKey_; }

  bool Text(std::string_view text) const {
    if (caseSensitive_) return text.find(key_) != std::string_view::npos;
    return ContainsFolded(text, key_);
  }

  bool Artist(const catalog::ArtistRec& a) const { return Text(a.name.view()); }

  bool Release(const catalog::ReleaseRec& r) const {
    switch (field_) {
      case kReleaseName: return Text(r.title.view());
      case kReleaseYear: {
        char year[8];
        // to_chars writes no terminator, so the text's length comes from the end pointer. The year
        // is matched as text: key "99" finds both 1990 and 1899.
        const char* end = std::to_chars(year, year + sizeof year, r.year).ptr;
        return Text(std::string_view(year, static_cast<size_t>(end - year)));
      }
      case kProducer: return Text(r.producer.view());
      default: return false;
    }
  }

  bool Song(const catalog::SongRec& s) const {
    switch (field_) {
      case kSongName: return Text(s.title.view());
      case kSongWriter: return Text(s.writer.view());
      // With N = 3, songs of 2:59 and 3:00 match but 3:01 does not. A song of exactly 3:00 also
      // matches kSongLonger.
      case kSongShorter: return s.minutes < minutes_ || (s.minutes == minutes_ && s.seconds == 0);
      case kSongLonger: return s.minutes >= minutes_;
      default: return false;
    }
  }

 private:
  int field_;
  bool caseSensitive_;
  std::string key_;
  bool lengthKey_ = false;
  long minutes_ = 0;
};

// Appends hits at the end of the list; the tail is kept so each append is
// one step.
class HitList {
 public:
  // tail_ holds the address of the link to fill next, at first the caller's head itself, so an
  // empty list needs no special case. Hits already in the list stay in front.
  HitList(SearchResult*& head, bool copies) : copies_(copies), tail_(&head) {
    while (*tail_) tail_ = &(*tail_)->next;
  }

  // False when there is no room for the hit: a hit is held to the reserve
  // every catalog record leaves for the boxes and editors after it.
  bool Add(catalog::ArtistRec* artist, catalog::ReleaseRec* release, catalog::SongRec* song,
           int field, int releasePosition, int songPosition) {
    // This sum must agree with what FreeSearchResults gives back for the same hit, or the heap
    // accounting drifts.
    int64_t bytes = kSearchResultSize;
    if (copies_) {
      if (release) bytes += catalog::kReleaseRecSize;
      if (song) bytes += catalog::kSongRecSize;
    }
    platform::Heap& heap = platform::heap();
    // The reserve is tested first, so nothing is taken when it is lacking. On either failure the
    // list is unchanged.
    if (heap.LargestFreeBlock() < catalog::kRecordReserve || !heap.Take(bytes))
      return false;

    SearchResult* hit = NewSearchResult();
    hit->artist = artist;
    hit->field = static_cast<int16_t>(field);
    hit->releasePosition = static_cast<int16_t>(releasePosition);
    hit->songPosition = static_cast<int16_t>(songPosition);
    hit->ownsCopies = copies_;
    hit->release = copies_ && release ? CopyRelease(*release) : release;
    hit->song = copies_ && song ? CopySong(*song) : song;
    *tail_ = hit;
    tail_ = &hit->next;
    ++count_;
    return true;
  }

  long count() const { return count_; }

 private:
  static catalog::ReleaseRec* CopyRelease(const catalog::ReleaseRec& r) {
    auto* c = new catalog::ReleaseRec(r);
    // The copied links still point at the catalog's records, which the hit does not own, so they
    // are cut.
    c->firstSong = nullptr;
    c->next = nullptr;
    return c;
  }
  static catalog::SongRec* CopySong(const catalog::SongRec& s) {
    auto* c = new catalog::SongRec(s);
    c->next = nullptr;
    return c;
  }

  bool copies_;
  SearchResult** tail_;
  long count_ = 0;
};

// A position kept in a hit; a list longer than a 16-bit number can count
// simply has no place remembered beyond it.
int Place(int position) { return position <= INT16_MAX ? position : 0; }

}  // namespace

// Only a single blank is refused; a key of two blanks is searched for.
bool HasSearchKey(std::string_view key) { return !key.empty() && key != " "; }

bool ParseWholeNumber(std::string_view key, long& value) {
  return platform::ParseNumber(key, platform::kTypedClamped, value);
}

bool ContainsKey(std::string_view text, std::string_view key, bool caseSensitive) {
  if (caseSensitive) return text.find(key) != std::string_view::npos;
  return ContainsFolded(text, Fold(key));
}

PassOutcome SearchCatalog(catalog::ArtistRec* firstArtist, const SearchCriteria& criteria,
                          bool copies, SearchResult*& results, const PassProgress& progress) {
  PassOutcome out;
  // A field number outside 1 to 8 is reported as kNoKey too, and results is left untouched.
  if (!HasSearchKey(criteria.key) || criteria.field < 1 || criteria.field > kFieldCount) {
    out.result = PassResult::kNoKey;
    return out;
  }
  const Matcher match(criteria);
  const bool compareSongs = match.ComparesSongs();
  if (!compareSongs) out.result = PassResult::kNotANumber;
  const int field = criteria.field;
  HitList hits(results, copies);
  PassStep step;
  step.artistTotal = catalog::CountArtists(firstArtist);

  auto report = [&](PassStep::Kind kind) {
    // Calling an empty std::function would throw, so a pass without a callback skips the report.
    if (!progress) return;
    step.kind = kind;
    progress(step);
  };

  // Both outer loops test this flag instead of returning, so an artist whose visit has begun still
  // reaches EndVisit.
  bool full = false;
  for (catalog::ArtistRec* artist = firstArtist; artist && !full; artist = artist->next) {
    ++step.artistNumber;
    report(PassStep::kArtist);
    // Artist names are compared before BeginVisit, so this search never asks for an artist's
    // releases.
    if (field == kArtistName) {
      if (match.Artist(*artist) && !hits.Add(artist, nullptr, nullptr, field, 0, 0)) full = true;
      continue;
    }
    // firstRelease is read only after this call. pagedIn must go back to the matching EndVisit,
    // after which release and song pointers may no longer hold; that is what copies are for.
    bool pagedIn = catalog::BeginVisit(artist);
    int releasePosition = 0;
    for (catalog::ReleaseRec* release = artist->firstRelease; release && !full;
         release = release->next) {
      ++releasePosition;
      report(PassStep::kRelease);
      if (IsReleaseField(field)) {
        if (match.Release(*release) &&
            !hits.Add(artist, release, nullptr, field, Place(releasePosition), 0))
          full = true;
        continue;
      }
      if (!compareSongs) continue;
      int songPosition = 0;
      for (catalog::SongRec* song = release->firstSong; song; song = song->next) {
        ++songPosition;
        if (!match.Song(*song)) continue;
        if (!hits.Add(artist, release, song, field, Place(releasePosition), Place(songPosition))) {
          full = true;
          break;
        }
      }
    }
    catalog::EndVisit(artist, pagedIn);
  }
  // Counts the hits of this pass only, not those that were in results before.
  out.hits = hits.count();
  if (full) out.result = PassResult::kOutOfMemory;
  return out;
}

HitPlace LocateHit(const SearchResult& hit) {
  HitPlace place;
  if (!hit.artist) return place;
  catalog::ReleaseRec* first = hit.artist->firstRelease;
  place.release = first;
  if (!hit.release) return place;

  // Without copies the hit names the catalog's records themselves: they are
  // found by identity, and one no longer in the list is never read.
  if (!hit.ownsCopies) {
    // Only addresses are compared, and the song is looked for only within the matched release. If
    // none matches, the artist's first release stands in with exact false.
    for (catalog::ReleaseRec* r = first; r; r = r->next) {
      if (r != hit.release) continue;
      place.release = r;
      place.exact = true;
      for (catalog::SongRec* g = r->firstSong; g && hit.song; g = g->next)
        if (g == hit.song) place.song = g;
      break;
    }
    return place;
  }

  catalog::ReleaseRec* found = nullptr;
  int n = 1;
  // Position 0, which Place gives beyond 32767, skips this step. At the recorded place the title
  // alone decides, so a changed year does not lose the release.
  for (catalog::ReleaseRec* r = first; r && hit.releasePosition > 0; r = r->next, ++n) {
    if (n == hit.releasePosition) {
      if (r->title == hit.release->title) found = r;
      break;
    }
  }
  // Suppose the hit was release 3 and another was inserted before it: place 3 now has a different
  // title, and this scan finds the release at 4.
  for (catalog::ReleaseRec* r = first; r && !found; r = r->next)
    if (r->title == hit.release->title && r->year == hit.release->year) found = r;
  if (found) {
    place.release = found;
    place.exact = true;
  }
  if (!hit.song || !place.release) return place;

  n = 1;
  for (catalog::SongRec* g = place.release->firstSong; g && hit.songPosition > 0; g = g->next, ++n) {
    if (n == hit.songPosition) {
      if (g->title == hit.song->title) place.song = g;
      break;
    }
  }
  // Runs only when the recorded position gave no song; the first equal title wins, so duplicates
  // resolve to the earliest.
  for (catalog::SongRec* g = place.release->firstSong; g && !place.song; g = g->next)
    if (g->title == hit.song->title) place.song = g;
  return place;
}

}  // namespace search
