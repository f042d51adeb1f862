// The 80x25 colour text screen as a model of cells. Every drawing operation
// writes here; the terminal back end only copies it out.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 7;
  bool operator==(const Cell&) const = default;
};

class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  Screen();

  // Direct cell access, 1-based absolute positions. Out-of-range positions are
  // ignored on write and read back as a blank, so no caller can scribble past
  // the screen.
  void Put(int row, int col, uint8_t ch, uint8_t attr);
  Cell Get(int row, int col) const;
  std::string TextAt(int row, int col, int len) const;
  uint8_t AttrAt(int row, int col) const;

  // The text region (as the DOS screen unit's window): plain output, clearing
  // and cursor placement are relative to it. Absolute 1-based bounds.
  void SetRegion(int top, int left, int bottom, int right);
  int RegionTop() const { return top_; }
  int RegionLeft() const { return left_; }
  int RegionBottom() const { return bottom_; }
  int RegionRight() const { return right_; }

  // Cursor, relative to the text region (1-based), like GotoXY/WhereX/WhereY.
  void GotoXY(int col, int row);
  int WhereX() const { return curCol_ - left_ + 1; }
  int WhereY() const { return curRow_ - top_ + 1; }
  // Absolute cursor position.
  int CursorRow() const { return curRow_; }
  int CursorCol() const { return curCol_; }
  void SetCursorAbsolute(int row, int col);

  // Colours of plain text output.
  void SetTextAttr(uint8_t attr) { textAttr_ = attr; }
  uint8_t TextAttr() const { return textAttr_; }

  // Plain output through the cursor: clears the region, writes with wrapping
  // at the region's right edge and scrolling at its bottom. CR and LF move the
  // cursor as a DOS console does; every other byte is a glyph.
  void ClrScr();
  void ClrEol();
  void Write(const std::string& text);
  void WriteLn(const std::string& text = "");
  // The same for text that comes from outside (a file, a name): every byte,
  // CR and LF included, is shown as its glyph.
  void WriteGlyphs(std::string_view text);

  // Bumped on every change, so a back end can tell whether to flush.
  uint64_t Version() const { return version_; }

 private:
  void ScrollRegionUp();
  void NewLine();
  // One glyph at the cursor, which moves on and wraps to the next line.
  void PutAtCursor(unsigned char ch);

  std::array<std::array<Cell, kCols>, kRows> cells_{};
  int top_ = 1, left_ = 1, bottom_ = kRows, right_ = kCols;
  int curRow_ = 1, curCol_ = 1;
  uint8_t textAttr_ = 7;
  uint64_t version_ = 0;
};

// background x 16 + foreground; a foreground of 16-31 blinks colour 0-15.
uint8_t ColorAttr(int foreground, int background);

}  // namespace platform
