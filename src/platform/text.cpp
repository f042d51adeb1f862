/*
 * Upper-cases only the ASCII letters, so accented code page 437 letters stay unchanged.
 */
#include "platform/text.h"

namespace platform {

std::string UpperCase(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace platform
