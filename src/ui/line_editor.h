// The one single-line editor all typed input goes through, and its helpers.
#pragma once
#include <string>

#include "platform/text.h"

namespace ui {

// Edits a text at (column, row) of the current text region; Enter is the only
// way out. Returns the edited text.
std::string EditLine(int column, int row, int maxLength, const std::string& initial,
                     int startPosition, bool insertMode, int foreground, int background);
using platform::UpperCase;
// Codes 32 to 126.
bool IsPrintable(int key);
// A character typed into a text: the printable ones and the letters and signs
// of code page 437 above them (128-255: é as 130, ö as 148, ...).
bool IsTypedChar(int key);
// Where an edit opened by a key starts: a typed character goes in front of the
// old text, which is then cut to maxLength, and editing starts at position 2;
// any other key (Enter) leaves the text and starts at position 1.
int StartEditWith(int key, std::string& text, int maxLength);

}  // namespace ui
