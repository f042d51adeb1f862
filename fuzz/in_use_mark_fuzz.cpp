// The text of an in-use mark another process wrote, on any bytes: no crash, a
// process id that is one or 0, and a "since" text no longer than a box shows.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/dos_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  long pid = -1;
  std::string since;
  platform::dos::ReadMarkText(std::string_view(reinterpret_cast<const char*>(data), size), pid,
                              since);
  if (pid < 0 || since.size() > platform::dos::kMarkSinceLength) std::abort();
  return 0;
}
