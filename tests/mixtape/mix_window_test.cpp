// The mix tape window on the headless machine: its layout, the moves of the
// selection, flipping sides, edits, deletions, moving songs and the new-tape
// dialog.
#include "windows/mix_window.h"

#include <gtest/gtest.h>

#include <string>

#include "config/program_config.h"
#include "mixtape/mix_tape.h"
#include "mixtape/mix_test_util.h"
#include "platform/machine.h"
#include "state/app_state.h"
#include "support/screen_test.h"
#include "ui/menu.h"
#include "ui/window_kit.h"
#include "windows/mix_fields.h"

namespace {

namespace key = platform::key;
using mixtest::Put;
using mixtest::PutMany;
using mixtest::Titles;

constexpr int kAltM = 50;

class MixWindowTest : public vytest::ScreenTest {
 protected:
  void SetUp() override {
    ui::InitWindows();
    config::SetDefaultConfig();
    config::ComputeColorAttrs();
    mixtape::BuildMixFields(s_.mixForm);
    s_.mixTape = mixtape::NewMixTape();
    s_.mixFileName = "roadmix";
  }

  mixtape::MixTape& tape() { return *s_.mixTape; }
  uint8_t Role(int role) const { return config::RoleAttr(role); }

  // Runs the window on the keys given so far and stops it where they run out,
  // with the window still on the screen.
  void RunUntilKeysRunOut() {
    CloseAllWindows();
    EXPECT_THROW(mixtape::MixEditLoop(s_), platform::KeysExhausted);
  }
  // Runs the window on the keys given so far, then Escape.
  void RunAndLeave() {
    CloseAllWindows();
    keys().Escape();
    mixtape::MixEditLoop(s_);
    EXPECT_EQ(keys().Pending(), 0u);
  }

  // What a run cut off by the keyboard left open.
  static void CloseAllWindows() {
    while (ui::WindowCount() > 0) ui::CloseWindow();
  }

  std::string Trimmed(int row, int col, int len) const {
    std::string t = TextAt(row, col, len);
    return t.substr(0, t.find_last_not_of(' ') + 1);
  }
  // The title column of list row r (0-10).
  std::string RowTitle(int r) const { return Trimmed(8 + r, 9, 22); }
  std::string RowNumber(int r) const { return TextAt(8 + r, 5, 3); }
  bool RowSelected(int r) const { return AttrAt(8 + r, 5) == Role(config::kActiveFieldColor); }
  int SelectedRows() const {
    int n = 0;
    for (int r = 0; r < 11; ++r) n += RowSelected(r);
    return n;
  }
  // Field 2 or 3 selected: its label active, its value (when it has one)
  // highlighted, the cursor on its first cell.
  bool FieldSelected(int n) const {
    int row = n == 2 ? 4 : 6, col = n == 2 ? 71 : 32, labelCol = n == 2 ? 53 : 24;
    bool hasValue = n == 2 || !s_.mixTape->side1Title.empty();
    return (!hasValue || AttrAt(row, col) == Role(config::kHighlightedFieldColor)) &&
           AttrAt(row, labelCol) == Role(config::kActiveFieldColor) && CursorRow() == row &&
           CursorCol() == col;
  }
  int CursorRow() const { return platform::screen().CursorRow(); }
  int CursorCol() const { return platform::screen().CursorCol(); }

