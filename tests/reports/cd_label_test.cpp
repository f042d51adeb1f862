/*
 * Checks the CD label from the two prompts to the bytes in the file, and what is left when writing
 * fails. Answer queues the keys for both prompts first; Label then runs the command and checks
 * that the keys were used up and the windows closed. Most checks rest on the layout: each line is
 * 48 characters and a CR LF, so a line is found by multiples of 50 bytes, and a label without
 * songs has 37 lines, 1,850 bytes.
 */
#include "commands/report_commands.h"
#include "reports/cd_label.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "config/program_config.h"
#include "platform/dos_file.h"
#include "platform/keyboard.h"
#include "reports/catalog_builder.h"
#include "reports/reports_fixture.h"

namespace {

using vytest::CatalogBuilder;
namespace key = platform::key;

class CdLabelTest : public vytest::ReportsTest {
 protected:
  static std::string Fixture(const std::string& name) {
    return ReadFile(vytest::DataPath("reports/" + name));
  }
  // Answers "Print track times?" and types the name in front of the blank
  // the prompt proposes.
  void Answer(bool times, const std::string& name) {
    // Enter alone answers no; Left moves to yes first.
    if (times) keys().Ext(key::kLeft);
    keys().Enter();
    // The proposed blank stays behind the typed text, so "lbl" is entered as "lbl " and loses the
    // blank when the file name is made.
    keys().Text(name).Enter();
  }
  void Label(const CatalogBuilder& b, const std::string& date) {
    // Needs an artist with at least one release, and prints the first release of the first artist.
    reports::WriteCdLabel(b.first, b.first->firstRelease, date);
    // A key left over would mean that a prompt or box did not appear.
    EXPECT_EQ(keys().Pending(), 0u);
    EXPECT_EQ(ui::WindowCount(), 0);
  }
};

// A single blank stands for a field that was not set, "" for one set to nothing; the label treats
// them differently.
void SetFields(catalog::ReleaseRec& r, const char* producer, const char* company,
               const char* number) {
  r.producer = producer;
  r.company = company;
  r.catalogNumber = number;
}

// Right-aligns track numbers in two columns: 3 gives " 3", 12 gives "12".
std::string Two(int n) { return (n < 10 ? " " : "") + std::to_string(n); }

TEST_F(CdLabelTest, LabelsMatchTheFixturesByteForByte) {
  struct Case {
    const char* what;
    std::function<void(CatalogBuilder&)> build;
    bool times;
    std::string typed, file, date, fixture;
  };
  const std::vector<Case> cases = {
      {"19 songs with times, three fields",
       [](CatalogBuilder& b) {
         b.Artist("The Copper Lanterns");
         SetFields(b.Release("Lanterns in the Fog", 1988, 1, 1, 4), "Tom Ellery", "Bluegate",
                   "BG-1042");
         b.Song(" 1", "Intro", 3, 5);
         // The times differ from song to song: number 5 gets 5:05 (65 % 60 seconds), number 7 gets
         // 0:31 (91 % 60).
         for (int i = 2; i <= 19; ++i)
           b.Song(Two(i), "Song number " + std::to_string(i), i % 7, (i * 13) % 60);
       },
       true, "lbl", "LBL.VYL", "March 7, 1994", "label19.VYL"},
      {"20 songs without times, two fields",
       [](CatalogBuilder& b) {
         b.Artist("Harbor");
         SetFields(b.Release("Lights", 1991, 1, 1, 1), "Tom Ellery", "Bluegate", " ");
         // As many songs as a label without songs has empty track lines.
         for (int i = 1; i <= 20; ++i) b.Song(Two(i), "Track " + std::to_string(i), 4, i);
       },
       false, "twenty", "TWENTY.VYL", "December 21, 1995", "label20.VYL"},
      {"30 songs with times, one field, texts cut",
       [](CatalogBuilder& b) {
         b.Artist("A Band Whose Name Is Rather Long In");
         SetFields(b.Release("An Album Title That Goes On And On Beyond The Edge", 2001, 1, 1, 5),
                   " ", " ", "CAT-123456");
         // Ten songs more than those twenty lines, with long titles and two-digit minutes.
         for (int i = 1; i <= 30; ++i)
           b.Song(Two(i), "A rather long song title number " + std::to_string(i) +
                              " that runs past the edge", 10, 59);
       },
       true, "x30", "X30.VYL", "December 21, 1995", "label30.VYL"},
  };
  for (const Case& c : cases) {
    CatalogBuilder b;
    c.build(b);
    Answer(c.times, c.typed);
    Label(b, c.date);
    EXPECT_TRUE(ErrorBoxes().empty()) << c.what;
    EXPECT_EQ(ReadFile(dir_ / c.file), Fixture(c.fixture)) << c.what;
    std::filesystem::remove(dir_ / c.file);
  }
}

TEST_F(CdLabelTest, AsksTimesThenTheFileAndLeavesThePrintingStatus) {
  CatalogBuilder b;
  b.Artist("A");
  b.Release("R", 1990);
  // With a pattern underneath, cells that were restored can be told from cells that were merely
  // cleared.
  PaintPattern();
  std::vector<platform::Cell> before = Cells();
  Answer(false, "");  // Enter at once keeps the blank proposed
  Label(b, "December 21, 1995");

  const std::vector<platform::Screen>& shots = keys().shots;
  // One screen for each Enter: the first shows the question, the second the file name prompt.
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(shots[0].TextAt(11, 31, 18), "Print track times?");
  EXPECT_EQ(Trim(shots[1].TextAt(4, 21, 38)), "Print CD Label to File");
  EXPECT_EQ(Trim(shots[1].TextAt(6, 21, 38)), "Enter filename (xxxxxxxx)[.VYL]):");
  EXPECT_EQ(Trim(shots[1].TextAt(25, 12, 52)), "Enter filename to print CD label to.");
  EXPECT_EQ(Trim(shots[1].TextAt(13, 5, 72)), "Directory: .\\*.VYL");
  EXPECT_EQ(Trim(TextAt(25, 12, 52)), "Printing CD Label...");

  // The blank proposed is the name: " .VYL", as typed.
  EXPECT_EQ(Files(), (std::vector<std::string>{" .VYL"}));
  // All but the editor's insert-mode indicator, which it leaves blank.
  std::vector<platform::Cell> after = Cells();
  // Covers rows 1 to 23 and the first 69 columns of row 24. Row 25 is left out because the
  // printing status stays there.
  for (int i = 0; i < 23 * 80 + 69; ++i)
    EXPECT_EQ(after[i], before[i]) << "row " << i / 80 + 1 << " col " << i % 80 + 1;
}

TEST_F(CdLabelTest, ConfiguredFolderAndFieldLabels) {
  std::filesystem::create_directory(dir_ / "labels");
  config::Config().cdLabelDir = "labels";
  config::Config().releaseFields[3].label = "Prod.:   ";
  config::Config().releaseFields[6].label = "Number:        ";
  CatalogBuilder b;
  b.Artist("A");
  SetFields(b.Release("R", 1990), "P", " ", "");  // an empty value is not the unset blank
  Answer(false, "lab");
  Label(b, "December 21, 1995");
  std::string bytes = ReadFile(dir_ / "labels" / "LAB.VYL");
  ASSERT_EQ(bytes.size(), 37u * 50u);
  auto line = [&](int n) { return bytes.substr(static_cast<size_t>(n - 1) * 50, 48); };
  EXPECT_EQ(line(7), "|  Prod.:    P" + std::string(33, ' ') + "|");
  EXPECT_EQ(line(8), "|  Number:         " + std::string(28, ' ') + "|");
  EXPECT_EQ(line(9), "|" + std::string(46, ' ') + "|");
  EXPECT_EQ(line(10), "|" + std::string(46, ' ') + "|");
}

TEST_F(CdLabelTest, FailureShowsTheBoxAndLeavesNoPartialLabel) {
  const std::string old = "an older label\r\n";
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::vector<std::string> files;
  };
  const std::vector<Case> cases = {
      {"missing folder", [] { config::Config().cdLabelDir = "nowhere"; }, {}},
      {"disk full",
       [&] {
         WriteFile(dir_ / "LBL.VYL", old);
         // Ten lines of the 37 get through before the disk is full.
         platform::dos::InjectWriteFailureAfter(500);
       },
       {"LBL.VYL"}},
  };
  for (const Case& c : cases) {
    config::SetDefaultConfig();
    keys().shots.clear();
    CatalogBuilder b;
    b.Artist("A");
    b.Release("R", 1990);
    // Has to follow SetDefaultConfig, which would put the label folder back.
    c.arrange();
    Answer(true, "lbl");
    // Third in the queue, since both prompts are answered before the write fails.
    keys().Enter();  // the error box
    Label(b, "December 21, 1995");
    platform::dos::InjectWriteFailureAfter(-1);
    EXPECT_EQ(ErrorBoxes(), (std::vector<std::pair<std::string, std::string>>{
                                {"Error Writing to file!", "CD Label NOT written."}}))
        << c.what;
    EXPECT_EQ(Files(), c.files) << c.what;
    for (const std::string& f : c.files) EXPECT_EQ(ReadFile(dir_ / f), old) << c.what;
  }
}

