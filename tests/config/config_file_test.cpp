/*
 * Exercises a line-based configuration format in which lines starting with "#" are skipped and
 * each remaining line gets its meaning from its position alone. The reading tests take the default
 * value lines, replace some by position, write them with CR LF endings, load the file and compare
 * the global configuration and the screen rows printed on the way. The saving tests go the other
 * way and also check what stays on disk when a write fails. Since the configuration is global, the
 * fixture puts the defaults back before and after each test. The last test hands bytes straight to
 * the core functions, with no screen or keyboard.
 */
#include "config/config_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "commands/config_commands.h"
#include "commands/mix_tape_commands.h"
#include "config/program_config.h"
#include "mixtape/mix_tape.h"
#include "platform/dos_file.h"
#include "state/app_state.h"
#include "support/screen_test.h"
#include "ui/window_kit.h"

namespace {

namespace fs = std::filesystem;
using config::ColorPair;
using config::Config;
using config::ProgramConfig;

// Value lines of a file without comments, in file order, for the default
// configuration; tests change single lines by these positions.
constexpr int kStyleCountLine = 0;
// The eleven default styles take positions 1 to 11, so the media count follows at 12. These
// positions hold only while both counts match the default lists: one more style would move every
// later value down by one.
constexpr int kMediaCountLine = 12;
// Position 12 holds the media count 5 and positions 13 to 17 the five names, which puts the first
// user field at 18.
constexpr int kUserField1Line = 18;
constexpr int kUserField2Line = 19;
constexpr int kUserField3Line = 20;
constexpr int kMixDirLine = 21;
constexpr int kCdLabelDirLine = 22;
constexpr int kDatabaseDirLine = 23;
constexpr int kSwapFlagLine = 24;
constexpr int kSwapDirLine = 25;
constexpr int kBackupFlagLine = 26;
// Each colour role takes two lines, foreground then background, so role r starts at
// kFirstColorLine + 2 * r; role 14 has positions 55 and 56.
constexpr int kFirstColorLine = 27;

// Returns a fresh list each time, so a test can overwrite single lines freely. Its order has to
// agree with the positions above: 27 text values, then 30 colour numbers for 15 roles.
std::vector<std::string> DefaultValues() {
  std::vector<std::string> v = {"11",       "Pop/Rock", "Heavy Metal", "Hard Rock", "Clssc. Rock",
                                "Rap",      "Soul",     "Alternative", "Classical", "Soundtrack",
                                "Country",  "Jazz",     "5",           "CD",        "Cassette",
                                "Record",   "Video",    "45",          "Producer",  "Company",
                                "Catalog Number",       ".",           ".",         ".",
                                "0",        ".",        "1"};
  const int colors[] = {15, 1, 14, 1, 12, 1, 9, 1, 1, 3, 11, 1, 13, 1, 15, 1,
                        15, 3, 15, 4, 15, 1, 0, 4, 15, 1, 15, 1, 15, 1};
  for (int c : colors) v.push_back(std::to_string(c));
  return v;
}

// Ends the last line with CR LF too; an empty list gives an empty string, not an empty line.
std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

std::vector<std::string> SplitCrLf(const std::string& bytes);

// Value line n (the positions above) of a file as written.
std::string ValueLine(const std::string& bytes, int n) {
  // Only value lines advance k, and an empty line is one of them, because that is how an empty
  // directory is stored. For "# a", "2", "", "Soul", n = 1 gives the empty line. The text returned
  // for a position past the end cannot be mistaken for an empty value.
  int k = 0;
  for (const std::string& line : SplitCrLf(bytes))
    if (line.empty() || line[0] != '#')
      if (k++ == n) return line;
  return "(missing)";
}

// A final CR LF adds no empty element, since the loop stops once start reaches the size:
// "a\r\n\r\n" gives "a" and "". A bare LF does not end a line and stays inside it, where the test
// of the default file looks for it.
std::vector<std::string> SplitCrLf(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(bytes.substr(start));  // unterminated: shows up as a mismatch
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Gives each test a temporary folder and the default configuration, with a copy of those defaults
// in defaults_ to compare against after a load.
class ConfigFileTest : public vytest::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    config::SetDefaultConfig();
    defaults_ = Config();
  }
  void TearDown() override {
    // Turned off here as well as in the tests, because a test that leaves early through an
    // exception or a fatal check would otherwise pass the armed failure on to the next one.
    platform::dos::InjectWriteFailureAfter(-1);
    config::SetDefaultConfig();
    TempDirTest::TearDown();
  }

