// The mix tape file: the grammar byte for byte, damaged files, and the load
// and save commands with their prompts and messages.
#include "commands/mix_tape_commands.h"
#include "mixtape/mix_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "config/program_config.h"
#include "mixtape/mix_tape.h"
#include "mixtape/mix_test_util.h"
#include "platform/dos_file.h"
#include "state/app_state.h"
#include "support/screen_test.h"
#include "ui/status_line.h"
#include "ui/window_kit.h"

namespace {

using mixtape::MixReadStatus;
using mixtest::Put;
using mixtest::Titles;

// The tape of tests/data/mixtape/twosides.VYT.
void MakeTwoSides(mixtape::MixTape& t) {
  // Put appends, so t must be a fresh tape. The side length is not set here and stays at the new
  // tape's 45 minutes.
  t.side1Title = "Road Trip";
  t.side2Title = "Coming Home";
  Put(t, 1, 3, 45, "Highway Song", "The Drivers", "On the Road");
  Put(t, 1, 12, 5, "Long Way Round", "The Drivers", "On the Road");
  Put(t, 2, 0, 0, "Back Door", "Ann Other", "Singles");
}

// A tape as one line of text, for comparing whole tapes in a table.
std::string Describe(const mixtape::MixTape& t) {
  // Gives for example "45|T||[A/Art/Rel 3:45]|": minutes, both titles, then each side's songs
  // after a bar. Seconds are not padded, so 1:05 reads 1:5, and a side without songs leaves
  // nothing after its bar.
  std::string out = std::to_string(t.sideMinutes) + "|" + t.side1Title.str() + "|" +
                    t.side2Title.str();
  for (int side = 1; side <= 2; ++side) {
    out += "|";
    for (const mixtape::MixSong* s = mixtape::SideSongs(t, side); s; s = s->next)
      out += "[" + s->songTitle.str() + "/" + s->artistName.str() + "/" + s->releaseTitle.str() +
             " " + std::to_string(s->minutes) + ":" + std::to_string(s->seconds) + "]";
  }
  return out;
}

// Runs the load and save commands in a temporary directory with a scripted keyboard and a screen
// that can be read back. The tape in s_ is created in SetUp; a test that replaces it frees the old
// one first, which keeps the heap counts true.
class MixFileTest : public vytest::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    ui::InitWindows();
    config::SetDefaultConfig();
    config::ComputeColorAttrs();
    s_.mixTape = mixtape::NewMixTape();
  }
  void TearDown() override {
    // Switched off here as well, because a failed ASSERT can leave a test while the write failure
    // is still armed.
    platform::dos::InjectWriteFailureAfter(-1);
    TempDirTest::TearDown();
  }
  // Runs a command that asks for the file name, accepting the proposed one.
  void Save(const std::string& name) {
    // The name put here is the one the prompt proposes, and the queued Enter accepts it. A test
    // that expects an error box queues one more Enter beforehand; a command that asks for more
    // keys than were queued throws KeysExhausted.
    s_.mixFileName = name;
    keys().Enter();
    mixtape::SaveMixTape(s_);
  }
  void Load(const std::string& name) {
    s_.mixFileName = name;
    keys().Enter();
    mixtape::LoadMixTape(s_);
  }
  std::string Status() const {
    // The message is read from the middle of row 25 and its blanks are cut at both ends, so a test
    // need not know the column it starts in. A blank row gives an empty string.
    std::string t = TextAt(25, 12, 52);
    size_t a = t.find_first_not_of(' ');
    return a == std::string::npos ? "" : t.substr(a, t.find_last_not_of(' ') - a + 1);
  }

  AppState s_;
};

TEST_F(MixFileTest, SavedBytesMatchTheFixture) {
  MakeTwoSides(*s_.mixTape);
  // The mark is put up first, so that finding it gone after the save means something.
  ui::ShowMixModified(true);
  Save("twosides");
  // One Enter was enough: the save asked nothing beyond the name.
  EXPECT_EQ(keys().Pending(), 0u);
  ASSERT_TRUE(std::filesystem::exists(dir_ / "TWOSIDES.VYT"));
  EXPECT_EQ(ReadFile(dir_ / "TWOSIDES.VYT"), ReadFile(vytest::DataPath("mixtape/twosides.VYT")));
  // The file on disk has its name in capitals with the extension added, while the tape keeps the
  // name as typed.
  EXPECT_EQ(s_.mixFileName.str(), "twosides");
  // The mark's twelve cells are back to the background pattern.
  EXPECT_EQ(TextAt(23, 69, 12), std::string(12, '\xB1'));
  EXPECT_EQ(Status(), "Saving Mix Tape...");
}

