// The tape's lists, its time arithmetic and the rules for adding songs.
#include "commands/mix_tape_commands.h"
#include "mixtape/mix_tape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/records.h"
#include "config/program_config.h"
#include "mixtape/mix_test_util.h"
#include "platform/machine.h"
#include "support/screen_test.h"
#include "ui/window_kit.h"

namespace {

using mixtape::Fit;
using mixtape::MixTape;
using mixtest::Put;

// Tests the tape model: its linked song lists, its sums of playing time, the choice of a side, and
// the commands that add a song or a whole release. The fit and time rules are checked with tables
// that rebuild the tape for each case, since songs left from one case would count against the
// next. Adding goes from a catalog song through Add to AddSongToMix, which picks a side and
// appends a copy, asking or reporting through boxes answered by queued keys. Choice 0 leaves the
// side open, while 1 and 2 name one.
class MixTapeTest : public vytest::ScreenTest {
 protected:
  void SetUp() override {
    ui::InitWindows();
    config::SetDefaultConfig();
    config::ComputeColorAttrs();
    tape_ = mixtape::NewMixTape();
    artist_ = catalog::NewArtist();
    artist_->name = "The Band";
    release_ = catalog::NewRelease();
    release_->title = "First Album";
  }
  void TearDown() override {
    mixtape::FreeMixTape(tape_);
    catalog::FreeRelease(release_);
    catalog::FreeArtist(artist_);
  }

  // A catalog song appended to the release.
  catalog::SongRec* Song(int minutes, int seconds, const std::string& title = "Tune") {
    catalog::SongRec* s = catalog::NewSong();
    s->minutes = static_cast<int16_t>(minutes);
    s->seconds = static_cast<int16_t>(seconds);
    s->title = title;
    // link points at the pointer to change, so an empty release, where that is firstSong itself,
    // needs no special case. Appending at the end keeps the order in which AddReleaseToMix will
    // judge the songs.
    catalog::SongRec** link = &release_->firstSong;
    while (*link) link = &(*link)->next;
    *link = s;
    return s;
  }

  bool Add(catalog::SongRec* song, int choice) {
    return mixtape::AddSongToMix(*tape_, artist_, release_, song, choice);
  }

