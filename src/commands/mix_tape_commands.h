// The mix tape commands as the user meets them: the questions, the file
// prompts, the status texts and the boxes around the tape's own rules and file.
#pragma once
#include <string>

struct AppState;

namespace catalog {
struct ArtistRec;
struct ReleaseRec;
struct SongRec;
}  // namespace catalog

namespace mixtape {

struct MixTape;

// Asks for a name and replaces the tape by the file's contents. A damaged file
// leaves the tape as it was.
void LoadMixTape(AppState& s);

// Asks for a name and writes the tape.
void SaveMixTape(AppState& s);

// At start-up: unsaved changes of the tape kept aside by an earlier run are
// offered back; true when they were taken ("Mix Modified" on).
bool RecoverUnsavedMix(AppState& s);

// Asks its questions and writes the label file of the tape.
void WriteMixLabel(const MixTape& tape, const std::string& tapeName, const std::string& dateText);

// The fit rules. sideChoice 0 puts the song on whichever side it fits, 1 and 2
// name a side. True when a copy of the song was appended.
bool AddSongToMix(MixTape& tape, const catalog::ArtistRec* artist,
                  const catalog::ReleaseRec* release, const catalog::SongRec* song,
                  int sideChoice);
// AddSongToMix for every song of the release, each judged on its own.
void AddReleaseToMix(MixTape& tape, const catalog::ArtistRec* artist,
                     const catalog::ReleaseRec* release, int sideChoice);

}  // namespace mixtape