TEST_F(MixFileTest, OneTitleAndOneSideIsSevenLines) {
  s_.mixTape->side1Title = "Road Trip";
  Put(*s_.mixTape, 1, 3, 45, "Highway Song", "The Drivers", "On the Road");
  Put(*s_.mixTape, 1, 12, 5, "Long Way Round", "The Drivers", "On the Road");
  EXPECT_EQ(mixtape::MixTapeBytes(*s_.mixTape),
            ReadFile(vytest::DataPath("mixtape/roadtrip.VYT")));
  mixtape::FreeMixTape(s_.mixTape);
  s_.mixTape = mixtape::NewMixTape();
  // Even an empty tape writes its two title lines and the count line, which holds the side length
  // and then the number of songs on each side.
  EXPECT_EQ(mixtape::MixTapeBytes(*s_.mixTape), "\r\n\r\n45 0 0\r\n");
}

TEST_F(MixFileTest, SaveThenLoadGivesTheSameTape) {
  MakeTwoSides(*s_.mixTape);
  s_.mixTape->sideMinutes = 600;
  // Texts of 60, 35 and 50 characters are the longest the reader keeps, so they must come back
  // uncut; the negative length must survive too.
  Put(*s_.mixTape, 2, -3, -5, std::string(60, 'x'), std::string(35, 'y'), std::string(50, 'z'));
  // Taken as text now, because the tape itself is freed before the load.
  std::string before = Describe(*s_.mixTape);
  Save("trip");
  mixtape::FreeMixTape(s_.mixTape);
  s_.mixTape = mixtape::NewMixTape();
  // Set to 0 so that the 1 found afterwards must come from the load.
  s_.mixSide = 0;
  ui::ShowMixModified(true);
  Load("trip");
  EXPECT_EQ(Describe(*s_.mixTape), before);
  EXPECT_EQ(s_.mixSide, 1);
  EXPECT_EQ(TextAt(23, 69, 12), std::string(12, '\xB1'));
  EXPECT_EQ(Status(), "Loading Mix Tape...");
}

