// The fixed places of the screen that report the program's state: change
// indicators, free memory, progress, and the divider under a window's heading.
#pragma once
#include <cstdint>
#include <string>

namespace ui {

void ShowCatalogModified(bool modified);  // row 23, columns 1-17
void ShowMixModified(bool modified);      // row 23, columns 69-80
// What the two indicators last said, and how many times each was set on: a
// change since a given count is work not kept yet.
struct ModifiedState {
  bool on = false;
  unsigned long changes = 0;
};
const ModifiedState& CatalogModifiedState();
const ModifiedState& MixModifiedState();
// The status texts of long passes reach the terminal while the pass runs
// (platform::LiveUpdate), so a pass only has to call them.
void ShowFreeMemory();                    // row 2 from column 69, always 12 cells
void ShowProgress(long done, long total);  // row 2 from column 1
// Paces the status texts of a pass that would give them thousands of times
// a second. On a terminal a text is due only when a few milliseconds have
// gone by since the last one shown: ten times as often as the terminal is
// updated during a pass (platform::LivePacer, every 50 ms), so what reaches
// the person is what it was, at a small part of the cost. The pass keeps
// the latest text and shows it when it ends. On a headless machine every
// text is due, and the screen goes through exactly the same states.
class StatusPacer {
 public:
  static constexpr int64_t kIntervalMs = 5;
  bool Due();
  // The same at a given moment on a terminal (milliseconds of a steady clock).
  bool Due(int64_t nowMs);

 private:
  int64_t last_ = 0;
  bool shown_ = false;
};

void DrawWindowDivider(int left, int top, int width, int foreground, int background);
void GotoInWindow(int originColumn, int originRow, int columnOffset, int rowOffset);

// The turning spinner shown after a status text during long passes: index 1-8
// gives / - \ | / - \ |.
char SpinnerChar(int index);
// The next index after i (8 wraps to 1).
inline int NextSpinner(int i) { return i >= 8 ? 1 : i + 1; }

// The texts, for tests and for callers that need them. The free memory is
// "312.50K Free" while that fits six cells, then whole kilobytes
// (" 16344K Free"), then whole megabytes ("  4095M Free").
std::string FreeMemoryText(int64_t freeBytes);
std::string ProgressText(long done, long total);

}  // namespace ui
