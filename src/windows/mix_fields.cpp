/*
 * Builds the mix tape window's field table from a constant list whose order sets the field
 * numbers, counted from 1, so moving a row changes which field the window code reaches by number.
 */
#include "windows/mix_fields.h"

#include <iterator>

namespace mixtape {

namespace {
// column, row, width, label, label row, label column
const ui::ScreenField kMixFields[] = {
    {20, 4, 8, "Make Mix Tape:", 4, 5},
    {71, 4, 3, "Tape Length/Side:", 4, 53},
    {32, 6, 35, "Title:", 6, 24},
    {46, 4, 1, "Side:", 4, 40},
    {9, 8, 22, "Song Name", 7, 9},
    {33, 8, 15, "Artist", 7, 33},
    {50, 8, 21, "Release", 7, 50},
    {72, 8, 2, "Length", 7, 72},
    {75, 8, 2, "Length", 7, 72},
};
}  // namespace

void BuildMixFields(ui::FieldTable& mixForm) {
  ui::BuildFieldTable(mixForm, kMixFields, static_cast<int>(std::size(kMixFields)));
}

}  // namespace mixtape