TEST_F(MixFileTest, ReadingTheGrammar) {
  // A song takes four lines: title, artist, release and length. A record is three lines of heading
  // followed by its songs, side 1 before side 2.
  const std::string songA = "A\r\nArt\r\nRel\r\n3 45\r\n";
  const std::string songB = "B\r\nArt\r\nRel\r\n1 5\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    MixReadStatus status;
    int line;  // where it stopped short
    std::string tape;
  } cases[] = {
      {"the example of one side", "Road Trip\r\n\r\n45 2 0\r\n" + songA + songB, MixReadStatus::kOk, 0,
       "45|Road Trip||[A/Art/Rel 3:45][B/Art/Rel 1:5]|"},
      {"an empty tape", "T\r\n\r\n45 0 0\r\n", MixReadStatus::kOk, 0, "45|T|||"},
      {"both sides", "T\r\nU\r\n60 1 1\r\n" + songA + songB, MixReadStatus::kOk, 0,
       "60|T|U|[A/Art/Rel 3:45]|[B/Art/Rel 1:5]"},
      {"lines ending in LF alone", "T\n\n45 1 0\nA\nArt\nRel\n3 45\n", MixReadStatus::kOk, 0,
       "45|T||[A/Art/Rel 3:45]|"},
      {"no end on the last line", "T\r\n\r\n45 0 0", MixReadStatus::kOk, 0, "45|T|||"},
      {"over-long lines are cut",
       std::string(40, 't') + "\r\n" + std::string(36, 'u') + "\r\n45 1 0\r\n" +
           std::string(70, 'a') + "\r\n" + std::string(40, 'b') + "\r\n" + std::string(55, 'c') +
           "\r\n1 2\r\n",
       MixReadStatus::kOk, 0,
       "45|" + std::string(35, 't') + "|" + std::string(35, 'u') + "|[" + std::string(60, 'a') +
           "/" + std::string(35, 'b') + "/" + std::string(50, 'c') + " 1:2]|"},
      {"blanks before numbers and words after them", "T\r\n\r\n \t45  1 0 extra\r\n" +
           std::string("A\r\nArt\r\nRel\r\n +3 45 more\r\n"),
       MixReadStatus::kOk, 0, "45|T||[A/Art/Rel 3:45]|"},
      {"negative numbers as written", "T\r\n\r\n-5 -1 1\r\nA\r\nArt\r\nRel\r\n-3 -45\r\n",
       MixReadStatus::kOk, 0, "-5|T|||[A/Art/Rel -3:-45]"},
      {"empty lines and ^Z after the record", "T\r\n\r\n45 0 0\r\n\r\n  \r\n\r\n\x1A" "junk",
       MixReadStatus::kOk, 0, "45|T|||"},
      {"a second record with no songs keeps the first's",
       "T\r\n\r\n45 1 1\r\n" + songA + songB + "V\r\nW\r\n90 0 0\r\n", MixReadStatus::kOk, 0,
       "90|V|W|[A/Art/Rel 3:45]|[B/Art/Rel 1:5]"},
      {"a second record replaces the sides it has songs for",
       "T\r\n\r\n45 1 1\r\n" + songA + songB + "V\r\n\r\n45 0 1\r\n" + songA,
       MixReadStatus::kOk, 0, "45|V||[A/Art/Rel 3:45]|[A/Art/Rel 3:45]"},
      {"an empty file", "", MixReadStatus::kBadFile, 1, ""},
      {"only ^Z", "\x1A", MixReadStatus::kBadFile, 1, ""},
      {"no count line", "T\r\n\r\n", MixReadStatus::kBadFile, 3, ""},
      {"a count that is not a number", "T\r\n\r\n45 x 0\r\n", MixReadStatus::kBadFile, 3, ""},
      {"a number with letters after it", "T\r\n\r\n45x 0 0\r\n", MixReadStatus::kBadFile, 3, ""},
      {"two counts only", "T\r\n\r\n45 0\r\n", MixReadStatus::kBadFile, 3, ""},
      {"a number past 16 bits", "T\r\n\r\n99999 0 0\r\n", MixReadStatus::kBadFile, 3, ""},
      {"a length with a colon", "T\r\n\r\n45 1 0\r\nA\r\nArt\r\nRel\r\n3:45\r\n",
       MixReadStatus::kBadFile, 7, ""},
      {"a song cut short", "T\r\n\r\n45 2 0\r\n" + songA + "B\r\nArt\r\n",
       MixReadStatus::kBadFile, 10, ""},
      {"more songs counted than there are", "T\r\n\r\n45 3 0\r\n" + songA + songB,
       MixReadStatus::kBadFile, 12, ""},
      {"a damaged second record", "T\r\n\r\n45 0 0\r\nV\r\n", MixReadStatus::kBadFile, 5, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Measured anew for each case, so that songs read before the failing line, or left over from a
    // replaced side, show up as heap still in use.
    int64_t used = platform::heap().Used();
    mixtape::MixReadResult r = mixtape::ReadMixTapeBytes(c.bytes);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.line, c.line);
    if (c.status == MixReadStatus::kOk) {
      // An ASSERT, because the next line follows the pointer.
      ASSERT_NE(r.tape, nullptr);
      EXPECT_EQ(Describe(*r.tape), c.tape);
      mixtape::FreeMixTape(r.tape);
    } else {
      EXPECT_EQ(r.tape, nullptr);
    }
    EXPECT_EQ(platform::heap().Used(), used);  // nothing of a failed read is kept
  }
}

TEST_F(MixFileTest, ARecordCountIsKept) {
  mixtape::MixReadResult r =
      mixtape::ReadMixTapeBytes("T\r\n\r\n45 0 0\r\nU\r\n\r\n30 0 0\r\n\r\n");
  ASSERT_NE(r.tape, nullptr);
  // The blank line after the second record does not count as a third, and the side length is the
  // last record's.
  EXPECT_EQ(r.records, 2);
  EXPECT_EQ(r.tape->sideMinutes, 30);
  mixtape::FreeMixTape(r.tape);
}

