/*
 * Exercises the catalog search without its window: which records a key selects for each field, how
 * length keys are read, what memory a hit holds and where a hit leads back into the catalog. The
 * fixtures build a small catalog under s_.firstArtist, SearchCatalog walks it and puts its hits on
 * the list at s_.searchResults, and the tests read that list or pass a hit on to LocateHit. Hits
 * either point at the catalog's records or hold copies of them, and several tests turn on that
 * difference. Tests of memory use measure the shared platform heap, so they compare differences
 * and not absolute figures.
 */
#include "search/search_match.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "catalog/records.h"
#include "search/search_result.h"
#include "search_fixture.h"

namespace {

using search::PassOutcome;
using search::PassResult;
using search::PassStep;
using search::SearchCriteria;
using searchtest::ArtistPlan;
using searchtest::DescribeAll;

// Three artists whose names, titles, years, producers, writers and lengths
// give every rule something to find, and to miss, inside longer words.
std::vector<ArtistPlan> Fixture() {
  // The years 1969, 2190 and 2019 hold "19" at the start, in the middle and at the end. "Dreamy"
  // has no songs, so a search by song or length also has to pass an empty song list.
  return {
      {"The Beatles", 1,
       {{"Abbey Road", 1969, "George Martin",
         {{"Come Together", "Lennon", 4, 20},
          {"Something", "Harrison", 3, 3},
          {"Octopus's Garden", "Starr", 2, 51}}},
        {"Let It Be", 1970, "Phil Spector",
         {{"Get Back", "Lennon/McCartney", 3, 0}, {"Let It Be", "McCartney", 4, 3}}}}},
      {"BEATLEMANIA", 2, {{"Live", 2019, " ", {{"Help", "x", 2, 59}, {"Yesterday", "x", 3, 1}}}}},
      {"beat happening", 3,
       {{"Jamboree", 2190, "Calvin", {{"Indian Summer", "Johnson", 3, 0}, {"Bewitched", "y", 4, 10}}},
        {"Dreamy", 2005, " ", {}}}},
  };
}

// Gives each test a newly built catalog, so a test may free or change records without touching the
// next one.
class SearchMatchTest : public searchtest::SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    s_.firstArtist = searchtest::BuildCatalog(Fixture());
  }

  // Clears the old hits first, so the list afterwards belongs to this search alone and can be
  // compared with the returned count. No progress callback is passed. With `copies` false the hits
  // point into the catalog.
  PassOutcome Search(int field, const std::string& key, bool caseSensitive = false,
                     bool copies = false) {
    search::ClearSearchResults(s_);
    return search::SearchCatalog(s_.firstArtist, {field, key, caseSensitive}, copies,
                                 s_.searchResults, nullptr);
  }
};

