/*
 * Saves the configuration and shows a box naming the file only when it cannot be written.
 */
#include "commands/config_commands.h"

#include "config/config_file.h"
#include "ui/message_box.h"

namespace config {

void SaveConfig(const std::string& baseName) {
  ConfigWriteResult result = WriteConfigFile(baseName);
  if (!result.written) ui::ShowError("Can't write config data to", "\"" + result.fileName + "\"!");
}

}  // namespace config