  // A screen row without its trailing blanks.
  std::string Row(int r) const {
    std::string s = TextAt(r, 1, 80);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  void WriteValues(const std::string& name, const std::vector<std::string>& values) {
    WriteFile(dir_ / name, JoinCrLf(values));
  }
  // Something visibly different from the defaults, so a load that changes
  // nothing cannot pass for one that restores them.
  static void Scramble() {
    ProgramConfig& c = Config();
    c.styleCount = 1;
    c.styleNames[0] = "Zydeco";
    c.releaseFields[3].label = "Engineer:";
    c.colors[0] = {3, 3};
    c.databaseDir = "X";
    c.backupCatalog = false;
  }
  std::string FirstLineOfBox() const { return TextAt(12, 22, 40); }

  ProgramConfig defaults_;
};

// --- labels and numbers ------------------------------------------------------

TEST(MakeFieldLabelTest, CutsAndPadsToTheMaximumPlusOne) {
  // The label is the name cut to n characters, a colon right after it, and blanks up to n + 1 in
  // all. So "abc" with 8 becomes four characters and five blanks. Trailing blanks of the name are
  // kept in front of the colon, as "ab  " with 7 shows.
  struct Case {
    const char* name;
    int n;
    const char* label;
  } cases[] = {
      {"Publishers", 7, "Publish:"},
      {"abc", 8, "abc:     "},
      {"Producer", 8, "Producer:"},
      {"Company", 7, "Company:"},
      {"Catalog Number", 14, "Catalog Number:"},
      {"", 8, ":        "},
      {"", 0, ":"},
      {"x", 0, ":"},
      {"ab  ", 7, "ab  :   "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(config::MakeFieldLabel(c.name, c.n), c.label) << '"' << c.name << "\" " << c.n;
  }
}

TEST(ParseConfigNumberTest, OnlyAWholeDecimalLineIsANumber) {
  // Leading blanks are skipped, but a trailing blank, a tab or a plus sign spoils the number.
  // Values must fit 16 signed bits: 32767 is read, 32768 is not. Whatever is refused gives 0, so a
  // caller cannot tell a bad line from a real zero.
  struct Case {
    const char* line;
    int value;
  } cases[] = {
      {"12", 12},   {"   7", 7}, {"7 ", 0},        {"-3", -3},    {"  -3", -3},
      {"", 0},      {"   ", 0},  {"-", 0},         {"abc", 0},    {"1x", 0},
      {"+5", 0},    {"01", 1},   {"32767", 32767}, {"-32768", -32768},
      {"32768", 0}, {"-32769", 0}, {"99999999999999999999", 0}, {"\t5", 0}, {"1 2", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(config::ParseConfigNumber(c.line), c.value) << '"' << c.line << '"';
}

// --- writing -----------------------------------------------------------------

TEST_F(ConfigFileTest, DefaultFileMatchesTheCheckedInCopy) {
  config::SaveConfig("DEFAULT");
  const std::string written = ReadFile(dir_ / "DEFAULT.VYC");
  // An empty file has to stop the test here: written.size() - 2 below would wrap around and substr
  // would throw.
  ASSERT_FALSE(written.empty());
  const std::string expected = ReadFile(vytest::DataPath("config/DEFAULT.VYC"));
  ASSERT_FALSE(expected.empty());

  // Every line ends in CR LF and no bare LF hides inside.
  ASSERT_EQ(written.substr(written.size() - 2), "\r\n");
  const auto lines = SplitCrLf(written);
  for (const auto& l : lines) EXPECT_EQ(l.find('\n'), std::string::npos) << l;

  const auto want = SplitCrLf(expected);
  // Fatal, because the loop indexes both lists by the length of the expected one.
  ASSERT_EQ(lines.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    if (i == 1) {  // our own free text
      EXPECT_EQ(lines[i].substr(0, 2), "# ");
      continue;
    }
    EXPECT_EQ(lines[i], want[i]) << "line " << i + 1;
  }
}

// The user fields are release window entries 3, 5 and 6, with name lengths of 8, 7 and 14. Their
// default names fill these lengths exactly, so no label has padding, and the search list holds the
// first name without the colon.
TEST_F(ConfigFileTest, DefaultWrittenAndReadBackIsTheSame) {
  config::SaveConfig("DEFAULT");
  Scramble();
  config::LoadConfig("DEFAULT");
  EXPECT_TRUE(Config() == defaults_);
  EXPECT_EQ(Config().releaseFields[3].label, "Producer:");
  EXPECT_EQ(Config().releaseFields[5].label, "Company:");
  EXPECT_EQ(Config().releaseFields[6].label, "Catalog Number:");
  EXPECT_EQ(Config().searchFieldNames[3], "Producer");
}

TEST_F(ConfigFileTest, EveryValueSurvivesAWriteAndARead) {
  ProgramConfig& c = Config();
  const char* styles[] = {"Blues", "Reggae", "Folk",  "Ska",    "Punk",   "Gospel",
                          "Disco", "Funk",   "House", "Techno", "Gothic", "World Music"};
  for (int i = 0; i < config::kMaxStyles; ++i) c.styleNames[i] = styles[i];
  c.styleCount = 12;
  c.mediaCount = 3;
  c.mediaNames[0] = "MiniDisc";
  c.mediaNames[1] = "DAT";
  // An empty name inside the count has to be written as an empty line; left out, it would shift
  // the values after it.
  c.mediaNames[2] = "";
  c.releaseFields[3].label = config::MakeFieldLabel("Engineer", 8);
  c.searchFieldNames[3] = "Engineer";
  c.releaseFields[5].label = config::MakeFieldLabel("ab  ", 7);
  c.releaseFields[6].label = config::MakeFieldLabel("Matrix No.", 14);
  c.mixTapeDir = "C:\\MUSIC\\TAPES";
  c.cdLabelDir = "LABELS";
  c.databaseDir = "..\\DB";
  c.useSwapFile = true;
  c.swapDir = "D:\\SWAP";
  c.backupCatalog = false;
  for (int r = 0; r < config::kColorRoles; ++r) {
    // Role 13 gets foreground 13, which is the Light Magenta looked for in the comments of the
    // written file.
    c.colors[r] = {static_cast<int16_t>(r), static_cast<int16_t>(r % 8)};
  }
  c.colors[14] = {20, -1};  // kept as stored, even if not a palette colour
  const ProgramConfig saved = c;

  config::SaveConfig("custom");
  const auto lines = SplitCrLf(ReadFile(dir_ / "CUSTOM.VYC"));
  // The user field name is the label without ":" and its padding.
  auto ruler = std::find(lines.begin(), lines.end(), "# --->|");
  ASSERT_NE(ruler, lines.end());
  // The stored label is "ab  :   ". Dropping the colon and the three blanks after it leaves "ab
  // ", so the blanks that belong to the name survive the round trip.
  EXPECT_EQ(*(ruler + 1), "ab  ");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "#      Foreground Color: Light Magenta"),
            lines.end());

  // Puts the defaults back in memory first, so that a changed value the load fails to restore
  // differs from the saved copy.
  config::SetDefaultConfig();
  config::LoadConfig("custom");
  EXPECT_TRUE(Config() == saved);
  EXPECT_EQ(Row(1), "Reading Vinylary! Configuration File CUSTOM.VYC...");
  EXPECT_EQ(Row(2), "Swapping Memory to D:\\SWAP.");
  EXPECT_EQ(Row(3), "Not saving backup files of databases.");
  EXPECT_EQ(Row(4), "");
}

TEST_F(ConfigFileTest, SaveCutsTheNameToEightCharacters) {
  config::SaveConfig("MYCONFIGURATION");
  EXPECT_TRUE(fs::is_regular_file(dir_ / "MYCONFIG.VYC"));
  EXPECT_FALSE(fs::exists(dir_ / "MYCONFIGURATION.VYC"));
}

TEST_F(ConfigFileTest, FileThatCannotBeCreatedShowsTheErrorBox) {
  // A directory already bearing the file's name makes creating the file impossible.
  fs::create_directory(dir_ / "BLOCKED.VYC");
  // No key: the box is still up when the keyboard runs dry.
  EXPECT_THROW(config::SaveConfig("BLOCKED"), platform::KeysExhausted);
  EXPECT_EQ(TextAt(9, 36, 13), "Error Message");
  EXPECT_NE(TextAt(12, 21, 42).find("Can't write config data to"), std::string::npos);
  EXPECT_NE(TextAt(13, 21, 42).find("\"BLOCKED.VYC\"!"), std::string::npos);
  // The exception left SaveConfig before its box could be closed, so the windows are initialised
  // again.
  ui::InitWindows();
  EXPECT_TRUE(fs::is_directory(dir_ / "BLOCKED.VYC"));
}

// A save either replaces the whole file or leaves the old one as it was. The failure is set to
// come after 200 bytes, in the middle of the text, so output written directly over OLD.VYC would
// already have destroyed its contents.
TEST_F(ConfigFileTest, WriteFailureIsReportedAndKeepsTheOldFile) {
  WriteFile(dir_ / "OLD.VYC", "old contents\r\n");
  platform::dos::InjectWriteFailureAfter(200);
  keys().Char(' ');
  config::SaveConfig("OLD");
  platform::dos::InjectWriteFailureAfter(-1);

  EXPECT_EQ(keys().Pending(), 0u) << "the error box waits for a key";
  ASSERT_FALSE(machine_.speaker().Tones().empty());
  EXPECT_EQ(machine_.speaker().Tones().front().hz, 300);
  EXPECT_EQ(ReadFile(dir_ / "OLD.VYC"), "old contents\r\n");
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir_)) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 1) << "no temporary file left behind";
}