  AppState s_;
};

// ---------------------------------------------------------------------------
// Layout

TEST_F(MixWindowTest, EmptyWindowLayout) {
  tape().side1Title = "Road Trip";
  RunUntilKeysRunOut();
  const uint8_t win = Role(config::kMixWindowColor);
  const uint8_t normalText = Role(config::kNormalTextColor);
  const uint8_t entered = Role(config::kEnteredFieldInformationColor);
  const uint8_t inactive = Role(config::kInactiveFieldColor);
  const uint8_t command = Role(config::kCommandDisplayInformationColor);

  // Frame rows 3-22, columns 2-79, the header divider and its joints.
  EXPECT_EQ(TextAt(3, 2, 1), "\xC9");
  EXPECT_EQ(TextAt(22, 79, 1), "\xBC");
  EXPECT_EQ(AttrAt(3, 2), win);
  EXPECT_EQ(TextAt(5, 2, 1), "\xC7");
  EXPECT_EQ(TextAt(5, 79, 1), "\xB6");
  for (int col : {32, 49}) {
    EXPECT_EQ(TextAt(3, col, 1), "\xD1");
    EXPECT_EQ(TextAt(4, col, 1), "\xB3");
    EXPECT_EQ(TextAt(5, col, 1), "\xC1");
    EXPECT_EQ(AttrAt(4, col), win);
  }
  EXPECT_EQ(TextAt(5, 40, 1), "\xC4");

  struct Text {
    int row, col;
    const char* text;
    uint8_t attr;
  } texts[] = {
      {4, 5, "Make Mix Tape:", normalText},
      {4, 20, "ROADMIX", entered},
      {4, 28, ".VYT", entered},
      {4, 40, "Side:", normalText},
      {4, 46, "1", entered},
      {4, 53, "Tape Length/Side:", Role(config::kActiveFieldColor)},
      {4, 71, " 45", Role(config::kHighlightedFieldColor)},
      {4, 75, "min.", entered},
      {6, 24, "Title:", normalText},
      {6, 32, "Road Trip", Role(config::kNormalFieldColor)},
      {7, 9, "Song Name", normalText},
      {7, 33, "Artist", normalText},
      {7, 50, "Release", normalText},
      {7, 72, "Length", normalText},
      {8, 5, " 1.", win},
      {18, 5, "11.", win},
      {19, 47, "Total Length This Side:   0:00", normalText},
      {20, 45, "Time Remaining This Side:  45:00", inactive},
      {21, 4, "\x18\x19", command},
      {21, 7, "- Select Song", inactive},
      {21, 23, "\x1B\x1A", command},
      {21, 26, "- Side", inactive},
      {21, 36, "Enter", command},
      {21, 41, "-Edit", inactive},
      {21, 48, "PgUp/PgDn", command},
      {21, 57, "-Flip Sides", inactive},
      {25, 20, "ESCape to exit Mix Tape Editing . . .", ui::ColorAttr(12, 0)},
  };
  for (const Text& t : texts) {
    SCOPED_TRACE(t.text);
    EXPECT_EQ(TextAt(t.row, t.col, static_cast<int>(std::string(t.text).size())), t.text);
    EXPECT_EQ(AttrAt(t.row, t.col), t.attr);
  }
  // The empty value areas in their colours.
  EXPECT_EQ(AttrAt(6, 66), Role(config::kNormalFieldColor));
  EXPECT_EQ(AttrAt(6, 67), win);
  EXPECT_EQ(AttrAt(4, 27), entered);
  for (int r = 8; r <= 18; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(TextAt(r, 9, 68), std::string(68, ' '));
    for (int col : {9, 30, 33, 47, 50, 70, 72, 74, 76}) EXPECT_EQ(AttrAt(r, col), entered) << col;
    EXPECT_EQ(AttrAt(r, 31), win);
  }
  EXPECT_EQ(AttrAt(8, 78), inactive);
  EXPECT_EQ(AttrAt(18, 78), inactive);
  EXPECT_EQ(CursorRow(), 4);
  EXPECT_EQ(CursorCol(), 71);
  EXPECT_EQ(s_.windowMode, kMixWindowMode);
  EXPECT_EQ(s_.mixSide, 1);
}

TEST_F(MixWindowTest, ListRowsCutMarksAndScrollMarks) {
  Put(tape(), 1, 3, 5, std::string(22, 'a'), std::string(15, 'b'), std::string(21, 'c'));
  Put(tape(), 1, 12, 30, std::string(23, 'd'), std::string(16, 'e'), std::string(22, 'f'));
  PutMany(tape(), 1, 10);  // twelve songs
  keys().Ext(key::kDown).Ext(key::kDown).Ext(key::kDown);  // onto the second song
  RunUntilKeysRunOut();

  // Whole texts that just fit, no mark.
  EXPECT_EQ(TextAt(8, 9, 22), std::string(22, 'a'));
  EXPECT_EQ(TextAt(8, 33, 15), std::string(15, 'b'));
  EXPECT_EQ(TextAt(8, 50, 21), std::string(21, 'c'));
  EXPECT_EQ(TextAt(8, 72, 5), " 3:05");
  EXPECT_EQ(AttrAt(8, 30), Role(config::kEnteredFieldInformationColor));
  // One more: cut with the mark, red on blue on the selected row.
  EXPECT_EQ(TextAt(9, 9, 22), std::string(21, 'd') + "\x10");
  EXPECT_EQ(TextAt(9, 33, 15), std::string(14, 'e') + "\x10");
  EXPECT_EQ(TextAt(9, 50, 21), std::string(20, 'f') + "\x10");
  EXPECT_EQ(TextAt(9, 72, 5), "12:30");
  EXPECT_TRUE(RowSelected(1));
  EXPECT_EQ(AttrAt(9, 5), Role(config::kActiveFieldColor));
  for (int col : {30, 47, 70}) EXPECT_EQ(AttrAt(9, col), ui::ColorAttr(4, 1)) << col;
  EXPECT_EQ(CursorRow(), 9);
  EXPECT_EQ(CursorCol(), 9);

  // Eleven rows, the twelfth song hidden below.
  EXPECT_EQ(RowTitle(10), "S9");
  EXPECT_EQ(TextAt(8, 78, 1), " ");
  EXPECT_EQ(TextAt(18, 78, 1), "\x1F");
  EXPECT_EQ(AttrAt(18, 78), Role(config::kInactiveFieldColor));
  // 3:05 + 12:30 + 10 x 3:00 = 45:35: half a minute over.
  EXPECT_EQ(TextAt(19, 71, 6), " 45:35");
  EXPECT_EQ(TextAt(20, 71, 6), "  0:35");
  EXPECT_EQ(AttrAt(20, 71), Role(config::kErrorWindowColor));
}

TEST_F(MixWindowTest, ElevenSongsShowWithoutMarks) {
  PutMany(tape(), 1, 11);
  RunUntilKeysRunOut();
  EXPECT_EQ(RowTitle(10), "S11");
  EXPECT_EQ(TextAt(8, 78, 1), " ");
  EXPECT_EQ(TextAt(18, 78, 1), " ");
}

TEST_F(MixWindowTest, OverrunColours) {
  struct Case {
    int songMinutes, songSeconds;
    const char* remaining;
    bool overrun;
  } cases[] = {
      {44, 30, " 0:30", false},
      {45, 0, " 0:00", false},
      {45, 30, " 0:30", true},   // -30 seconds
      {46, 0, " 1:00", true},    // exactly a minute over
      {47, 15, " 2:15", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remaining);
    mixtape::FreeMixTape(s_.mixTape);
    s_.mixTape = mixtape::NewMixTape();
    Put(tape(), 1, c.songMinutes, c.songSeconds);
    mixtape::ShowSideTimes(tape(), 1);
    EXPECT_EQ(TextAt(20, 72, 5), c.remaining);
    EXPECT_EQ(AttrAt(20, 72), Role(c.overrun ? config::kErrorWindowColor
                                             : config::kInactiveFieldColor));
  }
}

// ---------------------------------------------------------------------------
// Moving the selection

TEST_F(MixWindowTest, DownThroughTheListScrollsAndWraps) {
  PutMany(tape(), 1, 12);
  // Field 3, the first song, then ten more steps to the eleventh song.
  keys().Ext(key::kDown);
  for (int i = 0; i < 11; ++i) keys().Ext(key::kDown);
  RunUntilKeysRunOut();
  EXPECT_TRUE(RowSelected(10));
  EXPECT_EQ(RowTitle(10), "S11");
  EXPECT_EQ(TextAt(18, 78, 1), "\x1F");
  EXPECT_EQ(SelectedRows(), 1);

  // One more: the list scrolls by one, the twelfth song on the last row.
  keys().Clear();
  for (int i = 0; i < 13; ++i) keys().Ext(key::kDown);
  RunUntilKeysRunOut();
  EXPECT_EQ(RowTitle(0), "S2");
  EXPECT_EQ(RowNumber(0), " 2.");
  EXPECT_EQ(RowTitle(10), "S12");
  EXPECT_EQ(RowNumber(10), "12.");
  EXPECT_TRUE(RowSelected(10));
  EXPECT_EQ(TextAt(8, 78, 1), "\x1E");
  EXPECT_EQ(TextAt(18, 78, 1), " ");

  // Down on the last song wraps to the side length, the list from the top.
  keys().Clear();
  for (int i = 0; i < 14; ++i) keys().Ext(key::kDown);
  RunUntilKeysRunOut();
  EXPECT_TRUE(FieldSelected(2));
  EXPECT_EQ(SelectedRows(), 0);
  EXPECT_EQ(RowTitle(0), "S1");
  EXPECT_EQ(RowNumber(0), " 1.");
  EXPECT_EQ(TextAt(8, 78, 1), " ");
  EXPECT_EQ(TextAt(18, 78, 1), "\x1F");
  EXPECT_EQ(CursorRow(), 4);
  EXPECT_EQ(CursorCol(), 71);
}

TEST_F(MixWindowTest, UpWrapsToTheLastSongAndBack) {
  PutMany(tape(), 1, 12);
  keys().Ext(key::kUp);
  RunUntilKeysRunOut();
  EXPECT_TRUE(RowSelected(10));
  EXPECT_EQ(RowTitle(10), "S12");
  EXPECT_EQ(RowTitle(0), "S2");
  EXPECT_FALSE(FieldSelected(2));

  // Up ten times reaches row 0 (song 2); once more scrolls back to song 1.
  keys().Clear();
  keys().Ext(key::kUp);
  for (int i = 0; i < 11; ++i) keys().Ext(key::kUp);
  RunUntilKeysRunOut();
  EXPECT_TRUE(RowSelected(0));
  EXPECT_EQ(RowTitle(0), "S1");
  EXPECT_EQ(TextAt(8, 78, 1), " ");
  EXPECT_EQ(TextAt(18, 78, 1), "\x1F");

  // From the first song up to the title, then the side length.
  keys().Clear();
  for (int i = 0; i < 13; ++i) keys().Ext(key::kUp);
  RunUntilKeysRunOut();
  EXPECT_TRUE(FieldSelected(3));
  EXPECT_EQ(CursorRow(), 6);
  EXPECT_EQ(CursorCol(), 32);
  keys().Clear();
  for (int i = 0; i < 14; ++i) keys().Ext(key::kUp);
  RunUntilKeysRunOut();
  EXPECT_TRUE(FieldSelected(2));
  EXPECT_FALSE(FieldSelected(3));
}

TEST_F(MixWindowTest, AnEmptySideCyclesBetweenTheTwoFields) {
  struct Case {
    int scan, presses, field;
  } cases[] = {
      {key::kUp, 1, 3},    // up from the length wraps to the title
      {key::kUp, 2, 2},
      {key::kDown, 1, 3},
      {key::kDown, 2, 2},  // down from the title finds no song and wraps
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.scan) + " x" + std::to_string(c.presses));
    ui::InitWindows();
    keys().Clear();
    for (int i = 0; i < c.presses; ++i) keys().Ext(c.scan);
    RunUntilKeysRunOut();
    EXPECT_TRUE(FieldSelected(c.field));
    EXPECT_FALSE(FieldSelected(5 - c.field));
  }
}

