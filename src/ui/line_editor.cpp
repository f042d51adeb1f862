#include "ui/line_editor.h"

#include <algorithm>
#include <string_view>

#include "platform/keyboard.h"
#include "platform/machine.h"
#include "ui/window_kit.h"

namespace ui {

namespace {

constexpr int kMaxText = 255;  // the editor works on a string 255
constexpr int kIndicatorRow = 24;
constexpr int kIndicatorColumn = 70;

void ShowInsertIndicator(bool on) {
  if (on)
    WriteAt(kIndicatorRow, kIndicatorColumn, "INSert Mode", ColorAttr(0, 7));
  else
    WriteAt(kIndicatorRow, kIndicatorColumn, std::string(11, ' '), ColorAttr(0, 0));
}

// Writes at (column, row) of the text region in the text colours, kept on
// its row and inside the region. Every byte is put as its glyph: a CR, an LF
// or an Escape in a name read from a file is a character of the name, and the
// screen unit's own output would move the cursor for it (or wrap and scroll
// the window when the bottom row's last cell is written).
void WriteInRegion(int column, int row, std::string_view text) {
  auto& scr = platform::screen();
  int absRow = scr.RegionTop() + row - 1;
  int absCol = scr.RegionLeft() + column - 1;
  if (absRow < scr.RegionTop() || absRow > scr.RegionBottom() || absCol < scr.RegionLeft() ||
      absCol > scr.RegionRight())
    return;
  int room = scr.RegionRight() - absCol + 1;
  int n = std::min<int>(room, static_cast<int>(text.size()));
  for (int i = 0; i < n; ++i)
    scr.Put(absRow, absCol + i, static_cast<uint8_t>(text[static_cast<size_t>(i)]), scr.TextAttr());
}

// A character the text cannot hold: one short tone, the terminal's bell.
void RefuseWithBell() {
  auto& spk = platform::speaker();
  spk.Sound(880);
  spk.Delay(40);
  spk.NoSound();
}

}  // namespace

std::string EditLine(int column, int row, int maxLength, const std::string& initial,
                     int startPosition, bool insertMode, int foreground, int background) {
  auto& scr = platform::screen();
  scr.SetTextAttr(ColorAttr(foreground, background));

  maxLength = std::clamp(maxLength, 0, kMaxText);
  std::string text = initial.substr(0, std::min<size_t>(initial.size(), kMaxText));
  // A text longer than the field is kept whole but only its first maxLength
  // characters are shown and reachable; the position never leaves the field
  // nor the text.
  auto length = [&] { return static_cast<int>(text.size()); };
  auto lastPosition = [&] { return std::min(length(), maxLength) + 1; };
  int position = std::clamp(startPosition, 1, lastPosition());
  bool insert = insertMode;

  for (;;) {
    ShowInsertIndicator(insert);
    WriteInRegion(column, row, std::string(static_cast<size_t>(maxLength), ' '));
    WriteInRegion(column, row, text.substr(0, static_cast<size_t>(std::min(length(), maxLength))));
    scr.GotoXY(column + std::max(std::min(position, maxLength), 1) - 1, row);

    int key = platform::ReadKey();
    if (key == 0) {
      switch (platform::ReadKey()) {
        case platform::key::kRight:
          // Right reaches the field's last column but never passes the text.
          if (position <= length() && position < maxLength) ++position;
          break;
        case platform::key::kLeft:
          if (position > 1) --position;
          break;
        case platform::key::kHome:
          position = 1;
          break;
        case platform::key::kEnd:
          position = lastPosition();
          break;
        case platform::key::kDel:
          if (position <= length()) text.erase(static_cast<size_t>(position - 1), 1);
          break;
        case platform::key::kIns:
          insert = !insert;
          break;
        case platform::key::kRefusedChar:
          RefuseWithBell();
          break;
        default:
          break;  // Up, Down and every other extended key
      }
      continue;
    }
    if (key == platform::key::kEnter) break;
    if (key == platform::key::kBackspace) {
      if (position > 1) {
        --position;
        if (position <= length()) text.erase(static_cast<size_t>(position - 1), 1);
      }
      continue;
    }
    if (!IsTypedChar(key) || position > maxLength) continue;
    char ch = static_cast<char>(key);
    if (insert) {
      text.insert(static_cast<size_t>(position - 1), 1, ch);
      if (length() > maxLength) text.pop_back();
    } else if (position <= length()) {
      text[static_cast<size_t>(position - 1)] = ch;
    } else {
      text.push_back(ch);
    }
    ++position;
  }

  scr.GotoXY(column, row);
  ShowInsertIndicator(false);
  return text;
}

bool IsPrintable(int key) { return key >= 32 && key <= 126; }

bool IsTypedChar(int key) { return IsPrintable(key) || (key >= 128 && key <= 255); }

int StartEditWith(int key, std::string& text, int maxLength) {
  if (!IsTypedChar(key)) return 1;
  text.insert(text.begin(), static_cast<char>(key));
  if (static_cast<int>(text.size()) > maxLength) text.resize(static_cast<size_t>(maxLength));
  return 2;
}

}  // namespace ui
