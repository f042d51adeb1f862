#include "search/search_mode.h"

#include "app/app_state.h"

namespace search {

// Search mode comes with the search work.
void RunSearchMode(AppState&) {}

}  // namespace search
