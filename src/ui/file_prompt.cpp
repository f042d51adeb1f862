#include "ui/file_prompt.h"

#include "platform/dos_file.h"
#include "ui/line_editor.h"
#include "ui/message_box.h"
#include "ui/window_kit.h"

namespace ui {

namespace {

constexpr int kNamesPerRow = 8;
constexpr int kListRows = 6;  // rows 15-20, inside the bottom frame on row 21

// The base name as DOS shows it: up to the first dot, at most 8, padded.
std::string DisplayName(const std::string& fileName) {
  std::string base = fileName.substr(0, fileName.find('.'));
  if (base.size() > 8) base.resize(8);
  base.resize(8, ' ');
  return UpperCase(base);
}

// Whether a file is one the user may pick: what the prompt can open by
// typing its name, and none of the program's own. Its name is a base of one
// to 8 characters the line editor types (no dot, no path separator) and the
// extension listed; the program's own files (recovery copies "~NAME", the
// temporary files of a save ".VYTMP-...") begin with "~" or ".". A folder
// cannot be opened as a file.
bool Listed(const platform::dos::DirEntry& entry, const std::string& extension) {
  if (entry.directory) return false;
  const std::string& name = entry.name;
  const size_t dot = name.find('.');
  const std::string base = name.substr(0, dot);
  const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
  if (base.empty() || base.size() > 8 || UpperCase(ext) != UpperCase(extension)) return false;
  if (base[0] == '~') return false;
  for (unsigned char c : base)
    if (c < 32 || c == 127 || c == '/' || c == '\\') return false;
  return true;
}

// A long directory path would run over the frame and stay on the screen after
// the window has given back what it covered; cut it to the interior.
std::string FitInside(const std::string& text, int width) {
  const size_t cells = static_cast<size_t>(width - 2);
  return text.size() > cells ? text.substr(0, cells) : text;
}

}  // namespace

void ShowDirectory(const std::string& path, const std::string& extension) {
  const uint8_t blackOnGreen = ColorAttr(0, 2);
  OpenWindow(12, 4, 10, 74, blackOnGreen, blackOnGreen, kFrameDouble, kShadowLowerLeft, 1);
  DrawDivider(2, 74);
  const std::string pattern = platform::dos::PathIn(path, "*" + extension);
  CenterAt(13, 4, 78, FitInside("Directory: " + pattern, 74), ColorAttr(15, 2));

  int shown = 0;
  for (const auto& entry : platform::dos::FindFiles(pattern)) {
    if (!Listed(entry, extension)) continue;
    int r = shown / kNamesPerRow + 1;
    if (r > kListRows) break;
    int c = shown % kNamesPerRow;
    WriteAt(14 + r, 6 + 9 * c, DisplayName(entry.name), blackOnGreen);
    ++shown;
  }
}

std::string AskFileName(const std::string& path, const std::string& statusAsking,
                        const std::string& title, const std::string& extension,
                        const std::string& statusAfter, std::string& name) {
  const uint8_t blackOnGreen = ColorAttr(0, 2);
  ShowDirectory(path, extension);
  OpenWindow(3, 20, 8, 40, blackOnGreen, blackOnGreen, kFrameDouble, kShadowLowerLeft, 1);
  ShowStatus(statusAsking);
  DrawDivider(2, 40);
  CenterAt(4, 20, 60, FitInside(title, 40), ColorAttr(15, 2));
  CenterAt(6, 20, 60, FitInside("Enter filename (xxxxxxxx)[" + extension + "]):", 40),
           blackOnGreen);
  CenterAt(9, 20, 60, FitInside("Path: " + path, 40), blackOnGreen);
  SetAreaAttr(7, 36, 1, 8, ColorAttr(15, 0));

  std::string typed = EditLine(16, 4, 8, name, 1, true, 15, 0);

  CloseWindow();
  CloseWindow();
  ShowStatus(statusAfter);
  name = typed;
  return typed;
}

}  // namespace ui