TEST_F(SearchMatchTest, EachFieldFindsItsHitsInCatalogOrder) {
  struct Case {
    int field;
    const char* key;
    bool caseSensitive;
    std::vector<std::string> hits;
  };
  // The fields run 1 artist name, 2 release title, 3 year, 4 producer, 5 song title, 6 writer, 7
  // length at most and 8 length at least. Both length bounds are inclusive: a song of 3:00 is
  // found by field 7 and by field 8 with key "3", while 2:59 fits only the first and 3:01 only the
  // second. "-1" is a valid number that no song can meet, so that search completes with no hits.
  const Case cases[] = {
      // Without case sensitivity any mixture of cases, also inside longer words.
      {1, "BEAT", false, {"The Beatles", "BEATLEMANIA", "beat happening"}},
      {1, "beat", false, {"The Beatles", "BEATLEMANIA", "beat happening"}},
      {1, "BEAT", true, {"BEATLEMANIA"}},
      {1, "beat", true, {"beat happening"}},
      {2, "be", false, {"The Beatles/Abbey Road", "The Beatles/Let It Be"}},
      {2, "Be", true, {"The Beatles/Let It Be"}},
      // The year's digits at the start, in the middle and at the end.
      {3, "19", false,
       {"The Beatles/Abbey Road", "The Beatles/Let It Be", "BEATLEMANIA/Live", "beat happening/Jamboree"}},
      {3, "200", false, {"beat happening/Dreamy"}},
      {4, "SPECTOR", false, {"The Beatles/Let It Be"}},
      {5, "IT", false, {"The Beatles/Let It Be/Let It Be", "beat happening/Jamboree/Bewitched"}},
      {5, "it", true, {"beat happening/Jamboree/Bewitched"}},
      {6, "lennon", false,
       {"The Beatles/Abbey Road/Come Together", "The Beatles/Let It Be/Get Back"}},
      // At most N:00, and at least N:00, around 2:59, 3:00 and 3:01.
      {7, "3", false,
       {"The Beatles/Abbey Road/Octopus's Garden", "The Beatles/Let It Be/Get Back",
        "BEATLEMANIA/Live/Help", "beat happening/Jamboree/Indian Summer"}},
      {8, "3", false,
       {"The Beatles/Abbey Road/Come Together", "The Beatles/Abbey Road/Something",
        "The Beatles/Let It Be/Get Back", "The Beatles/Let It Be/Let It Be",
        "BEATLEMANIA/Live/Yesterday", "beat happening/Jamboree/Indian Summer",
        "beat happening/Jamboree/Bewitched"}},
      {8, " +4", false,
       {"The Beatles/Abbey Road/Come Together", "The Beatles/Let It Be/Let It Be",
        "beat happening/Jamboree/Bewitched"}},
      {7, "-1", false, {}},
      {5, "ZZZ", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.field) + " [" + c.key + "]" + (c.caseSensitive ? " cs" : ""));
    PassOutcome out = Search(c.field, c.key, c.caseSensitive);
    EXPECT_EQ(out.result, PassResult::kCompleted);
    // The returned count and the list are checked separately; comparing the whole list also fixes
    // the order and rules out duplicates.
    EXPECT_EQ(out.hits, static_cast<long>(c.hits.size()));
    EXPECT_EQ(DescribeAll(s_.searchResults), c.hits);
    // Each hit records the field that found it.
    for (auto* r = s_.searchResults; r; r = r->next) EXPECT_EQ(r->field, c.field);
  }
}

// For a text field an empty key or a single blank is no key at all. For a length field blanks are
// judged as a number instead, so "  " gives kNotANumber and not kNoKey.
TEST_F(SearchMatchTest, KeysThatAreNoKeyOrNoNumberFindNothing) {
  struct Case {
    int field;
    const char* key;
    PassResult result;
  };
  const Case cases[] = {
      {5, "", PassResult::kNoKey},     {1, " ", PassResult::kNoKey},
      {7, "3a", PassResult::kNotANumber}, {8, "3 ", PassResult::kNotANumber},
      {8, "  ", PassResult::kNotANumber}, {7, "-", PassResult::kNotANumber},
  };
  for (const Case& c : cases) {
    // The closing bar makes trailing blanks in the key visible in a failure message.
    SCOPED_TRACE(std::string(c.key) + "|");
    PassOutcome out = Search(c.field, c.key);
    EXPECT_EQ(out.result, c.result);
    EXPECT_EQ(out.hits, 0);
    EXPECT_EQ(s_.searchResults, nullptr);
  }
}

