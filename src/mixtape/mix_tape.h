// The two-sided mix tape: copies of catalog songs on side 1 and side 2.
#pragma once
#include <cstdint>
#include <string>

#include "platform/fixed_string.h"

namespace catalog {
struct ArtistRec;
struct ReleaseRec;
struct SongRec;
}  // namespace catalog

namespace mixtape {

struct MixSong {
  FixedString<60> songTitle;
  FixedString<35> artistName;
  FixedString<50> releaseTitle;
  int16_t minutes = 0;
  int16_t seconds = 0;
  MixSong* next = nullptr;
};

struct MixTape {
  int16_t sideMinutes = 45;
  FixedString<35> side1Title;
  FixedString<35> side2Title;
  MixSong* side1Songs = nullptr;
  MixSong* side2Songs = nullptr;
};

constexpr int64_t kMixSongSize = 61 + 36 + 51 + 2 + 2 + 4;
constexpr int64_t kMixTapeSize = 2 + 36 + 36 + 4 + 4;

// A new empty tape: 45 minutes a side, empty titles, no songs.
MixTape* NewMixTape();
// Releases both sides and the tape; the link becomes empty.
void FreeMixTape(MixTape*& tape);

// A playing time as minutes and seconds.
struct PlayTime {
  int minutes = 0;
  int seconds = 0;
};

// The fit rules. sideChoice 0 puts the song on whichever side it fits, 1 and 2
// name a side. True when a copy of the song was appended.
bool AddSongToMix(MixTape& tape, const catalog::ArtistRec* artist,
                  const catalog::ReleaseRec* release, const catalog::SongRec* song,
                  int sideChoice);
// AddSongToMix for every song of the release, each judged on its own.
void AddReleaseToMix(MixTape& tape, const catalog::ArtistRec* artist,
                     const catalog::ReleaseRec* release, int sideChoice);
// Time left on each side in the borrowed form the release window reports.
void RemainingPerSide(const MixTape& tape, PlayTime& side1, PlayTime& side2);
// "4:07", "125:30".
std::string FormatPlayTime(int minutes, int seconds);

}  // namespace mixtape
