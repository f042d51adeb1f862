// The help file reader on arbitrary bytes: every topic number the program asks
// for, and one no header can hold.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ui/help_viewer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (int topic : {0, 1, 2, 3, 5, 6, 7, 99, 100}) {
    ui::HelpTopic t = ui::FindHelpTopic(bytes, topic);
    if (t.lines.size() > ui::kHelpMaxLines) __builtin_trap();
    if (t.Pages() < 1 || t.Pages() > ui::kHelpMaxPages) __builtin_trap();
    if (t.status == ui::HelpTopic::kNotInFile && (!t.lines.empty() || !t.title.empty())) __builtin_trap();
    for (const auto& line : t.lines)
      if (line.size() > 255 || line.find('\n') != std::string::npos) __builtin_trap();
  }
  return 0;
}
