/*
 * Feeds key scripts to ui::EditLine and checks the text it returns, the field it draws, the cursor
 * and the insert indicator. A script that ends in Enter makes the editor return; one without it
 * makes the editor throw KeysExhausted, which leaves the field on the screen as it looked while
 * waiting. EditLine takes the column before the row, both counted from 1 inside the current text
 * region, then the maximum length, the text, the start position, the insert mode and the two
 * colours.
 */
#include "ui/line_editor.h"

#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "support/screen_test.h"
#include "ui/window_kit.h"

namespace {

using platform::KeysExhausted;
using vytest::ScreenTest;
namespace key = platform::key;

// A key script: a character code, or minus the scan code of an extended key.
constexpr int Ext(int scan) { return -scan; }
// Scan codes are stored negated so that they cannot collide with character codes from 0 to 255.
// Backspace and Escape arrive as plain characters and keep their sign.
constexpr int kRight = Ext(key::kRight), kLeft = Ext(key::kLeft), kHome = Ext(key::kHome),
              kEnd = Ext(key::kEnd), kDel = Ext(key::kDel), kIns = Ext(key::kIns),
              kUp = Ext(key::kUp), kDown = Ext(key::kDown), kBs = key::kBackspace,
              kEsc = key::kEscape;

class LineEditorTest : public ScreenTest {
 protected:
  void SetUp() override { ui::InitWindows(); }

