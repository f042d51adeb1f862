#include "ui/screen_snapshot.h"

#include "platform/machine.h"

namespace ui {

ScreenSnapshot::ScreenSnapshot() : saved_(platform::screen()) {}

void ScreenSnapshot::Restore() const {
  // Cell by cell rather than by assignment: the screen's version must move on,
  // or a back end would take the restored screen for one it already shows.
  auto& scr = platform::screen();
  for (int r = 1; r <= platform::Screen::kRows; ++r)
    for (int c = 1; c <= platform::Screen::kCols; ++c) scr.PutCell(r, c, saved_.Get(r, c));
  scr.SetRegion(saved_.RegionTop(), saved_.RegionLeft(), saved_.RegionBottom(), saved_.RegionRight());
  scr.SetTextAttr(saved_.TextAttr());
  scr.SetCursorAbsolute(saved_.CursorRow(), saved_.CursorCol());
}

}  // namespace ui
