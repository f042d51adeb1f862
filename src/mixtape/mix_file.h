// The mix tape file (.VYT in the mix tape directory): both titles, the side
// length and the songs of both sides, one field per line.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace mixtape {

struct MixTape;

// What reading a tape came to.
enum class MixReadStatus {
  kOk,
  kBadFile,   // a number that is not one, or a record cut short
  kNoMemory,  // the heap had no room for the tape or a song
};

struct MixReadResult {
  MixReadStatus status = MixReadStatus::kOk;
  int line = 0;     // 1-based line where reading stopped short; 0 when it did not
  int records = 0;  // complete records read (a later one overwrites the first)
  MixTape* tape = nullptr;  // the tape read, the caller's to keep; nullptr on a failure
};

// The tape in the lines of a file (without their ends).
MixReadResult ReadMixTape(const std::vector<std::string>& lines);
// The same from a file's bytes, split as the DOS text reader splits them.
MixReadResult ReadMixTapeBytes(std::string_view bytes);
// The file's bytes for a tape, every line ending in CR LF.
std::string MixTapeBytes(const MixTape& tape);

// Lines ending in CR LF or LF; a character 26 ends the text; a last line
// without its end still counts.
std::vector<std::string> SplitTextLines(std::string_view bytes);

}  // namespace mixtape
