// The statistics window: totals, media and style breakdowns, averages.
#pragma once

namespace catalog {
struct ArtistRec;
}

namespace reports {

// Draws the window, runs the pass over the catalog, shows the figures, waits
// for a key and restores the screen.
void ShowStatistics(catalog::ArtistRec* firstArtist);

}  // namespace reports
