// The fixed places of the screen that report the program's state: change
// indicators, free memory, progress, and the divider under a window's heading.
#pragma once
#include <cstdint>
#include <string>

namespace ui {

void ShowCatalogModified(bool modified);  // row 23, columns 1-17
void ShowMixModified(bool modified);      // row 23, columns 69-80
void ShowFreeMemory();                    // row 2 from column 69
void ShowProgress(long done, long total);  // row 2 from column 1
void DrawWindowDivider(int left, int top, int width, int foreground, int background);
void GotoInWindow(int originColumn, int originRow, int columnOffset, int rowOffset);

// The turning spinner shown after a status text during long passes: index 1-8
// gives / - \ | / - \ |.
char SpinnerChar(int index);
// The next index after i (8 wraps to 1).
inline int NextSpinner(int i) { return i >= 8 ? 1 : i + 1; }

// The texts, for tests and for callers that need them.
std::string FreeMemoryText(int64_t freeBytes);
std::string ProgressText(long done, long total);

}  // namespace ui
