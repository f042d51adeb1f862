// The 80x25 colour text screen as a model of cells. Every drawing operation
// writes here; the terminal back end only copies it out.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// A cell shows the code page 437 glyph of ch, or, when uc is set, that
// Unicode character with up to two combining marks. A character two columns
// wide fills two cells (span 1 the left half, 2 the right), both holding it;
// a half never stands alone. For a character code page 437 lacks, ch is 0xFE
// (the square), which is what a reader of the code page 437 text sees.
struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 7;
  uint8_t span = 0;  // 0 one cell, 1 left half, 2 right half of a wide character
  char32_t uc = 0;   // 0: the glyph of ch
  char32_t marks[2] = {};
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
  //
  // Put: a code page 437 glyph, the cell holds nothing else. Written over half
  // of a wide character, the other half becomes a blank.
  void Put(int row, int col, uint8_t ch, uint8_t attr);
  Cell Get(int row, int col) const;
  // A cell as Get gave it (a saved screen put back). A half of a wide
  // character brings its other half with it, so the pair stays whole.
  void PutCell(int row, int col, const Cell& cell);
  // New colours, the character kept (both halves of a wide one).
  void SetAttr(int row, int col, uint8_t attr);
  // One Unicode character; returns the columns it took (a wide one 2, or 1
  // with a blank when it does not fit before the screen's edge). A character
  // code page 437 holds is Put with its code, so its cell is the one Put
  // gives; control characters show their code page 437 glyphs, C1 controls
  // the replacement character, and a lone combining mark sits on a blank.
  int PutChar(int row, int col, char32_t cp, uint8_t attr);
  // UTF-8 text from col to lastCol at most, character by character: a
  // combining mark joins the cell written before it, a wide character is
  // never written half (one that would start in lastCol leaves a blank
  // there), broken bytes show as the replacement character. Returns the
  // column after the last one written.
  int PutText(int row, int col, std::string_view utf8, int attr, int lastCol);
  // The code page 437 codes of len cells.
  std::string TextAt(int row, int col, int len) const;
  // What len cells show, as UTF-8: a wide character once, at its left half.
  std::string Utf8At(int row, int col, int len) const;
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
  // The other half of a wide character at (row, col) becomes a blank, as the
  // cell itself is about to be written.
  void SplitPair(int row, int col);
  // Writes a cell as given, counting the change.
  void Store(int row, int col, const Cell& cell);

  std::array<std::array<Cell, kCols>, kRows> cells_{};
  int top_ = 1, left_ = 1, bottom_ = kRows, right_ = kCols;
  int curRow_ = 1, curCol_ = 1;
  uint8_t textAttr_ = 7;
  uint64_t version_ = 0;
};

// background x 16 + foreground; a foreground of 16-31 blinks colour 0-15.
uint8_t ColorAttr(int foreground, int background);

}  // namespace platform