TEST_F(MixWindowTest, FlippingSides) {
  tape().side1Title = "Road Trip";
  PutMany(tape(), 1, 3, "A");
  PutMany(tape(), 2, 2, "B");
  keys().Ext(key::kDown).Ext(key::kDown).Ext(key::kPgDn);
  RunUntilKeysRunOut();
  EXPECT_EQ(s_.mixSide, 2);
  EXPECT_EQ(TextAt(4, 46, 1), "2");
  // No own title: side 2 shows the side 1 title.
  EXPECT_EQ(TextAt(6, 32, 9), "Road Trip");
  EXPECT_TRUE(FieldSelected(2));
  EXPECT_EQ(RowTitle(0), "B1");
  EXPECT_EQ(RowTitle(1), "B2");
  EXPECT_EQ(RowTitle(2), "");
  EXPECT_EQ(SelectedRows(), 0);
  EXPECT_EQ(TextAt(19, 71, 6), "  6:00");

  // Down now reaches the title and then the first song of side 2.
  keys().Clear();
  keys().Ext(key::kDown).Ext(key::kDown).Ext(key::kPgDn).Ext(key::kDown).Ext(key::kDown);
  RunUntilKeysRunOut();
  EXPECT_TRUE(RowSelected(0));
  EXPECT_EQ(RowTitle(0), "B1");

  // PgDn then PgUp: side 1 again with the length selected.
  keys().Clear();
  keys().Ext(key::kDown).Ext(key::kDown).Ext(key::kPgDn).Ext(key::kPgUp);
  RunUntilKeysRunOut();
  EXPECT_EQ(s_.mixSide, 1);
  EXPECT_TRUE(FieldSelected(2));
  EXPECT_EQ(SelectedRows(), 0);
  EXPECT_EQ(RowTitle(2), "A3");
  EXPECT_EQ(TextAt(4, 46, 1), "1");

  // PgUp on side 1 and Left/Right do nothing.
  keys().Clear();
  keys().Ext(key::kPgUp).Ext(key::kLeft).Ext(key::kRight);
  RunUntilKeysRunOut();
  EXPECT_EQ(s_.mixSide, 1);
  EXPECT_TRUE(FieldSelected(2));
}

