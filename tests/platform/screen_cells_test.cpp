// The screen model's Unicode cells: what PutText and PutChar write, and how
// a wide character's two halves stay whole whatever is written over them.
#include "platform/screen.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/terminal.h"

namespace platform {
// Cells print readably in a failed expectation.
void PrintTo(const Cell& c, std::ostream* os) {
  *os << "{ch " << int(c.ch) << ", attr " << int(c.attr) << ", span " << int(c.span) << ", uc U+" << std::hex
      << uint32_t(c.uc) << ", marks " << uint32_t(c.marks[0]) << " " << uint32_t(c.marks[1]) << std::dec << "}";
}
}  // namespace platform

namespace {

using platform::Cell;
using platform::Screen;

constexpr uint8_t kA = 0x1E;       // the attribute text is written with
constexpr uint8_t kAround = 0x47;  // what stands around it before
const Cell kBefore{'x', kAround};

Cell Plain(uint8_t ch, uint8_t attr = kA) { return Cell{ch, attr}; }
Cell Uni(char32_t uc, uint8_t span = 0, uint8_t attr = kA) {
  Cell c{0xFE, attr};
  c.uc = uc;
  c.span = span;
  return c;
}
Cell Marked(Cell c, char32_t m1, char32_t m2 = 0) {
  c.marks[0] = m1;
  c.marks[1] = m2;
  return c;
}

// A row of 'x' cells, so that a write beyond its room is seen.
void Prefill(Screen& s, int row) {
  for (int c = 1; c <= Screen::kCols; ++c) s.Put(row, c, 'x', kAround);
}

std::vector<Cell> Row(const Screen& s, int row, int col, int n) {
  std::vector<Cell> out;
  for (int i = 0; i < n; ++i) out.push_back(s.Get(row, col + i));
  return out;
}

struct TextCase {
  const char* name;
  std::string utf8;
  int col, lastCol;
  int next;                // what PutText returns
  std::vector<Cell> cells;  // from col - 1 to the cell after the last one changed
  std::string shown;       // Utf8At over the written cells
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class PutTextTable : public ::testing::TestWithParam<TextCase> {};

TEST_P(PutTextTable, WritesCellsAndReturnsTheNextColumn) {
  const TextCase& t = GetParam();
  Screen s;
  Prefill(s, 5);
  EXPECT_EQ(s.PutText(5, t.col, t.utf8, kA, t.lastCol), t.next);
  EXPECT_EQ(Row(s, 5, t.col - 1, static_cast<int>(t.cells.size())), t.cells);
  EXPECT_EQ(s.Utf8At(5, t.col, t.next - t.col), t.shown);
}

const TextCase kTextCases[] = {
    {"ASCII as Put writes it", "Ab", 10, 20, 12, {kBefore, Plain('A'), Plain('b'), kBefore}, "Ab"},
    {"e acute is code page 437's 0x82", "\xc3\xa9", 10, 20, 11, {kBefore, Plain(0x82), kBefore}, "\xc3\xa9"},
    {"a smiley code page 437 holds is its code", "\xe2\x98\xba", 10, 20, 11, {kBefore, Plain(1), kBefore},
     "\xe2\x98\xba"},
    {"control characters show their glyphs", "\x01\x7f", 10, 20, 12, {kBefore, Plain(1), Plain(0x7F), kBefore},
     "\xe2\x98\xba\xe2\x8c\x82"},
    {"l with stroke: the square, and the character", "\xc5\x82", 10, 20, 11, {kBefore, Uni(U'\u0142'), kBefore},
     "\xc5\x82"},
    {"a kanji takes two cells", "\xe5\x9d\x82", 10, 20, 12,
     {kBefore, Uni(U'\u5742', 1), Uni(U'\u5742', 2), kBefore}, "\xe5\x9d\x82"},
    {"a mark joins the cell before it", "e\xcc\x81", 10, 20, 11, {kBefore, Marked(Plain('e'), 0x301), kBefore},
     "e\xcc\x81"},
    {"a mark on a wide character is in both halves", "\xe5\x9d\x82\xcc\x81", 10, 20, 12,
     {kBefore, Marked(Uni(U'\u5742', 1), 0x301), Marked(Uni(U'\u5742', 2), 0x301), kBefore},
     "\xe5\x9d\x82\xcc\x81"},
    {"two marks kept, a third dropped", "a\xcc\x81\xcc\x82\xcc\x83", 10, 20, 11,
     {kBefore, Marked(Plain('a'), 0x301, 0x302), kBefore}, "a\xcc\x81\xcc\x82"},
    {"a mark with nothing before it sits on a blank", "\xcc\x88x", 10, 20, 12,
     {kBefore, Marked(Plain(' '), 0x308), Plain('x'), kBefore}, " \xcc\x88x"},
    {"an emoji takes two cells", "\xf0\x9f\x98\x80", 10, 20, 12,
     {kBefore, Uni(U'\U0001F600', 1), Uni(U'\U0001F600', 2), kBefore}, "\xf0\x9f\x98\x80"},
    {"a wide character at the last column leaves a blank", "a\xe5\x9d\x82z", 10, 11, 12,
     {kBefore, Plain('a'), Plain(' '), kBefore}, "a "},
    {"a wide character at the screen's edge leaves a blank", "\xe5\x9d\x82", 80, 99, 81,
     {kBefore, Plain(' ')}, " "},
    {"text is cut at the last column; its mark still joins", "ab\xcc\x81" "c", 10, 11, 12,
     {kBefore, Plain('a'), Marked(Plain('b'), 0x301), kBefore}, "ab\xcc\x81"},
    {"broken bytes show the replacement character", "\xe2\x82" "a\xff", 10, 20, 13,
     {kBefore, Uni(0xFFFD), Plain('a'), Uni(0xFFFD), kBefore}, "\xef\xbf\xbd" "a\xef\xbf\xbd"},
    {"overlong and surrogate forms are broken", "\xe0\x80\xaf\xed\xa0\x80", 10, 20, 12,
     {kBefore, Uni(0xFFFD), Uni(0xFFFD), kBefore}, "\xef\xbf\xbd\xef\xbf\xbd"},
    {"a C1 control shows the replacement character", "\xc2\x85", 10, 20, 11, {kBefore, Uni(0xFFFD), kBefore},
     "\xef\xbf\xbd"},
};

INSTANTIATE_TEST_SUITE_P(Screen, PutTextTable, ::testing::ValuesIn(kTextCases));

// Every code page 437 glyph, written as Unicode, gives the very cell Put
// gives its code (0 and 32 are both a blank: the space is 32).
TEST(ScreenCells, EveryCodePage437GlyphIsTheCellOfItsCode) {
  for (int code = 1; code < 256; ++code) {
    Screen a, b;
    a.Put(3, 7, static_cast<uint8_t>(code), 0x2A);
    EXPECT_EQ(b.PutChar(3, 7, platform::Cp437ToUnicode(static_cast<uint8_t>(code)), 0x2A), 1);
    EXPECT_EQ(b.Get(3, 7), a.Get(3, 7)) << code;
  }
}

// What is written over one half of a wide character leaves no half alone:
// the other half becomes a blank (in its own colours), or comes back whole
// with a saved cell.
TEST(ScreenCells, WritingOverHalfAWideCharacterKeepsNoHalfAlone) {
  const Cell left = Uni(U'\u5742', 1), right = Uni(U'\u5742', 2);
  const Cell blank = Plain(' ');
  struct Case {
    const char* name;
    void (*write)(Screen&);
    std::vector<Cell> cols9to14;  // the pairs stand at 10-11 and 12-13
  } cases[] = {
      {"Put on the left half", [](Screen& s) { s.Put(1, 10, 'q', 7); },
       {kBefore, Plain('q', 7), blank, left, right, kBefore}},
      {"Put on the right half", [](Screen& s) { s.Put(1, 11, 'q', 7); },
       {kBefore, blank, Plain('q', 7), left, right, kBefore}},
      {"a narrow character on a right half", [](Screen& s) { s.PutChar(1, 11, U'\u0142', kA); },
       {kBefore, blank, Uni(U'\u0142'), left, right, kBefore}},
      {"a wide character across two pairs", [](Screen& s) { s.PutChar(1, 11, U'\u672C', kA); },
       {kBefore, blank, Uni(U'\u672C', 1), Uni(U'\u672C', 2), blank, kBefore}},
      {"text from the column before", [](Screen& s) { s.PutText(1, 9, "ab", kA, 80); },
       {Plain('a'), Plain('b'), blank, left, right, kBefore}},
      {"new colours on a right half colour both", [](Screen& s) { s.SetAttr(1, 11, 0x70); },
       {kBefore, Uni(U'\u5742', 1, 0x70), Uni(U'\u5742', 2, 0x70), left, right, kBefore}},
      {"a saved half put back brings its other half",
       [](Screen& s) {
         const Cell saved = s.Get(1, 10);
         s.Put(1, 11, 'q', 7);
         s.PutCell(1, 10, saved);
       },
       {kBefore, left, right, left, right, kBefore}},
      {"a saved right half put back brings its left",
       [](Screen& s) {
         const Cell saved = s.Get(1, 13);
         s.Put(1, 12, 'q', 7);
         s.PutCell(1, 13, saved);
       },
       {kBefore, left, right, left, right, kBefore}},
      {"a plain cell put on a left half", [](Screen& s) { s.PutCell(1, 12, Cell{'k', 3}); },
       {kBefore, left, right, Plain('k', 3), blank, kBefore}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Screen s;
    Prefill(s, 1);
    ASSERT_EQ(s.PutText(1, 10, "\xe5\x9d\x82\xe5\x9d\x82", kA, 80), 14);
    c.write(s);
    EXPECT_EQ(Row(s, 1, 9, 6), c.cols9to14);
  }
}

// Code page 437 text reads the square for a character it lacks, one per cell.
TEST(ScreenCells, TextAtReadsTheSquareAndUtf8AtTheCharacters) {
  Screen s;
  const std::string text = "Ab\xe5\x9d\x82" "e\xcc\x81\xc5\x82\xf0\x9f\x98\x80!";
  EXPECT_EQ(s.PutText(2, 1, text, 7, 80), 10);
  EXPECT_EQ(s.TextAt(2, 1, 9), "Ab\xfe\xfe" "e\xfe\xfe\xfe!");
  EXPECT_EQ(s.Utf8At(2, 1, 9), text);
}

// Scrolling the text region moves whole cells; a wide character cut by the
// region's edge does not come along half.
TEST(ScreenCells, ScrollingMovesWholeCells) {
  Screen s;
  s.PutText(2, 4, "\xe5\x9d\x82" "a\xcc\x81\xc5\x82", 0x1F, 80);  // 4-5 wide, 6 a+mark, 7 l-stroke
  s.PutText(2, 9, "\xe5\x9d\x82", 0x1F, 80);                    // 9-10 wide
  s.SetRegion(1, 5, 2, 9);
  s.GotoXY(1, 2);
  s.WriteLn();
  EXPECT_EQ(Row(s, 1, 4, 7), (std::vector<Cell>{Cell{}, Plain(' ', 0x1F), Marked(Plain('a', 0x1F), 0x301),
                                                  Uni(U'\u0142', 0, 0x1F), Cell{}, Plain(' ', 0x1F), Cell{}}));
  EXPECT_EQ(s.Utf8At(1, 5, 5), " a\xcc\x81\xc5\x82  ");
}

// A write that changes nothing is no change for the back end.
TEST(ScreenCells, OnlyARealChangeMovesTheVersion) {
  Screen s;
  s.PutText(1, 1, "\xe5\x9d\x82\xc5\x82", 7, 80);
  const uint64_t v = s.Version();
  s.PutText(1, 1, "\xe5\x9d\x82\xc5\x82", 7, 80);
  s.PutCell(1, 2, s.Get(1, 2));
  s.SetAttr(1, 1, 7);
  EXPECT_EQ(s.Version(), v);
  s.PutChar(1, 3, U'\u0143', 7);
  EXPECT_NE(s.Version(), v);
}

}  // namespace
