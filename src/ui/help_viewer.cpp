#include "ui/help_viewer.h"

namespace ui {

// The viewer comes with the help work.
void ShowHelp(int) {}

}  // namespace ui