// --- reading -----------------------------------------------------------------

TEST_F(ConfigFileTest, ReadsTheCheckedInDefaultFileWithItsScreenLines) {
  fs::copy_file(vytest::DataPath("config/DEFAULT.VYC"), dir_ / "DEFAULT.VYC");
  Scramble();
  config::LoadConfig("default");
  EXPECT_TRUE(Config() == defaults_);
  EXPECT_EQ(Row(1), "Reading Vinylary! Configuration File DEFAULT.VYC...");
  EXPECT_EQ(Row(2), "Swapping Disabled.");
  EXPECT_EQ(Row(3), "Backup Files of Databases will be saved to *.VYB");
  EXPECT_EQ(Row(4), "");
}

TEST_F(ConfigFileTest, MissingFileGivesTheDefaults) {
  Scramble();
  config::LoadConfig("NOSUCH");
  EXPECT_TRUE(Config() == defaults_);
  EXPECT_EQ(Row(1), "Setting Default Configuration...");
  EXPECT_EQ(Row(2), "");
  // The cursor stands on the row below the message, ready for whatever is printed next.
  EXPECT_EQ(machine_.screen().CursorRow(), 2);
}

TEST_F(ConfigFileTest, BaseNameMayHoldADirectory) {
  fs::create_directory(dir_ / "sub");
  auto v = DefaultValues();
  v[kStyleCountLine + 1] = "Ska";
  WriteValues("sub/MINE.VYC", v);
  // The typed name is put in upper case and uses a backslash, yet it has to find the lower-case
  // folder "sub" on the host.
  config::LoadConfig("sub\\mine");
  EXPECT_EQ(Row(1), "Reading Vinylary! Configuration File SUB\\MINE.VYC...");
  EXPECT_EQ(Config().styleNames[0], "Ska");
}

