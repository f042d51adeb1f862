// The file-name prompt every load and save uses, with its directory listing.
#pragma once
#include <string>

namespace ui {

// Lists the files of path matching "*" + extension that the prompt can open
// by their names (a base of at most 8 characters, no folder) and that are
// not the program's own (recovery copies "~NAME", temporary files); leaves
// its window open.
void ShowDirectory(const std::string& path, const std::string& extension);
// Asks for a base name (at most 8 characters); the name is given back both as
// the result and through `name` (in: the proposed name).
std::string AskFileName(const std::string& path, const std::string& statusAsking,
                        const std::string& title, const std::string& extension,
                        const std::string& statusAfter, std::string& name);

}  // namespace ui
