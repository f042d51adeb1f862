// The Sort menu's commands: the sorts with their status texts, turning
// spinner and percentage, and the windows put back afterwards.
#pragma once
#include <string>

#include "catalog/records.h"

struct AppState;

namespace app {

// The artist list sorted by key 0 (name) or 1 (style), showing the status
// text with the spinner after it and the percentage after every step.
void SortArtists(catalog::ArtistRec* firstArtist, int key, const std::string& statusText);
// After an artist sort: the first artist current on page 1, row 1, in the
// name column, the page redrawn and "Database Modified" shown.
void EndArtistSort(AppState& s);
// The current artist's releases sorted by key (0 title, 2 year, 3 media,
// 4 length, 5 quality, 6 catalog number); the release window then shows the
// first release with field 1 current.
void SortCurrentReleases(AppState& s, const std::string& statusText, int key);

}  // namespace app
