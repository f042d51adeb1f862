/*
 * Checks the help system in two layers: the reader, which finds a numbered topic in the bytes of a
 * help file, and the box, which shows that topic page by page. The reader tests need no screen and
 * work on literal bytes or on the shipped file. The box tests queue keys first and then call
 * ShowHelpFrom or ShowHelp; once the queue is empty the viewer throws KeysExhausted and the box
 * stays up to be read cell by cell. A box left that way has to be dropped with InitWindows before
 * the next one is shown.
 */
#include "ui/help_viewer.h"

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/screen_test.h"
#include "ui/window_kit.h"

namespace {

using platform::KeysExhausted;
using platform::Tone;
using ui::FindHelpTopic;
using ui::HelpTopic;
namespace key = platform::key;

const uint8_t kBox = ui::ColorAttr(0, 7);
const uint8_t kBlueOnGrey = ui::ColorAttr(1, 7);
const uint8_t kYellowOnGrey = ui::ColorAttr(14, 7);
const uint8_t kYellowOnMagenta = ui::ColorAttr(14, 5);

std::string Shipped() { return std::string(VY_SOURCE_DATA_DIR) + "/VINYLARY.HLP"; }

// Binary mode keeps CR, LF and character 26 as they are in the file. A file that cannot be opened
// gives an empty string, which the caller has to check for.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// --- The reader --------------------------------------------------------------

TEST(HelpTopicNumber, DigitsInCharactersThreeAndFour) {
  struct Case {
    const char* header;
    int number;
  };
  // Characters count from 1, the star being the first. A blank in character 3 counts as no tens,
  // so "*  7" is 7. In "* 7" the line ends after the digit and it still counts, but in "* 7
  // Search" character 4 is a blank behind the digit and the result is 0. Signs and letters give 0
  // as well, so 0 stands for every header without a usable number.
  const Case cases[] = {
      {"*  7 Search", 7},  {"* 07 Search", 7}, {"*x07 Search", 7},  // character 2 is not read
      {"* 17 Sorting", 17}, {"* 99", 99},       {"*  7", 7},         // the line may end after it
      {"* 7", 7},           {"* 7  Search", 0}, {"* x7 Search", 0},  {"*    Search", 0},
      {"*", 0},             {"* ", 0},          {"* +7 Search", 0},  {"* -7 Search", 0},
      {"* $7", 0},          {"*  a", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ui::HelpTopicNumber(c.header), c.number) << c.header;
}

TEST(FindHelpTopic, TakesTheHeaderTitleAndTheLinesUpToTheNextStar) {
  HelpTopic t = FindHelpTopic("*  7 Search\r\nline one\r\nline two\r\n*\r\n", 7);
  EXPECT_EQ(t.status, HelpTopic::kFound);
  EXPECT_EQ(t.title, "Search");
  EXPECT_EQ(t.lines, (std::vector<std::string>{"line one", "line two"}));
  EXPECT_EQ(t.Pages(), 1);
}

TEST(FindHelpTopic, WhichHeaderAndWhichLinesBelongToTheTopic) {
  struct Case {
    const char* name;
    std::string bytes;
    int topic;
    HelpTopic::Status status;
    std::string title;
    std::vector<std::string> lines;
  };
  // A line starting with a star ends the current topic, whether or not a number follows it. The
  // end of the file, or character 26, does not: the topic is then kNotClosed, though its title and
  // the lines read so far are still returned. In the character 26 case the closing star stands
  // behind the mark and is not seen. A header with a bad number counts as topic 0, so asking for
  // topic 1 gives kNotInFile.
  const Case cases[] = {
      {"leading zero", "*  1 One\r\n*\r\n* 07 Seven\r\nseven\r\n*\r\n", 7, HelpTopic::kFound, "Seven", {"seven"}},
      {"first of two headers", "*  5 Mix\r\nfirst\r\n*  5 Again\r\nsecond\r\n*\r\n", 5, HelpTopic::kFound, "Mix",
       {"first"}},
      {"a text line starting with * ends it", "*  3 Songs\r\nkept\r\n*not text\r\nlost\r\n*\r\n", 3,
       HelpTopic::kFound, "Songs", {"kept"}},
      {"empty and blank lines are text", "*  2 R\r\n\r\n  \r\n*\r\n", 2, HelpTopic::kFound, "R", {"", "  "}},
      {"LF only, no title", "*  6\nmove\n*", 6, HelpTopic::kFound, "", {"move"}},
      {"character 26 ends the file", "*  1 A\r\nx\r\n\x1A*\r\n", 1, HelpTopic::kNotClosed, "A", {"x"}},
      {"topic not in the file", "*  1 A\r\nx\r\n*\r\n", 4, HelpTopic::kNotInFile, "", {}},
      {"a bad number is topic 0", "* x1 A\r\nx\r\n*\r\n", 1, HelpTopic::kNotInFile, "", {}},
      {"last topic without its end line", "*  1 A\r\n*  4 Last\r\nno end\r\n", 4, HelpTopic::kNotClosed, "Last",
       {"no end"}},
      {"empty file", "", 1, HelpTopic::kNotInFile, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HelpTopic t = FindHelpTopic(c.bytes, c.topic);
    EXPECT_EQ(t.status, c.status);
    EXPECT_EQ(t.title, c.title);
    EXPECT_EQ(t.lines, c.lines);
  }
}

TEST(FindHelpTopic, KeepsAtMostTheLinesOfNinetyNinePages) {
  std::string bytes = "*  9 Huge\r\n";
  // At 12 lines a page, 2000 lines would need 167 pages. The surplus is dropped from the end, so
  // the last line kept carries the number kHelpMaxLines - 1. Reading still goes on to the closing
  // star, which is why the topic counts as found.
  for (int i = 0; i < 2000; ++i) bytes += "line " + std::to_string(i) + "\r\n";
  bytes += "*\r\n";
  HelpTopic t = FindHelpTopic(bytes, 9);
  EXPECT_EQ(t.status, HelpTopic::kFound);
  ASSERT_EQ(t.lines.size(), ui::kHelpMaxLines);
  EXPECT_EQ(t.lines.back(), "line " + std::to_string(ui::kHelpMaxLines - 1));
  EXPECT_EQ(t.Pages(), 99);
}

// Every topic the program asks for is in the help file we ship, closed, and
// fits the box on one page; each tells the keys of its own window.
TEST(ShippedHelpFile, HoldsEveryTopicTheWindowsAskFor) {
  const std::string bytes = ReadBytes(Shipped());
  ASSERT_FALSE(bytes.empty());
  // Looks at the byte before each line feed; p > 0 keeps a file that begins with a line feed from
  // being read before its start.
  for (size_t p = bytes.find('\n'); p != std::string::npos; p = bytes.find('\n', p + 1))
    ASSERT_TRUE(p > 0 && bytes[p - 1] == '\r') << "a line without CR LF at byte " << p;
  struct Case {
    int topic;
    // A word that has to occur somewhere in the topic's text, so that two topics with swapped
    // numbers are noticed.
    const char* keyOfItsWindow;
  };
  const Case cases[] = {{1, "Ctrl-Enter"}, {2, "Media"}, {3, "Writer"}, {5, "Alt-M"}, {6, "below"}, {7, "Alt-S"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.topic);
    HelpTopic t = FindHelpTopic(bytes, c.topic);
    ASSERT_EQ(t.status, HelpTopic::kFound);
    EXPECT_FALSE(t.title.empty());
    // The title's place in the head row is columns 29 to 61, 33 cells, with the separator at 62.
    EXPECT_LE(t.title.size(), 33u);
    EXPECT_EQ(t.Pages(), 1);
    std::string all;
    for (const std::string& line : t.lines) {
      EXPECT_LE(line.size(), static_cast<size_t>(ui::kHelpLineCells)) << line;
      all += line + "\n";
    }
    EXPECT_NE(all.find(c.keyOfItsWindow), std::string::npos) << all;
  }
}

// --- The box -----------------------------------------------------------------

class HelpViewerTest : public vytest::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    ui::InitWindows();
  }

  // Shows the topic until the keys run out, leaving the box on the screen.
  void ShowUntilKeysRunOut(const std::string& file, int topic) {
    // The exception leaves the viewer while it waits for a key, so the box is not closed and the
    // screen under it is not put back.
    EXPECT_THROW(ui::ShowHelpFrom(file, topic), KeysExhausted);
  }
  // Drops the box the keyboard left open.
  void DropWindows() { ui::InitWindows(); }

  // The cells outside the box are the ones before it, except the message
  // area, which shows the wait.
  void ExpectOutsideBoxUnchanged(const std::vector<platform::Cell>& before) {
    std::vector<platform::Cell> now = Cells();
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c) {
        bool inBox = r >= 4 && r <= 21 && c >= 3 && c <= 78;
        bool inMessageArea = r == 25 && c >= 12 && c <= 63;
        if (inBox || inMessageArea) continue;
        // Cells() runs row by row from index 0, while rows and columns count from 1: row 2, column
        // 1 is index 80.
        size_t i = static_cast<size_t>((r - 1) * 80 + (c - 1));
        ASSERT_EQ(now[i], before[i]) << r << "," << c;
      }
  }
};