// ---------------------------------------------------------------------------
// Editing the length and the titles

TEST_F(MixWindowTest, EditingTheSideLength) {
  Put(tape(), 1, 50, 0);
  // Home, Del, Del, then 60.
  keys().Enter().Ext(key::kDel).Ext(key::kDel).Text("60").Enter();
  RunUntilKeysRunOut();
  EXPECT_EQ(tape().sideMinutes, 60);
  EXPECT_EQ(TextAt(4, 71, 3), " 60");
  EXPECT_EQ(AttrAt(4, 71), Role(config::kHighlightedFieldColor));
  EXPECT_EQ(TextAt(20, 71, 6), " 10:00");
  EXPECT_EQ(AttrAt(20, 71), Role(config::kInactiveFieldColor));
  EXPECT_EQ(TextAt(23, 69, 12), "Mix Modified");

  // A negative length is kept as typed.
  keys().Clear();
  keys().Enter().Ext(key::kDel).Ext(key::kDel).Ext(key::kDel).Text("-5").Enter();
  RunUntilKeysRunOut();
  EXPECT_EQ(tape().sideMinutes, -5);
  EXPECT_EQ(TextAt(4, 71, 3), " -5");
  EXPECT_EQ(TextAt(20, 71, 6), " 55:00");
  EXPECT_EQ(AttrAt(20, 71), Role(config::kErrorWindowColor));
}

TEST_F(MixWindowTest, ALengthThatIsNotANumberBecomesZero) {
  const char* bad[] = {"4x", "", "+", "x"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    ui::InitWindows();
    tape().sideMinutes = 45;
    keys().Clear();
    keys().Enter().Ext(key::kDel).Ext(key::kDel).Text(text).Enter();
    keys().Enter();  // the error box
    RunAndLeave();
    EXPECT_EQ(tape().sideMinutes, 0);
    ASSERT_GE(machine_.speaker().Tones().size(), 2u);
  }
  // The box with its message, caught while it waits.
  keys().Enter().Ext(key::kDel).Ext(key::kDel).Text("zz").Enter();
  RunUntilKeysRunOut();
  EXPECT_EQ(TextAt(12, 32, 20), "Illegal Side Length!");
  EXPECT_EQ(TextAt(13, 32, 19), "Must be an integer.");
}

TEST_F(MixWindowTest, WholeNumbers) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  } cases[] = {{"45", true, 45},  {"  7", true, 7},  {"-5", true, -5}, {"+12", true, 12},
               {"007", true, 7},  {"", false, 0},    {" ", false, 0},  {"4 ", false, 0},
               {"4x", false, 0},  {"--1", false, 0}, {"32767", true, 32767},
               {"-32768", true, -32768}, {"32768", false, 0}, {"999999999999", false, 0}};
  for (const Case& c : cases) {
    int16_t v = 0;
    EXPECT_EQ(mixtape::ParseWholeNumber(c.text, v), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(v, c.value) << c.text;
  }
}

