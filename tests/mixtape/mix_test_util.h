// Small builders for mix tape tests.
#pragma once
#include <string>

#include "mixtape/mix_tape.h"

namespace mixtest {

// Appends a song to a side; the texts default to something recognisable.
inline mixtape::MixSong* Put(mixtape::MixTape& tape, int side, int minutes, int seconds,
                             const std::string& title = "Song", const std::string& artist = "Artist",
                             const std::string& release = "Release") {
  mixtape::MixSong* s = mixtape::NewMixSong();
  s->songTitle = title;
  s->artistName = artist;
  s->releaseTitle = release;
  s->minutes = static_cast<int16_t>(minutes);
  s->seconds = static_cast<int16_t>(seconds);
  mixtape::AppendMixSong(tape, side, s);
  return s;
}

// n songs "S1".."Sn" of 3:00 each ("<prefix>1" ...).
inline void PutMany(mixtape::MixTape& tape, int side, int n, const std::string& prefix = "S") {
  for (int i = 1; i <= n; ++i) Put(tape, side, 3, 0, prefix + std::to_string(i));
}

// The titles of a side, joined with commas.
inline std::string Titles(const mixtape::MixTape& tape, int side) {
  std::string out;
  for (const mixtape::MixSong* s = mixtape::SideSongs(tape, side); s; s = s->next)
    out += (out.empty() ? "" : ",") + s->songTitle.str();
  return out;
}

}  // namespace mixtest
