/*
 * Checks how artist, release and song records are made, counted and freed. An artist heads a list
 * of releases, a release heads a list of songs, and artists are linked to one another. The
 * used-byte count of the platform heap shows whether freeing gave everything back. Filling that
 * heap first brings up the low-memory error box, which is then checked through queued keys and the
 * text on screen.
 */
#include "catalog/records.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "config/program_config.h"
#include "platform/machine.h"
#include "state/app_state.h"
#include "support/screen_test.h"
#include "ui/field_table.h"
#include "ui/window_kit.h"

using catalog::ArtistRec;
using catalog::ReleaseRec;
using catalog::SongRec;

namespace {

class RecordsTest : public vytest::ScreenTest {
 protected:
  void SetUp() override {
    // The defaults come first: the tests expect style 1 to be "Pop/Rock" and the media name "CD",
    // and both are looked up through config.
    config::SetDefaultConfig();
    config::ComputeColorAttrs();
    ui::InitWindows();
    // The program shows the memory box; AppState installs it.
    InstallStateReports();
  }

  // Holds all but `bytes` of the free heap until the test ends.
  void LeaveFree(int64_t bytes) {
    // With 1000 bytes free and `bytes` at 100, 900 are taken. The amount is kept so that a looping
    // test can give it back before its next round.
    held_ = platform::heap().FreeBytes() - bytes;
    ASSERT_TRUE(platform::heap().Take(held_));
  }

  // An artist with `releases` releases of `songs` songs each.
  static ArtistRec* MakeArtist(int releases, int songs) {
    ArtistRec* a = catalog::NewArtist();
    // Points at the link to fill next, so the first release and later ones are attached alike.
    // With no releases the loop is skipped and the list stays null.
    ReleaseRec** rl = &a->firstRelease;
    for (int r = 0; r < releases; ++r) {
      *rl = catalog::NewRelease();
      SongRec** sl = &(*rl)->firstSong;
      for (int s = 0; s < songs; ++s) {
        *sl = catalog::NewSong();
        sl = &(*sl)->next;
      }
      rl = &(*rl)->next;
    }
    return a;
  }

  int64_t held_ = 0;
};

TEST_F(RecordsTest, NewRecordsStartWithTheirValues) {
  ArtistRec* a = catalog::NewArtist();
  ASSERT_NE(a, nullptr);
  // Text fields start as one blank, not as an empty string; a song's track starts as "0".
  EXPECT_EQ(a->name, " ");
  EXPECT_EQ(a->styleIndex, 1);
  EXPECT_EQ(config::StyleName(a->styleIndex), "Pop/Rock");
  EXPECT_EQ(a->firstRelease, nullptr);
  EXPECT_EQ(a->next, nullptr);
  EXPECT_EQ(a->swapFileNo, 0);
  EXPECT_EQ(a->swapRecordNo, 0);
  EXPECT_EQ(a->swappedReleaseCount, 0);
  EXPECT_EQ(catalog::CountReleases(a), 0);

  ReleaseRec* r = catalog::NewRelease();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->title, " ");
  EXPECT_EQ(r->year, 0);
  EXPECT_EQ(r->catalogNumber, " ");
  EXPECT_STREQ(catalog::TypeText(r->typeIndex), "LP");
  EXPECT_STREQ(catalog::QualityText(r->qualityIndex), "AAD");
  EXPECT_EQ(config::MediaName(r->mediaIndex), "CD");
  EXPECT_EQ(r->company, " ");
  EXPECT_EQ(r->producer, " ");
  EXPECT_EQ(r->firstSong, nullptr);
  EXPECT_EQ(r->next, nullptr);

  SongRec* s = catalog::NewSong();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->track, "0");
  EXPECT_EQ(s->minutes, 0);
  EXPECT_EQ(s->seconds, 0);
  EXPECT_EQ(s->title, " ");
  EXPECT_EQ(s->writer, " ");
  EXPECT_EQ(s->next, nullptr);

  // The three records are not linked to each other, so each has to be freed by itself.
  EXPECT_EQ(platform::heap().Used(),
            catalog::kArtistRecSize + catalog::kReleaseRecSize + catalog::kSongRecSize);
  catalog::FreeSong(s);
  EXPECT_EQ(s, nullptr);
  catalog::FreeRelease(r);
  EXPECT_EQ(r, nullptr);
  catalog::FreeArtist(a);
  EXPECT_EQ(platform::heap().Used(), 0);
}

TEST_F(RecordsTest, CodeTablesAreSafeForAnyIndex) {
  // The position is the index passed in: 1 to 3 are real types, while 0 and 4 lie just outside and
  // give the filler text.
  const char* types[] = {"??", "LP", "EP", "SP", "??"};
  for (int i = 0; i <= 4; ++i) EXPECT_STREQ(catalog::TypeText(i), types[i]) << i;
  const char* qualities[] = {"???", "AAD", "ADD", "DAD", "DDD", "N/A", "???"};
  for (int i = 0; i <= 6; ++i) EXPECT_STREQ(catalog::QualityText(i), qualities[i]) << i;
  for (int i : {-32768, -1, 32767}) {
    EXPECT_STREQ(catalog::TypeText(i), "??");
    EXPECT_STREQ(catalog::QualityText(i), "???");
  }
}