TEST_F(MixFileTest, AFullHeapLoadsNothing) {
  int64_t room = platform::heap().FreeBytes() - mixtape::kMixTapeSize - mixtape::kMixSongSize;
  ASSERT_TRUE(platform::heap().Take(room));
  mixtape::MixReadResult r = mixtape::ReadMixTapeBytes(
      "T\r\n\r\n45 2 0\r\nA\r\nB\r\nC\r\n1 0\r\nA\r\nB\r\nC\r\n1 0\r\n");
  EXPECT_EQ(r.status, MixReadStatus::kNoMemory);
  EXPECT_EQ(r.line, 8);
  EXPECT_EQ(r.tape, nullptr);
  platform::heap().Give(room);
}

TEST_F(MixFileTest, LoadingAMissingFileKeepsTheTapeAndTakesTheName) {
  Put(*s_.mixTape, 1, 3, 0, "Kept");
  mixtape::MixTape* before = s_.mixTape;
  ui::ShowMixModified(true);
  // Two keys are queued in all: this one and the one Load adds, for the name prompt and the error
  // box.
  keys().Enter();  // the error box
  Load("nothere");
  EXPECT_EQ(keys().Pending(), 0u);
  // Compares the pointers: the very same tape is still in place, not an equal copy.
  EXPECT_EQ(s_.mixTape, before);
  EXPECT_EQ(Titles(*s_.mixTape, 1), "Kept");
  EXPECT_EQ(s_.mixFileName.str(), "nothere");
  EXPECT_EQ(TextAt(23, 69, 12), "Mix Modified");
  EXPECT_EQ(machine_.speaker().Tones().size(), 2u);

  s_.mixFileName = "nothere";
  // This time there is no key for the error box. The command stops with KeysExhausted while the
  // box is still on the screen, so its text can be read.
  keys().Enter();
  EXPECT_THROW(mixtape::LoadMixTape(s_), platform::KeysExhausted);
  EXPECT_EQ(TextAt(12, 30, 23), "Error Loading Mix Tape!");
  EXPECT_EQ(TextAt(13, 34, 15), "File Not Found.");
}

TEST_F(MixFileTest, ADamagedFileLeavesTheTapeAsItWas) {
  // The counts promise two songs and one follows, so the reading fails after a whole song has been
  // read. Nothing of that song may reach the current tape.
  WriteFile(dir_ / "BROKEN.VYT", "T\r\n\r\n45 2 0\r\nA\r\nArt\r\nRel\r\n3 45\r\n");
  Put(*s_.mixTape, 2, 3, 0, "Kept");
  s_.mixTape->side1Title = "Mine";
  std::string before = Describe(*s_.mixTape);
  s_.mixSide = 0;
  ui::ShowMixModified(true);
  keys().Enter();
  Load("broken");
  EXPECT_EQ(Describe(*s_.mixTape), before);
  // A load that succeeds sets the side to 1; a failed one leaves it alone.
  EXPECT_EQ(s_.mixSide, 0);
  EXPECT_EQ(TextAt(23, 69, 12), "Mix Modified");

  keys().Enter();
  s_.mixFileName = "broken";
  EXPECT_THROW(mixtape::LoadMixTape(s_), platform::KeysExhausted);
  EXPECT_EQ(TextAt(12, 30, 23), "Error Loading Mix Tape!");
  EXPECT_EQ(TextAt(13, 33, 18), "Bad Mix Tape File.");
}

TEST_F(MixFileTest, TheMixTapeDirectoryIsUsed) {
  std::filesystem::create_directory(dir_ / "tapes");
  // The change does not reach the next test, since SetUp puts the default configuration back.
  config::Config().mixTapeDir = "tapes";
  MakeTwoSides(*s_.mixTape);
  Save("inDir");
  EXPECT_TRUE(std::filesystem::exists(dir_ / "tapes" / "INDIR.VYT"));
  mixtape::FreeMixTape(s_.mixTape);
  s_.mixTape = mixtape::NewMixTape();
  // Saved as "inDir" and loaded as "indir": both become INDIR.VYT, so case does not matter. The
  // directory's name is used as configured.
  Load("indir");
  EXPECT_EQ(Titles(*s_.mixTape, 1), "Highway Song,Long Way Round");
}

