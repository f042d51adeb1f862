#include "app/app_state.h"

#include "app/catalog_commands.h"

AppState::AppState() { app::InstallCatalogReports(); }

AppState::~AppState() {
  catalog::FreeCatalog(firstArtist);
  mixtape::FreeMixTape(mixTape);
}
