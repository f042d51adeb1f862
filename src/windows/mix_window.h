// The mix tape window: one side at a time, its songs, times and titles.
#pragma once
#include <cstdint>
#include <string>

struct AppState;

#include "state/command_result.h"

namespace ui {
class FieldTable;
class WindowHandle;
}  // namespace ui

namespace mixtape {

struct MixTape;
struct MixSong;

// Opens the window on side 1, runs its keys until Escape or a quit, closes it
// and sets mixSide to 0; the caller's windowMode is given back.
// kCatalogReplaced when a command run from it replaced the catalog.
CommandResult MixEditLoop(AppState& s);
// Erases the current tape and asks for the side length and the two titles.
void CreateMixTapeDialog(AppState& s);

// The drawing steps of the window, for the loop and for tests.
// Opens and draws the empty window; false when the window kit refused it.
bool OpenMixWindow(const ui::FieldTable& mixForm, ui::WindowHandle& window, bool grow);
void DrawMixWindow(const ui::FieldTable& mixForm, bool grow);
// Field 1 (the file name), 2 (side length), 3 (title of the side), 4 (side).
void ShowMixHeader(const ui::FieldTable& mixForm, const MixTape& tape, int side,
                   const std::string& fileName);
// The song list from a 1-based first position, its scroll marks and the times.
void ShowMixList(const ui::FieldTable& mixForm, const MixTape& tape, int side, int first);
// One list row (0-10) showing the song at a position.
void DrawMixRow(const MixSong& song, int row, int position, bool selected);
// The side's total and remaining time, an overrun in the error colour.
void ShowSideTimes(const MixTape& tape, int side);

// A whole number as the window and the new-tape dialog take it: leading blanks,
// an optional sign, decimal digits and nothing else, within 16 bits.
bool ParseWholeNumber(const std::string& text, int16_t& out);

}  // namespace mixtape
