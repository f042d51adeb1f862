// The two-level pull-down menu read from MENU.DAT, and the desktop it sits on.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/dos_file.h"
#include "platform/fixed_string.h"

namespace ui {

constexpr int kMenuSlots = 15;

struct MenuLevel;

struct MenuItem {
  FixedString<255> label;  // empty: the slot is free
  std::unique_ptr<MenuLevel> submenu;
};

struct MenuLevel {
  std::array<MenuItem, kMenuSlots> items;
};

// Size of one level in its DOS layout (15 slots of a string 255 and a link).
constexpr int64_t kMenuLevelSize = kMenuSlots * (256 + 4);

struct MenuTree {
  MenuTree();
  ~MenuTree();
  MenuTree(MenuTree&&) noexcept;
  MenuTree& operator=(MenuTree&&) noexcept;
  std::unique_ptr<MenuLevel> top;  // the bar entries; their submenus are the drop-downs
  int64_t heapBytes = 0;           // taken from the heap for the levels LoadMenu made
};

struct MenuChoice {
  int16_t menu = 1;  // bar entry, 1-based
  int16_t item = 1;  // command in its drop-down, 1-based; 0 means nothing chosen
  bool operator==(const MenuChoice&) const = default;
};

// A menu file line holds a tag of two characters and a label of up to 255.
constexpr size_t kMenuFileLine = 2 + platform::dos::TextReader::kDosLine;

// The menu file's core, without a screen: reads the levels from `in` into
// tree, without recursion. Returns 0 (a file that ends before its end lines
// keeps what was read), or the DOS error code of a failed read. An "S " item
// inside a drop-down takes its slot with its label, as a command does, and
// has no submenu: the levels below it are read and never shown or kept, but
// each counts against the heap as the level it would be, so a file nested
// deeper than the menu's memory holds gives "not enough memory" (and an empty
// tree).
int ReadMenu(platform::dos::TextReader& in, MenuTree& tree);
// Reads the menu file into tree and draws the desktop. Returns 0, or the DOS
// error code when the file cannot be opened or read (nothing is drawn then
// beyond the cleared screen).
int LoadMenu(const std::string& fileName, MenuTree& tree);
void DrawDesktop(const MenuTree& tree);
void DrawMenuBar(const MenuTree& tree);
MenuChoice RunMenu(const MenuTree& tree);

// Screen column of bar entry n (1-based).
int BarColumn(const MenuTree& tree, int n);
// Bar entries: the top level's slots up to the first empty label.
int BarEntryCount(const MenuTree& tree);
// Commands of a drop-down: the non-empty labels of the item's submenu, 0 when
// it has none.
int CommandCount(const MenuItem& item);

}  // namespace ui