// A directory line of blanks is the current directory, by its full path. An
// empty one stays empty: names built on it are names in the current folder.
TEST_F(ConfigFileTest, BlankDirectoryMeansTheCurrentDirectoryAndAnEmptyOneStaysEmpty) {
  auto v = DefaultValues();
  v[kMixDirLine] = " ";
  v[kCdLabelDirLine] = "";
  // A tab counts as blank in a directory line, although ParseConfigNumber does not skip one.
  v[kDatabaseDirLine] = "  \t";
  v[kSwapFlagLine] = "1";
  v[kSwapDirLine] = " ";
  WriteValues("DIRS.VYC", v);
  config::LoadConfig("DIRS");

  const std::string cwd = platform::dos::CurrentDirectory();
  ASSERT_FALSE(cwd.empty());
  EXPECT_NE(cwd, " ");
  EXPECT_EQ(Config().mixTapeDir, cwd);
  EXPECT_EQ(Config().cdLabelDir, "");
  EXPECT_EQ(Config().databaseDir, cwd);
  EXPECT_EQ(Config().swapDir, cwd);
  EXPECT_TRUE(Config().useSwapFile);
  EXPECT_EQ(Row(2), "Swapping Memory to " + cwd + ".");
  EXPECT_EQ(Row(3), "Backup Files of Databases will be saved to *.VYB");
}

