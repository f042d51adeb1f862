/*
 * Looks for a data file under the name as given, then in a share folder found from the running
 * executable's path; an empty string passes a failure up.
 */
#include "platform/data_files.h"

#include <unistd.h>

#include <filesystem>

#include "platform/dos_file.h"

namespace platform {

std::string ExecutableDir() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  return exe.parent_path().string();
}

std::string InstalledDataFile(const std::string& name) {
  std::string dir = ExecutableDir();
  // An empty folder would otherwise turn the path into /../share, searched from the root.
  if (dir.empty()) return "";
  std::string installed = dir + "/../share/vinylary/" + name;
  return dos::Exists(installed) ? installed : "";
}

std::string FindDataFile(const std::string& name) {
  if (dos::Exists(name)) return name;
  std::string installed = InstalledDataFile(name);
  return installed.empty() ? name : installed;
}

}  // namespace platform
