// A copy of the whole screen model: every cell, the text region, the colours
// of plain output and the cursor. Restore puts it all back, whatever was drawn
// in between, so the terminal shows exactly the screen that was left.
#pragma once
#include "platform/screen.h"

namespace ui {

class ScreenSnapshot {
 public:
  ScreenSnapshot();  // takes the screen as it is now
  void Restore() const;

 private:
  platform::Screen saved_;
};

}  // namespace ui
