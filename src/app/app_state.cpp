/*
 * Construction installs the catalog's reports; destruction frees search results, catalog and mix
 * tape.
 */
#include "app/app_state.h"

#include "app/catalog_commands.h"
#include "search/search_result.h"

AppState::AppState() { app::InstallCatalogReports(); }

AppState::~AppState() {
  search::FreeSearchResults(searchResults);
  catalog::FreeCatalog(firstArtist);
  mixtape::FreeMixTape(mixTape);
}