TEST_F(MixFileTest, AFailedSaveLeavesTheOldFileWhole) {
  const std::string old = ReadFile(vytest::DataPath("mixtape/roadtrip.VYT"));
  // The old file is a valid tape with other contents, so a partly written or replaced file would
  // differ from it.
  WriteFile(dir_ / "ROADTRIP.VYT", old);
  MakeTwoSides(*s_.mixTape);
  ui::ShowMixModified(true);
  platform::dos::InjectWriteFailureAfter(20);
  keys().Enter();  // the error box
  Save("roadtrip");
  // Off again before the checks, which leaves only the save itself to fail.
  platform::dos::InjectWriteFailureAfter(-1);
  EXPECT_EQ(keys().Pending(), 0u);
  EXPECT_EQ(ReadFile(dir_ / "ROADTRIP.VYT"), old);
  EXPECT_EQ(TextAt(23, 69, 12), "Mix Modified");
  // No temporary file is left behind.
  int files = 0;
  // Counts all entries in the directory: the old file must be the only one, so a temporary file
  // left under another name would be noticed.
  for (const auto& e : std::filesystem::directory_iterator(dir_)) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 1);

  // Armed again for a second save that gets no key for its error box, so that the message can be
  // read.
  platform::dos::InjectWriteFailureAfter(20);
  keys().Enter();
  s_.mixFileName = "roadtrip";
  EXPECT_THROW(mixtape::SaveMixTape(s_), platform::KeysExhausted);
  EXPECT_EQ(TextAt(12, 31, 22), "Error Writing to Disk!");
  EXPECT_EQ(TextAt(13, 34, 15), "Tape NOT Saved.");
}

TEST_F(MixFileTest, SavingIntoAMissingDirectoryFails) {
  config::Config().mixTapeDir = "nowhere";
  ui::ShowMixModified(true);
  keys().Enter();
  Save("tape");
  EXPECT_EQ(keys().Pending(), 0u);
  EXPECT_EQ(TextAt(23, 69, 12), "Mix Modified");
  // The save reports the failure and does not create the directory.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "nowhere"));
}

TEST_F(MixFileTest, TextLinesSplitAsTheReaderSplitsThem) {
  // Lines end at LF, with a CR before it dropped. Other CRs within a line are kept, as in
  // "a\r\rb", and ^Z ends the text wherever it stands. A line end at the very end starts no
  // further line, so "a\r\n" is one line.
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\n\r\n", {"a", ""}},
      {"a\nb\r\nc", {"a", "b", "c"}},
      {"a\r\rb\r\n", {"a\r\rb"}},
      {"a\r\n\r", {"a", ""}},
      {"a\x1A" "b\r\n", {"a"}},
      {"a\r\n\x1A", {"a"}},
  };
  for (const Case& c : cases) {
    // The tape reader's splitting and the DOS text reader are separate code, so each case is held
    // against both.
    EXPECT_EQ(mixtape::SplitTextLines(c.bytes), c.lines);
    // The DOS text reader agrees.
    WriteFile(dir_ / "LINES.TXT", c.bytes);
    platform::dos::TextReader in;
    ASSERT_EQ(in.Open("LINES.TXT"), 0);
    std::vector<std::string> read;
    for (std::string line; in.ReadLine(line);) read.push_back(line);
    EXPECT_EQ(read, c.lines);
  }
}

// A name of blanks, or none, writes no hidden ".VYT": the tape keeps its name
// and stays unsaved.
TEST_F(MixFileTest, ABlankNameSavesNothing) {
  for (const std::string typed : {"", "   "}) {
    SCOPED_TRACE("'" + typed + "'");
    ui::ShowMixModified(true);
    // Save queues a single Enter, so an error box here would run out of keys and fail the test: a
    // blank name ends the command quietly.
    Save(typed);
    EXPECT_TRUE(std::filesystem::is_empty(dir_)) << "a file was written";
    EXPECT_EQ(TextAt(23, 69, 12), "Mix Modified");
  }
}

}  // namespace
