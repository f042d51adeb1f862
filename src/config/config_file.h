// The self-describing configuration file (.VYC).
#pragma once
#include <cstdint>
#include <string>

namespace config {

// Fills the configuration from base + ".VYC", or with the defaults; writes its
// progress lines to the plain screen.
void LoadConfig(const std::string& baseName);
// Writes the whole configuration under baseName (cut to 8) + ".VYC" in the
// current directory.
void SaveConfig(const std::string& baseName);
// The name cut to n characters, then ":", then blanks up to n + 1 in all.
std::string MakeFieldLabel(const std::string& name, int n);
// A number value line: leading blanks skipped, the rest entirely a decimal
// integer (optional minus) in the 16-bit range, else 0.
int16_t ParseConfigNumber(const std::string& line);

}  // namespace config
