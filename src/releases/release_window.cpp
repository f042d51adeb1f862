#include "releases/release_window.h"

#include "app/app_state.h"

namespace releases {

// The window itself comes with the release editing work; until then opening it
// returns at once and leaves the artist window as it was.
void RunReleaseWindow(AppState& s, bool) { s.windowMode = kArtistWindowMode; }

}  // namespace releases
