// The mix tape file (.VYT in the mix tape directory).
#pragma once

struct AppState;

namespace mixtape {

// Asks for a name and replaces the tape by the file's contents.
void LoadMixTape(AppState& s);
// Asks for a name and writes the tape.
void SaveMixTape(AppState& s);

}  // namespace mixtape