// Save Config writes the texts as stored: an empty directory line comes back
// empty, a blank one as the path it stood for; a mix tape saved with either
// lands in the current folder, never at the root.
TEST_F(ConfigFileTest, EmptyAndBlankMixTapeDirectoriesRoundTripAndSaveHere) {
  for (const char* line : {"", " "}) {
    SCOPED_TRACE(std::string("\"") + line + "\"");
    auto v = DefaultValues();
    v[kMixDirLine] = line;
    WriteValues("DIRS.VYC", v);
    config::LoadConfig("DIRS");
    // The first character decides: it is the terminator for "", so an empty text is expected, and
    // a blank for " ", so the full current path is.
    const std::string expected = *line ? platform::dos::CurrentDirectory() : "";
    EXPECT_EQ(Config().mixTapeDir, expected);

    config::SaveConfig("BACK");
    EXPECT_EQ(ValueLine(ReadFile(dir_ / "BACK.VYC"), kMixDirLine), expected);

    AppState s;
    s.mixTape = mixtape::NewMixTape();
    s.mixFileName = "TAPE";
    keys().Enter();  // the name the prompt proposes
    mixtape::SaveMixTape(s);
    EXPECT_TRUE(fs::is_regular_file(dir_ / "TAPE.VYT"));
    // Removed so that the second pass has to write the tape itself and cannot pass on the first
    // one's file.
    fs::remove(dir_ / "TAPE.VYT");
    ui::InitWindows();
  }
}

// A directory from the file is shown as it is: a CR or an Escape in it is a
// glyph on the plain screen, not a cursor movement.
TEST_F(ConfigFileTest, ControlBytesOfADirectoryAreShownAsGlyphs) {
  auto v = DefaultValues();
  v[kSwapFlagLine] = "1";
  // The hex escape ends before the P, which is no hex digit. The lone CR does not end the line
  // when read: the whole text arrives in swapDir.
  v[kSwapDirLine] = "SW\rA\x1bP";
  WriteValues("CTRL.VYC", v);
  config::LoadConfig("CTRL");
  EXPECT_EQ(Config().swapDir, "SW\rA\x1bP");
  EXPECT_EQ(Row(2), "Swapping Memory to SW\rA\x1bP.");
  EXPECT_EQ(Row(3), "Backup Files of Databases will be saved to *.VYB");
}

// A path ends at a NUL byte: what the line holds after it is no part of the
// folder, which the blank and empty rules then read as any other line.
TEST_F(ConfigFileTest, ADirectoryEndsAtANulByte) {
  const std::string cwd = platform::dos::CurrentDirectory();
  // The lengths are given because a string built from a plain literal would stop at the first NUL.
  // The cut comes before the blank rule: "  \0junk" leaves two blanks, which stand for the current
  // directory, while "\0MUSIC" leaves an empty text, which stays empty.
  struct {
    std::string line, folder;
  } cases[] = {
      {std::string(".\0", 2), "."},
      {std::string(".\0x", 3), "."},
      {std::string("\0", 1), ""},
      {std::string("\0MUSIC", 6), ""},
      {std::string("MIX\0ES", 6), "MIX"},
      {std::string("  \0junk", 7), cwd},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    auto v = DefaultValues();
    v[kMixDirLine] = c.line;
    v[kCdLabelDirLine] = c.line;
    v[kDatabaseDirLine] = c.line;
    v[kSwapDirLine] = c.line;
    WriteValues("NUL.VYC", v);
    config::LoadConfig("NUL");
    EXPECT_EQ(Config().mixTapeDir, c.folder);
    EXPECT_EQ(Config().cdLabelDir, c.folder);
    EXPECT_EQ(Config().databaseDir, c.folder);
    EXPECT_EQ(Config().swapDir, c.folder);
    // The values after the directories are read in step.
    EXPECT_TRUE(Config().backupCatalog);
    EXPECT_EQ(Config().colors[0].foreground, 15);
  }
}

