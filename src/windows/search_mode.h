// Search mode: the search window, its results and the way back into the catalog.
#pragma once
#include <functional>

#include "state/command_result.h"

struct AppState;

namespace search {

struct SearchResult;

// The whole visit: opens the window, runs the key loop, closes the window.
// kCatalogReplaced when Open or New replaced the catalog during the visit.
CommandResult RunSearchMode(AppState& s);

// Headings of the hits' field and up to 12 rows from hit `first`, with the
// scroll marks.
void DrawResultList(const AppState& s, int first);
// One hit (numbered `number` in the list) on screen row 0-11.
void DrawResultRow(const AppState& s, const SearchResult& hit, int number, int screenRow,
                   bool highlighted);

// The release window a followed hit opens. Tests put their own in; an empty
// function brings back releases::RunReleaseWindow.
using ReleaseWindowRunner = std::function<void(AppState&, bool fromSearch)>;
void SetReleaseWindowRunner(ReleaseWindowRunner runner);

}  // namespace search
