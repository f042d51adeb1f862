// Save Config as the user meets it: the file written, a failure in the error box.
#pragma once
#include <string>

namespace config {

// Writes the whole configuration under baseName (cut to 8) + ".VYC" in the
// current directory; a file that cannot be written is reported in the box.
void SaveConfig(const std::string& baseName);

}  // namespace config
