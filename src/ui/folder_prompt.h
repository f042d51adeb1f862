// The prompt for a folder's path: the file prompt's box made wide enough for
// a path.
#pragma once
#include <string>

namespace ui {

// The longest path the prompt takes.
constexpr int kFolderPathLength = 68;

// Asks for a folder's path (in: the proposed one) in a box over rows 3-10
// with `currentFolder` shown under the field; gives back the text typed,
// also through `folder`. Nothing is checked here.
std::string AskFolderName(const std::string& statusAsking, const std::string& title,
                          const std::string& currentFolder, const std::string& statusAfter,
                          std::string& folder);

}  // namespace ui
