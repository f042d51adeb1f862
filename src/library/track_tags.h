// What a music file's tags say, read through TagLib: the one place of the
// program that speaks to it. Headless: a path or bytes in, the fields out,
// what went wrong given back as a value.
#pragma once
#include <string>
#include <string_view>

namespace library {

// The fields the catalog is built from, in UTF-8 as TagLib gives them.
struct TrackTags {
  bool hasTags = false;  // any of the common fields is set
  std::string title, artist, albumArtist, album, composer, genre;
  unsigned year = 0, track = 0, disc = 0;
  bool compilation = false;
  long lengthMs = 0;  // the audio's own length, never a tag
};

enum class TagRead {
  kRead,        // the fields are filled
  kCannotOpen,  // the file could not be opened (error: errno)
  kDamaged,     // TagLib cannot make sense of it as its kind of file
  kNoAudio,     // a file of its kind, but without audio TagLib can measure
  kTooMuch,     // TagLib read kMostBytesRead of it and had not done
};

// What TagLib may read of one file: its tags and the few frames that tell
// the audio's length lie well inside it, and a file that asks for more (a
// huge file of zeros, say) is not read to its end.
inline constexpr long long kMostBytesRead = 32LL * 1024 * 1024;

struct TagReadResult {
  TagRead outcome = TagRead::kRead;
  int error = 0;
};

// Whether a file name ends in the extension of an audio file TagLib reads
// (MP3, FLAC, Ogg Vorbis, Opus, MP4/M4A, WMA, WAV, AIFF and the other audio
// kinds it knows), whatever its case.
bool IsAudioFileName(std::string_view name);

// Reads the file at a host path: only an ordinary file on a file system that
// keeps its bytes (not one the kernel makes up as it is read, /proc or /sys).
TagReadResult ReadTrackFile(const std::string& hostPath, TrackTags& tags);
// The same for bytes in memory read as a file of that name, whose extension
// picks the kind as it does for a file (the fuzz target, tests).
TagReadResult ReadTrackBytes(std::string_view bytes, const std::string& name, TrackTags& tags);

// Why a file was not read, for a person ("damaged: not a readable FLAC file").
std::string TagReadText(const TagReadResult& result, std::string_view name);

// The leading number of a disc or track text: "2/3" is 2, "" or "A" 0.
unsigned LeadingNumber(std::string_view text);

}  // namespace library
