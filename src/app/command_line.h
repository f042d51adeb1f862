// The command line: vinylary [CONFIG] [--heap=N]
#pragma once
#include <cstdint>
#include <string>

namespace app {

struct CommandLine {
  std::string configName = "DEFAULT";  // base name of the configuration file
  int64_t heapBytes = 640 * 1024;
  std::string error;  // set when an option cannot be understood
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

}  // namespace app
