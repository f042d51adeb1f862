// One hit of a search, in catalog order.
#pragma once

namespace catalog {
struct ArtistRec;
struct ReleaseRec;
struct SongRec;
}  // namespace catalog

namespace search {

struct SearchResult {
  catalog::ArtistRec* artist = nullptr;
  catalog::ReleaseRec* release = nullptr;
  catalog::SongRec* song = nullptr;
  SearchResult* next = nullptr;
};

}  // namespace search
