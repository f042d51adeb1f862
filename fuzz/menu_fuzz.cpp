// The menu file reader on any bytes: no crash and no stack overflow however
// deep the nesting, no level kept below the drop-downs, a file too deep for
// the heap refused with an empty tree, and every level given back.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/dos_file.h"
#include "platform/machine.h"
#include "ui/menu.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int64_t heapBefore = platform::heap().Used();
  {
    ui::MenuTree tree;
    platform::dos::TextReader in(ui::kMenuFileLine);
    in.OpenBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    int rc = ui::ReadMenu(in, tree);
    if (rc != 0 && rc != platform::dos::kNotEnoughMemory) std::abort();
    if (rc != 0 && (ui::BarEntryCount(tree) != 0 ||
                    platform::heap().Used() - heapBefore != ui::kMenuLevelSize))
      std::abort();
    const int bars = ui::BarEntryCount(tree);
    if (bars > ui::kMenuSlots) std::abort();
    for (int n = 1; n <= bars; ++n) {
      const ui::MenuItem& item = tree.top->items[static_cast<size_t>(n - 1)];
      if (ui::CommandCount(item) > ui::kMenuSlots) std::abort();
      (void)ui::BarColumn(tree, n);
      if (item.submenu)
        for (const ui::MenuItem& command : item.submenu->items)
          if (command.submenu) std::abort();  // a level the menu cannot show
    }
  }
  if (platform::heap().Used() != heapBefore) std::abort();
  return 0;
}
