// The key loop of the artist window, the home screen.
#pragma once

struct AppState;

namespace app {

// Repeats until quitRequested is set.
void RunMainLoop(AppState& s);
// One key of the loop (after the status rows are refreshed); for tests.
void HandleMainKey(AppState& s);
// Ctrl-Enter: the current artist's releases in their window.
void OpenCurrentReleases(AppState& s);

}  // namespace app
