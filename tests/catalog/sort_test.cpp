#include "catalog/sort.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "catalog/records.h"
#include "config/program_config.h"
#include "support/screen_test.h"

using catalog::ArtistRec;
using catalog::ReleaseRec;
using catalog::SongRec;

namespace {

class SortTest : public vytest::ScreenTest {
 public:
  struct Rel {
    const char* title;
    int year, media, quality;
    const char* catalogNumber;
    std::vector<std::pair<int, int>> songs;  // minutes, seconds
  };

 protected:
  void SetUp() override { config::SetDefaultConfig(); }
  void TearDown() override { catalog::FreeCatalog(first_); }

  // Artists in list order; `id` (kept in swapRecordNo, which moves with the
  // contents) tells records with equal keys apart.
  ArtistRec* Artists(const std::vector<std::pair<std::string, int>>& entries) {
    catalog::FreeCatalog(first_);
    ArtistRec** link = &first_;
    int id = 0;
    for (const auto& [name, style] : entries) {
      *link = catalog::NewArtist();
      (*link)->name = name;
      (*link)->styleIndex = static_cast<int16_t>(style);
      (*link)->swapRecordNo = static_cast<int16_t>(id++);
      link = &(*link)->next;
    }
    return first_;
  }

  static std::vector<int> Ids(const ArtistRec* a) {
    std::vector<int> out;
    for (; a; a = a->next) out.push_back(a->swapRecordNo);
    return out;
  }

  // One artist holding the releases; each release's id is kept in its
  // producer, which no key looks at.
  ArtistRec* WithReleases(const std::vector<Rel>& rels) {
    ArtistRec* a = Artists({{"X", 1}});
    ReleaseRec** link = &a->firstRelease;
    int id = 0;
    for (const Rel& r : rels) {
      ReleaseRec* rel = *link = catalog::NewRelease();
      rel->title = r.title;
      rel->year = static_cast<int16_t>(r.year);
      rel->mediaIndex = static_cast<int16_t>(r.media);
      rel->qualityIndex = static_cast<int16_t>(r.quality);
      rel->catalogNumber = r.catalogNumber;
      rel->producer = std::to_string(id++);
      SongRec** sl = &rel->firstSong;
      for (auto [m, s] : r.songs) {
        *sl = catalog::NewSong();
        (*sl)->minutes = static_cast<int16_t>(m);
        (*sl)->seconds = static_cast<int16_t>(s);
        sl = &(*sl)->next;
      }
      link = &rel->next;
    }
    return a;
  }

  static std::vector<int> ReleaseIds(const ArtistRec* a) {
    std::vector<int> out;
    for (const ReleaseRec* r = a->firstRelease; r; r = r->next) out.push_back(std::stoi(r->producer));
    return out;
  }

