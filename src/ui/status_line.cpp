#include "ui/status_line.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/machine.h"
#include "ui/window_kit.h"

namespace ui {

namespace {

constexpr uint8_t kBackgroundChar = 177;

uint8_t DarkGrey() { return ColorAttr(8, 0); }

// Puts an indicator's text back to the desktop pattern it was written over.
void ShowIndicator(bool on, int col, const char* text, int cells) {
  if (on)
    WriteAt(23, col, text, DarkGrey());
  else
    FillArea(23, col, 1, cells, kBackgroundChar, DarkGrey());
}

ModifiedState g_catalogState, g_mixState;

void Note(ModifiedState& state, bool modified) {
  state.on = modified;
  if (modified) ++state.changes;
}

}  // namespace

void ShowCatalogModified(bool modified) {
  Note(g_catalogState, modified);
  ShowIndicator(modified, 1, "Database Modified", 17);
}

const ModifiedState& CatalogModifiedState() { return g_catalogState; }
const ModifiedState& MixModifiedState() { return g_mixState; }

void ShowMixModified(bool modified) {
  Note(g_mixState, modified);
  ShowIndicator(modified, 69, "Mix Modified", 12);
}

std::string FreeMemoryText(int64_t freeBytes) {
  if (freeBytes < 0) freeBytes = 0;
  // Kilobytes with two decimals in six cells while they fit: hundredths of a
  // kilobyte, rounded as printf rounds the exact value (a tie to even). A
  // pass over a large catalog shows this for every record, so no printf.
  int64_t hundredths = freeBytes * 25 / 256;
  const int64_t rest = freeBytes * 25 % 256;
  if (rest > 128 || (rest == 128 && (hundredths & 1))) ++hundredths;
  char cells[12];
  auto rightAligned = [&cells](int64_t value, int width, int end) {
    int i = end;
    do {
      cells[--i] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value > 0 && i > end - width);
    while (i > end - width) cells[--i] = ' ';
  };
  if (hundredths < 100000) {
    rightAligned(hundredths / 100, 3, 3);
    cells[3] = '.';
    cells[4] = static_cast<char>('0' + hundredths / 10 % 10);
    cells[5] = static_cast<char>('0' + hundredths % 10);
  } else {
    // Beyond 999.99K the figure still fits its twelve cells: whole
    // kilobytes, then whole megabytes.
    int64_t kilobytes = freeBytes / 1024;
    bool mega = kilobytes > 999999;
    rightAligned(mega ? freeBytes / (1024 * 1024) : kilobytes, 6, 6);
    std::string text(cells, 6);
    return text + (mega ? "M Free" : "K Free");
  }
  return std::string(cells, 6) + "K Free";
}

void ShowFreeMemory() {
  int64_t bytes = platform::heap().FreeBytes();
  WriteAt(2, 69, FreeMemoryText(bytes), bytes < 25 * 1024 ? ColorAttr(4, 0) : DarkGrey());
  platform::LiveUpdate();
}

std::string ProgressText(long done, long total) {
  double percent;
  if (total <= 0)
    // Nothing to do counts as all of it done; never divide by zero.
    percent = done >= total ? 100.0 : 0.0;
  else
    percent = static_cast<double>(done) / static_cast<double>(total) * 100.0;
  // Halves round away from zero, not to even as printf alone would.
  const double rounded = std::round(percent);
  char buf[48];
  if (rounded >= 0 && rounded < 1000 && !std::signbit(rounded)) {
    // What "%3.0f" prints for a whole number of up to three digits; a pass
    // shows this for every artist, so no printf.
    int n = static_cast<int>(rounded);
    char* p = buf + 3;
    *--p = static_cast<char>('0' + n % 10);
    while ((n /= 10) > 0) *--p = static_cast<char>('0' + n % 10);
    while (p > buf) *--p = ' ';
    std::memcpy(buf + 3, "% Done", 6);
    return std::string(buf, 9);
  }
  std::snprintf(buf, sizeof buf, "%3.0f", rounded);
  return std::string(buf) + "% Done";
}

void ShowProgress(long done, long total) {
  WriteAt(2, 1, ProgressText(done, total), DarkGrey());
  platform::LiveUpdate();
}

bool StatusPacer::Due() {
  if (!platform::HasMachine() || platform::machine().Headless()) return true;
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return Due(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

bool StatusPacer::Due(int64_t nowMs) {
  if (shown_ && nowMs - last_ < kIntervalMs) return false;
  shown_ = true;
  last_ = nowMs;
  return true;
}

void DrawWindowDivider(int left, int top, int width, int foreground, int background) {
  if (width < 2) return;
  uint8_t attr = ColorAttr(foreground, background);
  int row = top + 2;
  FillArea(row, left + 1, 1, width - 2, 196, attr);
  FillArea(row, left, 1, 1, 199, attr);
  FillArea(row, left + width - 1, 1, 1, 182, attr);
}

void GotoInWindow(int originColumn, int originRow, int columnOffset, int rowOffset) {
  platform::screen().GotoXY(originColumn + columnOffset, originRow + rowOffset);
}

char SpinnerChar(int index) {
  static const char kSpinner[] = "/-\\|/-\\|";
  int i = ((index - 1) % 8 + 8) % 8;
  return kSpinner[i];
}

}  // namespace ui
