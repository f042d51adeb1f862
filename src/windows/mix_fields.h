// The mix tape window's field table.
#pragma once
#include "ui/field_table.h"

namespace mixtape {

void BuildMixFields(ui::FieldTable& mixForm);

}  // namespace mixtape
