// The mix tape window: one side at a time, its songs, times and titles.
#pragma once

struct AppState;

namespace mixtape {

// Opens the window on side 1, runs its keys until Escape or a quit, closes it
// and sets mixSide to 0; the caller's windowMode is given back.
void MixEditLoop(AppState& s);
// Erases the current tape and asks for the side length and the two titles.
void CreateMixTapeDialog(AppState& s);

}  // namespace mixtape
