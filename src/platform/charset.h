// The two kinds of catalog text: code page 437 bytes, as the DOS program keeps
// them, and UTF-8 in NFC for a Unicode catalog (a file that starts with the
// UTF-8 byte order mark). Text is always handed on with the kind it is in.
#pragma once
#include <cstdint>
#include <string_view>

namespace platform {

enum class Charset : uint8_t { kCp437, kUtf8 };

// Bytes together with the charset they are in.
struct TextView {
  std::string_view bytes;
  Charset charset;
};

// The first bytes of a Unicode catalog file (U+FEFF as UTF-8).
inline constexpr std::string_view kUnicodeMark = "\xEF\xBB\xBF";

}  // namespace platform
