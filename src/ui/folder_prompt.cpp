/*
 * Asks for a folder path in one box: the frame and texts are drawn, the line editor fills the
 * field, and the typed text goes back once the box is closed.
 */
#include "ui/folder_prompt.h"

#include "ui/line_editor.h"
#include "ui/message_box.h"
#include "ui/window_kit.h"

namespace ui {

namespace {

constexpr int kTop = 3, kLeft = 4, kHeight = 8, kWidth = 74;

std::string FitInside(const std::string& text) {
  // 74 - 2 leaves 72 cells; after the 16 characters of "Current folder: " a path keeps its first
  // 56.
  const size_t cells = kWidth - 2;
  return text.size() > cells ? text.substr(0, cells) : text;
}

}  // namespace

std::string AskFolderName(const std::string& statusAsking, const std::string& title,
                          const std::string& currentFolder, const std::string& statusAfter,
                          std::string& folder) {
  const uint8_t blackOnGreen = ColorAttr(0, 2);
  WindowHandle box;
  box.Open(kTop, kLeft, kHeight, kWidth, blackOnGreen, blackOnGreen, kFrameDouble, kShadowLowerLeft, 1);
  ShowStatus(statusAsking);
  DrawDivider(2, kWidth);
  CenterAt(kTop + 1, kLeft, kLeft + kWidth, FitInside(title), ColorAttr(15, 2));
  CenterAt(kTop + 3, kLeft, kLeft + kWidth, "Enter the folder (Enter alone returns):", blackOnGreen);
  CenterAt(kTop + 6, kLeft, kLeft + kWidth, FitInside("Current folder: " + currentFolder), blackOnGreen);
  // The field, three cells in from the frame.
  const int column = (kWidth - kFolderPathLength) / 2;
  SetAreaAttr(kTop + 4, kLeft + column, 1, kFolderPathLength, ColorAttr(15, 0));
  std::string start = folder.size() > static_cast<size_t>(kFolderPathLength) ? folder.substr(0, kFolderPathLength) : folder;
  // Column 3 and row 4 count from the box's corner (4, 3), matching the cells coloured above at
  // screen column 7, row 7.
  std::string typed = EditLine(column, 4, kFolderPathLength, start, 1, true, 15, 0);
  box.Close();
  ShowStatus(statusAfter);
  // Replaces the proposed path even when the text is empty.
  folder = typed;
  return typed;
}

}  // namespace ui
