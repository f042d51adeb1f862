// The printable mix tape label (.VYL in the mix tape directory).
#pragma once
#include <string>

namespace mixtape {

struct MixTape;

// Asks its questions and writes the label file of the tape.
void WriteMixLabel(const MixTape& tape, const std::string& tapeName, const std::string& dateText);

}  // namespace mixtape