TEST_F(HelpViewerTest, ShortTopicBoxHeadAndLines) {
  // The pattern has to be painted before the copy is taken; on a blank screen a stray shadow or
  // blank could go unnoticed.
  PaintPattern();
  auto before = Cells();
  ShowUntilKeysRunOut(vytest::DataPath("help/short.hlp"), 7);

  // Frame, the two dividers and the separators of the head, in the box's colours.
  EXPECT_EQ(TextAt(4, 3, 1), "\xC9");
  EXPECT_EQ(TextAt(4, 78, 1), "\xBB");
  EXPECT_EQ(TextAt(21, 3, 1), "\xC8");
  EXPECT_EQ(TextAt(21, 78, 1), "\xBC");
  std::string divider = "\xC7" + std::string(74, '\xC4') + "\xB6";
  EXPECT_EQ(TextAt(19, 3, 76), divider);
  // The string starts at column 3, so column 20 is index 17 and column 62 is index 59. The plain
  // divider of row 19 is compared before this change.
  divider[20 - 3] = divider[62 - 3] = '\xC1';
  EXPECT_EQ(TextAt(6, 3, 76), divider);
  for (int col : {20, 62}) {
    EXPECT_EQ(TextAt(4, col, 1), "\xD1");
    EXPECT_EQ(TextAt(5, col, 1), "\xB3");
    EXPECT_EQ(TextAt(6, col, 1), "\xC1");
    for (int row = 4; row <= 6; ++row) EXPECT_EQ(AttrAt(row, col), kBox);
  }
  EXPECT_EQ(AttrAt(4, 3), kBox);
  EXPECT_EQ(AttrAt(12, 40), kBox);

  // The head row.
  EXPECT_EQ(TextAt(5, 5, 13), " Help System ");
  EXPECT_EQ(AttrAt(5, 5), kYellowOnMagenta);
  EXPECT_EQ(AttrAt(5, 17), kYellowOnMagenta);
  EXPECT_EQ(TextAt(5, 22, 6), "Topic:");
  EXPECT_EQ(AttrAt(5, 22), kBox);
  EXPECT_EQ(TextAt(5, 29, 7), "Search ");
  EXPECT_EQ(AttrAt(5, 29), kYellowOnGrey);
  EXPECT_EQ(TextAt(5, 64, 13), "Page  1 of  1");
  EXPECT_EQ(AttrAt(5, 64), kBox);
  // Both numbers are two cells wide, right-aligned: the page is in columns 69 and 70, the page
  // count in 75 and 76. Only the numbers are blue.
  EXPECT_EQ(AttrAt(5, 70), kBlueOnGrey);
  EXPECT_EQ(AttrAt(5, 76), kBlueOnGrey);

  // Exactly the two lines, from row 7, column 6, in blue.
  EXPECT_EQ(TextAt(7, 4, 34), "  First line of the search topic. ");
  EXPECT_EQ(AttrAt(7, 6), kBlueOnGrey);
  EXPECT_EQ(TextAt(8, 6, 13), "Second line. ");
  EXPECT_EQ(TextAt(9, 4, 74), std::string(74, ' '));
  EXPECT_EQ(TextAt(20, 4, 74), std::string(74, ' '));  // no page hint for one page

  EXPECT_EQ(TextAt(25, 24, 28), "Hit any key to continue. . .");
  // No shadow: nothing outside the box changed.
  ExpectOutsideBoxUnchanged(before);
  DropWindows();
}

