/*
 * Draws status texts, Yes/No, error and information boxes on an emulated 80 by 25 text screen and
 * checks them cell by cell, character and attribute. Keys come from a script. Where it holds too
 * few, the wait throws KeysExhausted with the box still up, so its drawing can be read; where it
 * holds enough, the call returns and the test checks the answer, the keys left over and the screen
 * given back. A throw leaves the window open, so a test that goes on afterwards must first close
 * it or call InitWindows. Screen rows and columns count from 1, snapshot indexes from 0.
 */
#include "ui/message_box.h"

#include <functional>
#include <string>
#include <vector>

#include "support/screen_test.h"
#include "ui/window_kit.h"

namespace {

using platform::KeysExhausted;
using platform::ScriptedKeyboard;
using platform::Tone;
namespace key = platform::key;

// The text colour comes first and the background second, the same order SetTextColors takes.
const uint8_t kWhiteOnRed = ui::ColorAttr(15, 4);
const uint8_t kWhiteOnGreen = ui::ColorAttr(15, 2);
const uint8_t kRedOnBlack = ui::ColorAttr(4, 0);
const uint8_t kWhiteOnBlack = ui::ColorAttr(15, 0);
const uint8_t kLightRedOnBlack = ui::ColorAttr(12, 0);

using Snapshot = std::vector<platform::Cell>;

// Each test starts with a fresh window stack, so a box left open by a throw in one test does not
// count against the next.
class MessageBoxTest : public vytest::ScreenTest {
 protected:
  void SetUp() override { ui::InitWindows(); }

  // Every cell equals the snapshot, except that the message area (row 25,
  // columns 12-63) is blank black on black when `messageAreaBlank`.
  void ExpectScreen(const Snapshot& before, bool messageAreaBlank) {
    // Walks the snapshot row by row, in step with r and c: row r, column c is cell (r - 1) * 80 +
    // (c - 1).
    size_t i = 0;
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c, ++i) {
        if (messageAreaBlank && r == 25 && c >= 12 && c <= 63) {
          ASSERT_EQ(TextAt(r, c, 1), " ") << r << "," << c;
          ASSERT_EQ(AttrAt(r, c), 0) << r << "," << c;
          // The loop header still advances i here, so the cells after the message area stay
          // matched to their own snapshot entries.
          continue;
        }
        // The first difference ends the comparison, rather than reporting up to 2000 cells. ASSERT
        // returns from this helper only; the calling test carries on.
        ASSERT_EQ(screen().Get(r, c).ch, before[i].ch) << r << "," << c;
        ASSERT_EQ(AttrAt(r, c), before[i].attr) << r << "," << c;
      }
  }

  void ExpectAttrRun(int row, int col, int len, uint8_t attr) {
    // EXPECT rather than ASSERT, so one run lists every wrong cell and shows where a colour run
    // starts or stops wrongly.
    for (int c = col; c < col + len; ++c) EXPECT_EQ(AttrAt(row, c), attr) << row << "," << c;
  }
};

// --- Message area -----------------------------------------------------------

TEST_F(MessageBoxTest, ShowStatusClearsTheAreaAndCentresTheText) {
  struct Case {
    std::string text;
    int startCol;
  };
  // The start column is 38 less half the length, rounded down: 13 characters give 38 - 6 = 32, and
  // 52 give 38 - 26 = 12, the area's first column.
  const Case cases[] = {
      {"Saving", 35},
      {"Are you sure?", 32},
      {std::string(52, 'x'), 12},  // fills the area exactly
      {"", 38},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.text);
    // The pattern gives neighbouring cells different attributes, so a write that strays out of the
    // area shows up. The older text then checks that a shorter one leaves no tail behind.
    PaintPattern();
    ui::ShowStatus("an older, longer message in the area");
    ui::ShowStatus(tc.text);
    int len = static_cast<int>(tc.text.size());
    for (int c = 12; c <= 63; ++c) {
      // The end is exclusive, so the empty text covers no cell and the whole area must be blank
      // with attribute 0.
      bool inText = c >= tc.startCol && c < tc.startCol + len;
      EXPECT_EQ(AttrAt(25, c), inText ? kLightRedOnBlack : 0) << c;
      if (!inText) {
        EXPECT_EQ(TextAt(25, c, 1), " ") << c;
      }
    }
    EXPECT_EQ(TextAt(25, tc.startCol, len), tc.text);
    // The key hints either side are not touched.
    EXPECT_EQ(AttrAt(25, 11), (25 * 3 + 11) % 128);
    // The pattern's attribute is (row * 3 + column) % 128, here 139 % 128 = 11. A change to
    // PaintPattern must be matched in both of these checks.
    EXPECT_EQ(AttrAt(25, 64), (25 * 3 + 64) % 128);
  }
}