TEST_F(MixWindowTest, EditingTheTitles) {
  tape().side1Title = "Road";
  // Side 1: End, then " Trip".
  keys().Ext(key::kDown).Enter().Ext(key::kEnd).Text(" Trip").Enter();
  RunUntilKeysRunOut();
  EXPECT_EQ(tape().side1Title.str(), "Road Trip");
  EXPECT_EQ(TextAt(6, 32, 9), "Road Trip");
  EXPECT_EQ(AttrAt(6, 32), Role(config::kHighlightedFieldColor));
  EXPECT_EQ(AttrAt(6, 66), Role(config::kHighlightedFieldColor));
  EXPECT_TRUE(FieldSelected(3));

  // Side 2 without its own title shows side 1's, but the editor starts empty.
  keys().Clear();
  keys().Ext(key::kPgDn).Ext(key::kDown).Enter();
  RunUntilKeysRunOut();
  EXPECT_EQ(TextAt(6, 32, 35), std::string(35, ' '));
  EXPECT_EQ(AttrAt(6, 32), Role(config::kFieldEditingColor));
  EXPECT_EQ(TextAt(25, 25, 26), "Enter new title for side 2");

  keys().Clear();
  keys().Ext(key::kPgDn).Ext(key::kDown).Enter().Text("Home Again").Enter();
  RunAndLeave();
  EXPECT_EQ(tape().side2Title.str(), "Home Again");
  EXPECT_EQ(tape().side1Title.str(), "Road Trip");
}

// ---------------------------------------------------------------------------
// Deleting

TEST_F(MixWindowTest, DeletingSongs) {
  PutMany(tape(), 1, 3);
  // The second song; Del, No: nothing.
  keys().Ext(key::kDown).Ext(key::kDown).Ext(key::kDown).Ext(key::kDel).Enter();
  RunAndLeave();
  EXPECT_EQ(Titles(tape(), 1), "S1,S2,S3");

  // Del, Yes: the next song takes its row.
  keys().Ext(key::kDown).Ext(key::kDown).Ext(key::kDown);
  keys().Ext(key::kDel).Ext(key::kLeft).Enter();
  RunUntilKeysRunOut();
  EXPECT_EQ(Titles(tape(), 1), "S1,S3");
  EXPECT_EQ(RowTitle(1), "S3");
  EXPECT_EQ(RowTitle(2), "");
  EXPECT_TRUE(RowSelected(1));
  EXPECT_EQ(SelectedRows(), 1);
  EXPECT_EQ(TextAt(19, 71, 6), "  6:00");

  // The last song: the one before becomes current.
  keys().Clear();
  keys().Ext(key::kDown).Ext(key::kDown).Ext(key::kDown);
  keys().Ext(key::kDel).Ext(key::kLeft).Enter();
  RunUntilKeysRunOut();
  EXPECT_EQ(Titles(tape(), 1), "S1");
  EXPECT_TRUE(RowSelected(0));
  EXPECT_EQ(RowTitle(1), "");

  // The only song: the title is selected.
  keys().Clear();
  keys().Ext(key::kDown).Ext(key::kDown).Ext(key::kDel).Ext(key::kLeft).Enter();
  RunUntilKeysRunOut();
  EXPECT_EQ(Titles(tape(), 1), "");
  EXPECT_TRUE(FieldSelected(3));
  EXPECT_EQ(SelectedRows(), 0);
  EXPECT_EQ(RowTitle(0), "");
  EXPECT_EQ(TextAt(19, 71, 6), "  0:00");

  // Nothing to delete: the question and nothing else.
  keys().Clear();
  keys().Ext(key::kDel).Ext(key::kLeft).Enter();
  RunAndLeave();
  EXPECT_EQ(Titles(tape(), 1), "");
}

TEST_F(MixWindowTest, DeletingFromAFieldTakesTheFirstSong) {
  PutMany(tape(), 1, 2);
  keys().Ext(key::kDel).Ext(key::kLeft).Enter();
  RunUntilKeysRunOut();
  EXPECT_EQ(Titles(tape(), 1), "S2");
  EXPECT_TRUE(FieldSelected(2));
  EXPECT_EQ(SelectedRows(), 0);
  EXPECT_EQ(RowTitle(0), "S2");
  // Down twice reaches the new first song.
  keys().Clear();
  keys().Ext(key::kDel).Ext(key::kLeft).Enter();
  RunUntilKeysRunOut();
  EXPECT_EQ(Titles(tape(), 1), "");
  EXPECT_TRUE(FieldSelected(2));
}

