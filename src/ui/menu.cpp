#include "ui/menu.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dos_file.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "ui/message_box.h"
#include "ui/window_kit.h"

namespace ui {

namespace {

constexpr int kDropDownWidth = 18;
constexpr int kDropDownLabelLength = 15;  // what fits between the frame columns
constexpr int kHighlightWidth = 16;
constexpr int kHighlightMaxColumn = 61;

void GiveBack(int64_t bytes) {
  if (bytes > 0) platform::heap().Give(bytes);
}

// The bar and its drop-downs: all the menu can show. An "S " line inside a
// drop-down is an item of the drop-down like a command, in its slot; the
// level it opens is never shown: its lines up to its end line are read, and
// nothing of them is kept.
constexpr int kMenuDepth = 2;

const MenuItem* BarItem(const MenuTree& tree, int n) {
  if (!tree.top || n < 1 || n > kMenuSlots) return nullptr;
  return &tree.top->items[static_cast<size_t>(n - 1)];
}

int LabelLength(const MenuTree& tree, int n) {
  const MenuItem* item = BarItem(tree, n);
  return item ? item->label.size() : 0;
}

// The bar and its drop-downs while RunMenu has them on the screen.
class MenuRun {
 public:
  explicit MenuRun(const MenuTree& tree) : tree_(tree), bars_(BarEntryCount(tree)) {}

  int bars() const { return bars_; }
  int commands() const { return commands_; }

  void Select(int n, int item) {
    const int c = BarColumn(tree_, n);
    SetAreaAttr(1, c, 1, LabelLength(tree_, n), ColorAttr(15, 0));
    const MenuItem* bar = BarItem(tree_, n);
    commands_ = bar ? CommandCount(*bar) : 0;
    if (commands_ == 0) return;
    dropDown_.Open(2, c - 1, commands_ + 2, kDropDownWidth, ColorAttr(15, 2), ColorAttr(0, 2),
                   kFrameSingle, kNoShadow, false);
    for (int k = 1; k <= commands_; ++k) {
      std::string label = bar->submenu->items[static_cast<size_t>(k - 1)].label;
      WriteInWindow(k, 2, label.substr(0, kDropDownLabelLength));
    }
    Highlight(n, item, true);
  }

  void Deselect(int n) {
    // Only close what Select opened: a refused window must not take the
    // caller's window with it.
    dropDown_.Close();
    commands_ = 0;
    SetAreaAttr(1, BarColumn(tree_, n), 1, LabelLength(tree_, n), ColorAttr(15, 2));
  }

  void Highlight(int n, int k, bool on) {
    const int c = std::min(BarColumn(tree_, n), kHighlightMaxColumn);
    SetAreaAttr(k + 2, c, 1, kHighlightWidth, on ? ColorAttr(15, 0) : ColorAttr(15, 2));
  }

