// A new catalog from a folder of music files, as the user meets it: on the
// command line
//   vinylary [CONFIG] --import-folder DIR NEW[.VYD]
// with the notes on the error stream, and as the File menu's command, which
// asks for the folder and the catalog's name, shows its progress on the
// status rows and keeps the notes in NAME.LOG beside the catalog. The
// reading and the catalog's making are library::ImportFolder's.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "library/track_sort.h"

struct AppState;

namespace app {

// The exit code: 0 the catalog was written, 1 it was not (told on err). An
// existing catalog is never overwritten.
int ImportFolderToCatalog(const std::string& configName, const std::string& folder,
                          const std::string& catalogName, int64_t heapBytes, std::FILE* err,
                          const library::SortOptions& sort = {});

// The File menu's command. True when a catalog was made; `name` is then its
// base name in the database folder, for the caller to open it.
bool ImportMusicFolder(AppState& s, std::string& name);

}  // namespace app
