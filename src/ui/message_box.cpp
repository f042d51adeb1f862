#include "ui/message_box.h"

#include "platform/machine.h"
#include "ui/window_kit.h"

namespace ui {

namespace {

// The message area: row 25, columns 12-63.
constexpr int kStatusRow = 25;
constexpr int kStatusLeft = 12;
constexpr int kStatusCells = 52;

// Reads one keystroke whole: an extended key is a 0 and its scan code, and
// the scan code must not be left behind for the next reader. Returns the
// character code, or 0 with the scan code in `scan`.
int ReadWholeKey(int& scan) {
  int code = platform::ReadKey();
  scan = code == 0 ? platform::ReadKey() : 0;
  return code;
}

// Opens a box and tells whether it really opened. The kit refuses a window
// past its stack limit or without memory for the save; a box that did not
// open must not draw on the caller's screen or close the caller's window.
bool OpenBox(int top, int left, int height, int width, uint8_t attr) {
  int before = WindowCount();
  OpenWindow(top, left, height, width, attr, attr, kFrameDouble, kShadowLowerLeft, 1);
  return WindowCount() > before;
}

// Texts that would run over a box's frame are cut to its interior, so that
// everything drawn lies inside the cells the box gives back.
std::string CutTo(const std::string& text, size_t cells) {
  return text.size() > cells ? text.substr(0, cells) : text;
}

// The shared frame of the error and information boxes: rows 8-16,
// columns 21-62, a title bar on row 9 and the lines from row 12.
constexpr int kBoxTop = 8;
constexpr int kBoxLeft = 21;
constexpr int kBoxHeight = 9;
constexpr int kBoxWidth = 42;
constexpr size_t kBoxLineCells = kBoxWidth - 2;

void DrawMessageBox(uint8_t attr, const char* title, const std::string* lines, int count) {
  DrawDivider(2, kBoxWidth);
  uint8_t titleAttr = ColorAttr(15, 0);
  SetAreaAttr(kBoxTop + 1, kBoxLeft + 1, 1, kBoxWidth - 2, titleAttr);
  WriteAt(kBoxTop + 1, 36, title, titleAttr);
  for (int i = 0; i < count; ++i) {
    // A line longer than the box is shortened where it shows: never cut
    // silently at the frame.
    std::string line = lines[i].size() <= kBoxLineCells ? lines[i] : CutTo(lines[i], kBoxLineCells - 3) + "...";
    int len = static_cast<int>(line.size());
    WriteAt(12 + i, 42 - (len + 1) / 2, line, attr);
  }
}

}  // namespace

void SetTextColors(int foreground, int background) {
  platform::screen().SetTextAttr(ColorAttr(foreground, background));
}

void ShowStatus(const std::string& text) {
  FillArea(kStatusRow, kStatusLeft, 1, kStatusCells, ' ', ColorAttr(0, 0));
  // A longer text would run over the key hints, and the next text, which
  // clears only the area, would leave its ends there: it is cut, visibly.
  const std::string shown = text.size() <= static_cast<size_t>(kStatusCells)
                                ? text
                                : text.substr(0, kStatusCells - 3) + "...";
  int len = static_cast<int>(shown.size());
  WriteAt(kStatusRow, 38 - len / 2, shown, ColorAttr(12, 0));
  // A long pass tells its progress here: the user sees it move.
  platform::LiveUpdate();
}

void StatusAndWait(const std::string& text) {
  ShowStatus(text);
  int scan;
  ReadWholeKey(scan);
  ShowStatus("");
}

void WaitAnyKey() { StatusAndWait("Hit any key to continue. . ."); }

void DrawDivider(int windowRow, int width) {
  if (width < 2) return;
  std::string line;
  line.push_back(static_cast<char>(199));
  line.append(static_cast<size_t>(width - 2), static_cast<char>(196));
  line.push_back(static_cast<char>(182));
  // Column 0 of the top window is its left frame column.
  WriteInWindow(windowRow, 0, line);
}

bool AskYesNo(const std::string& question) {
  const uint8_t boxAttr = ColorAttr(15, 4);
  const uint8_t chosenAttr = ColorAttr(4, 0);
  // Without its box there is nowhere to ask; No is the safe answer.
  if (!OpenBox(10, 28, 6, 25, boxAttr)) return false;

  std::string q = CutTo(question, 23);
  WriteAt(11, 40 - static_cast<int>(q.size()) / 2, q, boxAttr);

  bool yes = false;
  for (;;) {
    WriteAt(13, 35, " Yes ", yes ? chosenAttr : boxAttr);
    WriteAt(13, 42, " No ", yes ? boxAttr : chosenAttr);
    int scan;
    int code = ReadWholeKey(scan);
    if (code == platform::key::kEnter) break;
    if (code == 0 && (scan == platform::key::kLeft || scan == platform::key::kRight)) yes = !yes;
  }
  CloseWindow();
  return yes;
}

void ShowError(const std::string& line1, const std::string& line2) {
  const uint8_t attr = ColorAttr(15, 4);
  bool opened = OpenBox(kBoxTop, kBoxLeft, kBoxHeight, kBoxWidth, attr);
  if (opened) {
    const std::string lines[] = {line1, line2};
    DrawMessageBox(attr, "Error Message", lines, 2);
  }
  // Even without a box the tones and the wait still tell the user something
  // went wrong (the kit's own notice is on the screen then).
  auto& spk = platform::speaker();
  spk.Sound(300);
  spk.Delay(100);
  spk.Sound(150);
  spk.Delay(150);
  spk.NoSound();
  WaitAnyKey();
  if (opened) CloseWindow();
}

void ShowInfo(const std::string& line1, const std::string& line2, const std::string& line3) {
  const uint8_t attr = ColorAttr(15, 2);
  bool opened = OpenBox(kBoxTop, kBoxLeft, kBoxHeight, kBoxWidth, attr);
  if (opened) {
    const std::string lines[] = {line1, line2, line3};
    DrawMessageBox(attr, "Information", lines, 3);
  }
  WaitAnyKey();
  if (opened) CloseWindow();
}

}  // namespace ui
