// Where the program's own data files (MENU.DAT, VINYLARY.HLP) are found: the
// current directory first, then ../share/vinylary beside the executable.
#pragma once
#include <string>

namespace platform {

// The DOS name to open for a data file: the name itself when the current
// directory holds it (in any case), else the installed copy when that
// exists, else the name itself (so opening it reports the file missing).
std::string FindDataFile(const std::string& name);

// The installed copy in ../share/vinylary beside the executable; empty when
// there is none.
std::string InstalledDataFile(const std::string& name);

// The folder of the running executable, empty when it cannot be told.
std::string ExecutableDir();

}  // namespace platform
