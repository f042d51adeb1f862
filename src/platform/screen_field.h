// Where one field of a window and its label stand on the 80x25 screen: the
// configuration stores the release window's fields, the window kit draws them.
#pragma once
#include <cstdint>

#include "platform/fixed_string.h"

namespace platform {

struct ScreenField {
  int16_t column = 0;  // screen column of the field's first cell
  int16_t row = 0;     // screen row (first data row for list windows)
  int16_t width = 0;
  FixedString<255> label;
  int16_t labelRow = 0;
  int16_t labelColumn = 0;
};

// Size of one entry in its DOS layout (three integers, a string 255, two
// integers, a link), counted against the heap.
constexpr int64_t kScreenFieldSize = 2 * 3 + 256 + 2 * 2 + 4;

}  // namespace platform