// The flag is the parsed number compared with 1, so "01" turns it on while "11" does not. "1 " is
// off because a trailing blank makes the number 0.
TEST_F(ConfigFileTest, FlagsAreOnOnlyForExactlyOne) {
  struct Case {
    const char* line;
    bool on;
  } cases[] = {{"1", true},   {"  1", true},  {"01", true},  {"2", false}, {"0", false},
               {"1 ", false}, {"-1", false},  {"", false},   {"yes", false}, {"11", false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string("flag line \"") + k.line + "\"");
    auto v = DefaultValues();
    v[kSwapFlagLine] = k.line;
    v[kBackupFlagLine] = k.line;
    WriteValues("FLAGS.VYC", v);
    // Cleared on each pass so that rows 2 and 3 can hold only the lines of this load.
    machine_.screen().ClrScr();
    config::LoadConfig("FLAGS");
    EXPECT_EQ(Config().useSwapFile, k.on);
    EXPECT_EQ(Config().backupCatalog, k.on);
    // The first dot is the default swap directory ".", the second ends the sentence.
    EXPECT_EQ(Row(2), k.on ? "Swapping Memory to .." : "Swapping Disabled.");
    EXPECT_EQ(Row(3), k.on ? "Backup Files of Databases will be saved to *.VYB"
                           : "Not saving backup files of databases.");
  }
}

TEST_F(ConfigFileTest, EmptyLineBetweenCommentsIsAValue) {
  // Without the comments the values are "2", "", "Soul", "", "Engineer", "" and "Matrix". The
  // empty media count reads as 0, so the very next value is already the first user field.
  WriteValues("EMPTY.VYC", {"# styles", "2", "# first", "", "# second", "Soul", "# media", "",
                            "# field 1", "Engineer", "# field 2", "", "# field 3", "Matrix"});
  config::LoadConfig("EMPTY");
  EXPECT_EQ(Config().styleCount, 2);
  EXPECT_EQ(Config().styleNames[0], "");
  EXPECT_EQ(Config().styleNames[1], "Soul");
  EXPECT_EQ(Config().mediaCount, 0);
  EXPECT_EQ(Config().releaseFields[3].label, "Engineer:");
  EXPECT_EQ(Config().searchFieldNames[3], "Engineer");
  EXPECT_EQ(Config().releaseFields[5].label, ":       ");
  EXPECT_EQ(Config().releaseFields[6].label, "Matrix:        ");
}

// Missing lines read as empty values and not as defaults: the labels are a bare colon with
// padding, the colours are 0, and backups are off although the default has them on.
TEST_F(ConfigFileTest, FileEndingAfterTheMediaNames) {
  fs::copy_file(vytest::DataPath("config/SHORT.VYC"), dir_ / "SHORT.VYC");
  config::LoadConfig("SHORT");
  const ProgramConfig& c = Config();
  EXPECT_EQ(c.styleCount, 3);
  EXPECT_EQ(c.styleNames[2], "Folk");
  EXPECT_EQ(c.mediaCount, 2);
  EXPECT_EQ(c.mediaNames[1], "Cassette");
  EXPECT_EQ(c.releaseFields[3].label, ":        ");
  EXPECT_EQ(c.releaseFields[5].label, ":       ");
  EXPECT_EQ(c.releaseFields[6].label, ":              ");
  // The search name is the first eight characters of the nine-character label. A full name such as
  // "Producer:" loses its colon that way, but an empty one keeps the colon and seven of its
  // blanks.
  EXPECT_EQ(c.searchFieldNames[3], ":       ");
  // The missing directory lines are empty: names built on them are names in
  // the current folder.
  EXPECT_EQ(c.mixTapeDir, "");
  EXPECT_EQ(c.cdLabelDir, "");
  EXPECT_EQ(c.databaseDir, "");
  EXPECT_EQ(c.swapDir, "");
  EXPECT_FALSE(c.useSwapFile);
  EXPECT_FALSE(c.backupCatalog);
  for (const ColorPair& p : c.colors) EXPECT_EQ(p, (ColorPair{0, 0}));
  // The rest of the release window entries stay as built in.
  EXPECT_EQ(c.releaseFields[0].label, "Year:");
  EXPECT_EQ(c.releaseFields[6].column, 53);

  EXPECT_EQ(Row(1), "Reading Vinylary! Configuration File SHORT.VYC...");
  EXPECT_EQ(Row(2), "Swapping Disabled.");
  EXPECT_EQ(Row(3), "Not saving backup files of databases.");
  // The file ending early is not reported: nothing is printed after the usual three lines.
  for (int r = 4; r <= 25; ++r) EXPECT_EQ(Row(r), "") << "row " << r;
}

