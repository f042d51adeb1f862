// The key loop of the home screen, the artist window.
#pragma once

struct AppState;

namespace app {

// Repeats until quitRequested is set.
void RunMainLoop(AppState& s);
// One key of the loop (after the status rows are refreshed); for tests.
void HandleMainKey(AppState& s);

}  // namespace app