// Whatever key closes the box, it is read whole and the screen, cursor, text
// region and colours under it come back exactly, message area included.
TEST_F(HelpViewerTest, AnyKeyClosesAndRestoresEverything) {
  struct Case {
    const char* name;
    std::function<void(platform::ScriptedKeyboard&)> press;
  };
  const Case cases[] = {
      {"Enter", [](auto& k) { k.Enter(); }},
      {"a letter", [](auto& k) { k.Char('q'); }},
      {"Escape", [](auto& k) { k.Escape(); }},
      {"F1", [](auto& k) { k.Ext(key::kF1); }},
      {"Down", [](auto& k) { k.Ext(key::kDown); }},
      {"PgDn on a one-page topic", [](auto& k) { k.Ext(key::kPgDn); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::InitWindows();
    PaintPattern();
    // A window of the caller's, with its own region, colours and cursor.
    ui::OpenWindow(3, 2, 20, 78, 0x1E, 0x1F, ui::kFrameDouble, ui::kNoShadow, 0);
    ui::WriteInWindow(8, 5, "the caller's window");
    screen().GotoXY(7, 9);
    auto before = Cells();
    const int row = screen().CursorRow(), col = screen().CursorCol();
    c.press(keys());
    ui::ShowHelpFrom(vytest::DataPath("help/short.hlp"), 7);
    // Nothing may be left in the queue, or the caller's window would take the rest of the closing
    // key as its own input.
    EXPECT_EQ(keys().Pending(), 0u);
    EXPECT_TRUE(Cells() == before);
    EXPECT_EQ(screen().CursorRow(), row);
    EXPECT_EQ(screen().CursorCol(), col);
    // The caller's frame starts at row 3, column 2, so its text region begins one cell further in
    // on both axes.
    EXPECT_EQ(screen().RegionTop(), 4);
    EXPECT_EQ(screen().RegionLeft(), 3);
    EXPECT_EQ(screen().TextAttr(), 0x1E);
    EXPECT_EQ(ui::WindowCount(), 1);
  }
}

// A topic longer than the box is cut to its width and paged; nothing is
// written on the lower divider, the frame or past the title's place.
TEST_F(HelpViewerTest, LongTopicIsCutAndPaged) {
  const std::string file = vytest::DataPath("help/long.hlp");
  PaintPattern();
  auto before = Cells();
  ShowUntilKeysRunOut(file, 2);
  // 33 characters from column 29 end at 61; the 34th cell read is the separator, which a longer
  // title would have overwritten.
  EXPECT_EQ(TextAt(5, 29, 34), std::string("A title far too long for the head row").substr(0, 33) + "\xB3");
  EXPECT_EQ(TextAt(5, 64, 13), "Page  1 of  3");
  // 72 characters from column 6 end at 77, the last column inside the frame at 78.
  EXPECT_EQ(TextAt(7, 6, 72), "Line 01 abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijkl");
  EXPECT_EQ(TextAt(7, 78, 1), "\xBA");
  EXPECT_EQ(TextAt(18, 6, 7), "Line 12");
  EXPECT_EQ(TextAt(19, 3, 76), "\xC7" + std::string(74, '\xC4') + "\xB6");
  EXPECT_NE(TextAt(20, 4, 74).find("PgDn/PgUp"), std::string::npos);
  ExpectOutsideBoxUnchanged(before);
  DropWindows();

  struct Case {
    const char* name;
    std::vector<int> scans;
    const char* head;
    const char* firstLine;
    int linesShown;
  };
  // Twelve lines fill rows 7 to 18, so the topic's 30 lines make pages of 12, 12 and 6. The third
  // PgDn and the first PgUp have nowhere to go; they leave the page as it is and do not close the
  // box.
  const Case cases[] = {
      {"PgDn", {key::kPgDn}, "Page  2 of  3", "Line 13", 12},
      {"last page is short", {key::kPgDn, key::kPgDn}, "Page  3 of  3", "Line 25", 6},
      {"PgDn stops at the last page", {key::kPgDn, key::kPgDn, key::kPgDn}, "Page  3 of  3", "Line 25", 6},
      {"PgUp goes back", {key::kPgDn, key::kPgDn, key::kPgUp}, "Page  2 of  3", "Line 13", 12},
      {"PgUp stops at the first page", {key::kPgUp}, "Page  1 of  3", "Line 01", 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::InitWindows();
    PaintPattern();
    for (int scan : c.scans) keys().Ext(scan);
    ShowUntilKeysRunOut(file, 2);
    EXPECT_EQ(TextAt(5, 64, 13), c.head);
    EXPECT_EQ(TextAt(7, 6, 7), c.firstLine);
    // On the last page rows 13 to 18 must be blank again, not still showing lines of the page
    // before.
    for (int i = 0; i < 12; ++i) {
      bool shown = i < c.linesShown;
      EXPECT_EQ(TextAt(7 + i, 6, 4) == "Line", shown) << "row " << 7 + i;
    }
    EXPECT_EQ(Dump().find("not shown"), std::string::npos);
    DropWindows();
  }

  // Any other key closes it, from any page.
  PaintPattern();
  before = Cells();
  keys().Ext(key::kPgDn).Ext(key::kPgDn).Char('x');
  ui::ShowHelpFrom(file, 2);
  EXPECT_EQ(keys().Pending(), 0u);
  EXPECT_TRUE(Cells() == before);
  EXPECT_EQ(ui::WindowCount(), 0);
}

TEST_F(HelpViewerTest, MissingFileOrTopicShowsTheErrorBox) {
  struct Case {
    const char* name;
    std::string file;
    int topic;
    const char* secondLine;
  };
  // The message names VINYLARY.HLP whatever path was given. A folder in place of the file counts
  // as not found, and a topic that is not closed gets the same message as one that is not there.
  const Case cases[] = {
      {"no file", (dir_ / "NOSUCH.HLP").string(), 1, "VINYLARY.HLP Not Found!"},
      {"no file, a folder of that name", dir_.string(), 1, "VINYLARY.HLP Not Found!"},
      {"topic not in the file", vytest::DataPath("help/short.hlp"), 3, "Help Topic 3 Not Found!"},
      {"last topic not closed", vytest::DataPath("help/unclosed.hlp"), 4, "Help Topic 4 Not Found!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::InitWindows();
    PaintPattern();
    EXPECT_THROW(ui::ShowHelpFrom(c.file, c.topic), KeysExhausted);
    EXPECT_EQ(TextAt(9, 36, 13), "Error Message");
    std::string line2 = c.secondLine;
    EXPECT_EQ(TextAt(12, 42 - 9, 18), "External Help File");
    // Centred on column 42: the 18 characters of the first line start at 33, the 23 of the second
    // at 42 - 12 = 30.
    EXPECT_EQ(TextAt(13, 42 - static_cast<int>(line2.size() + 1) / 2, static_cast<int>(line2.size())), line2);
    EXPECT_EQ(Dump().find("Help System"), std::string::npos);
  }
  // The tones add up over the four cases, two for each error box.
  EXPECT_EQ(machine_.speaker().Tones().size(), 8u);

  // The topic before the unclosed one is shown: its end is the next header.
  ui::InitWindows();
  ShowUntilKeysRunOut(vytest::DataPath("help/unclosed.hlp"), 1);
  EXPECT_EQ(TextAt(5, 29, 5), "First");
  EXPECT_EQ(TextAt(7, 6, 25), "closed by the next header");
  // Row 8 stays blank, so the header that ended the topic is not shown as text.
  EXPECT_EQ(TextAt(8, 6, 10), std::string(10, ' '));
  DropWindows();
}

// ShowHelp reads VINYLARY.HLP from the current folder first, whatever the
// case of its name.
TEST_F(HelpViewerTest, ShowHelpReadsTheFileInTheCurrentFolder) {
  // The title differs from that of topic 1 in the shipped file, so the head row tells which of the
  // two was read.
  WriteFile(dir_ / "vinylary.hlp", "*  1 From The Current Folder\r\nhere\r\n*\r\n");
  EXPECT_THROW(ui::ShowHelp(1), KeysExhausted);
  EXPECT_EQ(TextAt(5, 29, 27), "From The Current Folder    ");
  DropWindows();
}

// Each window's topic from the file we ship: the title of its window in the head.
TEST_F(HelpViewerTest, EachWindowsTopicFromTheShippedFile) {
  struct Case {
    int topic;
    const char* title;
  };
  const Case cases[] = {{1, "Artist Window"},        {2, "Release Window: Release Fields"},
                        {3, "Release Window: Songs"}, {5, "Mix Tape Window"},
                        {6, "Moving a Mix Tape Song"}, {7, "Search Mode"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.topic);
    ui::InitWindows();
    ShowUntilKeysRunOut(Shipped(), c.topic);
    EXPECT_EQ(TextAt(5, 29, static_cast<int>(std::string(c.title).size())), c.title);
    EXPECT_EQ(TextAt(5, 64, 13), "Page  1 of  1");
    EXPECT_NE(TextAt(7, 6, 72), std::string(72, ' '));
    DropWindows();
  }
}

}  // namespace