// Names beyond a table are read and dropped, not left for the next value. Styles 13 and 14 and
// media 6 and 7 go this way; if they were not consumed, "Style 13" would be taken for the media
// count and all that follows would be wrong.
TEST_F(ConfigFileTest, CountsBeyondTheTablesKeepTheFileInStep) {
  std::vector<std::string> v = {"14"};
  for (int i = 1; i <= 14; ++i) v.push_back("Style " + std::to_string(i));
  v.push_back("7");
  for (int i = 1; i <= 7; ++i) v.push_back("Media " + std::to_string(i));
  for (const char* s : {"Engineer", "Label", "Matrix", "A", "B", "C", "0", "S", "1", "14", "2"}) {
    v.push_back(s);
  }
  WriteValues("BIG.VYC", v);
  config::LoadConfig("BIG");
  const ProgramConfig& c = Config();
  EXPECT_EQ(c.styleCount, config::kMaxStyles);
  EXPECT_EQ(c.styleNames[11], "Style 12");
  EXPECT_EQ(c.mediaCount, config::kMaxMedia);
  EXPECT_EQ(c.mediaNames[4], "Media 5");
  EXPECT_EQ(c.releaseFields[3].label, "Engineer:");
  EXPECT_EQ(c.releaseFields[5].label, "Label:  ");
  EXPECT_EQ(c.mixTapeDir, "A");
  EXPECT_EQ(c.swapDir, "S");
  EXPECT_TRUE(c.backupCatalog);
  EXPECT_EQ(c.colors[0], (ColorPair{14, 2}));
  // StyleName counts from 1, so 12 is the last entry, styleNames[11], and 13 gives an empty text.
  EXPECT_EQ(config::StyleName(12), "Style 12");
  EXPECT_EQ(config::StyleName(13), "");
}

// A negative count is stored as 0 and consumes no names, so the line after "-2" is the media count
// 1.
TEST_F(ConfigFileTest, NegativeCountReadsNoNames) {
  WriteValues("NEG.VYC", {"-2", "1", "LP", "Engineer"});
  config::LoadConfig("NEG");
  EXPECT_EQ(Config().styleCount, 0);
  EXPECT_EQ(config::StyleName(1), "");
  EXPECT_EQ(Config().mediaCount, 1);
  EXPECT_EQ(Config().mediaNames[0], "LP");
  EXPECT_EQ(Config().releaseFields[3].label, "Engineer:");
}

// Each field has its own limit: 11 characters for a style, 8 for a medium, and 8, 7 and 14 for the
// user fields. Sixteen characters of "Catalogue Number" become "Catalogue Numb", with the colon
// added after the cut.
TEST_F(ConfigFileTest, LongValuesAreCutToTheirFields) {
  auto v = DefaultValues();
  v[kStyleCountLine + 1] = "Progressive Rock";
  v[kMediaCountLine + 2] = "Cassettes";
  v[kUserField1Line] = "Arrangers";
  v[kUserField2Line] = "Publishers";
  v[kUserField3Line] = "Catalogue Number";
  WriteValues("LONG.VYC", v);
  config::LoadConfig("LONG");
  EXPECT_EQ(Config().styleNames[0], "Progressive");
  EXPECT_EQ(Config().mediaNames[1], "Cassette");
  EXPECT_EQ(Config().releaseFields[3].label, "Arranger:");
  EXPECT_EQ(Config().searchFieldNames[3], "Arranger");
  EXPECT_EQ(Config().releaseFields[5].label, "Publish:");
  EXPECT_EQ(Config().releaseFields[6].label, "Catalogue Numb:");
}