  ArtistRec* first_ = nullptr;
};

// The fixture: every key has ties, and the order each key leaves was worked
// out by hand through the exchange steps.
const std::vector<SortTest::Rel> kReleases = {
    {"beta", 1990, 2, 5, "b-1", {{3, 0}}},
    {"Alpha", 1985, 2, 2, "B-1", {{2, 0}, {1, 0}}},
    {"alpha", 1990, 1, 2, "A-1", {{1, 0}}},
    {"ALPHA", 1985, 1, 5, "a-1", {{2, 59}}},
};

TEST_F(SortTest, ReleasesByEveryKeyInTheExchangeOrder) {
  struct {
    int key;
    std::vector<int> order;
  } cases[] = {
      // Equal capitals keep no particular order; here the three alphas stay.
      {catalog::kSortReleasesByTitle, {1, 2, 3, 0}},
      // 1990 of release 0 is carried behind the other 1990: not stable.
      {catalog::kSortReleasesByYear, {1, 3, 2, 0}},
      {catalog::kSortReleasesByMedia, {2, 3, 0, 1}},
      // Whole seconds: 1:00, 2:59, then 3:00 and 2:00 + 1:00 tied.
      {catalog::kSortReleasesByLength, {2, 3, 0, 1}},
      {catalog::kSortReleasesByQuality, {1, 2, 0, 3}},
      // By code: every capital before any small letter.
      {catalog::kSortReleasesByCatalogNumber, {2, 1, 3, 0}},
      // No such key: nothing compares, nothing moves.
      {1, {0, 1, 2, 3}},
  };
  for (const auto& c : cases) {
    ArtistRec* a = WithReleases(kReleases);
    catalog::SortReleases(a, c.key, nullptr);
    EXPECT_EQ(ReleaseIds(a), c.order) << "key " << c.key;
  }
}

TEST_F(SortTest, ReleaseContentsMoveWithTheirSongsAndTheLinksStay) {
  ArtistRec* a = WithReleases(kReleases);
  std::vector<ReleaseRec*> places;
  for (ReleaseRec* r = a->firstRelease; r; r = r->next) places.push_back(r);
  catalog::SortReleases(a, catalog::kSortReleasesByYear, nullptr);
  std::vector<ReleaseRec*> after;
  for (ReleaseRec* r = a->firstRelease; r; r = r->next) after.push_back(r);
  EXPECT_EQ(after, places);  // same records in the same places
  ReleaseRec* r = a->firstRelease;
  EXPECT_EQ(r->title, "Alpha");
  EXPECT_EQ(r->year, 1985);
  EXPECT_EQ(r->catalogNumber, "B-1");
  EXPECT_EQ(r->qualityIndex, 2);
  EXPECT_EQ(catalog::CountSongs(r), 2);
  EXPECT_EQ(r->firstSong->minutes, 2);
  EXPECT_EQ(r->next->title, "ALPHA");
  EXPECT_EQ(r->next->firstSong->seconds, 59);
}

TEST_F(SortTest, LengthsAddUpBeyondSixteenBits) {
  // 2 x 32767 minutes would wrap in 16 bits and sort before one minute.
  ArtistRec* a = WithReleases({{"long", 0, 1, 1, " ", {{32767, 59}, {32767, 59}}},
                               {"short", 0, 1, 1, " ", {{1, 0}}},
                               {"none", 0, 1, 1, " ", {}},
                               {"minus", 0, 1, 1, " ", {{0, -5}}}});
  catalog::SortReleases(a, catalog::kSortReleasesByLength, nullptr);
  EXPECT_EQ(ReleaseIds(a), (std::vector<int>{3, 2, 1, 0}));
}

TEST_F(SortTest, ArtistsByNameAndStyle) {
  struct {
    std::vector<std::pair<std::string, int>> artists;
    int key;
    std::vector<int> order;
  } cases[] = {
      // Both spellings of alpha before beta.
      {{{"beta", 1}, {"Alpha", 1}, {"alpha", 1}}, catalog::kSortArtistsByName, {1, 2, 0}},
      // A shorter name before a longer one that begins with it, also past
      // the eighth character; capitals of a-z only, other codes as they are.
      {{{"The Beatles II", 1}, {"the beatles", 1}, {"THE BEAT", 1}, {"The Beatles", 1}},
       catalog::kSortArtistsByName,
       {2, 1, 3, 0}},
      {{{"\x8E" "bba", 1}, {"Zappa", 1}, {"zz", 1}, {"", 1}, {" ", 1}},
       catalog::kSortArtistsByName,
       {3, 4, 1, 2, 0}},
      // Style 1 first whatever the names; the two of style 2 come out
      // reversed, since the first is carried past the second.
      {{{"Ann", 2}, {"Bob", 2}, {"Cy", 1}}, catalog::kSortArtistsByStyle, {2, 1, 0}},
      {{{"Solo", 3}}, catalog::kSortArtistsByName, {0}},
  };
  for (const auto& c : cases) {
    ArtistRec* first = Artists(c.artists);
    catalog::SortArtists(first, c.key, nullptr);
    EXPECT_EQ(Ids(first), c.order) << c.artists[0].first;
  }
}

TEST_F(SortTest, AnArtistsReleasesAndSwapPlaceMoveWithIt) {
  ArtistRec* first = Artists({{"b", 1}, {"a", 1}});
  ReleaseRec* bRelease = first->firstRelease = catalog::NewRelease();
  first->swapFileNo = 3;
  first->swappedReleaseCount = 7;
  first->hasSwapRecord = true;
  ArtistRec* second = first->next;
  catalog::SortArtists(first, catalog::kSortArtistsByName, nullptr);
  EXPECT_EQ(first->name, "a");
  EXPECT_EQ(first->firstRelease, nullptr);
  EXPECT_FALSE(first->hasSwapRecord);
  EXPECT_EQ(first->next, second);
  EXPECT_EQ(second->name, "b");
  EXPECT_EQ(second->firstRelease, bRelease);
  EXPECT_EQ(second->swapFileNo, 3);
  EXPECT_EQ(second->swappedReleaseCount, 7);
  EXPECT_TRUE(second->hasSwapRecord);
  EXPECT_EQ(second->next, nullptr);
}

TEST_F(SortTest, ProgressReportsEveryStepUpToTheCount) {
  std::vector<std::pair<long, long>> calls;
  auto record = [&](long j, long n) { calls.emplace_back(j, n); };
  catalog::SortArtists(nullptr, catalog::kSortArtistsByName, record);
  EXPECT_TRUE(calls.empty());  // an empty list shows nothing

  catalog::SortArtists(Artists({{"one", 1}}), catalog::kSortArtistsByName, record);
  EXPECT_EQ(calls, (std::vector<std::pair<long, long>>{{0, 1}, {1, 1}}));

  calls.clear();
  catalog::SortReleases(WithReleases(kReleases), catalog::kSortReleasesByLength, record);
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls.back(), (std::pair<long, long>{4, 4}));
}

