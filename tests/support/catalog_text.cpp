/*
 * Walks the linked lists of artists, their releases and the releases' songs by their `next`
 * pointers and appends a line for each record in list order, so a changed order shows as well as a
 * changed field; a null `first` gives an empty string.
 */
#include "support/catalog_text.h"

namespace vytest {

std::string DescribeCatalog(const catalog::ArtistRec* first) {
  std::string out;
  for (const catalog::ArtistRec* a = first; a; a = a->next) {
    out += "artist [" + a->name.str() + "] style " + std::to_string(a->styleIndex) + "\n";
    for (const catalog::ReleaseRec* r = a->firstRelease; r; r = r->next) {
      out += "  release [" + r->title.str() + "] " + std::to_string(r->year) + " type " +
             std::to_string(r->typeIndex) + " media " + std::to_string(r->mediaIndex) + " quality " +
             std::to_string(r->qualityIndex) + " [" + r->company.str() + "] [" +
             r->catalogNumber.str() + "] [" + r->producer.str() + "]\n";
      // Minutes and seconds are plain numbers without padding: 3 minutes 5 seconds reads 3:5.
      for (const catalog::SongRec* s = r->firstSong; s; s = s->next)
        out += "    song [" + s->track.str() + "] [" + s->title.str() + "] " +
               std::to_string(s->minutes) + ":" + std::to_string(s->seconds) + " [" +
               s->writer.str() + "]\n";
    }
  }
  return out;
}

}  // namespace vytest
