// The search window's field table.
#pragma once
#include "ui/field_table.h"

namespace search {

void BuildSearchForm(ui::FieldTable& searchForm);

}  // namespace search