TEST_F(MixWindowTest, DeletingInAScrolledList) {
  PutMany(tape(), 1, 13);
  // Up wraps to song 13 (list from 3); delete it, then song 12.
  keys().Ext(key::kUp).Ext(key::kDel).Ext(key::kLeft).Enter();
  RunUntilKeysRunOut();
  EXPECT_EQ(mixtape::CountMixSongs(tape(), 1), 12);
  EXPECT_TRUE(RowSelected(10));
  EXPECT_EQ(RowTitle(10), "S12");
  EXPECT_EQ(RowTitle(0), "S2");
  EXPECT_EQ(TextAt(8, 78, 1), "\x1E");
  EXPECT_EQ(SelectedRows(), 1);
  // Every row is numbered with the position of its song.
  for (int r = 0; r < 11; ++r) {
    std::string title = RowTitle(r);
    if (title.empty()) continue;
    std::string number = title.substr(1) + ".";
    EXPECT_EQ(RowNumber(r), number.size() < 3 ? " " + number : number) << r;
  }

  // Deleting down to ten songs brings the list back to the top.
  keys().Clear();
  keys().Ext(key::kUp);
  for (int i = 0; i < 3; ++i) keys().Ext(key::kDel).Ext(key::kLeft).Enter();
  RunUntilKeysRunOut();
  EXPECT_EQ(mixtape::CountMixSongs(tape(), 1), 9);
  EXPECT_EQ(RowTitle(0), "S1");
  EXPECT_TRUE(RowSelected(8));
  EXPECT_EQ(RowTitle(8), "S9");
  EXPECT_EQ(SelectedRows(), 1);
  EXPECT_EQ(TextAt(8, 78, 1), " ");
}

TEST_F(MixWindowTest, DeletingKeepsTheHighlightOnTheCurrentSong) {
  PutMany(tape(), 1, 12);
  // S12 on the last row (list from 2), up five to S7, delete it and then S8:
  // the list goes back to the top and S9 is highlighted where it now stands.
  keys().Ext(key::kUp);
  for (int i = 0; i < 5; ++i) keys().Ext(key::kUp);
  keys().Ext(key::kDel).Ext(key::kLeft).Enter();
  RunUntilKeysRunOut();
  EXPECT_EQ(RowTitle(0), "S2");
  EXPECT_TRUE(RowSelected(5));
  EXPECT_EQ(RowTitle(5), "S8");
  EXPECT_EQ(RowTitle(10), "");

  mixtape::FreeMixTape(s_.mixTape);
  s_.mixTape = mixtape::NewMixTape();
  PutMany(tape(), 1, 12);
  keys().Clear();
  keys().Ext(key::kUp);
  for (int i = 0; i < 5; ++i) keys().Ext(key::kUp);
  keys().Ext(key::kDel).Ext(key::kLeft).Enter().Ext(key::kDel).Ext(key::kLeft).Enter();
  RunUntilKeysRunOut();
  EXPECT_EQ(Titles(tape(), 1), "S1,S2,S3,S4,S5,S6,S9,S10,S11,S12");
  EXPECT_EQ(RowTitle(0), "S1");
  EXPECT_TRUE(RowSelected(6));
  EXPECT_EQ(RowTitle(6), "S9");
  EXPECT_EQ(SelectedRows(), 1);
  EXPECT_EQ(CursorRow(), 14);
}

// ---------------------------------------------------------------------------
// Moving a song

TEST_F(MixWindowTest, MovingASongWithinTheSide) {
  PutMany(tape(), 1, 4);
  // Song 1, Alt-M: song 2 is current now; down to song 3, Enter, Yes: below.
  keys().Ext(key::kDown).Ext(key::kDown).Ext(kAltM);
  keys().Ext(key::kDown).Enter().Ext(key::kLeft).Enter();
  RunUntilKeysRunOut();
  EXPECT_EQ(Titles(tape(), 1), "S2,S3,S1,S4");
  EXPECT_TRUE(RowSelected(2));
  EXPECT_EQ(RowTitle(2), "S1");
  EXPECT_EQ(RowNumber(2), " 3.");
  EXPECT_EQ(SelectedRows(), 1);
  EXPECT_EQ(TextAt(23, 69, 12), "Mix Modified");

  // The last song (S4) taken out leaves S1 current; two steps up reach S2,
  // the first, and No puts S4 above it.
  keys().Clear();
  keys().Ext(key::kUp).Ext(kAltM);
  for (int i = 0; i < 2; ++i) keys().Ext(key::kUp);
  keys().Enter().Enter();  // No: above
  RunAndLeave();
  EXPECT_EQ(Titles(tape(), 1), "S4,S2,S3,S1");
}

TEST_F(MixWindowTest, MovingTheOnlySongToTheOtherSide) {
  Put(tape(), 1, 3, 0, "Only");
  PutMany(tape(), 2, 2, "B");
  // Onto the song, Alt-M, PgDn lands on B1; Enter, Yes: below B1.
  keys().Ext(key::kDown).Ext(key::kDown).Ext(kAltM).Ext(key::kPgDn).Enter().Ext(key::kLeft).Enter();
  RunUntilKeysRunOut();
  EXPECT_EQ(Titles(tape(), 1), "");
  EXPECT_EQ(Titles(tape(), 2), "B1,Only,B2");
  EXPECT_EQ(s_.mixSide, 2);
  EXPECT_TRUE(RowSelected(1));
  EXPECT_EQ(RowTitle(1), "Only");

  // Side 1 has nothing left behind, not even the blank row stood on.
  keys().Clear();
  keys().Ext(key::kPgUp);
  RunUntilKeysRunOut();
  EXPECT_EQ(RowNumber(0), " 1.");
  EXPECT_EQ(TextAt(8, 72, 5), "     ");
  EXPECT_EQ(TextAt(19, 71, 6), "  0:00");
  // Nothing but the tape, its three songs and the field table is left on the heap.
  CloseAllWindows();
  EXPECT_EQ(platform::heap().Used(),
            mixtape::kMixTapeSize + 3 * mixtape::kMixSongSize + ui::kScreenFieldSize * 9);
}

