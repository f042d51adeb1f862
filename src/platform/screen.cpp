/*
 * Holds the screen as a grid of cells, written either directly by absolute position or through a
 * cursor confined to a text region. Cursor output goes through PutAtCursor, which stores the glyph
 * with Put and calls NewLine at the right edge; NewLine moves down or scrolls the region. The
 * version counter tells the terminal's Flush whether there is anything to draw.
 */
#include "platform/screen.h"

#include <algorithm>

namespace platform {

Screen::Screen() = default;

void Screen::Put(int row, int col, uint8_t ch, uint8_t attr) {
  if (row < 1 || row > kRows || col < 1 || col > kCols) return;
  Cell& c = cells_[row - 1][col - 1];
  if (c.ch != ch || c.attr != attr) {
    c.ch = ch;
    c.attr = attr;
    ++version_;
  }
}

Cell Screen::Get(int row, int col) const {
  if (row < 1 || row > kRows || col < 1 || col > kCols) return Cell{};
  return cells_[row - 1][col - 1];
}

std::string Screen::TextAt(int row, int col, int len) const {
  std::string s;
  for (int i = 0; i < len; ++i) s.push_back(static_cast<char>(Get(row, col + i).ch));
  return s;
}

uint8_t Screen::AttrAt(int row, int col) const { return Get(row, col).attr; }

// Each far bound is clamped against the near one, so reversed bounds shrink to a single row or
// column: top 10, bottom 3 gives row 10 alone.
void Screen::SetRegion(int top, int left, int bottom, int right) {
  top = std::clamp(top, 1, kRows);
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

// Rows are copied from the top down, so each is read before it is overwritten.
void Screen::ScrollRegionUp() {
  for (int r = top_; r < bottom_; ++r)
    for (int c = left_; c <= right_; ++c) {
      Cell below = Get(r + 1, c);
      Put(r, c, below.ch, below.attr);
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

// Wrapping happens at once, so WriteLn of a text exactly as wide as the region, begun at its left
// edge, advances two rows.
void Screen::PutAtCursor(unsigned char ch) {
  Put(curRow_, curCol_, ch, textAttr_);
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
    if (ch == '\n') {
      if (curRow_ < bottom_)
        ++curRow_;
      else
        ScrollRegionUp();
      continue;
    }
    PutAtCursor(ch);
  }
  // Put counts only changed cells; this also reports a cursor that merely moved.
  ++version_;
}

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
  // Foreground 30 on background 1 becomes 14 with blink: 0x1E | 0x80 = 0x9E.
  return static_cast<uint8_t>(((background & 0x07) << 4 | (foreground & 0x0F)) | blink);
}

}  // namespace platform
