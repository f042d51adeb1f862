// A small catalog built record by record for the reports tests, released with
// the builder.
#pragma once
#include <string>

#include "catalog/records.h"

namespace vytest {

// Builds the three nested lists in call order, appending each record behind the last one of its
// kind. Release needs an Artist before it, and Song needs a Release made since the latest Artist.
// The returned references let a test set further fields.
class CatalogBuilder {
 public:
  CatalogBuilder() = default;
  ~CatalogBuilder() { catalog::FreeCatalog(first); }
  // A copy would hold the same first and free the list twice.
  CatalogBuilder(const CatalogBuilder&) = delete;
  CatalogBuilder& operator=(const CatalogBuilder&) = delete;

  catalog::ArtistRec& Artist(const std::string& name, int style = 1) {
    catalog::ArtistRec* a = catalog::NewArtist();
    a->name = name;
    a->styleIndex = static_cast<int16_t>(style);
    (lastArtist_ ? lastArtist_->next : first) = a;
    lastArtist_ = a;
    // Makes the next Release head this artist's own list instead of joining the previous artist's.
    lastRelease_ = nullptr;
    return *a;
  }

  // A release of the last artist; media, type and quality as indexes.
  catalog::ReleaseRec& Release(const std::string& title, int year, int media = 1, int type = 1,
                               int quality = 1) {
    catalog::ReleaseRec* r = catalog::NewRelease();
    r->title = title;
    r->year = static_cast<int16_t>(year);
    r->mediaIndex = static_cast<int16_t>(media);
    r->typeIndex = static_cast<int16_t>(type);
    r->qualityIndex = static_cast<int16_t>(quality);
    (lastRelease_ ? lastRelease_->next : lastArtist_->firstRelease) = r;
    lastRelease_ = r;
    lastSong_ = nullptr;
    return *r;
  }

  // A song of the last release.
  catalog::SongRec& Song(const std::string& track, const std::string& title, int minutes,
                         int seconds, const std::string& writer = " ") {
    catalog::SongRec* s = catalog::NewSong();
    s->track = track;
    s->title = title;
    s->minutes = static_cast<int16_t>(minutes);
    s->seconds = static_cast<int16_t>(seconds);
    s->writer = writer;
    (lastSong_ ? lastSong_->next : lastRelease_->firstSong) = s;
    lastSong_ = s;
    return *s;
  }

  // Public so that a test can hand the list to the code it checks, or take it over by setting this
  // to null before the destructor runs.
  catalog::ArtistRec* first = nullptr;

 private:
  catalog::ArtistRec* lastArtist_ = nullptr;
  catalog::ReleaseRec* lastRelease_ = nullptr;
  catalog::SongRec* lastSong_ = nullptr;
};

}  // namespace vytest
