// The help viewer: one topic of VINYLARY.HLP in a box over the screen.
#pragma once

namespace ui {

// Shows the topic and returns after a key; the screen is restored.
void ShowHelp(int topic);

}  // namespace ui
