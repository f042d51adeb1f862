// The two-sided mix tape: copies of catalog songs on side 1 and side 2.
#pragma once
#include <cstdint>

#include "platform/fixed_string.h"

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

}  // namespace mixtape
