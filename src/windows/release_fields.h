// The release window's field table: the thirteen configured entries, then the
// song row entries repeated for rows 2 to 10 (58 fields in all).
#pragma once
#include "ui/field_table.h"

namespace releases {

constexpr int kSongRows = 10;
constexpr int kReleaseFieldCount = 8 + 5 * kSongRows;

void BuildReleaseFields(ui::FieldTable& releaseForm);

}  // namespace releases
