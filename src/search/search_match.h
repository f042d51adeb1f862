// The headless search: the matching rules of the eight fields and one pass
// over the catalog that collects the hits. No screen; progress goes through a
// callback and the outcome comes back as a value.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "search/search_result.h"

namespace catalog {
struct ArtistRec;
}

namespace search {

// The fields a search can look in, numbered as the user sees them.
enum SearchField : int16_t {
  kArtistName = 1,
  kReleaseName = 2,
  kReleaseYear = 3,
  kProducer = 4,
  kSongName = 5,
  kSongWriter = 6,
  kSongShorter = 7,  // lasts at most N:00
  kSongLonger = 8,   // lasts at least N:00
};
constexpr int kFieldCount = 8;

inline bool IsReleaseField(int field) { return field >= kReleaseName && field <= kProducer; }
inline bool IsSongField(int field) { return field >= kSongName && field <= kSongLonger; }
inline bool IsLengthField(int field) { return field == kSongShorter || field == kSongLonger; }

struct SearchCriteria {
  int field = kArtistName;
  std::string key;  // as typed
  bool caseSensitive = false;
};

// A key worth searching for: neither empty nor a single blank.
bool HasSearchKey(std::string_view key);
// The key read as a whole number: leading blanks, an optional sign, decimal
// digits and nothing after them. Beyond the range of a song's minutes the
// value is held at a bound that compares the same way.
bool ParseWholeNumber(std::string_view key, long& value);
// The key occurs as a contiguous substring of the text; without case
// sensitivity both are compared with a-z taken as A-Z.
bool ContainsKey(std::string_view text, std::string_view key, bool caseSensitive);

// One step of a pass: each artist as it is reached (number n of total), and
// for fields 2-8 each release before it is compared.
struct PassStep {
  enum Kind { kArtist, kRelease } kind = kArtist;
  long artistNumber = 0;
  long artistTotal = 0;
};
using PassProgress = std::function<void(const PassStep&)>;

enum class PassResult {
  kCompleted,
  kNoKey,        // nothing searched
  kNotANumber,   // a length key that is not a whole number: every record visited, none compared
  kOutOfMemory,  // stopped at the first hit that found no room; the hits before it are kept
};

struct PassOutcome {
  PassResult result = PassResult::kCompleted;
  long hits = 0;
};

// Walks the catalog in its order and appends every hit to `results`. With
// `copies` each hit gets its own copies of release and song, so that it
// stays readable after its artist's releases are paged out again.
PassOutcome SearchCatalog(catalog::ArtistRec* firstArtist, const SearchCriteria& criteria,
                          bool copies, SearchResult*& results, const PassProgress& progress);

// What a hit names in the catalog as it now stands; the artist's releases
// must be in memory. Without copies: the hit's own release and song. With
// copies: the release at the place it was found while its title still
// agrees, else the first with the same title and year, else the artist's
// first release; the song likewise within that release by its title, else
// none.
struct HitPlace {
  catalog::ReleaseRec* release = nullptr;
  catalog::SongRec* song = nullptr;
  // The release is the hit's own edition, not the artist's first standing in.
  bool exact = false;
};
HitPlace LocateHit(const SearchResult& hit);

}  // namespace search