// A text longer than the area is cut to it, ending in "...", and nothing of it
// reaches the cells either side: the next text leaves no remnant there.
TEST_F(MessageBoxTest, ShowStatusCutsAnOverlongTextInsideTheArea) {
  // This text and the next are 54 characters, two more than the area holds. The other cases add
  // the shortest overlong length, 53, a full row of 80, and 300, which is longer than a row.
  const std::string sortText = "Sorting Current Artist's Releases by Rec. Quality... /";
  const std::string keptAside = "Unsaved changes could not be kept aside; trying again.";
  const std::string cases[] = {std::string(53, 'x'), sortText, keptAside, std::string(80, 'y'),
                               std::string(300, 'z')};
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    PaintPattern();
    const std::vector<platform::Cell> before = Cells();
    ui::ShowStatus(text);
    // 49 characters and three dots make exactly the 52 cells of columns 12 to 63.
    EXPECT_EQ(TextAt(25, 12, 52), text.substr(0, 49) + "...");
    for (int c = 12; c <= 63; ++c) EXPECT_EQ(AttrAt(25, c), kLightRedOnBlack) << c;
    ui::ShowStatus("Saving");
    const std::vector<platform::Cell> after = Cells();
    for (int c = 1; c <= 80; ++c) {
      if (c >= 12 && c <= 63) continue;
      // Row 25 follows 24 full rows of 80 cells, so its first column is cell 1920.
      const size_t i = 24 * 80 + static_cast<size_t>(c - 1);
      EXPECT_EQ(after[i].ch, before[i].ch) << c;
      EXPECT_EQ(after[i].attr, before[i].attr) << c;
    }
  }
}

TEST_F(MessageBoxTest, WaitAnyKeyShowsItsPromptWhileWaiting) {
  // Out of keys, the wait throws while its prompt is still up.
  EXPECT_THROW(ui::WaitAnyKey(), KeysExhausted);
  const std::string prompt = "Hit any key to continue. . .";
  // The prompt has 28 characters, so it starts at 38 - 14 = 24, the column whose colour is checked
  // next.
  EXPECT_EQ(TextAt(25, 38 - static_cast<int>(prompt.size()) / 2, prompt.size()), prompt);
  EXPECT_EQ(AttrAt(25, 24), kLightRedOnBlack);
}

TEST_F(MessageBoxTest, StatusAndWaitTakesOneWholeKeyAndClearsTheArea) {
  struct Case {
    const char* name;
    std::function<void(ScriptedKeyboard&)> script;
  };
  const Case cases[] = {
      {"character", [](ScriptedKeyboard& k) { k.Char('a'); }},
      {"extended", [](ScriptedKeyboard& k) { k.Ext(key::kF1); }},
      {"extended with scan 13", [](ScriptedKeyboard& k) { k.Ext(13); }},
      {"Escape", [](ScriptedKeyboard& k) { k.Escape(); }},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    keys().Clear();
    tc.script(keys());
    // An extended key is two codes. If the wait took only the first, the scan code would stay in
    // front of this one and the count below would be 2.
    keys().Char('z');  // what the caller reads next
    ui::StatusAndWait("Working");
    EXPECT_EQ(keys().Pending(), 1u);
    EXPECT_EQ(platform::ReadKey(), 'z');
    EXPECT_EQ(TextAt(25, 12, 52), std::string(52, ' '));
    ExpectAttrRun(25, 12, 52, 0);
  }
}

TEST_F(MessageBoxTest, SetTextColorsSetsThePlainOutputAttribute) {
  // The background takes the high four bits: 1 * 16 + 14 = 0x1E.
  ui::SetTextColors(14, 1);
  EXPECT_EQ(screen().TextAttr(), 0x1E);
  screen().Write("ab");
  EXPECT_EQ(AttrAt(1, 1), 0x1E);
  ui::SetTextColors(7, 0);
  EXPECT_EQ(screen().TextAttr(), 7);
}