// Leading blanks, one sign and leading zeros are accepted, but something must follow the sign
// directly and nothing may follow the digits: "  12" is 12, while "3 " and "- 3" are refused.
TEST(SearchNumbers, WholeNumbersAsTheLengthFieldsReadThem) {
  struct Case {
    const char* key;
    bool ok;
    long value;
  };
  const Case cases[] = {
      {"3", true, 3},      {"  12", true, 12},   {"+7", true, 7},   {"-2", true, -2},
      {"007", true, 7},    {"3a", false, 0},     {"3 ", false, 0},  {"", false, 0},
      {" ", false, 0},     {"+", false, 0},      {"1.5", false, 0}, {"- 3", false, 0},
      // Beyond any song's minutes it still compares as a very large bound.
      {"9999999999999999999999", true, 100000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // No case expects -99, so a call that reports success without storing a value fails. After a
    // refusal the value is left unchecked.
    long v = -99;
    EXPECT_EQ(search::ParseWholeNumber(c.key, v), c.ok);
    if (c.ok) {
      EXPECT_EQ(v, c.value);
    }
  }
}

TEST(SearchText, OnlyLettersAToZFoldWithoutCaseSensitivity) {
  // The first word differs from the key only in its last byte, which must not fold; the match
  // comes from the second word.
  EXPECT_TRUE(search::ContainsKey("caf\x82 CAF\x90", "CAF\x90", false));
  EXPECT_FALSE(search::ContainsKey("caf\x82", "CAF\x90", false));  // é and É stay apart
  EXPECT_TRUE(search::ContainsKey("a-b", "A-B", false));
  // A key longer than the text must fail without reading past the text's end.
  EXPECT_FALSE(search::ContainsKey("ab", "abc", false));
  EXPECT_TRUE(search::ContainsKey("xxab", "AB", false));
}

// Every key in every text of a small alphabet, either case: found exactly
// where folding a-z to A-Z and looking for the key finds it.
TEST(SearchText, AKeyIsFoundWhereverItStandsWhateverItsLength) {
  // Two letters in both cases give matches that overlap and break off halfway, such as "aab" in
  // "aaab". The fifth byte lies outside A to Z and must match only itself.
  const char letters[] = {'a', 'B', 'b', 'A', '\x82'};
  // Reads n as a base-5 number, lowest digit first: word(7, 2) takes digits 2 and 1 and gives
  // "bB". Running n from 0 to 5^length - 1 therefore yields each word of that length once.
  auto word = [&](unsigned n, int length) {
    std::string w;
    for (int i = 0; i < length; ++i, n /= 5) w += letters[n % 5];
    return w;
  };
  // The plain model the search is measured against. It works on its own copy and shifts only a to
  // z, by the 32 that separates the cases in ASCII, so byte 0x82 stays as it is.
  auto fold = [](std::string w) {
    for (char& c : w)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return w;
  };
  // Texts of 0 to 5 letters make 3906 words and keys of 1 to 3 letters make 155, so about 605,000
  // pairs are tried in both modes. Keys start at length 1 because std::string::find reports an
  // empty key as found everywhere.
  for (int textLength = 0; textLength <= 5; ++textLength)
    for (unsigned t = 0; t < std::pow(5, textLength); ++t) {
      const std::string text = word(t, textLength);
      for (int keyLength = 1; keyLength <= 3; ++keyLength)
        for (unsigned k = 0; k < std::pow(5, keyLength); ++k) {
          const std::string key = word(k, keyLength);
          ASSERT_EQ(search::ContainsKey(text, key, false), fold(text).find(fold(key)) != std::string::npos)
              << "[" << text << "] [" << key << "]";
          ASSERT_EQ(search::ContainsKey(text, key, true), text.find(key) != std::string::npos)
              << "[" << text << "] [" << key << "]";
        }
    }
}

TEST_F(SearchMatchTest, TheProgressReportsEveryArtistAndReleaseVisited) {
  std::vector<std::string> steps;
  auto record = [&](const PassStep& st) {
    steps.push_back((st.kind == PassStep::kArtist ? "A" : "R") + std::to_string(st.artistNumber) +
                    "/" + std::to_string(st.artistTotal));
  };
  search::SearchCatalog(s_.firstArtist, {1, "x", false}, false, s_.searchResults, record);
  // A search by artist name does not go down to the releases, so no R step appears.
  EXPECT_EQ(steps, (std::vector<std::string>{"A1/3", "A2/3", "A3/3"}));

  // A length key that is no number still visits everything, comparing nothing.
  steps.clear();
  PassOutcome out =
      search::SearchCatalog(s_.firstArtist, {7, "x", false}, false, s_.searchResults, record);
  EXPECT_EQ(out.result, PassResult::kNotANumber);
  // An R step carries its artist's number, not one of its own: the two Beatles releases both
  // report R1/3.
  EXPECT_EQ(steps, (std::vector<std::string>{"A1/3", "R1/3", "R1/3", "A2/3", "R2/3", "A3/3",
                                             "R3/3", "R3/3"}));
}

TEST_F(SearchMatchTest, WithCopiesHitsStayReadableAfterTheCatalogGoes) {
  // Taken after SetUp built the catalog, so the difference below is the cost of the hits alone.
  const int64_t before = platform::heap().Used();
  Search(5, "e", false, true);
  // All nine song titles in the fixture contain an "e".
  ASSERT_EQ(search::CountResults(s_.searchResults), 9);
  search::SearchResult* hit = search::ResultAt(s_.searchResults, 2);  // Something
  catalog::ReleaseRec* original = s_.firstArtist->firstRelease;
  EXPECT_TRUE(hit->ownsCopies);
  EXPECT_NE(hit->release, original);
  EXPECT_EQ(hit->release->producer, "George Martin");
  EXPECT_EQ(hit->release->year, 1969);
  // The copied release and song are cut out of their lists, so following a copy's links never
  // leads into catalog records that may be gone.
  EXPECT_EQ(hit->release->firstSong, nullptr);
  EXPECT_EQ(hit->release->next, nullptr);
  EXPECT_NE(hit->song, original->firstSong->next);
  EXPECT_EQ(hit->song->track, "2");
  EXPECT_EQ(hit->song->writer, "Harrison");
  EXPECT_EQ(hit->song->next, nullptr);
  // Positions count from 1, within the artist and within the release. They still tell where the
  // hit stood once its pointers no longer match the catalog's.
  EXPECT_EQ(hit->releasePosition, 1);
  EXPECT_EQ(hit->songPosition, 2);
  // Each hit counts itself and its two copies against the heap.
  EXPECT_EQ(platform::heap().Used() - before,
            9 * (search::kSearchResultSize + catalog::kReleaseRecSize + catalog::kSongRecSize));

  // The releases go, as a page-out sends them to the swap file: the copies
  // are the hit's own.
  for (catalog::ArtistRec* a = s_.firstArtist; a; a = a->next) {
    // Each release is unhooked before it is freed, because its next pointer cannot be read
    // afterwards. The artists stay: a hit copies only its release and song.
    while (catalog::ReleaseRec* r = a->firstRelease) {
      a->firstRelease = r->next;
      catalog::FreeRelease(r);
    }
  }
  EXPECT_EQ(searchtest::Describe(*hit), "The Beatles/Abbey Road/Something");

  // Freeing the hits gives back exactly what they took.
  const int64_t withHits = platform::heap().Used();
  search::ClearSearchResults(s_);
  EXPECT_EQ(withHits - platform::heap().Used(),
            9 * (search::kSearchResultSize + catalog::kReleaseRecSize + catalog::kSongRecSize));
}

// Linked hits are valid only as long as the catalog records they point to.
TEST_F(SearchMatchTest, WithoutCopiesHitsPointIntoTheCatalog) {
  Search(5, "something");
  ASSERT_EQ(search::CountResults(s_.searchResults), 1);
  EXPECT_FALSE(s_.searchResults->ownsCopies);
  EXPECT_EQ(s_.searchResults->release, s_.firstArtist->firstRelease);
  EXPECT_EQ(s_.searchResults->song, s_.firstArtist->firstRelease->firstSong->next);
}

}  // namespace