TEST_F(MixWindowTest, MovingOntoAnEmptySide) {
  PutMany(tape(), 1, 2);
  // Song 1, Alt-M, PgDn stands on the empty side's blank row: Enter puts the
  // song there as its only song whatever the answer.
  keys().Ext(key::kDown).Ext(key::kDown).Ext(kAltM).Ext(key::kPgDn);
  RunUntilKeysRunOut();
  EXPECT_TRUE(RowSelected(0));
  EXPECT_EQ(TextAt(8, 9, 22), std::string(22, ' '));
  EXPECT_EQ(TextAt(8, 72, 5), " 0:00");
  const std::string moving = "Move to new position to insert and press enter.";
  EXPECT_EQ(TextAt(25, 38 - static_cast<int>(moving.size()) / 2, static_cast<int>(moving.size())),
            moving);
  // The run was cut off while moving: the song went back to the end of side
  // 1 and the blank row is gone.
  EXPECT_EQ(Titles(tape(), 1), "S2,S1");
  EXPECT_EQ(mixtape::CountMixSongs(tape(), 2), 0);

  keys().Clear();
  keys().Ext(key::kDown).Ext(key::kDown).Ext(kAltM).Ext(key::kPgDn).Enter().Enter();
  RunAndLeave();
  EXPECT_EQ(Titles(tape(), 1), "S1");
  EXPECT_EQ(Titles(tape(), 2), "S2");
  CloseAllWindows();
  EXPECT_EQ(platform::heap().Used(),
            mixtape::kMixTapeSize + 2 * mixtape::kMixSongSize + ui::kScreenFieldSize * 9);
}

TEST_F(MixWindowTest, AltMOnAFieldDoesNothing) {
  PutMany(tape(), 1, 2);
  keys().Ext(kAltM).Ext(key::kDown).Ext(kAltM);
  RunUntilKeysRunOut();
  EXPECT_EQ(Titles(tape(), 1), "S1,S2");
  EXPECT_TRUE(FieldSelected(3));
  EXPECT_EQ(machine_.speaker().Tones().size(), 0u);
}

// ---------------------------------------------------------------------------
// Leaving

TEST_F(MixWindowTest, EscapeRestoresTheScreenAndTheCallersMode) {
  PutMany(tape(), 1, 3);
  PaintPattern();
  auto before = Cells();
  s_.windowMode = kReleaseWindowMode;
  keys().Ext(key::kDown).Ext(key::kPgDn);
  RunAndLeave();
  EXPECT_EQ(s_.windowMode, kReleaseWindowMode);
  EXPECT_EQ(s_.mixSide, 0);
  EXPECT_EQ(ui::WindowCount(), 0);
  auto after = Cells();
  for (int r = 3; r <= 22; ++r)
    for (int c = 1; c <= 80; ++c) {
      size_t i = static_cast<size_t>((r - 1) * 80 + c - 1);
      ASSERT_EQ(after[i], before[i]) << r << "," << c;
    }
}

TEST_F(MixWindowTest, QuitFromTheWindow) {
  keys().Ext(key::kAltQ).Enter();  // No
  keys().Ext(key::kAltQ).Ext(key::kLeft).Enter();
  mixtape::MixEditLoop(s_);
  EXPECT_TRUE(s_.quitRequested);
  EXPECT_EQ(s_.mixSide, 0);
  EXPECT_EQ(ui::WindowCount(), 0);
  EXPECT_EQ(keys().Pending(), 0u);
}

// ---------------------------------------------------------------------------
// The new-tape dialog