TEST_F(MessageBoxTest, DrawDividerJoinsTheTopWindowsFrame) {
  // The window covers rows 5 to 12 and columns 3 to 32. Divider row 2 counts from the frame's top
  // row as 0, so it lands on screen row 7.
  ui::OpenWindow(5, 3, 8, 30, 0x1E, 0x1F, ui::kFrameDouble, ui::kNoShadow, 0);
  ui::DrawDivider(2, 30);
  EXPECT_EQ(TextAt(7, 3, 1), "\xC7");
  EXPECT_EQ(TextAt(7, 4, 28), std::string(28, '\xC4'));
  EXPECT_EQ(TextAt(7, 32, 1), "\xB6");
  ExpectAttrRun(7, 3, 30, 0x1E);
  // Nothing past the frame.
  EXPECT_EQ(TextAt(7, 33, 1), " ");
  EXPECT_EQ(AttrAt(7, 33), 7);
  EXPECT_EQ(TextAt(7, 2, 1), " ");
}

// --- Yes/No box ---------------------------------------------------------------

TEST_F(MessageBoxTest, AskYesNoDrawsItsBoxWithNoChosen) {
  EXPECT_THROW(ui::AskYesNo("Are you sure?"), KeysExhausted);
  // Double frame, rows 10-15, columns 28-52, white on red.
  EXPECT_EQ(TextAt(10, 28, 1), "\xC9");
  EXPECT_EQ(TextAt(10, 52, 1), "\xBB");
  EXPECT_EQ(TextAt(15, 28, 1), "\xC8");
  EXPECT_EQ(TextAt(15, 52, 1), "\xBC");
  EXPECT_EQ(AttrAt(10, 28), kWhiteOnRed);
  EXPECT_EQ(AttrAt(12, 40), kWhiteOnRed);
  // Shadow at the lower left.
  EXPECT_EQ(AttrAt(11, 26), 0);
  EXPECT_EQ(AttrAt(16, 26), 0);
  // The question on row 11, columns 34-46.
  EXPECT_EQ(TextAt(11, 34, 13), "Are you sure?");
  EXPECT_EQ(TextAt(11, 33, 1), " ");
  EXPECT_EQ(TextAt(11, 47, 1), " ");
  ExpectAttrRun(11, 34, 13, kWhiteOnRed);
  // The answers, No chosen.
  EXPECT_EQ(TextAt(13, 35, 5), " Yes ");
  EXPECT_EQ(TextAt(13, 42, 4), " No ");
  // The chosen answer is red on black; the other keeps the box's own colours.
  ExpectAttrRun(13, 35, 5, kWhiteOnRed);
  ExpectAttrRun(13, 42, 4, kRedOnBlack);
}

TEST_F(MessageBoxTest, AskYesNoShowsTheChoiceAfterAnArrow) {
  // No is chosen at first, so a single arrow moves the choice to Yes.
  keys().Ext(key::kLeft);
  EXPECT_THROW(ui::AskYesNo("Quit?"), KeysExhausted);
  ExpectAttrRun(13, 35, 5, kRedOnBlack);
  ExpectAttrRun(13, 42, 4, kWhiteOnRed);
}

