#include "app/shell_escape.h"

#include "platform/dos_file.h"
#include "platform/machine.h"
#include "platform/process.h"
#include "state/app_state.h"
#include "ui/message_box.h"
#include "ui/screen_snapshot.h"

namespace app {

void ReportShellFailure(int dosError) {
  if (dosError == platform::dos::kOk) return;
  if (dosError == platform::dos::kNotEnoughMemory)
    ui::ShowError("Not Enough Memory!", "");
  else
    // Missing, not a program, or not allowed to run: the user can only be
    // told that there is no command processor to go to.
    ui::ShowError("Command Processor", "Not Found!");
}

void ShellToDos(AppState&) {
  // The whole screen model is kept and put back afterwards, rather than
  // redrawn window by window: that brings back every window the same way (a
  // scrolled song list, the mix tape window, search mode, the indicators),
  // and the window stack is never touched, so the loops under it go on as if
  // nothing had happened.
  ui::ScreenSnapshot before;
  auto& scr = platform::screen();
  scr.SetRegion(1, 1, platform::Screen::kRows, platform::Screen::kCols);
  ui::SetTextColors(7, 0);
  scr.ClrScr();

  int result = platform::RunCommandProcessor(platform::CommandProcessor(),
                                             "Type EXIT to Return to Vinylary!");
  before.Restore();
  ReportShellFailure(result);
}

}  // namespace app
