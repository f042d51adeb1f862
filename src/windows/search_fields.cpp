/*
 * Keeps the search criteria, the key and the field number, in the program state and turns them
 * into a pass over the catalog. An edit or a step stores the new value first and then repaints its
 * cell highlighted. RunSearch copies both into its own criteria, clears the old hits and gives the
 * pass a callback that collects status text and progress, shown when the pacer lets it and once
 * more at the end. The hits land in the program state, where the search window reads them.
 */
#include "windows/search_fields.h"

#include <iterator>

#include "config/program_config.h"
#include "platform/machine.h"
#include "search/search_match.h"
#include "search/search_result.h"
#include "state/app_state.h"
#include "ui/line_editor.h"
#include "ui/message_box.h"
#include "ui/status_line.h"
#include "ui/window_kit.h"

namespace search {

namespace {
// column, row, width, label, label row, label column
const ui::ScreenField kSearchFields[] = {
    {33, 5, 22, "Key:", 5, 28},
    {65, 5, 12, "Field:", 5, 58},
    {5, 8, 3, "   ", 7, 5},
    {9, 8, 17, "Artist", 7, 9},
    {28, 8, 17, "               ", 7, 28},
    {47, 8, 22, "                      ", 7, 47},
    {71, 8, 6, "      ", 7, 71},
};

// Equals the width of the Key cell in the table above, so a key being edited stays inside its
// cell.
constexpr int kKeyLength = 22;

// One head value (Key or Field): blanked, then written highlighted, with the
// cursor on its first cell.
void ShowHighlighted(const ui::FieldTable& form, int entry, const std::string& text) {
  const ui::ScreenField* f = ui::FieldAt(form, entry);
  if (!f) return;
  config::ColorPair normal = config::RoleColors(config::kNormalFieldColor);
  // The whole cell is blanked first, so that a shorter value leaves no tail of a longer one.
  ui::ClearField(*f, 0, normal.foreground, normal.background);
  ui::WriteFieldValueHighlighted(form, entry, 0, text);
  platform::screen().SetCursorAbsolute(f->row, f->column);
}

// Wraps at both ends, for steps of one: 8 + 1 = 9 becomes 1, and 1 - 1 = 0 becomes 8. Hits already
// listed are untouched; the new field counts from the next search on.
void StepField(AppState& s, int step) {
  int field = s.searchField + step;
  if (field > kFieldCount) field = 1;
  if (field < 1) field = kFieldCount;
  s.searchField = static_cast<int16_t>(field);
  ShowHighlighted(s.searchForm, kFieldEntry, SearchFieldName(field));
}

}  // namespace

void BuildSearchForm(ui::FieldTable& searchForm) {
  ui::BuildFieldTable(searchForm, kSearchFields, static_cast<int>(std::size(kSearchFields)));
}

std::string SearchFieldName(int field) {
  // Fields count from 1 and the configured names from 0; a number outside the range gives an empty
  // name instead of an index beyond the array.
  if (field < 1 || field > config::kSearchFields) return "";
  return config::Config().searchFieldNames[static_cast<size_t>(field - 1)].str();
}

void EditSearchKey(AppState& s, int typed) {
  ui::ShowStatus("Enter the new string to search for & hit enter.");
  std::string key = s.searchKey.str();
  // Works on a local copy of the key; the program state changes when the editor returns.
  int start = ui::StartEditWith(typed, key, kKeyLength);
  const ui::ScreenField* f = ui::FieldAt(s.searchForm, kKeyEntry);
  int row = f ? f->row : kSearchFields[0].row;
  int column = f ? f->column : kSearchFields[0].column;
  // The editor places itself in the text region, the search window's inside.
  auto& scr = platform::screen();
  config::ColorPair editing = config::RoleColors(config::kFieldEditingColor);
  // Region positions count from 1, hence the + 1: in a region that begins at column 4, screen
  // column 33 becomes 30.
  s.searchKey = ui::EditLine(column - scr.RegionLeft() + 1, row - scr.RegionTop() + 1, kKeyLength,
                             key, start, true, editing.foreground, editing.background);
  ShowHighlighted(s.searchForm, kKeyEntry, s.searchKey.str());
}

void NextSearchField(AppState& s) { StepField(s, 1); }
void PreviousSearchField(AppState& s) { StepField(s, -1); }

std::string RunSearch(AppState& s) {
  const std::string key = s.searchKey.str();
  // Checked before anything is cleared, so a refused key leaves the earlier hits listed.
  if (!HasSearchKey(key)) {
    ui::ShowError("Enter a Search Key!", "Search Terminated.");
    return key;
  }
  SearchCriteria criteria;
  criteria.field = s.searchField;
  criteria.key = key;
  criteria.caseSensitive = ui::AskYesNo("Case Sensitive?");
  ClearSearchResults(s);

  long minutes = 0;
  if (IsLengthField(criteria.field) && !ParseWholeNumber(key, minutes))
    ui::ShowInfo("You must enter NUMBERS ONLY", "to indicate the length in minutes",
                 "upon which to base the search.");

  // The spinner steps once per status text and starts afresh every search.
  // The texts come once per release: the latest is kept, and shown as the
  // pacer lets it and when the pass ends.
  int spinner = 1;
  const char* statusText = nullptr;
  char statusSpinner = ' ';
  // The flags keep show from touching statusText while it is still null, and from repeating what
  // is already on screen.
  bool statusNew = false, progressNew = false;
  long done = 0, total = 0;
  ui::StatusPacer pacer;
  auto show = [&] {
    if (statusNew) ui::ShowStatus(std::string(statusText) + statusSpinner);
    if (progressNew) ui::ShowProgress(done, total);
    statusNew = progressNew = false;
  };
  auto status = [&](const char* text) {
    statusText = text;
    statusSpinner = ui::SpinnerChar(spinner);
    statusNew = true;
    spinner = ui::NextSpinner(spinner);
  };
  const int field = criteria.field;
  PassProgress progress = [&](const PassStep& step) {
    if (step.kind == PassStep::kRelease) {
      status(IsReleaseField(field) ? "Searching Releases... " : "Searching Songs... ");
    } else {
      if (field == kArtistName) status("Searching Artists... ");
      done = step.artistNumber;
      total = step.artistTotal;
      progressNew = true;
    }
    if (pacer.Due()) show();
  };

  PassOutcome outcome =
      SearchCatalog(s.firstArtist, criteria, config::Config().useSwapFile, s.searchResults, progress);
  show();
  if (outcome.result == PassResult::kOutOfMemory) ui::ShowError("Not Enough Memory!", "");
  // Only the returned text is upper-cased; searchKey keeps the spelling that was typed, and the
  // next edit starts from it.
  return criteria.caseSensitive ? key : ui::UpperCase(key);
}

}  // namespace search