TEST_F(MessageBoxTest, AskYesNoAnswersByArrowsAndEnterOnly) {
  struct Case {
    const char* name;
    std::function<void(ScriptedKeyboard&)> script;
    bool answer;
  };
  // Either arrow switches between the two answers, so only the parity of the presses counts: three
  // Lefts go Yes, No, Yes. Keys that are ignored leave the choice as it stands, which is why
  // Escape after Left still answers Yes.
  const Case cases[] = {
      {"Enter at once", [](ScriptedKeyboard& k) { k.Enter(); }, false},
      {"Left", [](ScriptedKeyboard& k) { k.Ext(key::kLeft).Enter(); }, true},
      {"Right", [](ScriptedKeyboard& k) { k.Ext(key::kRight).Enter(); }, true},
      {"Left three times",
       [](ScriptedKeyboard& k) { k.Ext(key::kLeft).Ext(key::kLeft).Ext(key::kLeft).Enter(); }, true},
      {"Left then Right", [](ScriptedKeyboard& k) { k.Ext(key::kLeft).Ext(key::kRight).Enter(); },
       false},
      {"Escape ignored", [](ScriptedKeyboard& k) { k.Escape().Enter(); }, false},
      {"Escape after Left", [](ScriptedKeyboard& k) { k.Ext(key::kLeft).Escape().Enter(); }, true},
      {"letters and other keys ignored",
       [](ScriptedKeyboard& k) { k.Text("yYnN ").Ext(key::kUp).Ext(key::kDown).Char(10).Enter(); },
       false},
      // A scan code equal to Enter's code is part of its extended key, not Enter.
      {"extended key with scan 13", [](ScriptedKeyboard& k) { k.Ext(13).Ext(key::kLeft).Enter(); },
       true},
      // 'K' and 'M' are the arrows' scan codes but, typed alone, plain letters.
      {"scan codes as characters", [](ScriptedKeyboard& k) { k.Char(75).Char(77).Char(75).Enter(); },
       false},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    keys().Clear();
    tc.script(keys());
    // Must still be there afterwards, which shows that the box stopped reading at Enter.
    keys().Char('z');
    EXPECT_EQ(ui::AskYesNo("Delete artist?"), tc.answer);
    EXPECT_EQ(keys().Pending(), 1u);
    EXPECT_EQ(ui::WindowCount(), 0);
  }
}

TEST_F(MessageBoxTest, EscapeAloneDoesNotLeaveAskYesNo) {
  keys().Escape().Escape();
  // Had Escape ended the loop the call would return; it keeps reading instead.
  EXPECT_THROW(ui::AskYesNo("Save changes?"), KeysExhausted);
  EXPECT_EQ(keys().Pending(), 0u);
}

TEST_F(MessageBoxTest, AskYesNoRestoresTheScreenAndLeavesTheMessageArea) {
  PaintPattern();
  ui::ShowStatus("Searching");
  screen().SetTextAttr(0x1E);
  screen().SetCursorAbsolute(4, 9);
  // Taken after the status text, colour and cursor are set, so the text belongs to what must come
  // back. Values other than the defaults make a missing restore visible.
  Snapshot before = Cells();
  keys().Ext(key::kLeft).Enter();
  EXPECT_TRUE(ui::AskYesNo("Are you sure?"));
  ExpectScreen(before, false);
  EXPECT_EQ(TextAt(25, 34, 9), "Searching");
  EXPECT_EQ(screen().TextAttr(), 0x1E);
  EXPECT_EQ(screen().CursorRow(), 4);
  EXPECT_EQ(screen().CursorCol(), 9);
  EXPECT_EQ(platform::heap().Used(), 0);
}

TEST_F(MessageBoxTest, AnOverlongQuestionStaysInsideTheBox) {
  PaintPattern();
  Snapshot before = Cells();
  const std::string question = "Do you really want to remove this artist?";
  EXPECT_THROW(ui::AskYesNo(question), KeysExhausted);
  // The 41-character question is cut to the 23 cells between the frames, columns 29 to 51. Unlike
  // the lines of an error box, it gets no dots.
  EXPECT_EQ(TextAt(11, 29, 23), question.substr(0, 23));
  EXPECT_EQ(TextAt(11, 28, 1), "\xBA");
  EXPECT_EQ(TextAt(11, 52, 1), "\xBA");
  // The throw left the box open. Closing it puts back what it covered, so any text written past
  // the frame would still differ from the snapshot.
  ui::CloseWindow();
  ExpectScreen(before, false);
}

// --- Error and information boxes ---------------------------------------------