// The procedure as first written: every record found by walking from the head
// of the list, a walk past the end stopping on the last record, contents
// exchanged in place.
void LiteralExchangeSort(ArtistRec* first, bool byName) {
  if (!first) return;
  int n = catalog::CountArtists(first);
  auto at = [&](int pos) {
    ArtistRec* a = first;
    for (int i = 0; i < pos && a->next; ++i) a = a->next;
    return a;
  };
  auto capitals = [](std::string t) {
    for (char& c : t)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return t;
  };
  for (int j = 0; j <= n; ++j) {
    ArtistRec* a = at(j);
    for (int k = j; k <= n; ++k) {
      ArtistRec* b = at(k);
      bool less = byName ? capitals(b->name) < capitals(a->name) : b->styleIndex < a->styleIndex;
      if (less) {
        std::swap(*a, *b);
        std::swap(a->next, b->next);
      }
    }
  }
}

TEST_F(SortTest, TheIndexGivesTheLiteralProcedureOrderOnRandomLists) {
  std::mt19937 rng(12);
  const char* parts[] = {"a", "A", "b", "B", "ab", "AB", "the beatles", "The Beatles", "z"};
  for (int round = 0; round < 300; ++round) {
    int n = static_cast<int>(rng() % 25);
    std::vector<std::pair<std::string, int>> entries;
    for (int i = 0; i < n; ++i) {
      std::string name = parts[rng() % 9];
      if (rng() % 2) name += parts[rng() % 9];
      entries.emplace_back(name, static_cast<int>(rng() % 4) + 1);
    }
    bool byName = round % 2 == 0;
    int key = byName ? catalog::kSortArtistsByName : catalog::kSortArtistsByStyle;
    catalog::SortArtists(Artists(entries), key, nullptr);
    std::vector<int> fast = Ids(first_);
    ArtistRec* reference = Artists(entries);
    LiteralExchangeSort(reference, byName);
    ASSERT_EQ(fast, Ids(reference)) << "round " << round;
  }
}

}  // namespace
