// A fresh folder under the system's temporary folder that a benchmark works
// in: it becomes the current folder, and the old one comes back and the
// folder is removed at the end.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace bench {

struct BenchDir {
  BenchDir() {
    old = std::filesystem::current_path();
    std::string t = (std::filesystem::temp_directory_path() / "vybench-XXXXXX").string();
    dir = mkdtemp(t.data());
    std::filesystem::current_path(dir);
  }
  ~BenchDir() {
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
  }
  BenchDir(const BenchDir&) = delete;
  BenchDir& operator=(const BenchDir&) = delete;
  std::filesystem::path old, dir;
};

}  // namespace bench