TEST_F(MessageBoxTest, ShowErrorDrawsTitleDividerAndLines) {
  EXPECT_THROW(ui::ShowError("File not found", "C:\\CATALOG.VYD"), KeysExhausted);
  // Frame rows 8-16, columns 21-62.
  EXPECT_EQ(TextAt(8, 21, 1), "\xC9");
  EXPECT_EQ(TextAt(8, 62, 1), "\xBB");
  EXPECT_EQ(TextAt(16, 21, 1), "\xC8");
  EXPECT_EQ(TextAt(16, 62, 1), "\xBC");
  EXPECT_EQ(AttrAt(8, 21), kWhiteOnRed);
  EXPECT_EQ(AttrAt(17, 19), 0);  // shadow
  // Title bar.
  ExpectAttrRun(9, 22, 40, kWhiteOnBlack);
  EXPECT_EQ(AttrAt(9, 21), kWhiteOnRed);
  EXPECT_EQ(AttrAt(9, 62), kWhiteOnRed);
  EXPECT_EQ(TextAt(9, 36, 13), "Error Message");
  // Divider on screen row 10, joined to both sides of the frame.
  EXPECT_EQ(TextAt(10, 21, 1), "\xC7");
  EXPECT_EQ(TextAt(10, 22, 40), std::string(40, '\xC4'));
  EXPECT_EQ(TextAt(10, 62, 1), "\xB6");
  ExpectAttrRun(10, 21, 42, kWhiteOnRed);
  // Lines of 14 characters start at column 35.
  EXPECT_EQ(TextAt(12, 35, 14), "File not found");
  EXPECT_EQ(TextAt(13, 35, 14), "C:\\CATALOG.VYD");
  ExpectAttrRun(12, 35, 14, kWhiteOnRed);
  // Waiting with the prompt up.
  EXPECT_EQ(TextAt(25, 24, 28), "Hit any key to continue. . .");
}

TEST_F(MessageBoxTest, MessageLinesStartHalfTheirLengthRoundedUpLeftOf42) {
  struct Case {
    int len;
    int startCol;
  };
  // The start is 42 less half the length, rounded up: 13 gives 42 - 7 = 35, while 39 and 40 both
  // give 22.
  const Case cases[] = {{13, 35}, {12, 36}, {1, 41}, {2, 41}, {39, 22}, {40, 22}};
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.len);
    // The previous round's throw left its box open, so each round, and each box within it, starts
    // from a fresh stack.
    ui::InitWindows();
    keys().Clear();
    std::string line(tc.len, 'e');
    EXPECT_THROW(ui::ShowError(line, line), KeysExhausted);
    for (int row : {12, 13}) {
      EXPECT_EQ(TextAt(row, tc.startCol, tc.len), line);
      // From column 22 the cell to the left is the frame. On the right only 40 characters reach
      // it, 22 + 40 = 62; 39 leave column 61 blank.
      EXPECT_EQ(TextAt(row, tc.startCol - 1, 1), tc.startCol == 22 ? "\xBA" : " ");
      EXPECT_EQ(TextAt(row, tc.startCol + tc.len, 1), tc.startCol + tc.len == 62 ? "\xBA" : " ");
    }
    ui::InitWindows();
    EXPECT_THROW(ui::ShowInfo(line, line, line), KeysExhausted);
    for (int row : {12, 13, 14}) EXPECT_EQ(TextAt(row, tc.startCol, tc.len), line);
  }
}

TEST_F(MessageBoxTest, OverlongMessageLinesAreCutToTheBox) {
  PaintPattern();
  Snapshot before = Cells();
  std::string line(50, 'w');
  EXPECT_THROW(ui::ShowError(line, "short"), KeysExhausted);
  EXPECT_EQ(TextAt(12, 22, 40), std::string(37, 'w') + "...") << "shortened where it shows";
  EXPECT_EQ(TextAt(12, 21, 1), "\xBA");
  EXPECT_EQ(TextAt(12, 62, 1), "\xBA");
  ui::CloseWindow();
  // The interrupted wait left its prompt in the message area, which closing the window does not
  // clear. The empty status blanks it for the comparison.
  ui::ShowStatus("");
  ExpectScreen(before, true);
}

TEST_F(MessageBoxTest, ShowErrorSoundsBothTonesThenSilence) {
  // Lets the box return, so the speaker is checked after the whole call. The two tones are
  // compared in order.
  keys().Enter();
  ui::ShowError("", "");
  EXPECT_EQ(machine_.speaker().Tones(), (std::vector<Tone>{{300, 100}, {150, 150}}));
  EXPECT_TRUE(machine_.speaker().Silent());
}

TEST_F(MessageBoxTest, ShowErrorWithEmptyLinesStillDrawsAndWaits) {
  EXPECT_THROW(ui::ShowError("", ""), KeysExhausted);
  EXPECT_EQ(TextAt(9, 36, 13), "Error Message");
  EXPECT_EQ(TextAt(12, 22, 40), std::string(40, ' '));
  EXPECT_EQ(machine_.speaker().Tones().size(), 2u);
  EXPECT_EQ(TextAt(25, 24, 28), "Hit any key to continue. . .");
}

