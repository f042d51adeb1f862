// The text-window kit: a stack of up to 30 framed windows that save and
// restore exactly what they cover, and direct writes of text and attributes.
// Rows and columns are 1-based and absolute unless a name says otherwise.
#pragma once
#include <cstdint>
#include <string>

#include "platform/screen.h"

namespace ui {

constexpr int kMaxWindows = 30;

// Frame styles (code page 437).
enum FrameStyle : int {
  kFrameSingle = 1,      // ┌┐└┘│─
  kFrameDouble = 2,      // ╔╗╚╝║═
  kFrameDoubleTop = 3,   // ╒╕╘╛│═
  kFrameDoubleSide = 4,  // ╓╖╙╜║─
  kFrameBlock = 5,
  kFrameLight = 6,
  kFrameMedium = 7,
  kFrameDark = 8,
};

// Shadow kinds.
enum Shadow : int {
  kNoShadow = 0,
  kShadowLowerLeft = 1,
  kShadowLowerRight = 2,
  kShadowLowerLeftDim = 3,
  kShadowLowerRightDim = 4,
};

using platform::ColorAttr;

// Empty stack, whole screen blank in attribute 7.
void InitWindows();

// Saves the covered cells (shadow included), draws frame and shadow, blanks the
// interior, which becomes the text region (text attr, cursor at its first cell).
// grow: the frame grows from its centre first. False when the stack is full or
// there is no memory to save the cells: then only the notice is shown.
bool OpenWindow(int top, int left, int height, int width, uint8_t textAttr, uint8_t frameAttr,
                int frameStyle, int shadow, bool grow);
// Restores the cells under the top window exactly; the one below becomes the
// text region again with its attribute and cursor.
void CloseWindow();
// The same box as OpenWindow, but nothing is saved or opened.
void DrawFrame(int top, int left, int height, int width, uint8_t textAttr, uint8_t frameAttr,
               int frameStyle, int shadow, bool grow);

// At (top + row, left + col) of the top window in its text attribute; column 0
// is the frame.
void WriteInWindow(int row, int col, const std::string& text);
// On row top + row, starting at (2 x left + width) div 2 - length div 2.
void CenterInWindow(int row, const std::string& text);
void WriteAt(int row, int col, const std::string& text, uint8_t attr);
// Starts at (left + right) div 2 - length div 2.
void CenterAt(int row, int left, int right, const std::string& text, uint8_t attr);
void FillArea(int row, int col, int rows, int cols, uint8_t ch, uint8_t attr);
void SetAreaAttr(int row, int col, int rows, int cols, uint8_t attr);

// Number of open windows (the whole screen, entry 0, not counted).
int WindowCount();

// A window as the code that opened it holds it: whether it opened, whether it
// is still open (a command may have closed it), and its closing. Closing it
// twice, or after another closed it, does nothing.
class WindowHandle {
 public:
  bool Open(int top, int left, int height, int width, uint8_t textAttr, uint8_t frameAttr,
            int frameStyle, int shadow, bool grow);
  bool IsOpen() const;
  bool IsTop() const;
  // Closes it when it is the top window; forgets it either way.
  void Close();

 private:
  uint32_t id_ = 0;
};

}  // namespace ui
