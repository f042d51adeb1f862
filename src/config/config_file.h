// The self-describing configuration file (.VYC).
#pragma once
#include <cstdint>
#include <string>

#include "platform/dos_file.h"

namespace config {

struct ProgramConfig;

// The core on its own, without a screen: what reading tells as it goes are
// the lines the start-up writes to the plain screen.
class ConfigReadProgress {
 public:
  virtual ~ConfigReadProgress() = default;
  // A message; endLine false for "Swapping Memory to ", which the swap
  // directory completes.
  virtual void Message(const std::string& /*text*/, bool /*endLine*/) {}
};

// Reads the value lines of a configuration file into c, which holds the
// defaults to start from. A blank directory line means the current directory
// (its full path); an empty one stays empty; a directory ends at a NUL byte.
// Returns 0, or the DOS error code
// of a failed read (the file is corrupt; the caller reverts to the defaults).
int ReadConfig(platform::dos::TextReader& in, ProgramConfig& c, ConfigReadProgress& progress);
// The whole file for a configuration, comments included.
std::string ConfigText(const ProgramConfig& c);

// Fills the configuration from base + ".VYC", or with the defaults; writes its
// progress lines to the plain screen.
void LoadConfig(const std::string& baseName);
// Writes the whole configuration under baseName (cut to 8) + ".VYC" in the
// current directory, through the safe write: a failure leaves the old file.
struct ConfigWriteResult {
  bool written = false;
  std::string fileName;  // the name written or tried, as shown in a message
};
ConfigWriteResult WriteConfigFile(const std::string& baseName);
// The name cut to n characters, then ":", then blanks up to n + 1 in all.
std::string MakeFieldLabel(const std::string& name, int n);
// A number value line: leading blanks skipped, the rest entirely a decimal
// integer (optional minus) in the 16-bit range, else 0.
int16_t ParseConfigNumber(const std::string& line);

}  // namespace config
