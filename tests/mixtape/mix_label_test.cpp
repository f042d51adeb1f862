// The mix tape label: its lines byte for byte, the panels of long sides, and
// the command with its questions and messages.
#include "commands/mix_tape_commands.h"
#include "mixtape/mix_label.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <string>
#include <vector>

#include "config/program_config.h"
#include "mixtape/mix_tape.h"
#include "mixtape/mix_test_util.h"
#include "platform/dos_file.h"
#include "support/screen_test.h"
#include "ui/window_kit.h"

namespace {

namespace key = platform::key;
using mixtest::Put;

// Checks the text label made from a mix tape, either through WriteMixLabel, which asks its
// questions and writes a file, or through MixLabelText, which returns the text directly.
// Keystrokes are queued before the command runs; when they run out it throws KeysExhausted, and
// tests use that to freeze a box on the screen and read it. The label lists side 2 before side 1
// and closes with seven lines. Lines cuts the text at each CR LF so that tests can index the rows.
std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> out;
  size_t start = 0;
  // Moving start past the two-byte terminator turns a blank line into an empty string. Text after
  // the last CR LF is not collected, but then start falls short of the size and the expectation
  // below fails.
  for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    out.push_back(bytes.substr(start, end - start));
  EXPECT_EQ(start, bytes.size()) << "every line ends in CR LF";
  return out;
}

const std::string kRule = "+" + std::string(39, '-') + "+";
const std::string kEmpty = "|" + std::string(39, ' ') + "|";

class MixLabelTest : public vytest::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    ui::InitWindows();
    config::SetDefaultConfig();
    config::ComputeColorAttrs();
    tape_ = mixtape::NewMixTape();
  }
  void TearDown() override {
    platform::dos::InjectWriteFailureAfter(-1);
    mixtape::FreeMixTape(tape_);
    TempDirTest::TearDown();
  }
  mixtape::MixTape* tape_ = nullptr;
};

TEST_F(MixLabelTest, LongSideAgainstTheFixture) {
  tape_->side1Title = "Road Trip";
  tape_->side2Title = "Coming Home";
  // Fifteen songs overflow the first panel of 13, so a rule splits the list. Song 1 runs 1:04, and
  // song 15 runs 15:00 because 4 * 15 % 60 is 0. The third title has 40 characters, five more than
  // the 35 that fit after its number.
  for (int k = 1; k <= 15; ++k)
    Put(*tape_, 1, k, 4 * k % 60,
        k == 3 ? "A Very Long Song Title That Runs Past It" : "Track " + std::to_string(k), "Band");
  Put(*tape_, 2, 4, 5, "Side Two Song 1", "Other");
  Put(*tape_, 2, 10, 0, "Side Two Song 2", "Other");
  Put(*tape_, 2, 0, 59, "Side Two Song 3", "Other");
  // Yes to both questions, then the information box.
  keys().Ext(key::kLeft).Enter().Ext(key::kLeft).Enter().Enter();
  mixtape::WriteMixLabel(*tape_, "fifteen", "December 21, 1995");
  EXPECT_EQ(keys().Pending(), 0u);
  ASSERT_TRUE(std::filesystem::exists(dir_ / "FIFTEEN.VYL"));
  EXPECT_EQ(ReadFile(dir_ / "FIFTEEN.VYL"), ReadFile(vytest::DataPath("mixtape/fifteen.VYL")));

  // The information box names the file.
  keys().Ext(key::kLeft).Enter().Ext(key::kLeft).Enter();
  EXPECT_THROW(mixtape::WriteMixLabel(*tape_, "fifteen", "December 21, 1995"),
               platform::KeysExhausted);
  EXPECT_EQ(TextAt(12, 30, 23), "Mix Tape Output to File");
  EXPECT_EQ(TextAt(13, 35, 13), ".\\FIFTEEN.VYL");
  EXPECT_EQ(TextAt(14, 37, 10), " Complete.");
}

TEST_F(MixLabelTest, OneTitleWithoutArtistsOrTimes) {
  tape_->side1Title = "Road Trip";
  Put(*tape_, 1, 3, 45, "Highway Song", "The Drivers");
  Put(*tape_, 1, 12, 5, "Long Way Round", "The Drivers");
  keys().Enter().Enter().Enter();  // No, No, the box
  mixtape::WriteMixLabel(*tape_, "onetitle", "February 3, 1996");
  EXPECT_EQ(ReadFile(dir_ / "ONETITLE.VYL"), ReadFile(vytest::DataPath("mixtape/onetitle.VYL")));
  std::vector<std::string> lines = Lines(ReadFile(dir_ / "ONETITLE.VYL"));
  // One rule, two side headers and seven closing lines make the 10; a side with up to 13 songs
  // takes 13 lines. Side 2's list therefore starts at index 2, side 1's at 16 and the titles at
  // 29.
  ASSERT_EQ(lines.size(), 10u + 13 + 13);
  EXPECT_EQ(lines[1], "| Side 2" + std::string(32, ' ') + "|");
  EXPECT_EQ(lines[15], "| Side 1" + std::string(32, ' ') + "|");
  EXPECT_EQ(lines[16], "| 1. Highway Song" + std::string(23, ' ') + "|");
  EXPECT_EQ(lines[29], "|               Road Trip               |");
  EXPECT_EQ(lines[30], kEmpty);
}

