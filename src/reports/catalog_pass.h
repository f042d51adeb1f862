// One walk over the whole catalog, shared by the statistics and the report:
// every artist in list order, its releases brought into memory for its step
// and sent out again through the paging layer.
#pragma once
#include <functional>
#include <string>

namespace catalog {
struct ArtistRec;
}

namespace reports {

// What the window side shows while a pass runs. `done` counts the artists
// finished so far, `total` all artists of the catalog.
struct PassProgress {
  std::function<void(long done, long total)> artistStarting;
  std::function<void(long done, long total)> artistDone;
};

// Runs `step` for each artist with its releases in memory. A step that
// returns false ends the pass after that artist's releases are sent out
// again; the result is the number of artists whose step succeeded.
long VisitCatalog(catalog::ArtistRec* firstArtist, const PassProgress& progress,
                  const std::function<bool(catalog::ArtistRec&)>& step);

}  // namespace reports
