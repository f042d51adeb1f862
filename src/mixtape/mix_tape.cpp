#include "mixtape/mix_tape.h"

#include "platform/machine.h"

namespace mixtape {

namespace {
void FreeSide(MixSong*& song) {
  while (song) {
    MixSong* next = song->next;
    delete song;
    platform::heap().Give(kMixSongSize);
    song = next;
  }
}
}  // namespace

MixTape* NewMixTape() {
  platform::heap().Take(kMixTapeSize);
  return new MixTape();
}

void FreeMixTape(MixTape*& tape) {
  if (!tape) return;
  FreeSide(tape->side1Songs);
  FreeSide(tape->side2Songs);
  delete tape;
  platform::heap().Give(kMixTapeSize);
  tape = nullptr;
}

// The fit rules come with the mix tape work; until then nothing is added.
bool AddSongToMix(MixTape&, const catalog::ArtistRec*, const catalog::ReleaseRec*,
                  const catalog::SongRec*, int) {
  return false;
}

void AddReleaseToMix(MixTape&, const catalog::ArtistRec*, const catalog::ReleaseRec*, int) {}

void RemainingPerSide(const MixTape& tape, PlayTime& side1, PlayTime& side2) {
  side1 = {tape.sideMinutes, 0};
  side2 = {tape.sideMinutes, 0};
}

std::string FormatPlayTime(int minutes, int seconds) {
  std::string s = std::to_string(minutes) + ":";
  if (seconds >= 0 && seconds < 10) s += "0";
  return s + std::to_string(seconds);
}

}  // namespace mixtape
