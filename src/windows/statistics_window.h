// The statistics window: the figures of one pass over the catalog, shown
// until a key is struck.
#pragma once

namespace catalog {
struct ArtistRec;
}

namespace reports {

// Opens the window and writes all fixed texts; false when the window kit
// refused the window (its stack full): then there is nothing to close.
bool DrawStatisticsWindow();

// Draws the window, runs the pass over the catalog, shows the figures, waits
// for a key and restores the screen.
void ShowStatistics(catalog::ArtistRec* firstArtist);

}  // namespace reports
