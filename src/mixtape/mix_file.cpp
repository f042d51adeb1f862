#include "mixtape/mix_file.h"

#include "app/app_state.h"

namespace mixtape {

// The file comes with the mix tape work.
void LoadMixTape(AppState&) {}

void SaveMixTape(AppState&) {}

}  // namespace mixtape
