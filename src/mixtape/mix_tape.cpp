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

}  // namespace mixtape
