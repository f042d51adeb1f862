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

// A song on the tape: a copy of what the catalog held when it was added, never
// a link into the catalog.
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
  FixedString<35> side2Title;  // empty: one title for both sides
  MixSong* side1Songs = nullptr;
  MixSong* side2Songs = nullptr;
};

constexpr int64_t kMixSongSize = 61 + 36 + 51 + 2 + 2 + 4;
constexpr int64_t kMixTapeSize = 2 + 36 + 36 + 4 + 4;

// A new empty tape: 45 minutes a side, empty titles, no songs; nullptr when
// the heap has no room for it.
MixTape* NewMixTape();
// Releases both sides and the tape; the link becomes empty.
void FreeMixTape(MixTape*& tape);

// A new song with empty texts and no length, or nullptr when the heap has no
// room for it (nothing is shown).
MixSong* NewMixSong();
// One song, not its successors; the link becomes empty.
void FreeMixSong(MixSong*& song);

// The head of a side's list (side 2 for 2, side 1 for anything else).
MixSong*& SideSongs(MixTape& tape, int side);
MixSong* SideSongs(const MixTape& tape, int side);

int CountMixSongs(const MixTape& tape, int side);
// The song at a 1-based position, nullptr for 0 or beyond the last song.
MixSong* MixSongAt(const MixTape& tape, int side, int position);
// 1-based position of a song on the side, 0 when it is not there.
int MixSongPosition(const MixTape& tape, int side, const MixSong* song);
// The song before it; the song itself when it is the first.
MixSong* PreviousMixSong(const MixTape& tape, int side, MixSong* song);
MixSong* LastMixSong(const MixTape& tape, int side);
// Appends a song to the end of the side.
void AppendMixSong(MixTape& tape, int side, MixSong* song);
// Takes a song out of the side's list; false when it is not on the side.
bool UnlinkMixSong(MixTape& tape, int side, MixSong* song);

// A playing time as minutes and seconds.
struct PlayTime {
  int minutes = 0;
  int seconds = 0;
};

// The side's songs added up, the seconds carried into minutes.
PlayTime SideTotal(const MixTape& tape, int side);
// Room left on the side in whole seconds; below zero when it is overrun. Wide
// enough for any side length the window or a file can give.
int64_t SideRoomSeconds(const MixTape& tape, int side);
// The room as minutes and seconds, both truncated toward zero, so an overrun
// of 90 seconds gives -1 and -30.
PlayTime SideRemaining(const MixTape& tape, int side);
inline bool SideOverrun(const MixTape& tape, int side) { return SideRoomSeconds(tape, side) < 0; }

// Where a song of the given length goes under the fit rules.
enum class Fit {
  kSide1,     // appended to side 1
  kSide2,     // appended to side 2
  kNowhere,   // side choice 0 and neither side has room
  kSideFull,  // the chosen side has no room: ask before adding
  kRefused,   // not a side choice at all
};
Fit ChooseSide(const MixTape& tape, int64_t lengthSeconds, int sideChoice);

// Time left on each side as the release window reports it: an overrun reads
// as a minus sign and its size (-1 and -30 for 46:30 on a 45-minute side).
void RemainingPerSide(const MixTape& tape, PlayTime& side1, PlayTime& side2);
// "4:07", "125:30"; a negative time as "-" and its size ("-1:30", "-0:30").
std::string FormatPlayTime(int minutes, int seconds);

}  // namespace mixtape
