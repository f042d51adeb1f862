// Search mode: the search window, its results and the way back into the catalog.
#pragma once

struct AppState;

namespace search {

// The whole visit: opens the window, runs the key loop, closes the window.
void RunSearchMode(AppState& s);

}  // namespace search
