/*
 * Keeps a tape's two sides as singly linked song lists and works out their playing times. Tapes
 * and songs are booked with platform::heap() before they are created and given back after they are
 * deleted, so they must go through the New and Free functions here. Wherever a side is picked, 2
 * means side 2 and any other number side 1. Totals, room and the choice of a side all rest on
 * SumSide.
 */
#include "mixtape/mix_tape.h"

#include <limits>

#include "catalog/records.h"
#include "platform/machine.h"

namespace mixtape {

namespace {

void FreeSide(MixSong*& song) {
  while (song) {
    MixSong* next = song->next;
    FreeMixSong(song);
    song = next;
  }
}

// Times are summed wide; a figure past what a PlayTime holds is pinned to its
// limit rather than wrapped into a wrong sign.
int Narrow(int64_t v) {
  constexpr int64_t lo = std::numeric_limits<int>::min();
  constexpr int64_t hi = std::numeric_limits<int>::max();
  return static_cast<int>(v < lo ? lo : v > hi ? hi : v);
}

struct SideSums {
  int64_t minutes = 0;
  int64_t seconds = 0;
};

// Carries full minutes out of the seconds: 3:40 and 4:35 sum to 7 minutes 75 seconds, which
// becomes 8:15.
SideSums SumSide(const MixTape& tape, int side) {
  SideSums sums;
  for (const MixSong* s = SideSongs(tape, side); s; s = s->next) {
    sums.minutes += s->minutes;
    sums.seconds += s->seconds;
  }
  if (sums.seconds >= 60) {
    sums.minutes += sums.seconds / 60;
    sums.seconds %= 60;
  }
  return sums;
}

std::string PlainPlayTime(long long minutes, long long seconds) {
  std::string s = std::to_string(minutes) + ":";
  if (seconds < 10) s += "0";
  return s + std::to_string(seconds);
}

}  // namespace

MixTape* NewMixTape() {
  if (!platform::heap().Take(kMixTapeSize)) return nullptr;
  return new MixTape();
}

// The songs go first, since the tape holds the heads of their lists, and each gives back its own
// size.
void FreeMixTape(MixTape*& tape) {
  if (!tape) return;
  FreeSide(tape->side1Songs);
  FreeSide(tape->side2Songs);
  delete tape;
  platform::heap().Give(kMixTapeSize);
  tape = nullptr;
}

MixSong* NewMixSong() {
  if (!platform::heap().Take(kMixSongSize)) return nullptr;
  return new MixSong();
}

// Does not follow or mend links: a song still on a side must be unlinked first, or its next saved.
void FreeMixSong(MixSong*& song) {
  if (!song) return;
  delete song;
  platform::heap().Give(kMixSongSize);
  song = nullptr;
}

// Returns the head itself by reference, so that appending and unlinking can change it.
MixSong*& SideSongs(MixTape& tape, int side) {
  return side == 2 ? tape.side2Songs : tape.side1Songs;
}

MixSong* SideSongs(const MixTape& tape, int side) {
  return side == 2 ? tape.side2Songs : tape.side1Songs;
}

int CountMixSongs(const MixTape& tape, int side) {
  int n = 0;
  for (const MixSong* s = SideSongs(tape, side); s; s = s->next) ++n;
  return n;
}

MixSong* MixSongAt(const MixTape& tape, int side, int position) {
  if (position < 1) return nullptr;
  MixSong* s = SideSongs(tape, side);
  for (int i = 1; s && i < position; ++i) s = s->next;
  return s;
}

// Positions count from 1, as in MixSongAt; 0 means the song is not on this side.
int MixSongPosition(const MixTape& tape, int side, const MixSong* song) {
  int n = 1;
  for (const MixSong* s = SideSongs(tape, side); s; s = s->next, ++n)
    if (s == song) return n;
  return 0;
}

// Gives the song itself back when it is the first or not on this side. For a null song the walk
// ends at the last song, which is returned.
MixSong* PreviousMixSong(const MixTape& tape, int side, MixSong* song) {
  MixSong* s = SideSongs(tape, side);
  if (!s || s == song) return song;
  while (s->next && s->next != song) s = s->next;
  return s->next == song ? s : song;
}

MixSong* LastMixSong(const MixTape& tape, int side) {
  MixSong* s = SideSongs(tape, side);
  while (s && s->next) s = s->next;
  return s;
}

// Clearing next keeps an old tail from coming along. The song must not be on a side any more. On
// an empty side it becomes the head.
void AppendMixSong(MixTape& tape, int side, MixSong* song) {
  song->next = nullptr;
  MixSong* last = LastMixSong(tape, side);
  (last ? last->next : SideSongs(tape, side)) = song;
}

// Walking the links rather than the songs lets the head be replaced like any other. The song is
// not freed: it is the caller's again.
bool UnlinkMixSong(MixTape& tape, int side, MixSong* song) {
  for (MixSong** link = &SideSongs(tape, side); *link; link = &(*link)->next)
    if (*link == song) {
      *link = song->next;
      song->next = nullptr;
      return true;
    }
  return false;
}

PlayTime SideTotal(const MixTape& tape, int side) {
  SideSums sums = SumSide(tape, side);
  return {Narrow(sums.minutes), Narrow(sums.seconds)};
}

// Negative once the side is overrun. With 45 minutes and songs of 43:30 it is 2700 - 2610 = 90.
int64_t SideRoomSeconds(const MixTape& tape, int side) {
  SideSums sums = SumSide(tape, side);
  return int64_t{tape.sideMinutes} * 60 - (sums.minutes * 60 + sums.seconds);
}

PlayTime SideRemaining(const MixTape& tape, int side) {
  int64_t room = SideRoomSeconds(tape, side);
  return {Narrow(room / 60), Narrow(room % 60)};
}

// Choice 0 tries side 1, then side 2; an exact fit counts. With room for 100 and 300 seconds, a
// song of 200 goes to side 2 for choice 0 but finds the side full for choice 1.
Fit ChooseSide(const MixTape& tape, int64_t lengthSeconds, int sideChoice) {
  if (sideChoice < 0 || sideChoice > 2) return Fit::kRefused;
  if (lengthSeconds <= SideRoomSeconds(tape, 1) && sideChoice != 2) return Fit::kSide1;
  if (lengthSeconds <= SideRoomSeconds(tape, 2) && sideChoice != 1) return Fit::kSide2;
  return sideChoice == 0 ? Fit::kNowhere : Fit::kSideFull;
}

void RemainingPerSide(const MixTape& tape, PlayTime& side1, PlayTime& side2) {
  // Whole seconds split toward zero: the same as borrowing a minute while the
  // side has room, and the plain size of an overrun once it has none.
  side1 = SideRemaining(tape, 1);
  side2 = SideRemaining(tape, 2);
}

std::string FormatPlayTime(int minutes, int seconds) {
  if (minutes >= 0 && seconds >= 0) return PlainPlayTime(minutes, seconds);
  // Joining both parts first gives a single sign: -1 and -30 make -90, shown as "-1:30", and 2 and
  // -10 make 110, shown as "1:50".
  long long total = static_cast<long long>(minutes) * 60 + seconds;
  std::string sign = total < 0 ? "-" : "";
  if (total < 0) total = -total;
  return sign + PlainPlayTime(total / 60, total % 60);
}

}  // namespace mixtape
