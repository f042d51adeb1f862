/*
 * Fills the search window's field table from a fixed list of seven entries.
 */
#include "search/search_fields.h"

#include <iterator>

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
}  // namespace

void BuildSearchForm(ui::FieldTable& searchForm) {
  // The count is taken from the array, so an added or removed entry needs no second change.
  ui::BuildFieldTable(searchForm, kSearchFields, static_cast<int>(std::size(kSearchFields)));
}

}  // namespace search