  void Feed(const std::vector<int>& script) {
    for (int k : script) {
      if (k < 0)
        keys().Ext(-k);
      else
        keys().Char(k);
    }
  }
  // Meant for ASCII: where char is signed, a byte above 127 turns negative here, and Feed would
  // send it as an extended key.
  std::vector<int> Chars(const std::string& s) { return {s.begin(), s.end()}; }
};

// One edit: start counts from 1, where length + 1 is the place just after the text, and insert is
// the mode before the first key.
struct EditCase {
  const char* name;
  std::string initial;
  int maxLength;
  int start;
  bool insert;
  std::vector<int> keys;  // Enter is appended
  std::string expected;
};

TEST_F(LineEditorTest, KeySequencesGiveTheExpectedText) {
  // End may go one place past the field, Right may not. With "ABCD" in 4 cells, Right stops on D
  // and X replaces it; after End on a full field letters are ignored, and Backspace deletes the
  // last character of the field. In a full field an insert pushes the last character out. A text
  // longer than its field is not cut to it: inserting X at 2 in "ABCDEFGHIJ" gives "AXBCDEFGHI",
  // still ten characters. Start positions outside the text are moved to its nearest end.
  const std::vector<EditCase> cases = {
      {"enter at once keeps trailing blanks", "AB  ", 8, 1, true, {}, "AB  "},
      {"enter at once keeps an empty text", "", 8, 1, false, {}, ""},
      {"insert on a full field drops the last", "ABCDEFGH", 8, 1, true, {'X'}, "XABCDEFG"},
      {"insert in the middle of a full field", "ABCDEFGH", 8, 1, true, {kRight, kRight, 'X'},
       "ABXCDEFG"},
      {"insert into a short text", "ACE", 8, 2, true, {'B'}, "ABCE"},
      {"overwrite replaces", "ABC", 8, 1, false, {'X', 'Y'}, "XYC"},
      {"overwrite appends just after the text", "ABC", 8, 4, false, {'D'}, "ABCD"},
      {"typing stops at the maximum", "", 3, 1, true, Chars("ABCDE"), "ABC"},
      {"overwrite stops at the maximum", "", 3, 1, false, Chars("ABCDE"), "ABC"},
      {"end on a full field ignores letters", "ABCDEFGH", 8, 1, true, {kEnd, 'Z', 'Y'},
       "ABCDEFGH"},
      {"end then backspace deletes the eighth", "ABCDEFGH", 8, 1, true, {kEnd, 'Z', kBs},
       "ABCDEFG"},
      {"end on a short text appends", "AB", 8, 1, false, {kEnd, 'C'}, "ABC"},
      {"home goes back to the first cell", "ABC", 8, 1, true, {kEnd, kHome, 'X'}, "XABC"},
      {"backspace at position 1 does nothing", "ABC", 8, 1, true, {kBs, 'X'}, "XABC"},
      {"left at position 1 does nothing", "ABC", 8, 1, true, {kLeft, 'X'}, "XABC"},
      {"backspace deletes before the position", "ABCD", 8, 3, true, {kBs}, "ACD"},
      {"left then overwrite", "ABC", 8, 4, false, {kLeft, 'X'}, "ABX"},
      {"del deletes at the position", "ABC", 8, 2, true, {kDel}, "AC"},
      {"del past the end does nothing", "ABC", 8, 1, true, {kEnd, kDel, kDel}, "ABC"},
      {"escape, up and down are ignored", "ABC", 8, 2, true, {kEsc, kUp, kDown, 'X'}, "AXBC"},
      {"other control codes are ignored", "ABC", 8, 1, true, {9, 10, 127, 27}, "ABC"},
      {"code page 437 characters are typed", "ABC", 8, 1, true, {200, 130, 255}, "\xc8\x82\xff" "ABC"},
      {"ins switches to overwrite", "ABC", 8, 1, true, {kIns, 'X'}, "XBC"},
      {"ins twice is insert again", "ABC", 8, 1, true, {kIns, kIns, 'X'}, "XABC"},
      {"ins switches to insert", "ABC", 8, 1, false, {kIns, 'X'}, "XABC"},
      {"right stops after the text", "AB", 8, 1, false, {kRight, kRight, kRight, kRight, 'X'},
       "ABX"},
      // Right reaches the last column of the field but never passes it.
      {"right stops on the last column", "ABCD", 4, 1, false,
       {kRight, kRight, kRight, kRight, kRight, 'X'}, "ABCX"},
      {"start position past the field is clamped", "ABC", 8, 99, true, {'X'}, "ABCX"},
      {"start position below 1 is clamped", "ABC", 8, -4, true, {'X'}, "XABC"},
      {"start position past the text is clamped to its end", "AB", 8, 6, false, {'X'}, "ABX"},
      {"an over-long text is kept", "ABCDEFGHIJ", 4, 1, true, {}, "ABCDEFGHIJ"},
      {"an over-long text keeps its length on insert", "ABCDEFGHIJ", 4, 2, true, {'X'},
       "AXBCDEFGHI"},
      {"end on an over-long text stops on the field", "ABCDEFGHIJ", 4, 1, true, {kEnd, 'X', kBs},
       "ABCEFGHIJ"},
      {"a field of no cells takes nothing", "", 0, 1, true, {'X', kRight, kBs}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Keys left over from a case that failed would otherwise be read by the next one.
    keys().Clear();
    Feed(c.keys);
    keys().Enter();
    EXPECT_EQ(ui::EditLine(5, 3, c.maxLength, c.initial, c.start, c.insert, 15, 0), c.expected);
    EXPECT_EQ(keys().Pending(), 0u);
  }
}

TEST_F(LineEditorTest, LongestTextIsTwoHundredFiftyFive) {
  keys().Char('X').Enter();
  std::string result = ui::EditLine(1, 1, 255, std::string(255, 'a'), 1, true, 7, 0);
  EXPECT_EQ(result, "X" + std::string(254, 'a'));
  keys().Enter();
  // 255 is a limit of its own: a maximum of 300 does not raise it, and the proposed text is cut
  // even though Enter is the only key.
  EXPECT_EQ(ui::EditLine(1, 1, 300, std::string(300, 'b'), 1, true, 7, 0), std::string(255, 'b'));
}

TEST_F(LineEditorTest, FieldIsDrawnInTheTextRegionInTheEditorsColours) {
  ui::OpenWindow(5, 10, 8, 30, ui::ColorAttr(0, 2), ui::ColorAttr(0, 2), ui::kFrameDouble,
                 ui::kNoShadow, 0);
  // Leftovers under the field must be blanked over its whole width.
  ui::WriteAt(7, 13, "OLDOLDOLDOLD", ui::ColorAttr(0, 2));
  keys().Text("Hi");
  // The field is 6 cells wide, columns 13 to 18, so of the 12 leftover letters the first 6 are
  // blanked and the other 6 must survive.
  EXPECT_THROW(ui::EditLine(3, 2, 6, "", 1, true, 14, 1), KeysExhausted);
  // Region starts at row 6, column 11: (3, 2) is row 7, column 13.
  EXPECT_EQ(TextAt(7, 13, 12), "Hi    OLDOLD");
  for (int c = 13; c < 19; ++c) EXPECT_EQ(AttrAt(7, c), ui::ColorAttr(14, 1)) << c;
  EXPECT_EQ(AttrAt(7, 19), ui::ColorAttr(0, 2));
  EXPECT_EQ(screen().CursorRow(), 7);
  EXPECT_EQ(screen().CursorCol(), 15);

  // Enter: cursor back on the first cell, colours stay set.
  keys().Clear();
  keys().Enter();
  EXPECT_EQ(ui::EditLine(3, 2, 6, "Hi", 3, true, 14, 1), "Hi");
  EXPECT_EQ(screen().CursorRow(), 7);
  EXPECT_EQ(screen().CursorCol(), 13);
  // The editor does not put the text colours back; a caller that writes on afterwards has to set
  // its own.
  EXPECT_EQ(screen().TextAttr(), ui::ColorAttr(14, 1));
  ui::CloseWindow();
}

TEST_F(LineEditorTest, DeletedCharactersDisappearFromTheField) {
  // Editing starts on C: Del removes it, then Backspace removes the B before it. The two cells set
  // free at the end must be blanked.
  keys().Ext(key::kDel).Char(key::kBackspace);
  EXPECT_THROW(ui::EditLine(10, 5, 8, "ABCDEF", 3, true, 15, 0), KeysExhausted);
  EXPECT_EQ(TextAt(5, 10, 8), "ADEF    ");
}

TEST_F(LineEditorTest, CursorStaysOnTheLastColumnOncePastTheMaximum) {
  struct CursorCase {
    std::string typed;
    int column;
  };
  // The field covers columns 20 to 23. Three letters put the cursor on 23; after the fourth its
  // place would be 24, outside the field, so it is held on 23, and further letters change nothing.
  for (const auto& c : std::vector<CursorCase>{{"", 20}, {"AB", 22}, {"ABC", 23}, {"ABCD", 23},
                                               {"ABCDEF", 23}}) {
    SCOPED_TRACE(c.typed);
    keys().Clear();
    keys().Text(c.typed);
    EXPECT_THROW(ui::EditLine(20, 10, 4, "", 1, true, 15, 0), KeysExhausted);
    EXPECT_EQ(screen().CursorCol(), c.column);
    EXPECT_EQ(screen().CursorRow(), 10);
  }
  keys().Clear();
  keys().Ext(key::kEnd);
  EXPECT_THROW(ui::EditLine(20, 10, 4, "ABCD", 1, true, 15, 0), KeysExhausted);
  EXPECT_EQ(screen().CursorCol(), 23);
}

TEST_F(LineEditorTest, InsertIndicatorFollowsTheModeAndIsClearedOnEnter) {
  const std::string on = "INSert Mode", off(11, ' ');
  EXPECT_THROW(ui::EditLine(1, 1, 8, "", 1, true, 15, 0), KeysExhausted);
  EXPECT_EQ(TextAt(24, 70, 11), on);
  EXPECT_EQ(AttrAt(24, 70), ui::ColorAttr(0, 7));
  EXPECT_EQ(AttrAt(24, 80), ui::ColorAttr(0, 7));

  // The run before threw with the indicator still lit, so blanks here show that Ins erased it.
  keys().Ext(key::kIns);
  EXPECT_THROW(ui::EditLine(1, 1, 8, "", 1, true, 15, 0), KeysExhausted);
  EXPECT_EQ(TextAt(24, 70, 11), off);
  EXPECT_EQ(AttrAt(24, 70), ui::ColorAttr(0, 0));

  keys().Ext(key::kIns);
  EXPECT_THROW(ui::EditLine(1, 1, 8, "", 1, false, 15, 0), KeysExhausted);
  EXPECT_EQ(TextAt(24, 70, 11), on);

  // After Enter the indicator is blank whatever the mode was.
  for (bool insert : {true, false}) {
    keys().Enter();
    ui::EditLine(1, 1, 8, "", 1, insert, 15, 0);
    EXPECT_EQ(TextAt(24, 70, 11), off);
    EXPECT_EQ(AttrAt(24, 75), ui::ColorAttr(0, 0));
  }
}

TEST_F(LineEditorTest, FieldOnTheLastCellOfTheRegionDoesNotScrollIt) {
  ui::OpenWindow(10, 10, 5, 12, ui::ColorAttr(0, 2), ui::ColorAttr(0, 2), ui::kFrameSingle,
                 ui::kNoShadow, 0);
  // Interior rows 11-13, columns 11-20; the field fills the bottom row.
  ui::WriteAt(11, 11, "TOP", ui::ColorAttr(0, 2));
  keys().Enter();
  // The last character goes into the bottom right cell of the region, where ordinary output would
  // move on and scroll. TOP still on row 11 and a whole frame on row 14 show that it did not.
  EXPECT_EQ(ui::EditLine(1, 3, 10, "ABCDEFGHIJ", 1, true, 15, 0), "ABCDEFGHIJ");
  EXPECT_EQ(TextAt(13, 11, 10), "ABCDEFGHIJ");
  EXPECT_EQ(TextAt(11, 11, 3), "TOP");
  EXPECT_EQ(TextAt(14, 10, 12), "\xC0" + std::string(10, '\xC4') + "\xD9");
  ui::CloseWindow();
}

// A name read from a file may hold control bytes: the editor shows each as
// its glyph in its own cell and edits it like any other character; nothing
// jumps, wraps or scrolls, and the frame stays whole.
TEST_F(LineEditorTest, ControlBytesAreShownAndEditedAsGlyphs) {
  ui::OpenWindow(10, 10, 5, 14, ui::ColorAttr(0, 2), ui::ColorAttr(0, 2), ui::kFrameSingle,
                 ui::kNoShadow, 0);
  // Nine characters, five of them control bytes, in a field of ten cells: one cell each and one
  // blank at the end.
  const std::string initial = "A\rB\nC\x1b\tD\x08";
  const std::string frameBottom = "\xC0" + std::string(12, '\xC4') + "\xD9";
  // The first and the last row of the window's interior; on the last one a line feed sent to the
  // screen as a command would scroll the region.
  for (int row : {1, 3}) {
    SCOPED_TRACE(row);
    // Right twice and Backspace: the CR goes; Right and Del: the LF too.
    Feed({kRight, kRight, kBs, kRight, kDel});
    keys().Enter();
    EXPECT_EQ(ui::EditLine(2, row, 10, initial, 1, true, 15, 0), "ABC\x1b\tD\x08");
    // A second edit, looked at while it waits for its first key.
    EXPECT_THROW(ui::EditLine(2, row, 10, initial, 1, true, 15, 0), KeysExhausted);
    EXPECT_EQ(TextAt(10 + row, 12, 10), initial + " ");
    for (int c = 12; c < 22; ++c) EXPECT_EQ(AttrAt(10 + row, c), ui::ColorAttr(15, 0)) << c;
    EXPECT_EQ(TextAt(10 + row, 23, 1), "\xB3");
    EXPECT_EQ(TextAt(14, 10, 14), frameBottom);
    EXPECT_EQ(screen().CursorRow(), 10 + row);
    EXPECT_EQ(screen().CursorCol(), 12);
  }
  ui::CloseWindow();
}

TEST(TextHelpers, UpperCaseAndIsPrintable) {
  // Only a to z change; bytes above 127 stay as they are, accented letters included.
  EXPECT_EQ(ui::UpperCase("ab.vyd Zz09~{}\x82\xE1"), "AB.VYD ZZ09~{}\x82\xE1");
  EXPECT_EQ(ui::UpperCase(""), "");
  // Narrower than what the editor accepts: codes 130, 200 and 255 can be typed into a field but
  // are not printable by this test. 127 is refused by both.
  for (int k = 0; k < 256; ++k) EXPECT_EQ(ui::IsPrintable(k), k >= 32 && k <= 126) << k;
  EXPECT_FALSE(ui::IsPrintable(-1));
}

}  // namespace