 private:
  const MenuTree& tree_;
  int bars_;
  int commands_ = 0;
  WindowHandle dropDown_;
};

}  // namespace

MenuTree::MenuTree() : top(std::make_unique<MenuLevel>()) {}

MenuTree::~MenuTree() { GiveBack(heapBytes); }

MenuTree::MenuTree(MenuTree&& o) noexcept : top(std::move(o.top)), heapBytes(o.heapBytes) {
  o.heapBytes = 0;
}

MenuTree& MenuTree::operator=(MenuTree&& o) noexcept {
  if (this != &o) {
    GiveBack(heapBytes);
    top = std::move(o.top);
    heapBytes = o.heapBytes;
    o.heapBytes = 0;
  }
  return *this;
}

int ReadMenu(platform::dos::TextReader& in, MenuTree& tree) {
  GiveBack(tree.heapBytes);
  tree.heapBytes = 0;
  tree.top = std::make_unique<MenuLevel>();
  if (!platform::heap().Take(kMenuLevelSize)) return platform::dos::kNotEnoughMemory;
  tree.heapBytes = kMenuLevelSize;

  // The levels being read, innermost last, each with its next free slot. A
  // null level (no room for it, or an item past the fifteenth slot) is read
  // all the same, so the lines after it still land in the right level.
  struct Open {
    MenuLevel* level;
    int slot;
  };
  std::vector<Open> open = {{tree.top.get(), 1}};
  // Levels below the drop-downs that are open: each is counted against the
  // menu's memory as the level it would be, so a file nested deeper than that
  // memory holds is refused.
  long hidden = 0;
  // What cannot be held is refused whole: the tree is left empty.
  auto refuse = [&tree] {
    GiveBack(tree.heapBytes - kMenuLevelSize);
    tree.heapBytes = kMenuLevelSize;
    tree.top = std::make_unique<MenuLevel>();
    return platform::dos::kNotEnoughMemory;
  };
  std::string_view line;
  while (in.ReadLine(line)) {
    const bool ends = !line.empty() && line[0] == 'E';
    const std::string_view tag = line.substr(0, 2);
    if (hidden > 0) {
      if (ends) {
        --hidden;
      } else if (tag == "S ") {
        if (!platform::heap().Take(kMenuLevelSize)) return refuse();
        tree.heapBytes += kMenuLevelSize;
        ++hidden;
      }
      continue;
    }
    if (ends) {
      open.pop_back();
      if (open.empty()) break;
      continue;
    }
    if (tag != "S " && tag != "C ") continue;  // creates no item
    const std::string_view label = line.substr(2);
    Open& level = open.back();
    MenuItem* item =
        (level.level != nullptr && level.slot <= kMenuSlots) ? &level.level->items[level.slot - 1] : nullptr;
    if (item != nullptr && !label.empty()) item->label = label;
    ++level.slot;
    if (tag == "S " && static_cast<int>(open.size()) >= kMenuDepth) {
      // Its level counts as the level it would be, and is never opened:
      // chosen, the item gives its slot's number as a command does.
      if (!platform::heap().Take(kMenuLevelSize)) return refuse();
      tree.heapBytes += kMenuLevelSize;
      hidden = 1;
      continue;
    }
    if (tag == "S ") {
      MenuLevel* sub = nullptr;
      if (item != nullptr && platform::heap().Take(kMenuLevelSize)) {
        item->submenu = std::make_unique<MenuLevel>();
        tree.heapBytes += kMenuLevelSize;
        sub = item->submenu.get();
      }
      open.push_back({sub, 1});
    }
  }
  // A file that ends before its end lines keeps what was read.
  return in.Error();
}

int LoadMenu(const std::string& fileName, MenuTree& tree) {
  auto& scr = platform::screen();
  scr.SetTextAttr(ColorAttr(0, 0));
  scr.ClrScr();

  platform::dos::TextReader in(kMenuFileLine);
  if (int err = in.Open(fileName)) {
    ReadMenu(in, tree);  // an empty tree, as if the file were empty
    return err;
  }
  int err = ReadMenu(in, tree);
  in.Close();
  if (err) return err;

  DrawDesktop(tree);
  return 0;
}

void DrawDesktop(const MenuTree& tree) {
  FillArea(1, 1, 23, 80, 177, ColorAttr(8, 0));
  DrawMenuBar(tree);
  WriteAt(24, 1, "F1 = Help ", ColorAttr(8, 0));
  WriteAt(25, 1, "Alt-Q=Quit", ColorAttr(15, 2));
  WriteAt(25, 70, "   F10=Menu", ColorAttr(15, 0));
}

void DrawMenuBar(const MenuTree& tree) {
  SetAreaAttr(1, 1, 1, 80, ColorAttr(2, 2));
  const int bars = BarEntryCount(tree);
  for (int n = 1; n <= bars; ++n)
    WriteAt(1, BarColumn(tree, n), BarItem(tree, n)->label, ColorAttr(15, 2));
  WriteAt(1, 30, "Vinylary! Database v1.00b", ColorAttr(1, 2));
  ShowStatus("Select an option using cursor keys & hit enter.");
}

MenuChoice RunMenu(const MenuTree& tree) {
  DrawMenuBar(tree);
  MenuChoice choice{1, 1};
  MenuRun run(tree);
  const int bars = run.bars();
  if (bars > 0) run.Select(1, 1);

  auto moveTo = [&](int n) {
    run.Deselect(choice.menu);
    choice.menu = static_cast<int16_t>(n);
    const MenuItem* bar = BarItem(tree, n);
    choice.item = static_cast<int16_t>(bar && CommandCount(*bar) > 0 ? 1 : 0);
    run.Select(n, choice.item);
  };
  auto stepCommand = [&](int delta) {
    const int count = run.commands();
    if (count == 0) return;
    run.Highlight(choice.menu, choice.item, false);
    choice.item = static_cast<int16_t>((choice.item - 1 + delta + count) % count + 1);
    run.Highlight(choice.menu, choice.item, true);
  };

  for (;;) {
    int key = platform::ReadKey();
    if (key == platform::key::kEnter) break;
    if (key == platform::key::kEscape) {
      choice.item = 0;
      break;
    }
    if (key != 0) continue;
    int scan = platform::ReadKey();
    if (bars == 0) continue;
    switch (scan) {
      case platform::key::kRight: moveTo(choice.menu % bars + 1); break;
      case platform::key::kLeft: moveTo((choice.menu + bars - 2) % bars + 1); break;
      case platform::key::kDown: stepCommand(1); break;
      case platform::key::kUp: stepCommand(-1); break;
      default: break;
    }
  }

  if (bars > 0) run.Deselect(choice.menu);
  return choice;
}

int BarColumn(const MenuTree& tree, int n) {
  int column = 3;
  for (int i = 1; i < n; ++i) column += LabelLength(tree, i) + 3;
  return column;
}

int BarEntryCount(const MenuTree& tree) {
  if (!tree.top) return 0;
  int n = 0;
  while (n < kMenuSlots && !BarItem(tree, n + 1)->label.empty()) ++n;
  return n;
}

int CommandCount(const MenuItem& item) {
  if (!item.submenu) return 0;
  return static_cast<int>(std::count_if(item.submenu->items.begin(), item.submenu->items.end(),
                                        [](const MenuItem& i) { return !i.label.empty(); }));
}

}  // namespace ui
