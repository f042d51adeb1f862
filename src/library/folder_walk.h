// A walk through a music folder and everything below it, in a fixed order:
// each folder's entries sorted by name (numbers by their value, so "2" comes
// before "10"), its subfolders entered where they come. Links are followed,
// but never round a loop and never twice to the same folder; folders that
// cannot be read are told, never stop the walk. Hidden entries (a name that
// starts with a dot) are passed over, as music players do.
//
// What it holds: the entries of each folder on the way down from the top,
// and the folders reached through a link from outside the music folder.
#pragma once
#include <string>
#include <string_view>

namespace library {

class WalkVisitor {
 public:
  virtual ~WalkVisitor() = default;
  // An audio file (by its name, see IsAudioFileName): its path, the path of
  // its folder and its name.
  virtual void File(const std::string& path, const std::string& folder, std::string_view name) = 0;
  // An audio file's name on something that cannot be read as a file.
  virtual void FileSkipped(const std::string& /*path*/, const std::string& /*why*/) {}
  // A folder or a link not followed, and why.
  virtual void NotFollowed(const std::string& /*path*/, const std::string& /*why*/) {}
};

// Walks `root`; false (errno in `error`) when it cannot be read as a folder.
bool WalkFolder(const std::string& root, WalkVisitor& visitor, int& error);

// Names in the walk's order: byte by byte, but runs of digits by their value.
bool NaturalLess(std::string_view a, std::string_view b);

// The last part of a folder's path as a person names it ("." is the name of
// the current folder).
std::string FolderName(const std::string& folder);

}  // namespace library