// Hides the record type behind void* so that one loop can run all three makers. The artist's
// message has no exclamation mark, unlike the other two.
struct Maker {
  const char* what;
  std::function<void*()> make;
  const char* message;
};

const Maker kMakers[] = {
    {"artist", [] { return static_cast<void*>(catalog::NewArtist()); }, "Not Enough Memory"},
    {"release", [] { return static_cast<void*>(catalog::NewRelease()); }, "Not Enough Memory!"},
    {"song", [] { return static_cast<void*>(catalog::NewSong()); }, "Not Enough Memory!"},
};

TEST_F(RecordsTest, ExactlyTheReserveStillMakesARecord) {
  for (const Maker& m : kMakers) {
    SCOPED_TRACE(m.what);
    LeaveFree(catalog::kRecordReserve);
    void* record = m.make();
    EXPECT_NE(record, nullptr);
    EXPECT_TRUE(machine_.speaker().Tones().empty());
    if (std::string(m.what) == "artist") {
      // The cast must match the maker used. FreeRelease and FreeSong null the caller's pointer, so
      // those branches need a named variable.
      catalog::FreeArtist(static_cast<ArtistRec*>(record));
    } else if (std::string(m.what) == "release") {
      auto* r = static_cast<ReleaseRec*>(record);
      catalog::FreeRelease(r);
    } else {
      auto* s = static_cast<SongRec*>(record);
      catalog::FreeSong(s);
    }
    // Must come before the next round, which overwrites held_.
    platform::heap().Give(held_);
    EXPECT_EQ(platform::heap().Used(), 0);
  }
}

TEST_F(RecordsTest, BelowTheReserveNothingIsMadeAndTheBoxSaysWhy) {
  for (const Maker& m : kMakers) {
    SCOPED_TRACE(m.what);
    ui::InitWindows();
    LeaveFree(catalog::kRecordReserve - 1);
    const int64_t used = platform::heap().Used();

    // Queued before the call because the box waits for a key; none pending afterwards shows that
    // the box took it.
    keys().Enter();
    EXPECT_EQ(m.make(), nullptr);
    EXPECT_EQ(keys().Pending(), 0u);
    EXPECT_EQ(platform::heap().Used(), used);
    EXPECT_EQ(ui::WindowCount(), 0);

    // Without a key the box is still on screen when the keyboard runs dry.
    EXPECT_THROW(m.make(), platform::KeysExhausted);
    EXPECT_EQ(TextAt(9, 36, 13), "Error Message");
    std::string text = m.message;
    int len = static_cast<int>(text.size());
    // Both lengths start at column 33: 17 characters give 42 - 18 / 2, and 18 give 42 - 19 / 2,
    // rounded down to 9.
    EXPECT_EQ(TextAt(12, 42 - (len + 1) / 2, len + 1), text + " ");
    EXPECT_EQ(TextAt(13, 22, 40), std::string(40, ' '));

    // The exception left the box open, so the windows are reset before the next round.
    ui::InitWindows();
    platform::heap().Give(platform::heap().Used());
  }
}

TEST_F(RecordsTest, FreeArtistReleasesEverythingItOwns) {
  const int64_t start = platform::heap().Used();
  ArtistRec* a = MakeArtist(3, 2);
  const int64_t records = platform::heap().Used() - start;
  EXPECT_EQ(records,
            catalog::kArtistRecSize + 3 * catalog::kReleaseRecSize + 6 * catalog::kSongRecSize);
  EXPECT_EQ(catalog::CountReleases(a), 3);
  for (ReleaseRec* r = a->firstRelease; r; r = r->next) EXPECT_EQ(catalog::CountSongs(r), 2);

  catalog::FreeArtist(a);
  EXPECT_EQ(platform::heap().Used(), start);

  catalog::FreeArtist(nullptr);
  ReleaseRec* none = nullptr;
  catalog::FreeRelease(none);
  SongRec* noSong = nullptr;
  catalog::FreeSong(noSong);
  EXPECT_EQ(platform::heap().Used(), start);
}

TEST_F(RecordsTest, FreeCatalogAndCounts) {
  EXPECT_EQ(catalog::CountArtists(nullptr), 0);
  EXPECT_EQ(catalog::CountReleases(nullptr), 0);
  EXPECT_EQ(catalog::CountSongs(nullptr), 0);

  ArtistRec* first = MakeArtist(2, 3);
  first->next = MakeArtist(0, 0);
  first->next->next = MakeArtist(1, 1);
  EXPECT_EQ(catalog::CountArtists(first), 3);
  // Counting starts at the record passed in, not at the head of the list.
  EXPECT_EQ(catalog::CountArtists(first->next), 2);
  EXPECT_EQ(catalog::CountReleases(first->next), 0);
  EXPECT_EQ(catalog::CountSongs(first->firstRelease), 3);

  catalog::FreeCatalog(first);
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(platform::heap().Used(), 0);
}

}  // namespace
