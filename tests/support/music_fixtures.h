// Music files made by the tests themselves: short silent files of every
// kind the folder import reads, written with sox, lame, oggenc and opusenc
// (MP4 and ASF, which no Debian tool but a full media suite writes, byte by
// byte), then tagged through TagLib's API.
#pragma once
#include <filesystem>
#include <string>

namespace vytest {

// Whether the tools are there; `missing` names those that are not.
bool HaveAudioTools(std::string& missing);

// A silent file of the kind the name's extension says (mp3, flac, ogg,
// opus, m4a, wma, wav, aiff), `seconds` long.
bool MakeSilentFile(const std::filesystem::path& path, double seconds);

// Tags as a tagger writes them (UTF-8); empty fields are left out.
struct FixtureTags {
  std::string title, artist, albumArtist, album, composer, genre, disc;
  unsigned year = 0, track = 0;
  bool compilation = false;
};
bool TagFile(const std::filesystem::path& path, const FixtureTags& tags);

// The music folder of the tests, made in `dir` (see music_fixtures.cpp for
// what it holds): accented names, a compilation with an artist per track,
// two discs, a release without a year, files without tags, a damaged file,
// a hidden one and one that is no music. False with `why` when it could not
// be made.
bool MakeMusicFolder(const std::filesystem::path& dir, std::string& why);

// A folder of one song per artist, each artist tagged with a genre that
// names no default style by its whole name (Metal, Death Metal, Acid Jazz,
// Jazz+Funk, Modern Classical, Classic Rock, Alternative Rock, Bebop) and
// one of no style's family (Trip-Hop). The artists are "Artist 1" to
// "Artist 9" in that order.
bool MakeGenreFolder(const std::filesystem::path& dir, std::string& why);
extern const char* const kFolderGenres[9];

}  // namespace vytest
