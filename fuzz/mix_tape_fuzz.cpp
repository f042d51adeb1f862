// The mix tape reader on arbitrary bytes: it must end in an orderly way, and a
// tape it accepts must come back the same from the bytes it writes for it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "mixtape/mix_file.h"
#include "mixtape/mix_label.h"
#include "mixtape/mix_tape.h"
#include "platform/machine.h"

namespace {

// Everything the tape holds, in the file's own form.
std::string Contents(const mixtape::MixTape& tape) { return mixtape::MixTapeBytes(tape); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The reader takes its songs from the accounted heap; a large one, so that
  // a tape and its copy read back both fit.
  static platform::HeadlessMachine* machine = new platform::HeadlessMachine(64 << 20);
  (void)machine;

  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  int64_t used = platform::heap().Used();
  mixtape::MixReadResult read = mixtape::ReadMixTapeBytes(bytes);
  if (!read.tape) {
    if (read.status == mixtape::MixReadStatus::kOk || read.line < 1) std::abort();
    if (platform::heap().Used() != used) std::abort();  // a failed read keeps nothing
    return 0;
  }
  if (read.status != mixtape::MixReadStatus::kOk || read.records < 1) std::abort();

  std::string written = Contents(*read.tape);
  mixtape::MixReadResult again = mixtape::ReadMixTapeBytes(written);
  if (again.status == mixtape::MixReadStatus::kOk) {
    if (again.records != 1 || Contents(*again.tape) != written) std::abort();
    mixtape::FreeMixTape(again.tape);
  } else if (again.status != mixtape::MixReadStatus::kNoMemory) {
    std::abort();
  }
  // The label is built from whatever the file held.
  (void)mixtape::MixLabelText(*read.tape, size % 2 == 0, size % 3 == 0, "December 21, 1995");
  mixtape::FreeMixTape(read.tape);
  if (platform::heap().Used() != used) std::abort();
  return 0;
}
