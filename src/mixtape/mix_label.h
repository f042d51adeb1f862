// The printable mix tape label (.VYL in the mix tape directory): a cassette
// insert 41 characters wide with both sides' songs, the titles, the totals and
// the date.
#pragma once
#include <string>

namespace mixtape {

struct MixTape;

// The label's bytes, every line ending in CR LF.
std::string MixLabelText(const MixTape& tape, bool withArtist, bool withTimes,
                         const std::string& dateText);

}  // namespace mixtape
