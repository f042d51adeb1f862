#include "mixtape/mix_window.h"

#include "app/app_state.h"

namespace mixtape {

// The window comes with the mix tape work.
void MixEditLoop(AppState&) {}

void CreateMixTapeDialog(AppState&) {}

}  // namespace mixtape