TEST_F(CdLabelTest, NameTrimmedOfTrailingBlanksUnlessOnlyBlanks) {
  // Leading blanks stay, as in " x ", and a name of blanks alone is kept whole.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"lbl ", "lbl"}, {" ", " "}, {"a b  ", "a b"}, {"abc", "abc"}, {"", ""}, {"   ", "   "},
      {" x ", " x"},
  };
  for (const auto& [typed, name] : cases) EXPECT_EQ(reports::CdLabelBaseName(typed), name) << typed;
}

TEST_F(CdLabelTest, ReleaseWithoutSongsHasTwentyEmptyTrackLinesAndNoTime) {
  CatalogBuilder b;
  b.Artist("A");
  b.Release("R", 1990);
  // Builds the text without prompts or a file, so no keys are queued.
  std::string bytes = reports::CdLabelText(*b.first, *b.first->firstRelease, true, "today");
  ASSERT_EQ(bytes.size(), 37u * 50u);
  const std::string empty = "|" + std::string(46, ' ') + "|\r\n";
  // New release fields are all the unset blank: four empty field lines too.
  for (int n = 7; n <= 31; ++n) EXPECT_EQ(bytes.substr((n - 1) * 50u, 50), empty) << n;
  EXPECT_EQ(bytes.substr(32 * 50u, 50), "|  Total Playing Time:  0:00" + std::string(19, ' ') + "|\r\n");
}

}  // namespace
