// Files that a kernel makes up as they are read (/proc, /sys and their
// like): they pass for ordinary files, but their sizes say nothing of what
// they give (0, or a page, whatever they hold), a read of some never ends
// (/proc/self/pagemap) and of others fails by design (/proc/self/mem). No
// catalog, configuration or music file is one of them.
#pragma once
#include <string>

namespace platform {

// Whether the open file lies on such a file system. False where that
// cannot be told (the file is then read as any other).
bool OnPseudoFileSystem(int fd);
// The same for a path, following links.
bool OnPseudoFileSystem(const std::string& path);

}  // namespace platform
