#include "windows/release_fields.h"

#include "config/program_config.h"

namespace releases {

void BuildReleaseFields(ui::FieldTable& releaseForm) {
  const auto& entries = config::Config().releaseFields;
  ui::BuildFieldTable(releaseForm, entries.data(), static_cast<int>(entries.size()));
  for (int k = 2; k <= kSongRows; ++k) {
    for (int c = 0; c < 5; ++c) {
      ui::ScreenField f = entries[8 + c];
      // All rows share the one writer line; the other columns move down.
      if (c != 2) f.row = static_cast<int16_t>(10 + k);
      ui::AppendField(releaseForm, f);
    }
  }
}

}  // namespace releases
