// The catalog file (.VYD) and its backup (.VYB).
#pragma once

struct AppState;

namespace catalog {

// Asks for a file name and replaces the catalog by the file's contents.
void LoadCatalog(AppState& s);
// Asks for a file name and writes the catalog, making the backup first when
// the configuration asks for it.
void SaveCatalog(AppState& s);

}  // namespace catalog
