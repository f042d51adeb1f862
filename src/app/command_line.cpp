#include "app/command_line.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/heap.h"

namespace app {

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine cl;
  bool haveName = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg.rfind("--heap=", 0) == 0) {
      std::string value(arg.substr(7));
      char* end = nullptr;
      errno = 0;
      long long kib = std::strtoll(value.c_str(), &end, 10);
      // The accounted heap must hold at least the reserve a record needs;
      // 4 GiB holds any collection a person owns.
      constexpr long long kMaxKib = platform::Heap::kMaxCapacity / 1024;
      if (value.empty() || *end != '\0' || errno == ERANGE || kib < 1 || kib > kMaxKib)
        cl.error = "--heap takes a size in KiB from 1 to " + std::to_string(kMaxKib);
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