  MixTape* tape_ = nullptr;
  catalog::ArtistRec* artist_ = nullptr;
  catalog::ReleaseRec* release_ = nullptr;
};

// Parts are passed on as written: seconds may exceed 59 and either part may be negative.
struct Length {
  int minutes, seconds;
};

// A song fits when the sum does not exceed the side length: 44:00 + 1:00 is exactly 2700 seconds
// and stays on side 1, while 1:01 makes 2701 and goes to side 2. Choice 0 tries side 1 first for
// each song, so a later short one can still go there. A named side that is full gives kSideFull
// instead of falling over to the other, and choice 3 gives kRefused.
TEST_F(MixTapeTest, FitRules) {
  struct Case {
    const char* what;
    int sideMinutes;
    std::vector<Length> side1, side2;
    Length song;
    int choice;
    Fit expected;
  } cases[] = {
      {"exact fit on side 1", 45, {{44, 0}}, {}, {1, 0}, 0, Fit::kSide1},
      {"one second over spills to side 2", 45, {{44, 0}}, {}, {1, 1}, 0, Fit::kSide2},
      {"a later short song still goes to side 1", 45, {{44, 0}}, {{1, 1}}, {0, 59}, 0, Fit::kSide1},
      {"fits nowhere", 45, {{44, 0}}, {{44, 30}}, {1, 1}, 0, Fit::kNowhere},
      {"0:00 fits a full side", 45, {{45, 0}}, {{45, 0}}, {0, 0}, 0, Fit::kSide1},
      {"side length 0 takes nothing", 0, {}, {}, {0, 1}, 0, Fit::kNowhere},
      {"side length 0 takes a 0:00 song", 0, {}, {}, {0, 0}, 0, Fit::kSide1},
      {"side 1 chosen and full: ask, never side 2", 45, {{45, 0}}, {}, {0, 1}, 1, Fit::kSideFull},
      {"side 2 chosen with room on side 1 too", 45, {}, {}, {3, 0}, 2, Fit::kSide2},
      {"side 2 chosen and full", 45, {}, {{44, 0}}, {1, 1}, 2, Fit::kSideFull},
      {"seconds carried: 44:30 + 0:30 leaves a minute", 45, {{44, 0}, {0, 30}, {0, 30}}, {},
       {0, 1}, 0, Fit::kSide2},
      // 600 minutes are 36000 seconds, past 16 bits: the room must not wrap.
      {"a 600-minute side", 600, {}, {}, {550, 0}, 0, Fit::kSide1},
      {"a 999-minute side nearly full", 999, {{998, 59}}, {}, {0, 1}, 1, Fit::kSide1},
      {"negative lengths do not break the sums", 45, {{-5, 0}}, {}, {49, 0}, 0, Fit::kSide1},
      {"not a side choice", 45, {}, {}, {1, 0}, 3, Fit::kRefused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mixtape::FreeMixTape(tape_);
    tape_ = mixtape::NewMixTape();
    tape_->sideMinutes = static_cast<int16_t>(c.sideMinutes);
    for (Length l : c.side1) Put(*tape_, 1, l.minutes, l.seconds);
    for (Length l : c.side2) Put(*tape_, 2, l.minutes, l.seconds);
    // 550 minutes are 33000 seconds, more than a signed 16-bit number holds, so the length is
    // passed as 64 bits.
    EXPECT_EQ(mixtape::ChooseSide(*tape_, int64_t{c.song.minutes} * 60 + c.song.seconds, c.choice),
              c.expected);
  }
}

TEST_F(MixTapeTest, TimeArithmetic) {
  struct Case {
    const char* what;
    int sideMinutes;
    std::vector<Length> songs;
    // An overrun carries its sign in both parts: 46:30 on 45 minutes is -90 seconds, split into -1
    // and -30. Half a minute over leaves minutes at 0 and only the seconds negative, so minutes
    // alone do not tell whether the side is over.
    Length total, remaining;  // SideTotal, SideRemaining
    bool overrun;
    const char* perSide;  // RemainingPerSide as FormatPlayTime writes it
  } cases[] = {
      {"empty side", 45, {}, {0, 0}, {45, 0}, false, "45:00"},
      {"30 + 30 seconds", 45, {{0, 30}, {0, 30}}, {1, 0}, {44, 0}, false, "44:00"},
      {"10:20 on 45", 45, {{10, 20}}, {10, 20}, {34, 40}, false, "34:40"},
      {"exactly full", 45, {{44, 0}, {1, 0}}, {45, 0}, {0, 0}, false, "0:00"},
      {"over by 30 seconds", 45, {{45, 30}}, {45, 30}, {0, -30}, true, "-0:30"},
      {"over by exactly a minute", 45, {{46, 0}}, {46, 0}, {-1, 0}, true, "-1:00"},
      {"46:30 on 45", 45, {{46, 30}}, {46, 30}, {-1, -30}, true, "-1:30"},
      {"seconds above 59 carry", 90, {{3, 75}, {2, 50}}, {7, 5}, {82, 55}, false, "82:55"},
      {"long totals", 999, {{500, 0}, {400, 59}}, {900, 59}, {98, 1}, false, "98:01"},
      {"side length 0", 0, {}, {0, 0}, {0, 0}, false, "0:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mixtape::FreeMixTape(tape_);
    tape_ = mixtape::NewMixTape();
    tape_->sideMinutes = static_cast<int16_t>(c.sideMinutes);
    // Songs go on side 2 only, so side 1 must still show its whole length below; swapped sides
    // would be caught.
    for (Length l : c.songs) Put(*tape_, 2, l.minutes, l.seconds);
    // Seconds are carried into minutes here: 3:75 + 2:50 is 5 minutes and 125 seconds, so 7:05.
    mixtape::PlayTime total = mixtape::SideTotal(*tape_, 2);
    EXPECT_EQ(total.minutes, c.total.minutes);
    EXPECT_EQ(total.seconds, c.total.seconds);
    mixtape::PlayTime left = mixtape::SideRemaining(*tape_, 2);
    EXPECT_EQ(left.minutes, c.remaining.minutes);
    EXPECT_EQ(left.seconds, c.remaining.seconds);
    EXPECT_EQ(mixtape::SideOverrun(*tape_, 2), c.overrun);
    mixtape::PlayTime side1, side2;
    mixtape::RemainingPerSide(*tape_, side1, side2);
    EXPECT_EQ(mixtape::FormatPlayTime(side2.minutes, side2.seconds), c.perSide);
    EXPECT_EQ(mixtape::FormatPlayTime(side1.minutes, side1.seconds),
              mixtape::FormatPlayTime(c.sideMinutes, 0));
  }
}

// Both parts are joined into seconds before the sign is written: -2 and 30 give -90, so -1:30.
// With 0 and -30 the minutes cannot carry the sign, yet the text must start with -0.
TEST_F(MixTapeTest, FormatPlayTime) {
  struct Case {
    int minutes, seconds;
    const char* text;
  } cases[] = {
      {0, 5, "0:05"},    {10, 0, "10:00"}, {4, 7, "4:07"},     {125, 30, "125:30"},
      {0, 0, "0:00"},    {3, 59, "3:59"},  {-1, -30, "-1:30"}, {0, -30, "-0:30"},
      {-2, 30, "-1:30"},  // minutes and seconds of opposite signs are summed first
  };
  for (const Case& c : cases)
    EXPECT_EQ(mixtape::FormatPlayTime(c.minutes, c.seconds), c.text) << c.minutes << " " << c.seconds;
}

TEST_F(MixTapeTest, ListOperations) {
  mixtape::MixSong* a = Put(*tape_, 1, 1, 0, "A");
  mixtape::MixSong* b = Put(*tape_, 1, 1, 0, "B");
  mixtape::MixSong* c = Put(*tape_, 1, 1, 0, "C");
  EXPECT_EQ(mixtape::CountMixSongs(*tape_, 1), 3);
  EXPECT_EQ(mixtape::CountMixSongs(*tape_, 2), 0);
  // Positions count from 1, so 0 and 4 are outside a list of three and give null.
  EXPECT_EQ(mixtape::MixSongAt(*tape_, 1, 0), nullptr);
  EXPECT_EQ(mixtape::MixSongAt(*tape_, 1, 2), b);
  EXPECT_EQ(mixtape::MixSongAt(*tape_, 1, 4), nullptr);
  EXPECT_EQ(mixtape::MixSongPosition(*tape_, 1, c), 3);
  EXPECT_EQ(mixtape::MixSongPosition(*tape_, 2, c), 0);
  EXPECT_EQ(mixtape::PreviousMixSong(*tape_, 1, a), a);
  EXPECT_EQ(mixtape::PreviousMixSong(*tape_, 1, c), b);
  EXPECT_EQ(mixtape::LastMixSong(*tape_, 1), c);
  // Unlinking succeeds only on the side that holds the song, and it does not free it: b then
  // belongs to the caller and is freed below, or the heap count at the end would not be 0.
  EXPECT_TRUE(mixtape::UnlinkMixSong(*tape_, 1, b));
  EXPECT_FALSE(mixtape::UnlinkMixSong(*tape_, 2, a));
  EXPECT_EQ(mixtest::Titles(*tape_, 1), "A,C");
  mixtape::FreeMixSong(b);

  // Every song and the tape go back to the heap.
  mixtape::FreeMixTape(tape_);
  EXPECT_EQ(tape_, nullptr);
  catalog::FreeRelease(release_);
  catalog::FreeArtist(artist_);
  artist_ = nullptr;
  release_ = nullptr;
  EXPECT_EQ(platform::heap().Used(), 0);
}

// Texts of 60, 35 and 50 characters must arrive whole. The tape's song owns its values, so later
// edits to the catalog song do not reach it.
TEST_F(MixTapeTest, AddedSongIsACopyCutToItsFields) {
  artist_->name = std::string(35, 'n');
  release_->title = std::string(50, 'r');
  catalog::SongRec* song = Song(3, 45, std::string(60, 't'));
  song->title = std::string(60, 't');
  ASSERT_TRUE(Add(song, 0));
  const mixtape::MixSong* m = tape_->side1Songs;
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->songTitle.str(), std::string(60, 't'));
  EXPECT_EQ(m->artistName.str(), std::string(35, 'n'));
  EXPECT_EQ(m->releaseTitle.str(), std::string(50, 'r'));
  EXPECT_EQ(m->minutes, 3);
  EXPECT_EQ(m->seconds, 45);
  EXPECT_EQ(TextAt(23, 69, 12), "Mix Modified");

  // Changing or dropping the catalog song leaves the tape alone.
  song->title = "Changed";
  song->minutes = 9;
  catalog::FreeRelease(release_);
  EXPECT_EQ(m->songTitle.str(), std::string(60, 't'));
  EXPECT_EQ(m->minutes, 3);
}

TEST_F(MixTapeTest, SongTitleOfSeventyCharactersKeepsSixty) {
  mixtape::MixSong copy;
  // Ten b's follow the 60 characters that fit: a single b in the result would mean the cut came
  // too late.
  copy.songTitle = std::string(60, 'a') + std::string(10, 'b');
  EXPECT_EQ(copy.songTitle.str(), std::string(60, 'a'));
}

// The indicator comes on even though nothing is added, and no box opens, since none could be
// answered without a queued key.
TEST_F(MixTapeTest, NoSongAddsNothingButMarksTheMix) {
  EXPECT_FALSE(Add(nullptr, 0));
  EXPECT_EQ(TextAt(23, 69, 12), "Mix Modified");
  EXPECT_EQ(mixtape::CountMixSongs(*tape_, 1), 0);
  EXPECT_EQ(keys().Pending(), 0u);
}

TEST_F(MixTapeTest, ASongThatFitsNowhereReportsIt) {
  tape_->sideMinutes = 0;
  PaintPattern();
  auto before = Cells();
  keys().Enter();  // the error box waits for a key
  EXPECT_FALSE(Add(Song(0, 1), 0));
  EXPECT_EQ(mixtape::CountMixSongs(*tape_, 1) + mixtape::CountMixSongs(*tape_, 2), 0);
  ASSERT_EQ(machine_.speaker().Tones().size(), 2u);  // the error box's two tones
  EXPECT_EQ(keys().Pending(), 0u);
  // Only the indicator changed; the box is gone.
  auto after = Cells();
  for (size_t i = 0; i < after.size(); ++i) {
    // Cells run row by row, 80 to a row, counted from 0: i / 80 == 22 is screen row 23, where Mix
    // Modified appears.
    if (i / 80 == 22 || i / 80 == 24) continue;  // the indicator row, the message area
    EXPECT_EQ(after[i], before[i]) << i;
  }

  // The box itself, caught while it waits.
  EXPECT_THROW(Add(Song(0, 1), 0), platform::KeysExhausted);
  EXPECT_EQ(TextAt(12, 26, 31), "Current Song won't fit on tape!");
  EXPECT_EQ(TextAt(13, 34, 15), "Song NOT added.");
}

TEST_F(MixTapeTest, AChosenFullSideAsksAndNeverUsesTheOther) {
  Put(*tape_, 1, 45, 0);
  catalog::SongRec* song = Song(2, 0);

  keys().Enter();  // No, the default
  EXPECT_FALSE(Add(song, 1));
  EXPECT_EQ(mixtape::CountMixSongs(*tape_, 1), 1);
  EXPECT_EQ(mixtape::CountMixSongs(*tape_, 2), 0);

  keys().Ext(platform::key::kLeft).Enter();  // Yes
  EXPECT_TRUE(Add(song, 1));
  EXPECT_EQ(mixtape::CountMixSongs(*tape_, 1), 2);
  EXPECT_EQ(mixtape::CountMixSongs(*tape_, 2), 0);
  EXPECT_TRUE(mixtape::SideOverrun(*tape_, 1));

  EXPECT_THROW(Add(song, 1), platform::KeysExhausted);
  EXPECT_EQ(TextAt(11, 29, 22), "Side Full! Add Anyway?");
}

TEST_F(MixTapeTest, AReleaseIsJudgedSongBySong) {
  // One fills side 1 to 6 of 10 minutes, so Two goes to side 2. Three brings side 1 to 9. Four
  // would need 14 or 11 minutes and is refused on both.
  tape_->sideMinutes = 10;
  Song(6, 0, "One");
  Song(6, 0, "Two");
  Song(3, 0, "Three");
  Song(5, 0, "Four");  // fits nowhere by now: its own error box
  keys().Enter();
  mixtape::AddReleaseToMix(*tape_, artist_, release_, 0);
  EXPECT_EQ(mixtest::Titles(*tape_, 1), "One,Three");
  EXPECT_EQ(mixtest::Titles(*tape_, 2), "Two");
  EXPECT_EQ(keys().Pending(), 0u);
  EXPECT_EQ(machine_.speaker().Tones().size(), 2u);
  EXPECT_EQ(TextAt(25, 12, 52), std::string(52, ' '));  // the status is cleared again
  EXPECT_EQ(tape_->side1Songs->artistName.str(), "The Band");
  EXPECT_EQ(tape_->side1Songs->releaseTitle.str(), "First Album");

  // With a side named, each song that does not fit asks on its own: No, Yes,
  // No, No.
  tape_->sideMinutes = 0;
  keys().Enter().Ext(platform::key::kLeft).Enter().Enter().Enter();
  mixtape::AddReleaseToMix(*tape_, artist_, release_, 2);
  // Only Two was answered with Yes, and it joins the copy already on side 2, as a song may appear
  // twice.
  EXPECT_EQ(mixtest::Titles(*tape_, 2), "Two,Two");
  EXPECT_EQ(keys().Pending(), 0u);

  // No release: nothing.
  mixtape::AddReleaseToMix(*tape_, artist_, nullptr, 0);
  EXPECT_EQ(mixtape::CountMixSongs(*tape_, 1), 2);
}

TEST_F(MixTapeTest, AFullHeapAddsNothing) {
  catalog::SongRec* song = Song(1, 0);
  int64_t free = platform::heap().FreeBytes();
  // Leaves kMixSongSize - 1 bytes free, one too few for a tape song. The catalog song has to be
  // allocated before the free space is measured, or it would take from what is left.
  ASSERT_TRUE(platform::heap().Take(free - mixtape::kMixSongSize + 1));
  keys().Enter();
  EXPECT_FALSE(Add(song, 0));
  EXPECT_EQ(mixtape::CountMixSongs(*tape_, 1), 0);
  platform::heap().Give(free - mixtape::kMixSongSize + 1);
}

}  // namespace
