/*
 * Connects the state record to its surroundings: construction hands the catalog and the window kit
 * their callbacks, destruction frees the hits, catalog and mix tape held by raw pointer.
 */
#include "state/app_state.h"

#include "catalog/records.h"
#include "config/program_config.h"
#include "platform/machine.h"
#include "search/search_result.h"
#include "ui/field_table.h"
#include "ui/message_box.h"

namespace {

void ShowMemoryBox(const char* message) {
  // Only where there is a screen to show it on.
  if (platform::HasMachine()) ui::ShowError(message, "");
}

// Runs anew for each label or value drawn, so a changed colour shows at the next drawing.
ui::FieldColors ConfiguredFieldColors() {
  return {config::RoleAttr(config::kNormalTextColor), config::RoleAttr(config::kActiveFieldColor),
          config::RoleAttr(config::kNormalFieldColor),
          config::RoleAttr(config::kHighlightedFieldColor)};
}

}  // namespace

void InstallStateReports() {
  catalog::SetMemoryReport(ShowMemoryBox);
  ui::SetFieldColorSource(ConfiguredFieldColors);
}

AppState::AppState() { InstallStateReports(); }

AppState::~AppState() {
  // Hits go first, as they may point at catalog records.
  search::FreeSearchResults(searchResults);
  catalog::FreeCatalog(firstArtist);
  mixtape::FreeMixTape(mixTape);
}

namespace search {

void ClearSearchResults(AppState& s) { FreeSearchResults(s.searchResults); }

}  // namespace search
