#include "ui/menu.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/dos_file.h"
#include "platform/keyboard.h"
#include "support/screen_test.h"
#include "ui/window_kit.h"

namespace {

using platform::KeysExhausted;
using vytest::DataPath;
using vytest::ScreenTest;
namespace key = platform::key;

const uint8_t kWhiteOnGreen = 0x2F;
const uint8_t kWhiteOnBlack = 0x0F;
const uint8_t kBlackOnGreen = 0x20;

class MenuTest : public ScreenTest {
 protected:
  void SetUp() override { ui::InitWindows(); }
  void TearDown() override {
    // A run cut short by the scripted keys leaves its drop-down open.
    while (ui::WindowCount() > 0) ui::CloseWindow();
  }

  void Load(const std::string& fixture, ui::MenuTree& tree) {
    ASSERT_EQ(ui::LoadMenu(DataPath("menu/" + fixture), tree), 0);
  }
  static const ui::MenuItem& Item(const ui::MenuTree& tree, int bar, int command = 0) {
    const ui::MenuItem& b = tree.top->items[static_cast<size_t>(bar - 1)];
    if (command == 0) return b;
    return b.submenu->items[static_cast<size_t>(command - 1)];
  }
};

TEST_F(MenuTest, GrammarFillsSlotsFromTheTags) {
  ui::MenuTree tree;
  Load("grammar.dat", tree);
  // Labels are the rest of the line, untrimmed.
  EXPECT_EQ(Item(tree, 1).label, "Main ");
  ASSERT_NE(Item(tree, 1).submenu, nullptr);
  EXPECT_EQ(Item(tree, 1, 1).label, "First");
  // "C " with nothing after it takes a slot with an empty label.
  EXPECT_EQ(Item(tree, 1, 2).label, "");
  EXPECT_EQ(Item(tree, 1, 2).submenu, nullptr);
  // Comment lines, a bare "C", lower case and a tag without its blank make nothing.
  EXPECT_EQ(Item(tree, 1, 3).label, " Spaced  ");
  EXPECT_EQ(Item(tree, 1, 4).label, "Deeper");
  EXPECT_EQ(Item(tree, 1, 4).submenu, nullptr);
  EXPECT_EQ(Item(tree, 1, 5).label, "Last");
  for (int k = 6; k <= ui::kMenuSlots; ++k) EXPECT_TRUE(Item(tree, 1, k).label.empty()) << k;
  // "End of Main" ends the level like "E".
  EXPECT_EQ(Item(tree, 2).label, "Second");
  EXPECT_EQ(Item(tree, 2, 1).label, "Only");
  EXPECT_TRUE(Item(tree, 3).label.empty());
  EXPECT_EQ(Item(tree, 3).submenu, nullptr);
  EXPECT_EQ(ui::BarEntryCount(tree), 2);
  EXPECT_EQ(ui::CommandCount(Item(tree, 1)), 4);  // non-empty labels only
  EXPECT_EQ(ui::CommandCount(Item(tree, 2)), 1);
  // Levels made: top, Main, Second.
  EXPECT_EQ(platform::heap().Used(), 3 * ui::kMenuLevelSize);
}

TEST_F(MenuTest, ExtraItemsOfAFullLevelAreIgnored) {
  ui::MenuTree tree;
  Load("toomany.dat", tree);
  ASSERT_EQ(ui::BarEntryCount(tree), 2);
  for (int k = 1; k <= ui::kMenuSlots; ++k) {
    EXPECT_EQ(Item(tree, 1, k).label, "Item " + std::to_string(k));
    EXPECT_EQ(Item(tree, 1, k).submenu, nullptr) << k;
  }
  EXPECT_EQ(Item(tree, 2).label, "Next");
  EXPECT_EQ(Item(tree, 2, 1).label, "After");
  EXPECT_EQ(ui::CommandCount(Item(tree, 2)), 1);
  EXPECT_EQ(platform::heap().Used(), 3 * ui::kMenuLevelSize);
}

// Bar entries past the fifteenth are read past with their drop-downs, which
// take no memory, so the file stays in step.
TEST_F(MenuTest, BarEntriesPastTheFifteenthAreReadPast) {
  ui::MenuTree tree;
  Load("wide.dat", tree);
  ASSERT_EQ(ui::BarEntryCount(tree), ui::kMenuSlots);
  EXPECT_EQ(Item(tree, 15).label, "Bar 15");
  EXPECT_EQ(Item(tree, 15, 1).label, "Cmd 15");
  EXPECT_EQ(platform::heap().Used(), (1 + ui::kMenuSlots) * ui::kMenuLevelSize);
}

// The core reads from bytes with no machine installed.
TEST(MenuCoreTest, ReadsBytesWithoutAMachine) {
  ASSERT_FALSE(platform::HasMachine());
  const int64_t before = platform::heap().Used();
  {
    ui::MenuTree tree;
    platform::dos::TextReader in;
    const std::string bytes = "S File\nC Open\nC " + std::string(400, 'L') + "\nE\nC About\nE\n";
    in.OpenBytes(bytes);
    EXPECT_EQ(ui::ReadMenu(in, tree), 0);
    EXPECT_EQ(ui::BarEntryCount(tree), 2);
    EXPECT_EQ(ui::CommandCount(tree.top->items[0]), 2);
    // The label keeps 255 characters after its tag.
    EXPECT_EQ(tree.top->items[0].submenu->items[1].label, std::string(255, 'L'));
    EXPECT_EQ(platform::heap().Used(), before + 2 * ui::kMenuLevelSize);
  }
  EXPECT_EQ(platform::heap().Used(), before);
}

TEST_F(MenuTest, FileEndingBeforeItsEndLinesKeepsWhatWasRead) {
  ui::MenuTree tree;
  Load("truncated.dat", tree);
  EXPECT_EQ(Item(tree, 1).label, "File");
  EXPECT_EQ(ui::CommandCount(Item(tree, 1)), 2);
  EXPECT_EQ(Item(tree, 1, 2).label, "Save");
  EXPECT_EQ(TextAt(1, 3, 4), "File");  // the desktop was drawn
}

TEST_F(MenuTest, MissingFileReportsTheDosErrorAndDrawsNothing) {
  ui::MenuTree tree;
  screen().Put(10, 10, 'X', 7);
  EXPECT_EQ(ui::LoadMenu(DataPath("menu/NOSUCH.DAT"), tree), platform::dos::kFileNotFound);
  // The screen is cleared black on black and no desktop drawn.
  EXPECT_EQ(TextAt(10, 10, 1), " ");
  EXPECT_EQ(AttrAt(10, 10), 0);
  EXPECT_EQ(AttrAt(1, 1), 0);
  EXPECT_EQ(TextAt(25, 1, 10), std::string(10, ' '));
  EXPECT_EQ(ui::BarEntryCount(tree), 0);
}

TEST_F(MenuTest, LevelsAreGivenBackToTheHeap) {
  {
    ui::MenuTree tree;
    Load("basic.dat", tree);
    EXPECT_EQ(platform::heap().Used(), 3 * ui::kMenuLevelSize);
    Load("basic.dat", tree);  // reading again replaces, it does not add
    EXPECT_EQ(platform::heap().Used(), 3 * ui::kMenuLevelSize);
    ui::MenuTree moved(std::move(tree));
    ui::MenuTree other;
    other = std::move(moved);
    EXPECT_EQ(platform::heap().Used(), 3 * ui::kMenuLevelSize);
    EXPECT_EQ(ui::BarEntryCount(other), 3);
    EXPECT_EQ(ui::BarEntryCount(tree), 0);  // a moved-from tree is safe to ask
  }
  EXPECT_EQ(platform::heap().Used(), 0);
}

TEST_F(MenuTest, DesktopAndBarLayout) {
  ui::MenuTree tree;
  Load("basic.dat", tree);
  // Two 4-character entries stand at 3 and 10, the next at 17.
  EXPECT_EQ(ui::BarColumn(tree, 1), 3);
  EXPECT_EQ(ui::BarColumn(tree, 2), 10);
  EXPECT_EQ(ui::BarColumn(tree, 3), 17);
  EXPECT_EQ(TextAt(1, 1, 21), "\xB1\xB1" "File\xB1\xB1\xB1" "Edit\xB1\xB1\xB1" "Info\xB1");
  for (int c : {3, 6, 10, 13, 17, 20}) EXPECT_EQ(AttrAt(1, c), kWhiteOnGreen) << c;
  // The pattern under the bar is hidden green on green.
  for (int c : {1, 2, 7, 9, 21, 29, 55, 80}) EXPECT_EQ(AttrAt(1, c), 0x22) << c;
  EXPECT_EQ(TextAt(1, 30, 25), "Vinylary! Database v1.00b");
  EXPECT_EQ(AttrAt(1, 30), 0x21);
  for (int r = 2; r <= 23; ++r) {
    EXPECT_EQ(TextAt(r, 1, 80), std::string(80, '\xB1')) << r;
    EXPECT_EQ(AttrAt(r, 40), 0x08) << r;
  }
  EXPECT_EQ(TextAt(24, 1, 10), "F1 = Help ");
  EXPECT_EQ(AttrAt(24, 1), 0x08);
  EXPECT_EQ(TextAt(25, 1, 10), "Alt-Q=Quit");
  EXPECT_EQ(AttrAt(25, 1), kWhiteOnGreen);
  EXPECT_EQ(TextAt(25, 70, 11), "   F10=Menu");
  EXPECT_EQ(AttrAt(25, 73), kWhiteOnBlack);
  const std::string hint = "Select an option using cursor keys & hit enter.";
  EXPECT_EQ(TextAt(25, 38 - static_cast<int>(hint.size()) / 2, static_cast<int>(hint.size())),
            hint);
}

struct RunCase {
  const char* name;
  std::vector<int> keys;  // character codes, or minus a scan code
  int menu;
  int item;
};

constexpr int Ext(int scan) { return -scan; }
constexpr int kRight = Ext(key::kRight), kLeft = Ext(key::kLeft), kUp = Ext(key::kUp),
              kDown = Ext(key::kDown), kEnter = key::kEnter, kEsc = key::kEscape;

void Feed(platform::ScriptedKeyboard& k, const std::vector<int>& script) {
  for (int c : script) {
    if (c < 0)
      k.Ext(-c);
    else
      k.Char(c);
  }
}

TEST_F(MenuTest, RunMenuKeySequences) {
  ui::MenuTree tree;
  Load("basic.dat", tree);  // File: 3 commands, Edit: 1, Info: none
  const std::vector<RunCase> cases = {
      {"enter at once", {kEnter}, 1, 1},
      {"down", {kDown, kEnter}, 1, 2},
      {"down on the last command wraps to the first", {kDown, kDown, kDown, kEnter}, 1, 1},
      {"up on the first command wraps to the last", {kUp, kEnter}, 1, 3},
      {"up then down", {kUp, kUp, kDown, kEnter}, 1, 3},
      {"right", {kRight, kEnter}, 2, 1},
      {"right starts on the first command", {kDown, kDown, kRight, kEnter}, 2, 1},
      {"entry without drop-down gives 0", {kRight, kRight, kEnter}, 3, 0},
      {"down and up do nothing without drop-down", {kRight, kRight, kDown, kUp, kEnter}, 3, 0},
      {"right on the last wraps to the first", {kRight, kRight, kRight, kEnter}, 1, 1},
      {"left on the first wraps to the last", {kLeft, kEnter}, 3, 0},
      {"left twice", {kLeft, kLeft, kEnter}, 2, 1},
      {"back to the first resets the command", {kDown, kDown, kRight, kLeft, kEnter}, 1, 1},
      {"escape", {kEsc}, 1, 0},
      {"escape keeps the selected entry", {kDown, kRight, kEsc}, 2, 0},
      {"one command wraps onto itself", {kRight, kDown, kDown, kUp, kEnter}, 2, 1},
      {"other keys are ignored", {'x', Ext(key::kF1), key::kTab, Ext(key::kHome), kEnter}, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    keys().Clear();
    Feed(keys(), c.keys);
    ui::MenuChoice got = ui::RunMenu(tree);
    EXPECT_EQ(got.menu, c.menu);
    EXPECT_EQ(got.item, c.item);
    EXPECT_EQ(keys().Pending(), 0u);
    EXPECT_EQ(ui::WindowCount(), 0);
  }
}

// An "S " item inside a drop-down takes its slot with its label, as a
// command does, so the commands after it keep the numbers the file gives
// them; its level is read and never kept or opened, and Enter on the item
// gives its slot's number. Each such level counts against the menu's memory:
// a file nested deeper than that holds is refused, without recursion and
// without keeping anything of it.
TEST_F(MenuTest, AnSItemInsideADropDownTakesItsSlotAndNeverOpens) {
  {
    ui::MenuTree tree;
    platform::dos::TextReader in;
    in.OpenBytes("S File\r\nC Open\r\nS Hidden\r\nC Inside\r\nS Deeper still\r\nE\r\nE\r\n"
                 "C Save\r\nE\r\nS Mix\r\nC Edit\r\nE\r\nE\r\n");
    EXPECT_EQ(ui::ReadMenu(in, tree), 0);
    EXPECT_EQ(ui::BarEntryCount(tree), 2);
    EXPECT_EQ(Item(tree, 1, 1).label, "Open");
    EXPECT_EQ(Item(tree, 1, 2).label, "Hidden");
    EXPECT_EQ(Item(tree, 1, 3).label, "Save");
    EXPECT_EQ(Item(tree, 1, 4).label, "");
    EXPECT_EQ(ui::CommandCount(Item(tree, 1)), 3);
    for (int k = 1; k <= ui::kMenuSlots; ++k) EXPECT_EQ(Item(tree, 1, k).submenu, nullptr);
    EXPECT_EQ(Item(tree, 2, 1).label, "Edit");
    // Top, File, Mix and the two levels under Hidden, as the DOS reader made them.
    EXPECT_EQ(tree.heapBytes, 5 * ui::kMenuLevelSize);

    // Drawn in its slot; Enter on it, or on the command after it, gives the slot.
    struct {
      std::vector<int> keys;
      ui::MenuChoice choice;
    } cases[] = {
        {{kDown, kEnter}, {1, 2}},
        {{kDown, kDown, kEnter}, {1, 3}},
        {{kUp, kEnter}, {1, 3}},
        {{kDown, kRight, kEnter}, {2, 1}},
    };
    for (const auto& c : cases) {
      keys().Clear();
      Feed(keys(), c.keys);
      EXPECT_EQ(ui::RunMenu(tree), c.choice);
      EXPECT_EQ(ui::WindowCount(), 0);
    }
    keys().Clear();
    Feed(keys(), {kDown});
    EXPECT_THROW(ui::RunMenu(tree), KeysExhausted);
    ASSERT_EQ(ui::WindowCount(), 1);  // only the drop-down: Hidden opens nothing
    EXPECT_EQ(TextAt(4, 2, 18), "\xB3 Hidden         \xB3");
    EXPECT_EQ(TextAt(5, 4, 4), "Save");
    EXPECT_EQ(AttrAt(4, 3), kWhiteOnBlack);
    EXPECT_EQ(TextAt(6, 2, 1), "\xC0");  // a box of three items
    ui::CloseWindow();
  }
  EXPECT_EQ(platform::heap().Used(), 0);

  std::string deep = "S File\r\nC Open\r\n";
  for (int i = 0; i < 200000; ++i) deep += "S Level\r\n";
  ui::MenuTree tree;
  platform::dos::TextReader in;
  in.OpenBytes(deep);
  EXPECT_EQ(ui::ReadMenu(in, tree), platform::dos::kNotEnoughMemory);
  EXPECT_EQ(ui::BarEntryCount(tree), 0);
  EXPECT_EQ(platform::heap().Used(), ui::kMenuLevelSize);
}

TEST_F(MenuTest, FirstEntryWithoutDropDownGivesOneOneOnlyBeforeAnyMovement) {
  ui::MenuTree tree;
  Load("nodrop.dat", tree);
  keys().Enter();
  EXPECT_EQ(ui::RunMenu(tree), (ui::MenuChoice{1, 1}));
  EXPECT_EQ(ui::WindowCount(), 0);
  Feed(keys(), {kRight, kLeft, kEnter});
  EXPECT_EQ(ui::RunMenu(tree), (ui::MenuChoice{1, 0}));
  Feed(keys(), {kRight, kEnter});
  EXPECT_EQ(ui::RunMenu(tree), (ui::MenuChoice{2, 1}));
}

TEST_F(MenuTest, DropDownBoxAndHighlightWhileRunning) {
  ui::MenuTree tree;
  Load("basic.dat", tree);
  EXPECT_THROW(ui::RunMenu(tree), KeysExhausted);
  ASSERT_EQ(ui::WindowCount(), 1);
  // File selected: its label white on black, the others white on green.
  for (int c = 3; c <= 6; ++c) EXPECT_EQ(AttrAt(1, c), kWhiteOnBlack) << c;
  EXPECT_EQ(AttrAt(1, 7), 0x22);
  EXPECT_EQ(AttrAt(1, 10), kWhiteOnGreen);
  // Three commands: a box of height 5 (rows 2-6), width 18 from column 2.
  EXPECT_EQ(TextAt(2, 2, 18), "\xDA" + std::string(16, '\xC4') + "\xBF");
  EXPECT_EQ(TextAt(6, 2, 18), "\xC0" + std::string(16, '\xC4') + "\xD9");
  EXPECT_EQ(AttrAt(2, 2), kBlackOnGreen);
  EXPECT_EQ(TextAt(7, 2, 18), std::string(18, '\xB1'));  // no shadow, nothing below
  EXPECT_EQ(TextAt(3, 2, 18), "\xB3 Open           \xB3");
  EXPECT_EQ(TextAt(4, 4, 4), "Save");
  EXPECT_EQ(TextAt(5, 4, 4), "Quit");
  // The highlight: 16 columns from column 3.
  for (int c = 3; c <= 18; ++c) EXPECT_EQ(AttrAt(3, c), kWhiteOnBlack) << c;
  EXPECT_EQ(AttrAt(3, 2), kBlackOnGreen);
  EXPECT_EQ(AttrAt(3, 19), kBlackOnGreen);
  EXPECT_EQ(AttrAt(4, 3), kWhiteOnGreen);

  ui::CloseWindow();

  Feed(keys(), {kUp});  // to the last command
  EXPECT_THROW(ui::RunMenu(tree), KeysExhausted);
  EXPECT_EQ(ui::WindowCount(), 1);
  EXPECT_EQ(AttrAt(5, 3), kWhiteOnBlack);
  EXPECT_EQ(AttrAt(5, 18), kWhiteOnBlack);
  EXPECT_EQ(AttrAt(3, 3), kWhiteOnGreen);
  EXPECT_EQ(AttrAt(3, 18), kWhiteOnGreen);
}

TEST_F(MenuTest, MovingAlongTheBarSwapsTheDropDowns) {
  ui::MenuTree tree;
  Load("basic.dat", tree);
  Feed(keys(), {kDown, kRight});
  EXPECT_THROW(ui::RunMenu(tree), KeysExhausted);
  ASSERT_EQ(ui::WindowCount(), 1);
  EXPECT_EQ(AttrAt(1, 3), kWhiteOnGreen);
  EXPECT_EQ(AttrAt(1, 10), kWhiteOnBlack);
  // File's box is gone, Edit's box (height 3) stands from column 9.
  EXPECT_EQ(TextAt(5, 2, 7), std::string(7, '\xB1'));
  EXPECT_EQ(TextAt(2, 9, 18), "\xDA" + std::string(16, '\xC4') + "\xBF");
  EXPECT_EQ(TextAt(3, 11, 4), "Copy");
  EXPECT_EQ(TextAt(4, 9, 1), "\xC0");
  EXPECT_EQ(AttrAt(3, 10), kWhiteOnBlack);
  ui::CloseWindow();

  keys().Clear();
  Feed(keys(), {kLeft});
  EXPECT_THROW(ui::RunMenu(tree), KeysExhausted);
  EXPECT_EQ(ui::WindowCount(), 0);  // Info has no drop-down
  for (int c = 17; c <= 20; ++c) EXPECT_EQ(AttrAt(1, c), kWhiteOnBlack) << c;
  EXPECT_EQ(TextAt(2, 1, 80), std::string(80, '\xB1'));
}

TEST_F(MenuTest, ScreenIsRestoredAfterRunMenu) {
  ui::MenuTree tree;
  Load("basic.dat", tree);
  const auto before = Cells();
  Feed(keys(), {kDown, kRight, kDown, kRight, kRight, kLeft, kLeft, kUp, kEsc});
  EXPECT_EQ(ui::RunMenu(tree), (ui::MenuChoice{2, 0}));
  EXPECT_TRUE(Cells() == before);
  Feed(keys(), {kLeft, kEnter});
  ui::RunMenu(tree);
  EXPECT_TRUE(Cells() == before);
  EXPECT_EQ(platform::heap().Used(), 3 * ui::kMenuLevelSize);
}

TEST_F(MenuTest, FarRightEntryKeepsItsHighlightOnTheScreen) {
  ui::MenuTree tree;
  const std::string wide(20, 'W');
  for (int n = 0; n < 4; ++n) {
    auto& bar = tree.top->items[static_cast<size_t>(n)];
    bar.label = wide;
    bar.submenu = std::make_unique<ui::MenuLevel>();
    bar.submenu->items[0].label = "A command label longer than its box";
    bar.submenu->items[1].label = "Second";
  }
  ui::DrawDesktop(tree);
  ASSERT_EQ(ui::BarColumn(tree, 4), 72);
  Feed(keys(), {kLeft});
  EXPECT_THROW(ui::RunMenu(tree), KeysExhausted);
  // The highlight starts no further right than column 61.
  for (int c = 61; c <= 76; ++c) EXPECT_EQ(AttrAt(3, c), kWhiteOnBlack) << c;
  EXPECT_NE(AttrAt(3, 60), kWhiteOnBlack);
  while (ui::WindowCount() > 0) ui::CloseWindow();

  // Command labels are cut to what fits inside the box.
  keys().Clear();
  EXPECT_THROW(ui::RunMenu(tree), KeysExhausted);
  EXPECT_EQ(TextAt(3, 2, 18), "\xB3 A command label\xB3");
}

TEST_F(MenuTest, EmptyMenuOnlyTakesEnterOrEscape) {
  ui::MenuTree tree;
  ui::DrawDesktop(tree);
  Feed(keys(), {kRight, kLeft, kDown, kEnter});
  EXPECT_EQ(ui::RunMenu(tree), (ui::MenuChoice{1, 1}));
  keys().Escape();
  EXPECT_EQ(ui::RunMenu(tree), (ui::MenuChoice{1, 0}));
  EXPECT_EQ(ui::WindowCount(), 0);
}

TEST_F(MenuTest, ShippedMenuFileFollowsTheCommandNumbers) {
  const std::string path = std::string(VY_SOURCE_DATA_DIR) + "/MENU.DAT";
  ui::MenuTree tree;
  ASSERT_EQ(ui::LoadMenu(path, tree), 0);
  ASSERT_EQ(ui::BarEntryCount(tree), 4);
  // The described commands, then ours after them: the PDF labels and the web page.
  const int expected[4] = {13, 1, 8, 12};
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    const ui::MenuItem& bar = Item(tree, n);
    EXPECT_LE(bar.label.size(), 15);
    ASSERT_NE(bar.submenu, nullptr);
    EXPECT_EQ(ui::CommandCount(bar), expected[n - 1]);
    for (int k = 1; k <= ui::kMenuSlots; ++k) {
      const ui::MenuItem& cmd = Item(tree, n, k);
      // Commands fill their slots without gaps and have no deeper levels.
      EXPECT_EQ(cmd.label.empty(), k > expected[n - 1]) << k;
      EXPECT_LE(cmd.label.size(), 15) << k;
      EXPECT_EQ(cmd.submenu, nullptr) << k;
    }
  }
  for (int n = 5; n <= ui::kMenuSlots; ++n) EXPECT_TRUE(Item(tree, n).label.empty());
  // The bar ends before the title at column 30.
  EXPECT_LT(ui::BarColumn(tree, 4) + Item(tree, 4).label.size(), 30);
  EXPECT_EQ(TextAt(1, 30, 25), "Vinylary! Database v1.00b");

  // A DOS text file: every line ends in CR LF.
  platform::dos::TextReader in;
  ASSERT_EQ(in.Open(path), 0);
  in.Close();
  std::ifstream file(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\n') continue;
    ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << i;
  }
}

}  // namespace
