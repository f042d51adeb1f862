#include "mixtape/mix_label.h"

#include "mixtape/mix_tape.h"

namespace mixtape {

// The label comes with the mix tape work.
void WriteMixLabel(const MixTape&, const std::string&, const std::string&) {}

}  // namespace mixtape