namespace {

TEST_F(SearchMatchTest, NoRoomForAHitStopsTheSearchAndKeepsTheHitsBefore) {
  platform::Heap& heap = platform::heap();
  // Room for one hit above the reserve, and one byte more: the second hit
  // still finds the reserve free, the third does not.
  ASSERT_TRUE(heap.Take(heap.FreeBytes() - (catalog::kRecordReserve + search::kSearchResultSize + 1)));
  // Hits without copies cost kSearchResultSize each, which is what the room left above was
  // measured in.
  PassOutcome out = Search(5, "e");
  EXPECT_EQ(out.result, PassResult::kOutOfMemory);
  EXPECT_EQ(out.hits, 2);
  EXPECT_EQ(DescribeAll(s_.searchResults),
            (std::vector<std::string>{"The Beatles/Abbey Road/Come Together",
                                      "The Beatles/Abbey Road/Something"}));
  // The free space was the reserve plus one hit plus 1, and two hits came off it. The second one
  // therefore reached into the reserve, and the refused third took nothing.
  EXPECT_EQ(heap.FreeBytes(), catalog::kRecordReserve + 1 - search::kSearchResultSize);
}

// Two editions agree in title and year but hold "Bohemian Rhapsody" at positions 1 and 2, so
// choosing the wrong edition also shows in the song.
class LocateHitTest : public searchtest::SearchTest {
 protected:
  void SetUp() override {
    SearchTest::SetUp();
    s_.firstArtist = searchtest::BuildCatalog({
        {"Queen", 1,
         {{"Greatest Hits", 1981, " ", {{"Bohemian Rhapsody", "", 5, 55}, {"Another One", "", 3, 36}}},
          {"Greatest Hits", 1981, " ", {{"We Will Rock You", "", 2, 2}, {"Bohemian Rhapsody", "", 5, 55}}},
          {"Innuendo", 1991, " ", {}}}},
    });
  }
  // Counts from 1 and follows the live list without a check for its end, so n must not exceed the
  // artist's three releases.
  catalog::ReleaseRec* Release(int n) {
    catalog::ReleaseRec* r = s_.firstArtist->firstRelease;
    for (int i = 1; i < n; ++i) r = r->next;
    return r;
  }
  search::SearchResult* Hit(int n) { return search::ResultAt(s_.searchResults, n); }
};

// Title and year alone would send both hits to release 1. With copies the pointers cannot decide
// either, so the recorded position has to separate the editions.
TEST_F(LocateHitTest, TwoEditionsWithTheSameTitleAndYearEachOpenTheirOwn) {
  for (bool copies : {false, true}) {
    SCOPED_TRACE(copies ? "copies" : "links");
    search::ClearSearchResults(s_);
    search::SearchCatalog(s_.firstArtist, {5, "bohemian", false}, copies, s_.searchResults, nullptr);
    ASSERT_EQ(search::CountResults(s_.searchResults), 2);
    search::HitPlace first = search::LocateHit(*Hit(1));
    search::HitPlace second = search::LocateHit(*Hit(2));
    EXPECT_EQ(first.release, Release(1));
    EXPECT_EQ(first.song, Release(1)->firstSong);
    EXPECT_EQ(second.release, Release(2));
    EXPECT_EQ(second.song, Release(2)->firstSong->next);
    EXPECT_TRUE(second.exact);
  }
}

TEST_F(LocateHitTest, ACopyFallsBackToTheTitleAndYearThenToTheFirstRelease) {
  // The copies keep the titles as they were at the search, so the renames below make the catalog
  // disagree with the hit. The same hit is then located three times against the changing catalog.
  search::SearchCatalog(s_.firstArtist, {5, "bohemian", false}, true, s_.searchResults, nullptr);
  search::SearchResult* hit = Hit(2);

  // The edition at the hit's place was renamed: the first with the same title
  // and year stands in, and the song is found there by its title.
  Release(2)->title = "Greatest Hits II";
  search::HitPlace p = search::LocateHit(*hit);
  EXPECT_EQ(p.release, Release(1));
  // A release that agrees in title and year still counts as exact, even at another position.
  EXPECT_TRUE(p.exact);
  // The hit's song stood at position 2, but in this release that is "Another One", so the title
  // decides and leads to song 1.
  EXPECT_EQ(p.song, Release(1)->firstSong);

  // No release agrees any more: the artist's first, and no song of that title.
  Release(1)->title = "Best Of";
  Release(1)->firstSong->title = "Radio Ga Ga";
  p = search::LocateHit(*hit);
  EXPECT_EQ(p.release, Release(1));
  // Not exact marks a release that is merely the fallback; its lack of a matching song leaves the
  // song null.
  EXPECT_FALSE(p.exact);
  EXPECT_EQ(p.song, nullptr);

  // Back at its place, the song moved within the release: found by title.
  Release(2)->title = "Greatest Hits";
  Release(2)->firstSong->next->title = "Spread Your Wings";
  Release(2)->firstSong->title = "Bohemian Rhapsody";
  p = search::LocateHit(*hit);
  EXPECT_EQ(p.release, Release(2));
  // Position 2 now holds "Spread Your Wings", so a song's position counts only while the title
  // there agrees.
  EXPECT_EQ(p.song, Release(2)->firstSong);
}

// An artist hit has no release or song of its own, so only a release to open can be given.
TEST_F(LocateHitTest, AnArtistHitOpensTheFirstRelease) {
  search::SearchCatalog(s_.firstArtist, {1, "queen", false}, false, s_.searchResults, nullptr);
  search::HitPlace p = search::LocateHit(*Hit(1));
  EXPECT_EQ(p.release, Release(1));
  EXPECT_EQ(p.song, nullptr);
}

}  // namespace
