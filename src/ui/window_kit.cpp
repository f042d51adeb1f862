/*
 * Keeps a stack of framed windows drawn onto one shared screen. Opening copies the cells about to
 * be covered, with the text region, colours and cursor in force, into a new stack entry before
 * anything is drawn; closing pops that entry and puts them back. Windows therefore have to close
 * in the reverse order of opening, since an entry holds what lay beneath at that moment. Calls
 * that write inside a window take origin and colour from the top entry, the others use absolute
 * cells. A handle finds its window by id, not by stack position.
 */
#include "ui/window_kit.h"

#include <algorithm>
#include <vector>

#include "platform/machine.h"

namespace ui {

namespace {

using platform::Cell;

// FrameChars fills this by position, so the order of the members matters.
struct Corners {
  uint8_t tl, tr, bl, br, vert, horiz;
};

Corners FrameChars(int style) {
  switch (style) {
    case kFrameSingle: return {218, 191, 192, 217, 179, 196};
    case kFrameDouble: return {201, 187, 200, 188, 186, 205};
    case kFrameDoubleTop: return {213, 184, 212, 190, 179, 205};
    case kFrameDoubleSide: return {214, 183, 211, 189, 186, 196};
    case kFrameBlock: return {219, 219, 219, 219, 219, 219};
    case kFrameLight: return {176, 176, 176, 176, 176, 176};
    case kFrameMedium: return {177, 177, 177, 177, 177, 177};
    case kFrameDark: return {178, 178, 178, 178, 178, 178};
    // A style outside 1 to 8 gets the single frame.
    default: return {218, 191, 192, 217, 179, 196};
  }
}

// What a window covers and what it must give back.
struct SavedWindow {
  int top, left, height, width;
  uint8_t textAttr;
  int shadow;
  // The saved rectangle: the box plus room for a shadow on either side.
  int saveTop, saveLeft, saveRows, saveCols;
  std::vector<Cell> cells;
  // Kept so that closing gives the heap exactly what opening took.
  int64_t heapBytes;
  // Text region, colours and cursor of the window below.
  int belowTop, belowLeft, belowBottom, belowRight;
  uint8_t belowAttr;
  int belowCursorRow, belowCursorCol;
  uint32_t id;  // never reused, so a handle to a closed window never names another
};

// Hold the vector, not an entry, across an open or a close: push_back may move the entries and
// pop_back destroys the last one.
std::vector<SavedWindow>& Stack() {
  static std::vector<SavedWindow> stack;
  return stack;
}

// The first id is 1, which leaves 0 free to mean no window in a WindowHandle.
uint32_t NextWindowId() {
  static uint32_t last = 0;
  return ++last;
}

// Written straight at the cursor, because it reports that the window stack itself could not do
// what was asked.
void NoticeAtCursor(const char* text) { platform::screen().Write(text); }

// The shadow is two columns wide and one row high, shifted down one row. For a box at column 5, 10
// wide, a right shadow takes columns 15-16 at the side and 7-16 below; a left one takes 3-4 and
// 3-12. Covers repeats this geometry, so change both together, or closing leaves shadow cells
// behind.
void DrawShadow(int top, int left, int height, int width, int shadow) {
  if (shadow == kNoShadow) return;
  auto& scr = platform::screen();
  bool leftSide = shadow == kShadowLowerLeft || shadow == kShadowLowerLeftDim;
  bool dim = shadow == kShadowLowerLeftDim || shadow == kShadowLowerRightDim;
  auto shade = [&](int r, int c) {
    // A dim shadow keeps the characters beneath and changes only their attribute; a full one
    // blanks them.
    if (dim)
      scr.SetAttr(r, c, 8);
    else
      scr.Put(r, c, ' ', 0);
  };
  int sideCol = leftSide ? left - 2 : left + width;
  for (int r = top + 1; r <= top + height; ++r)
    for (int c = sideCol; c < sideCol + 2; ++c) shade(r, c);
  int from = leftSide ? left - 2 : left + 2;
  for (int c = from; c < from + width; ++c) shade(top + height, c);
}

// True for the cells a window really covers: its box and the shadow it drew.
// The saved rectangle is wider; cells outside the cover were never drawn over
// and may have changed since (the indicators on row 23), so they are not put back.
bool Covers(int top, int left, int height, int width, int shadow, int r, int c) {
  if (r >= top && r < top + height && c >= left && c < left + width) return true;
  if (shadow == kNoShadow) return false;
  bool leftSide = shadow == kShadowLowerLeft || shadow == kShadowLowerLeftDim;
  int sideCol = leftSide ? left - 2 : left + width;
  if (r >= top + 1 && r <= top + height && c >= sideCol && c < sideCol + 2) return true;
  int from = leftSide ? left - 2 : left + 2;
  return r == top + height && c >= from && c < from + width;
}

// Needs a height and width of at least 2, so that opposite edges fall on different cells. At
// exactly 2 the inner loops do nothing and only the corners and edges are drawn.
void DrawBox(int top, int left, int height, int width, uint8_t textAttr, uint8_t frameAttr,
             int style) {
  auto& scr = platform::screen();
  Corners f = FrameChars(style);
  int bottom = top + height - 1, right = left + width - 1;
  for (int c = left + 1; c < right; ++c) {
    scr.Put(top, c, f.horiz, frameAttr);
    scr.Put(bottom, c, f.horiz, frameAttr);
  }
  for (int r = top + 1; r < bottom; ++r) {
    scr.Put(r, left, f.vert, frameAttr);
    scr.Put(r, right, f.vert, frameAttr);
    for (int c = left + 1; c < right; ++c) scr.Put(r, c, ' ', textAttr);
  }
  scr.Put(top, left, f.tl, frameAttr);
  scr.Put(top, right, f.tr, frameAttr);
  scr.Put(bottom, left, f.bl, frameAttr);
  scr.Put(bottom, right, f.br, frameAttr);
}

// Draws four centred boxes at one to four fifths of the size; the caller draws the full one. A
// height of 10 at row 5 gives heights 2, 4, 6 and 8, starting at rows 9, 8, 7 and 6, so the final
// box covers them all.
void GrowEffect(int top, int left, int height, int width, uint8_t textAttr, uint8_t frameAttr,
                int style) {
  auto& m = platform::machine();
  if (m.Headless()) return;
  const int steps = 5;
  for (int s = 1; s < steps; ++s) {
    int h = std::max(2, height * s / steps), w = std::max(2, width * s / steps);
    int t = top + (height - h) / 2, l = left + (width - w) / 2;
    DrawBox(t, l, h, w, textAttr, frameAttr, style);
    m.AnimationStep(12);
  }
}

}  // namespace

// Open windows are dropped without restoring their cells. Ids go on counting, so a handle from
// before finds nothing. Region and attribute are set before the clearing, which depends on them.
void InitWindows() {
  Stack().clear();
  auto& scr = platform::screen();
  scr.SetRegion(1, 1, platform::Screen::kRows, platform::Screen::kCols);
  scr.SetTextAttr(7);
  scr.ClrScr();
}

void DrawFrame(int top, int left, int height, int width, uint8_t textAttr, uint8_t frameAttr,
               int frameStyle, int shadow, bool grow) {
  if (grow) GrowEffect(top, left, height, width, textAttr, frameAttr, frameStyle);
  DrawBox(top, left, height, width, textAttr, frameAttr, frameStyle);
  DrawShadow(top, left, height, width, shadow);
}

bool OpenWindow(int top, int left, int height, int width, uint8_t textAttr, uint8_t frameAttr,
                int frameStyle, int shadow, bool grow) {
  auto& stack = Stack();
  if (static_cast<int>(stack.size()) >= kMaxWindows) {
    NoticeAtCursor("Maximum Window Error!");
    return false;
  }
  auto& scr = platform::screen();
  SavedWindow w{};
  w.top = top;
  w.left = left;
  w.height = height;
  w.width = width;
  w.textAttr = textAttr;
  w.shadow = shadow;
  w.saveTop = top;
  // Two columns are saved on both sides whichever way the shadow falls: a box at column 5, 10
  // wide, saves columns 3 to 16.
  w.saveLeft = left - 2;
  w.saveRows = height + 1;
  w.saveCols = width + 4;
  w.heapBytes = static_cast<int64_t>(w.saveRows) * w.saveCols * 2;
  // Taken before the push and the drawing, so a refusal leaves no entry to undo.
  if (!platform::heap().Take(w.heapBytes)) {
    NoticeAtCursor("No memory available!");
    return false;
  }
  w.cells.reserve(static_cast<size_t>(w.saveRows) * w.saveCols);
  // Must run before DrawFrame, or the window would save its own picture. CloseWindow relies on
  // this row-by-row order.
  for (int r = 0; r < w.saveRows; ++r)
    for (int c = 0; c < w.saveCols; ++c) w.cells.push_back(scr.Get(w.saveTop + r, w.saveLeft + c));
  w.belowTop = scr.RegionTop();
  w.belowLeft = scr.RegionLeft();
  w.belowBottom = scr.RegionBottom();
  w.belowRight = scr.RegionRight();
  w.belowAttr = scr.TextAttr();
  w.belowCursorRow = scr.CursorRow();
  w.belowCursorCol = scr.CursorCol();
  w.id = NextWindowId();
  stack.push_back(std::move(w));

  DrawFrame(top, left, height, width, textAttr, frameAttr, frameStyle, shadow, grow);
  // The region is the box less its frame: top 5 and height 10 give rows 6 to 13.
  scr.SetRegion(top + 1, left + 1, top + height - 2, left + width - 2);
  scr.SetTextAttr(textAttr);
  return true;
}

void CloseWindow() {
  auto& stack = Stack();
  if (stack.empty()) {
    NoticeAtCursor("Minimum Window Error!");
    return;
  }
  auto& scr = platform::screen();
  SavedWindow w = std::move(stack.back());
  stack.pop_back();
  // The index advances for skipped cells too, because the loop header steps it; otherwise later
  // cells would be restored from the wrong place.
  size_t i = 0;
  for (int r = 0; r < w.saveRows; ++r)
    for (int c = 0; c < w.saveCols; ++c, ++i) {
      int row = w.saveTop + r, col = w.saveLeft + c;
      if (!Covers(w.top, w.left, w.height, w.width, w.shadow, row, col)) continue;
      scr.PutCell(row, col, w.cells[i]);
    }
  platform::heap().Give(w.heapBytes);
  scr.SetRegion(w.belowTop, w.belowLeft, w.belowBottom, w.belowRight);
  scr.SetTextAttr(w.belowAttr);
  // The cursor comes last because setting the region moves it to the region's first cell.
  scr.SetCursorAbsolute(w.belowCursorRow, w.belowCursorCol);
}

// With no window open the origin is 0, so row and col are absolute. Text is cut at 80 characters
// but not at the frame, so the caller must keep it short enough.
void WriteInWindow(int row, int col, const std::string& text) {
  auto& stack = Stack();
  int top = stack.empty() ? 0 : stack.back().top;
  int left = stack.empty() ? 0 : stack.back().left;
  uint8_t attr = stack.empty() ? platform::screen().TextAttr() : stack.back().textAttr;
  WriteAt(top + row, left + col, text.substr(0, 80), attr);
}

void CenterInWindow(int row, const std::string& text) {
  auto& stack = Stack();
  int top = stack.empty() ? 0 : stack.back().top;
  // Column 1 here, not 0 as in WriteInWindow, because this is the first column of the area to
  // centre in. A window at column 5, 20 wide, starts a six-letter text at 30 / 2 - 3 = 12.
  int left = stack.empty() ? 1 : stack.back().left;
  int width = stack.empty() ? platform::Screen::kCols : stack.back().width;
  uint8_t attr = stack.empty() ? platform::screen().TextAttr() : stack.back().textAttr;
  int len = static_cast<int>(text.size());
  WriteAt(top + row, (2 * left + width) / 2 - len / 2, text, attr);
}

void WriteAt(int row, int col, const std::string& text, uint8_t attr) {
  auto& scr = platform::screen();
  int c = col;
  for (unsigned char ch : text) scr.Put(row, c++, ch, attr);
}

// Here right is a column, not a width, so an even text can start one cell further left than in
// CenterInWindow: columns 5 to 24 with six letters give 14 - 3 = 11.
void CenterAt(int row, int left, int right, const std::string& text, uint8_t attr) {
  int len = static_cast<int>(text.size());
  WriteAt(row, (left + right) / 2 - len / 2, text, attr);
}

void FillArea(int row, int col, int rows, int cols, uint8_t ch, uint8_t attr) {
  auto& scr = platform::screen();
  for (int r = row; r < row + rows; ++r)
    for (int c = col; c < col + cols; ++c) scr.Put(r, c, ch, attr);
}

void SetAreaAttr(int row, int col, int rows, int cols, uint8_t attr) {
  auto& scr = platform::screen();
  for (int r = row; r < row + rows; ++r)
    for (int c = col; c < col + cols; ++c) scr.SetAttr(r, c, attr);
}

int WindowCount() { return static_cast<int>(Stack().size()); }

// A refused opening also makes the handle forget a window it held before.
bool WindowHandle::Open(int top, int left, int height, int width, uint8_t textAttr,
                        uint8_t frameAttr, int frameStyle, int shadow, bool grow) {
  if (!OpenWindow(top, left, height, width, textAttr, frameAttr, frameStyle, shadow, grow)) {
    id_ = 0;
    return false;
  }
  id_ = Stack().back().id;
  return true;
}

// Searches the whole stack, since the window may be open beneath others.
bool WindowHandle::IsOpen() const {
  for (const SavedWindow& w : Stack())
    if (id_ != 0 && w.id == id_) return true;
  return false;
}

bool WindowHandle::IsTop() const { return id_ != 0 && !Stack().empty() && Stack().back().id == id_; }

void WindowHandle::Close() {
  // CloseWindow closes whatever is on top, so without this test a stale handle would close
  // somebody else's window.
  if (IsTop()) CloseWindow();
  id_ = 0;
}

}  // namespace ui
