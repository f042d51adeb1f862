// The modal boxes every window reports through, and the message area in the
// bottom row. Each box restores the screen it covered when it closes.
#pragma once
#include <string>

namespace ui {

// Colours of the screen unit's own text output (clearing, writing at the cursor).
void SetTextColors(int foreground, int background);
// Row 25, columns 12-63: cleared, then the text centred in light red on black;
// a text of more than the area's 52 cells is cut to 49 and "...".
void ShowStatus(const std::string& text);
// ShowStatus, one keystroke, then the area cleared.
void StatusAndWait(const std::string& text);
// StatusAndWait("Hit any key to continue. . .").
void WaitAnyKey();
// A divider joined to the double frame on the given row of the top window.
void DrawDivider(int windowRow, int width);
// The Yes/No box; No is the starting choice and only Enter leaves it.
bool AskYesNo(const std::string& question);
// The two-line "Error Message" box with its two tones.
void ShowError(const std::string& line1, const std::string& line2);
// The three-line "Information" box.
void ShowInfo(const std::string& line1, const std::string& line2, const std::string& line3);

}  // namespace ui
