#include "app/app_state.h"

AppState::~AppState() {
  catalog::FreeCatalog(firstArtist);
  mixtape::FreeMixTape(mixTape);
}