TEST_F(MixLabelTest, PanelsOfLongSides) {
  struct Case {
    int songs;
    int lines;  // of the side's list
    std::vector<int> rules;  // list lines (0-based) that are rules
    int lastSongLine;
  } cases[] = {
      {0, 13, {}, -1},
      {1, 13, {}, 0},
      {13, 13, {}, 12},
      {14, 28, {13}, 14},
      {27, 28, {13}, 27},
      {28, 43, {13, 28}, 29},
      {41, 43, {13, 28}, 42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.songs);
    mixtape::FreeMixTape(tape_);
    tape_ = mixtape::NewMixTape();
    mixtest::PutMany(*tape_, 1, c.songs);
    std::vector<std::string> lines = Lines(mixtape::MixLabelText(*tape_, false, false, "x"));
    // Rule, side 2 header, 13 empty lines, side 1 header: its list follows.
    const size_t first = 16;
    ASSERT_EQ(lines.size(), first + c.lines + 7);
    EXPECT_EQ(lines[first + c.lines], kEmpty);  // the centred empty title
    int number = 0;
    for (int i = 0; i < c.lines; ++i) {
      const std::string& l = lines[first + i];
      bool isRule = std::find(c.rules.begin(), c.rules.end(), i) != c.rules.end();
      if (isRule) {
        EXPECT_EQ(l, kRule) << i;
      } else if (i <= c.lastSongLine) {
        ++number;
        const std::string n = std::to_string(number);
        // Between the borders the text uses 4 + 2 * digits characters, so song 14 is followed by
        // 39 - 4 - 4 = 31 spaces.
        EXPECT_EQ(l, "| " + n + ". S" + n + std::string(39 - 4 - 2 * n.size(), ' ') + "|") << i;
      } else {
        EXPECT_EQ(l, kEmpty) << i;
      }
    }
    EXPECT_EQ(number, c.songs);
  }
}

TEST_F(MixLabelTest, LinesAreFortyOneWide) {
  tape_->side1Title = std::string(35, 'a');
  tape_->side2Title = std::string(35, 'b');
  Put(*tape_, 1, 4, 5, std::string(60, 'c'), std::string(35, 'd'));
  Put(*tape_, 2, 45, 0, "x", "y");
  std::vector<std::string> lines =
      Lines(mixtape::MixLabelText(*tape_, true, true, "January 31, 1996"));
  for (const std::string& l : lines) EXPECT_EQ(l.size(), 41u) << l;
  EXPECT_EQ(lines[1], "| Side 2: " + std::string(30, 'b') + "|");
  ASSERT_EQ(lines.size(), 36u);
  EXPECT_EQ(lines[2], "| 1. x/y (45:00)" + std::string(24, ' ') + "|");
  EXPECT_EQ(lines[15], "| Side 1: " + std::string(30, 'a') + "|");
  // The 60-character title uses up the 35 columns after the number, leaving no room for artist or
  // time.
  EXPECT_EQ(lines[16], "| 1. " + std::string(35, 'c') + "|");
  EXPECT_EQ(lines[29], "|  " + std::string(35, 'a') + "  |");
  EXPECT_EQ(lines[30], "|  " + std::string(35, 'b') + "  |");
  EXPECT_EQ(lines[32], "|  Produced By Vinylary! v1.00b         |");
  EXPECT_EQ(lines[33], "|  Side 1:  4:05         Side 2: 45:00  |");
  EXPECT_EQ(lines[34], "|  Created January 31, 1996             |");
}

// The song line prints both stored numbers as they are, but the side's total is formatted from the
// sum: -3 * 60 - 5 = -185 seconds, shown as -3:05.
TEST_F(MixLabelTest, NegativeLengthsAreWrittenAsTheyAre) {
  Put(*tape_, 1, -3, -5, "Odd");
  std::vector<std::string> lines = Lines(mixtape::MixLabelText(*tape_, false, true, "x"));
  ASSERT_EQ(lines.size(), 36u);
  EXPECT_EQ(lines[16], "| 1. Odd (-3:-5)" + std::string(24, ' ') + "|");
  EXPECT_EQ(lines[33], "|  Side 1: -3:05         Side 2:  0:00  |");
}

TEST_F(MixLabelTest, FailuresWriteNothingAndSaySo) {
  const std::string old = "old label\r\n";
  WriteFile(dir_ / "TAPE.VYL", old);
  mixtest::PutMany(*tape_, 1, 5);
  platform::dos::InjectWriteFailureAfter(100);
  keys().Enter().Enter().Enter();  // No, No, the error box
  mixtape::WriteMixLabel(*tape_, "tape", "x");
  platform::dos::InjectWriteFailureAfter(-1);
  EXPECT_EQ(keys().Pending(), 0u);
  // A failed write must leave the earlier label intact, byte for byte.
  EXPECT_EQ(ReadFile(dir_ / "TAPE.VYL"), old);
  EXPECT_EQ(machine_.speaker().Tones().size(), 2u);

  // A directory the test never created brings on the second failure. Only the two questions get
  // keys, so the error box stays up to be read.
  config::Config().mixTapeDir = "nowhere";
  keys().Enter().Enter();
  EXPECT_THROW(mixtape::WriteMixLabel(*tape_, "tape", "x"), platform::KeysExhausted);
  EXPECT_EQ(TextAt(12, 31, 22), "Error Writing to file!");
  EXPECT_EQ(TextAt(13, 33, 18), "Label NOT written.");
}

}  // namespace