TEST_F(MixWindowTest, CreateDialogAsksLengthAndTitles) {
  Put(tape(), 1, 3, 0);
  PaintPattern();
  // Not a number first: the error, then a new entry from empty.
  keys().Text("x").Enter().Enter().Text("60").Enter().Text("Road Trip").Enter().Text("Back").Enter();
  mixtape::CreateMixTapeDialog(s_);
  EXPECT_EQ(tape().sideMinutes, 60);
  EXPECT_EQ(tape().side1Title.str(), "Road Trip");
  EXPECT_EQ(tape().side2Title.str(), "Back");
  EXPECT_EQ(mixtape::CountMixSongs(tape(), 1), 0);
  EXPECT_EQ(ui::WindowCount(), 0);
  EXPECT_EQ(keys().Pending(), 0u);
  EXPECT_EQ(s_.mixFileName.str(), "roadmix");
  EXPECT_EQ(TextAt(23, 69, 12), std::string(12, '\xB1'));

  // The dialog while it asks for the side 1 title.
  keys().Text("45").Enter();
  EXPECT_THROW(mixtape::CreateMixTapeDialog(s_), platform::KeysExhausted);
  const uint8_t bog = ui::ColorAttr(0, 2);
  EXPECT_EQ(TextAt(8, 20, 1), "\xC9");
  EXPECT_EQ(TextAt(18, 59, 1), "\xBC");
  EXPECT_EQ(TextAt(10, 20, 1), "\xC7");
  EXPECT_EQ(TextAt(9, 32, 19), "Create New Mix Tape");
  EXPECT_EQ(AttrAt(9, 32), ui::ColorAttr(15, 2));
  EXPECT_EQ(TextAt(11, 22, 23), "Length/Side (Minutes) :");
  EXPECT_EQ(AttrAt(11, 22), bog);
  EXPECT_EQ(TextAt(11, 46, 2), "45");
  EXPECT_EQ(TextAt(13, 22, 13), "Side 1 Title:");
  EXPECT_EQ(TextAt(16, 22, 13), "Side 2 Title:");
  EXPECT_EQ(AttrAt(14, 22), ui::ColorAttr(15, 0));
  EXPECT_EQ(AttrAt(17, 56), ui::ColorAttr(15, 0));
  EXPECT_EQ(AttrAt(17, 57), bog);
  EXPECT_EQ(CursorRow(), 14);
  EXPECT_EQ(CursorCol(), 22);
  EXPECT_EQ(TextAt(25, 20, 36), "Enter side 1 title for new mix tape.");
  EXPECT_EQ(TextAt(19, 18, 2), "  ");  // shadow at the lower left
  EXPECT_EQ(AttrAt(19, 18), 0);
}

TEST_F(MixWindowTest, CreateDialogRefusesAnythingButANumber) {
  keys().Enter().Enter();  // an empty length, the error box
  keys().Text("-5").Enter().Enter().Enter();
  mixtape::CreateMixTapeDialog(s_);
  EXPECT_EQ(tape().sideMinutes, -5);
  EXPECT_EQ(machine_.speaker().Tones().size(), 2u);

  keys().Text("ab").Enter();
  EXPECT_THROW(mixtape::CreateMixTapeDialog(s_), platform::KeysExhausted);
  EXPECT_EQ(TextAt(12, 32, 20), "Invalid Side Length!");
  EXPECT_EQ(TextAt(13, 33, 17), "Must be a number!");
}

// ---------------------------------------------------------------------------
// The menu from the window

class MixWindowMenuTest : public MixWindowTest {
 protected:
  void SetUp() override {
    MixWindowTest::SetUp();
    ASSERT_EQ(ui::LoadMenu(std::string(VY_SOURCE_DATA_DIR) + "/MENU.DAT", s_.menuTree), 0);
  }
  // F10, then the Mix menu's item n.
  void MixCommand(int item) {
    keys().Ext(key::kF10).Ext(key::kLeft);
    for (int i = 1; i < item; ++i) keys().Ext(key::kDown);
    keys().Enter();
  }
};

TEST_F(MixWindowMenuTest, NewTapeFromTheWindowEndsBothRuns) {
  PutMany(tape(), 1, 3);
  s_.windowMode = kArtistWindowMode;
  // Onto a song, then New mix tape: Yes, and the dialog.
  keys().Ext(key::kDown).Ext(key::kDown);
  MixCommand(2);
  keys().Ext(key::kLeft).Enter().Text("30").Enter().Text("New").Enter().Enter();
  // The fresh run shows the new tape; Escape ends it and the first one with it.
  keys().Escape();
  mixtape::MixEditLoop(s_);
  EXPECT_EQ(keys().Pending(), 0u);
  EXPECT_EQ(tape().sideMinutes, 30);
  EXPECT_EQ(mixtape::CountMixSongs(tape(), 1), 0);
  EXPECT_EQ(ui::WindowCount(), 0);
  EXPECT_EQ(s_.mixSide, 0);
  EXPECT_EQ(s_.windowMode, kArtistWindowMode);
  EXPECT_EQ(TextAt(23, 69, 12), "Mix Modified");
}

TEST_F(MixWindowMenuTest, EditMixTapeInTheWindowDoesNothing) {
  PutMany(tape(), 1, 2);
  keys().Ext(key::kDown).Ext(key::kDown);
  MixCommand(1);
  RunUntilKeysRunOut();
  EXPECT_EQ(ui::WindowCount(), 1);
  EXPECT_TRUE(RowSelected(0));
  EXPECT_EQ(TextAt(4, 5, 14), "Make Mix Tape:");
  EXPECT_EQ(s_.windowMode, kMixWindowMode);
}

TEST_F(MixWindowMenuTest, EscapeFromTheMenuKeepsTheSelection) {
  PutMany(tape(), 1, 12);
  keys().Ext(key::kUp);  // song 12, the list from 2
  keys().Ext(key::kF10).Escape();
  RunUntilKeysRunOut();
  EXPECT_TRUE(RowSelected(10));
  EXPECT_EQ(RowTitle(10), "S12");
  EXPECT_EQ(RowTitle(0), "S2");
  EXPECT_EQ(TextAt(8, 78, 1), "\x1E");
  EXPECT_EQ(SelectedRows(), 1);
}

}  // namespace
