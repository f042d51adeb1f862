// The configuration reader on any bytes: no crash, no folder holding a NUL,
// and the configuration it read is written and read back the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "config/config_file.h"
#include "config/program_config.h"
#include "platform/dos_file.h"

namespace {

config::ProgramConfig Read(std::string_view bytes, const config::ProgramConfig& defaults) {
  config::ProgramConfig c = defaults;
  platform::dos::TextReader in(platform::dos::TextReader::kDosLine);
  in.OpenBytes(bytes);
  config::ConfigReadProgress quiet;
  if (config::ReadConfig(in, c, quiet) != 0) std::abort();  // bytes cannot fail to read
  return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const config::ProgramConfig defaults = [] {
    config::SetDefaultConfig();
    return config::Config();
  }();
  const config::ProgramConfig first =
      Read(std::string_view(reinterpret_cast<const char*>(data), size), defaults);
  const std::string text = config::ConfigText(first);
  const config::ProgramConfig second = Read(text, defaults);
  if (!(second == first)) std::abort();
  if (config::ConfigText(second) != text) std::abort();
  // No folder holds a NUL: names built on it would be cut where the system reads them.
  for (const auto* dir : {&first.mixTapeDir, &first.cdLabelDir, &first.databaseDir, &first.swapDir})
    if (dir->view().find('\0') != std::string_view::npos) std::abort();
  // Index texts stay inside their tables for any number the file held.
  for (int i = -2; i <= config::kMaxStyles + 2; ++i) (void)config::StyleName(i);
  for (int i = -2; i <= config::kMaxMedia + 2; ++i) (void)config::MediaName(i);
  return 0;
}
