#include "app/app_state.h"

#include "search/search_result.h"

AppState::~AppState() {
  search::FreeSearchResults(searchResults);
  catalog::FreeCatalog(firstArtist);
  mixtape::FreeMixTape(mixTape);
}
