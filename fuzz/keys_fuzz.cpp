// The terminal's key decoder on any bytes, with the Escape delay running out
// wherever a byte 0xFF stands: it must not crash or hold bytes without end,
// and what it hands out are DOS key codes, an extended key always as 0 and
// a scan code. A character kept beside a code stands only behind a refused
// character's scan code, and is one code page 437 lacks.
#include <cstdint>
#include <cstdlib>

#include "platform/key_decoder.h"
#include "platform/keyboard.h"
#include "platform/terminal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::KeyDecoder decoder;
  bool scanNext = false;
  auto drain = [&] {
    while (decoder.HasCode()) {
      int code = decoder.NextCode();
      if (code < 0 || code > 255) std::abort();
      if (char32_t typed = decoder.LastTypedChar()) {
        if (!scanNext || code != platform::key::kRefusedChar) std::abort();
        if (typed < 0xA0 || typed > 0x10FFFF || (typed >= 0xD800 && typed <= 0xDFFF)) std::abort();
        if (platform::UnicodeToCp437(typed) > 0) std::abort();
      }
      scanNext = !scanNext && code == 0;
    }
  };
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0xFF && i + 1 < size && data[i + 1] == 0xFF) {
      decoder.Timeout();
      ++i;
    } else {
      decoder.Feed(data[i]);
    }
    drain();
  }
  decoder.Timeout();
  drain();
  if (decoder.Waiting() || scanNext) std::abort();  // a timeout decides everything held
  return 0;
}
