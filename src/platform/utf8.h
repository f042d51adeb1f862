// UTF-8, the encoding of today's terminals and text files, beside the code
// page 437 the program holds its text in.
#pragma once
#include <string>
#include <string_view>

namespace platform {

// Appends the UTF-8 bytes of a character.
inline void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | ((cp >> 18) & 0x07)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Outside UTF-8 text made safe to show (EscapeControls of terminal.h is the
// same for code page 437 text): control bytes (C0, DEL and the C1 controls
// U+0080..U+009F) written as \xNN, so a file cannot steer the terminal the
// text is shown on; past maxChars characters the text is cut, never inside
// one, and ends in "...".
inline std::string EscapeUtf8Controls(std::string_view utf8, size_t maxChars = std::string_view::npos) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  size_t shown = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    unsigned c = static_cast<unsigned char>(utf8[i]);
    if ((c & 0xC0) != 0x80 && ++shown > maxChars) {
      out += "...";
      break;
    }
    if (c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(utf8[i + 1]) < 0xA0) {
      c = static_cast<unsigned char>(utf8[++i]);
    } else if (c >= 0x20 && c != 0x7F) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    out += "\\x";
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 15]);
  }
  return out;
}

}  // namespace platform
