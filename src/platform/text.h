// Text rules every layer shares: the program's texts are code page 437 bytes.
#pragma once
#include <string>

namespace platform {

// a-z to A-Z, every other character unchanged (as DOS stores file names).
std::string UpperCase(const std::string& text);

}  // namespace platform
