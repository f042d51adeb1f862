#include "app/command_line.h"

#include <cstdlib>
#include <string_view>

namespace app {

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine cl;
  bool haveName = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg.rfind("--heap=", 0) == 0) {
      std::string value(arg.substr(7));
      char* end = nullptr;
      long long kib = std::strtoll(value.c_str(), &end, 10);
      // The accounted heap must hold at least the reserve a record needs;
      // more than 16 MiB is nothing a DOS machine ever had.
      if (value.empty() || *end != '\0' || kib < 1 || kib > 16384)
        cl.error = "--heap takes a size in KiB from 1 to 16384";
      else
        cl.heapBytes = kib * 1024;
    } else if (!haveName) {
      // Further arguments are ignored, as they always were.
      cl.configName = std::string(arg);
      haveName = true;
    }
  }
  return cl;
}

}  // namespace app