TEST_F(MessageBoxTest, ShowInfoDrawsGreenWithThreeLinesAndNoSound) {
  EXPECT_THROW(ui::ShowInfo("Vinylary! v1.00b", "Music catalog", "Ready"), KeysExhausted);
  EXPECT_EQ(AttrAt(8, 21), kWhiteOnGreen);
  EXPECT_EQ(AttrAt(11, 30), kWhiteOnGreen);
  ExpectAttrRun(9, 22, 40, kWhiteOnBlack);
  // Both titles start at column 36 whatever their length, so they do not follow the centring of
  // the message lines.
  EXPECT_EQ(TextAt(9, 36, 11), "Information");
  EXPECT_EQ(TextAt(10, 21, 1), "\xC7");
  EXPECT_EQ(TextAt(10, 62, 1), "\xB6");
  ExpectAttrRun(10, 21, 42, kWhiteOnGreen);
  // The message lines centre as in the error box: 16 characters start at 42 - 8 = 34 and 5 at 42 -
  // 3 = 39.
  EXPECT_EQ(TextAt(12, 34, 16), "Vinylary! v1.00b");
  EXPECT_EQ(TextAt(13, 35, 13), "Music catalog");
  EXPECT_EQ(TextAt(14, 39, 5), "Ready");
  ExpectAttrRun(14, 39, 5, kWhiteOnGreen);
  EXPECT_TRUE(machine_.speaker().Tones().empty());
}

TEST_F(MessageBoxTest, ErrorAndInfoRestoreTheScreenAndBlankTheMessageArea) {
  struct Case {
    const char* name;
    std::function<void()> show;
  };
  const Case cases[] = {
      {"error", [] { ui::ShowError("Disk full", "Catalog not saved"); }},
      {"info", [] { ui::ShowInfo("Saved", "12 artists", ""); }},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    ui::InitWindows();
    PaintPattern();
    ui::ShowStatus("Saving catalog");
    screen().SetTextAttr(0x2A);
    screen().SetCursorAbsolute(20, 70);
    // Holds the status text, yet the comparison below expects the area blank: these boxes put
    // their key prompt there and clear it afterwards, so the caller's text is lost. AskYesNo
    // leaves it alone.
    Snapshot before = Cells();
    keys().Clear();
    // An extended key dismisses the box whole: its scan code is not left over.
    keys().Ext(key::kF10).Char('z');
    tc.show();
    EXPECT_EQ(keys().Pending(), 1u);
    ExpectScreen(before, true);
    EXPECT_EQ(screen().TextAttr(), 0x2A);
    EXPECT_EQ(screen().CursorRow(), 20);
    EXPECT_EQ(screen().CursorCol(), 70);
    EXPECT_EQ(ui::WindowCount(), 0);
    EXPECT_EQ(platform::heap().Used(), 0);
  }
}

TEST_F(MessageBoxTest, BoxesOverAFullWindowStackLeaveTheCallersWindowsOpen) {
  // Uses up every window slot, so the boxes below cannot open one of their own.
  for (int i = 0; i < ui::kMaxWindows; ++i) ui::OpenWindow(2, 2, 4, 40, 7, 7, 1, 0, 0);
  ASSERT_EQ(ui::WindowCount(), ui::kMaxWindows);

  // No box to ask in: the answer is the default, without reading a key.
  keys().Ext(key::kLeft).Enter();
  // Left and Enter would have answered Yes, so false shows that the keys were not consulted. All
  // three codes stay pending, two for the arrow and one for Enter.
  EXPECT_FALSE(ui::AskYesNo("Quit?"));
  EXPECT_EQ(keys().Pending(), 3u);
  EXPECT_EQ(ui::WindowCount(), ui::kMaxWindows);

  // The error still beeps and waits, and closes none of the caller's windows.
  keys().Clear();
  keys().Enter();
  ui::ShowError("Something failed", "");
  EXPECT_EQ(machine_.speaker().Tones().size(), 2u);
  EXPECT_EQ(keys().Pending(), 0u);
  EXPECT_EQ(ui::WindowCount(), ui::kMaxWindows);

  keys().Enter();
  ui::ShowInfo("a", "b", "c");
  EXPECT_EQ(ui::WindowCount(), ui::kMaxWindows);
}

}  // namespace
