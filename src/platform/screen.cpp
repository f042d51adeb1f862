/*
 * Keeps the screen as a grid of cells in memory, with a version count that rises when cells or
 * cursor change. Put, PutCell, PutChar and PutText take absolute positions counted from 1; Write
 * and its relatives work at the cursor inside the current region and reach the grid through Put. A
 * wide character fills two cells, span 1 on the left and span 2 on the right, and a write that
 * hits one half blanks the other, so no half is left alone.
 */
#include "platform/screen.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/terminal.h"
#include "platform/unicode_text.h"
#include "platform/utf8.h"

namespace platform {

namespace {

constexpr uint8_t kSquare = 0xFE;  // code page 437's stand-in for what it lacks
constexpr char32_t kReplacement = 0xFFFD;

// The code page 437 code that shows cp as it is, -1 when there is none.
// Control characters are their own codes (shown as the PC's symbols); the
// look-alikes a keyboard may give are not taken, since a name shows what it
// holds.
int GlyphCode(char32_t cp) {
  if (cp <= 0x7F) return static_cast<int>(cp);
  if (cp < 0xA0) return -1;  // C1 controls
  // Built on the first call and sorted by code point, so that a binary search does. Searching with
  // code 0 lands on the first entry for cp: U+00E9 gives 0x82.
  static const auto kSorted = [] {
    std::array<std::pair<char32_t, uint8_t>, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = {Cp437ToUnicode(static_cast<uint8_t>(c)), static_cast<uint8_t>(c)};
    std::sort(t.begin(), t.end());
    return t;
  }();
  auto it = std::lower_bound(kSorted.begin(), kSorted.end(), std::pair<char32_t, uint8_t>{cp, 0});
  return it != kSorted.end() && it->first == cp ? it->second : -1;
}

// The next character of UTF-8 text; a broken or overlong sequence, a
// surrogate or a code past Unicode gives the replacement character.
char32_t NextChar(std::string_view s, size_t& i) {
  const uint8_t b = static_cast<uint8_t>(s[i++]);
  if (b < 0x80) return b;
  int len;
  char32_t cp, least;
  if (b >= 0xC2 && b <= 0xDF) {
    len = 2, cp = b & 0x1F, least = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    len = 3, cp = b & 0x0F, least = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    len = 4, cp = b & 0x07, least = 0x10000;
  } else {
    return kReplacement;
  }
  for (int k = 1; k < len; ++k) {
    // The offending byte is not consumed, so the next call starts with it: E2 41 gives the
    // replacement character, then 'A'.
    if (i >= s.size() || (static_cast<uint8_t>(s[i]) & 0xC0) != 0x80) return kReplacement;
    cp = (cp << 6) | (static_cast<uint8_t>(s[i++]) & 0x3F);
  }
  // The least value for the length exposes overlong forms: E0 80 80 decodes to 0, below 0x800.
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  return cp;
}

}  // namespace

Screen::Screen() = default;

// The count rises only when the cell really differs, so repeating the same write costs no new
// version. Positions are not checked here; callers must have done so.
void Screen::Store(int row, int col, const Cell& cell) {
  Cell& c = cells_[row - 1][col - 1];
  if (!(c == cell)) {
    c = cell;
    ++version_;
  }
}

// Must run before the cell itself is overwritten, since the old span tells which neighbour is the
// other half. That neighbour becomes a space in its own attribute.
void Screen::SplitPair(int row, int col) {
  const Cell& c = cells_[row - 1][col - 1];
  int other = c.span == 1 ? col + 1 : c.span == 2 ? col - 1 : 0;
  if (other < 1 || other > kCols) return;
  Store(row, other, Cell{' ', cells_[row - 1][other - 1].attr});
}

void Screen::Put(int row, int col, uint8_t ch, uint8_t attr) {
  if (row < 1 || row > kRows || col < 1 || col > kCols) return;
  SplitPair(row, col);
  Store(row, col, Cell{ch, attr});
}

Cell Screen::Get(int row, int col) const {
  if (row < 1 || row > kRows || col < 1 || col > kCols) return Cell{};
  return cells_[row - 1][col - 1];
}

void Screen::PutCell(int row, int col, const Cell& cell) {
  if (row < 1 || row > kRows || col < 1 || col > kCols) return;
  if (cell.span == 0) {
    SplitPair(row, col);
    Store(row, col, cell);
    return;
  }
  // Either half may be passed in: span 2 at column 10 means the pair at columns 9 and 10, and both
  // are written.
  const int left = cell.span == 1 ? col : col - 1;
  if (left < 1 || left + 1 > kCols) {  // no room for both halves
    Put(row, col, ' ', cell.attr);
    return;
  }
  // Only pairs reaching outside the two cells are split: a pair already in
  // their place is simply written over.
  if (cells_[row - 1][left - 1].span == 2) SplitPair(row, left);
  // Index left is column left + 1. If a pair starts there, its right half lies beyond the two
  // cells and would be orphaned.
  if (cells_[row - 1][left].span == 1) SplitPair(row, left + 1);
  Cell half = cell;
  half.span = 1;
  Store(row, left, half);
  half.span = 2;
  Store(row, left + 1, half);
}

// Going through PutCell recolours both halves of a wide character, whichever one is named.
void Screen::SetAttr(int row, int col, uint8_t attr) {
  Cell cell = Get(row, col);
  cell.attr = attr;
  PutCell(row, col, cell);
}

int Screen::PutChar(int row, int col, char32_t cp, uint8_t attr) {
  if (int code = GlyphCode(cp); code >= 0) {
    Put(row, col, static_cast<uint8_t>(code), attr);
    return 1;
  }
  // The square stands in ch for readers of plain codes such as TextAt, while uc carries the real
  // character for Utf8At.
  Cell cell{kSquare, attr};
  switch (CharColumns(cp)) {
    case 0:
      cell = Cell{' ', attr};
      cell.marks[0] = cp;
      break;
    case 2:
      if (col >= kCols) {
        Put(row, col, ' ', attr);
        return 1;
      }
      cell.uc = cp;
      cell.span = 1;
      PutCell(row, col, cell);
      return 2;
    default:
      cell.uc = (cp < 0xA0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) ? kReplacement : cp;
      break;
  }
  PutCell(row, col, cell);
  return 1;
}

int Screen::PutText(int row, int col, std::string_view utf8, int attr, int lastCol) {
  lastCol = std::min(lastCol, static_cast<int>(kCols));
  const auto a = static_cast<uint8_t>(attr);
  int c = col;
  int base = 0;  // the cell this text wrote last: where a mark goes
  for (size_t i = 0; i < utf8.size();) {
    const char32_t cp = NextChar(utf8, i);
    const int width = CharColumns(cp);
    // This comes before the column check, so marks still join a character that filled the last
    // column. Marks beyond the free slots are dropped; one with no base yet falls through to
    // PutChar, which may set it on a space.
    if (width == 0 && base > 0) {
      Cell cell = Get(row, base);
      for (char32_t& m : cell.marks)
        if (m == 0) {
          m = cp;
          break;
        }
      PutCell(row, base, cell);
      continue;
    }
    if (c > lastCol) break;
    // With lastCol 10 and c at 10, a wide character becomes a space and the result is 11.
    if (width == 2 && c + 1 > lastCol) {
      Put(row, c, ' ', a);
      return c + 1;
    }
    base = c;
    c += PutChar(row, c, cp, a);
  }
  return c;
}

std::string Screen::TextAt(int row, int col, int len) const {
  std::string s;
  for (int i = 0; i < len; ++i) s.push_back(static_cast<char>(Get(row, col + i).ch));
  return s;
}

std::string Screen::Utf8At(int row, int col, int len) const {
  std::string s;
  for (int i = 0; i < len; ++i) {
    const Cell cell = Get(row, col + i);
    // The left half already gave the character. A range that starts on a right half therefore
    // omits it, and one that ends on a left half holds it whole.
    if (cell.span == 2) continue;
    AppendUtf8(s, cell.uc != 0 ? cell.uc : Cp437ToUnicode(cell.ch));
    for (char32_t m : cell.marks)
      if (m != 0) AppendUtf8(s, m);
  }
  return s;
}

uint8_t Screen::AttrAt(int row, int col) const { return Get(row, col).attr; }

void Screen::SetRegion(int top, int left, int bottom, int right) {
  top = std::clamp(top, 1, kRows);
  // Clamping against the top just settled keeps the region at least one row high, and gives
  // std::clamp bounds in order; the columns work alike.
  bottom = std::clamp(bottom, top, kRows);
  left = std::clamp(left, 1, kCols);
  right = std::clamp(right, left, kCols);
  top_ = top;
  left_ = left;
  bottom_ = bottom;
  right_ = right;
  curRow_ = top_;
  curCol_ = left_;
  ++version_;
}

void Screen::GotoXY(int col, int row) {
  int r = top_ + row - 1;
  int c = left_ + col - 1;
  // Like the DOS unit: a position outside the region is not taken.
  if (r < top_ || r > bottom_ || c < left_ || c > right_) return;
  curRow_ = r;
  curCol_ = c;
  ++version_;
}

// Unlike GotoXY this ignores the region and clamps to the screen, so the cursor may end up outside
// the region.
void Screen::SetCursorAbsolute(int row, int col) {
  curRow_ = std::clamp(row, 1, kRows);
  curCol_ = std::clamp(col, 1, kCols);
  ++version_;
}

void Screen::ClrScr() {
  for (int r = top_; r <= bottom_; ++r)
    for (int c = left_; c <= right_; ++c) Put(r, c, ' ', textAttr_);
  curRow_ = top_;
  curCol_ = left_;
  ++version_;
}

void Screen::ClrEol() {
  for (int c = curCol_; c <= right_; ++c) Put(curRow_, c, ' ', textAttr_);
}

void Screen::ScrollRegionUp() {
  // Going downwards, each row is read before it is overwritten. A pair is written twice, once from
  // each half, with the same result.
  for (int r = top_; r < bottom_; ++r)
    for (int c = left_; c <= right_; ++c) {
      // Whole cells move; a wide character the region's edge cuts does not
      // come along half.
      Cell below = Get(r + 1, c);
      if ((below.span == 2 && c == left_) || (below.span == 1 && c == right_))
        Put(r, c, ' ', below.attr);
      else
        PutCell(r, c, below);
    }
  for (int c = left_; c <= right_; ++c) Put(bottom_, c, ' ', textAttr_);
}

void Screen::NewLine() {
  curCol_ = left_;
  if (curRow_ < bottom_)
    ++curRow_;
  else
    ScrollRegionUp();
}

void Screen::PutAtCursor(unsigned char ch) {
  Put(curRow_, curCol_, ch, textAttr_);
  // The wrap comes at once, not with the next character: filling the bottom right cell already
  // scrolls the region.
  if (curCol_ < right_)
    ++curCol_;
  else
    NewLine();
}

void Screen::Write(const std::string& text) {
  for (unsigned char ch : text) {
    if (ch == '\r') {
      curCol_ = left_;
      continue;
    }
    // A line feed keeps the column: "AB\nC" from column 1 puts C in column 3. Only "\r\n" or
    // WriteLn starts a fresh line.
    if (ch == '\n') {
      if (curRow_ < bottom_)
        ++curRow_;
      else
        ScrollRegionUp();
      continue;
    }
    PutAtCursor(ch);
  }
  // The cursor may have moved without a cell changing, which Store would not count.
  ++version_;
}

// Here '\r' and '\n' are stored as character codes and do not move the cursor as Write has them
// do.
void Screen::WriteGlyphs(std::string_view text) {
  for (unsigned char ch : text) PutAtCursor(ch);
  ++version_;
}

void Screen::WriteLn(const std::string& text) {
  Write(text);
  NewLine();
  ++version_;
}

uint8_t ColorAttr(int foreground, int background) {
  int blink = 0;
  if (foreground >= 16) {
    foreground -= 16;
    blink = 0x80;
  }
  // Bit 7 is blink, which leaves three bits for the background: foreground 30 on 1 gives 0x10,
  // 0x0E and 0x80, together 0x9E.
  return static_cast<uint8_t>(((background & 0x07) << 4 | (foreground & 0x0F)) | blink);
}

}  // namespace platform
