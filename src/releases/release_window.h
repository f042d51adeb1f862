// The release window: one artist's releases, one at a time, with their songs.
#pragma once

struct AppState;

namespace releases {

// The whole window: open, key loop, close. fromSearch: opened from the search
// results rather than the artist window.
void RunReleaseWindow(AppState& s, bool fromSearch);

}  // namespace releases
