#include "reports/catalog_pass.h"

#include "catalog/records.h"
#include "catalog/swap_file.h"

namespace reports {

long VisitCatalog(catalog::ArtistRec* firstArtist, const PassProgress& progress,
                  const std::function<bool(catalog::ArtistRec&)>& step) {
  const long total = catalog::CountArtists(firstArtist);
  long done = 0;
  for (catalog::ArtistRec* artist = firstArtist; artist; artist = artist->next) {
    if (progress.artistStarting) progress.artistStarting(done, total);
    // An artist already in memory (the one open in the release window) is read
    // from there and keeps its releases; one paged in here goes out again.
    bool pagedIn = catalog::BeginVisit(artist);
    bool ok = step(*artist);
    catalog::EndVisit(artist, pagedIn);
    if (!ok) break;
    ++done;
    if (progress.artistDone) progress.artistDone(done, total);
  }
  return done;
}

}  // namespace reports