TEST_F(ConfigFileTest, ColourNumbersAreReadInRoleOrder) {
  auto v = DefaultValues();
  v[kFirstColorLine] = "7";
  v[kFirstColorLine + 1] = "0";
  // Offsets 28 and 29 are the pair of role 14. The bad number becomes 0 but still uses up its
  // line, so " 6" lands in the background as it should.
  v[kFirstColorLine + 28] = "x";  // Merge Window foreground: no number
  v[kFirstColorLine + 29] = " 6";
  WriteValues("COLORS.VYC", v);
  config::LoadConfig("COLORS");
  EXPECT_EQ(Config().colors[config::kArtistWindowColor], (ColorPair{7, 0}));
  EXPECT_EQ(Config().colors[config::kNormalFieldColor], (ColorPair{1, 3}));
  EXPECT_EQ(Config().colors[config::kMergeWindowColor], (ColorPair{0, 6}));
}

TEST_F(ConfigFileTest, ReadErrorRevertsToTheDefaults) {
  // Reading this file fails at its first byte with an input/output error.
  WriteFile(dir_ / "BAD.VYC", "# Vinylary! configuration\r\n");
  Scramble();
  platform::dos::InjectReadFailureAfter(0);
  config::LoadConfig("bad");
  platform::dos::InjectReadFailureAfter(-1);
  EXPECT_TRUE(Config() == defaults_);
  EXPECT_EQ(Row(1), "Reading Vinylary! Configuration File BAD.VYC...");
  // These two lines are printed before the error is reported and show both flags as off, although
  // the defaults that then take effect have backups on.
  EXPECT_EQ(Row(2), "Swapping Disabled.");
  EXPECT_EQ(Row(3), "Not saving backup files of databases.");
  EXPECT_EQ(Row(4), "");
  EXPECT_EQ(Row(5), "ERROR Reading BAD.VYC!");
  EXPECT_EQ(Row(6), "Configuration File Corrupt.  Reverting to Default Configuration.");
}

// --- the core on bytes, without a machine ------------------------------------

class RecordingConfigProgress : public config::ConfigReadProgress {
 public:
  void Message(const std::string& text, bool endLine) override {
    lines += text + (endLine ? "|" : "");
  }
  std::string lines;
};

TEST(ConfigCoreTest, ReadsAndWritesBytesWithoutAMachine) {
  // The test has no fixture, so no machine exists. The check fails at once if the test is ever
  // moved onto a fixture that sets one up.
  ASSERT_FALSE(platform::HasMachine());
  config::SetDefaultConfig();
  const ProgramConfig defaults = Config();
  std::ifstream f(vytest::DataPath("config/DEFAULT.VYC"), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // Here the whole text must match byte for byte, including the free-text line that the saved-file
  // test only checks for its "# ".
  EXPECT_EQ(config::ConfigText(defaults), bytes);

  ProgramConfig c = defaults;
  // Two values are changed first, so that a read which does nothing cannot pass the comparison
  // with the defaults.
  c.styleCount = 1;
  c.colors[3] = {9, 9};
  platform::dos::TextReader in(platform::dos::TextReader::kDosLine);
  in.OpenBytes(bytes);
  RecordingConfigProgress progress;
  EXPECT_EQ(config::ReadConfig(in, c, progress), 0);
  EXPECT_TRUE(c == defaults);
  EXPECT_EQ(progress.lines,
            "Swapping Disabled.|Backup Files of Databases will be saved to *.VYB|");

  // Lines beyond 255 characters give their first 255; the next line is the
  // next value.
  auto v = DefaultValues();
  v[kStyleCountLine + 1] = std::string(100000, 'S');
  v[kMixDirLine] = std::string(300, 'D');
  const std::string longBytes = JoinCrLf(v);
  platform::dos::TextReader longIn(platform::dos::TextReader::kDosLine);
  longIn.OpenBytes(longBytes);
  EXPECT_EQ(config::ReadConfig(longIn, c, progress), 0);
  // The style is limited again by its own 11 characters, while the directory keeps all 255. The
  // next style and the next directory still hold their own values, which shows that the rest of a
  // long line is thrown away and not read as further lines.
  EXPECT_EQ(c.styleNames[0], std::string(11, 'S'));
  EXPECT_EQ(c.styleNames[1], "Heavy Metal");
  EXPECT_EQ(c.mixTapeDir, std::string(255, 'D'));
  EXPECT_EQ(c.cdLabelDir, ".");
}

}  // namespace
