// The ncursesw back end: shows the screen model on a real terminal and reads
// its keys. Only changed cells are sent, before every key read.
#pragma once
#include <cstdint>
#include <string>

#include "platform/screen.h"

namespace platform {

// Puts a machine on the real terminal (alternate screen, raw mode, keys read
// as bytes, short Escape delay) and installs it. False when stdin/stdout is
// no terminal, when curses does not know it, or when it cannot show the
// screen (no cursor addressing, no reverse video or colours).
bool InstallTerminalMachine(int64_t heapBytes);
// Why InstallTerminalMachine refused, as a line for standard error (without
// the program's name), naming what the terminal needs.
std::string TerminalRefusal();

// Gives the terminal back in its old state. With keepText the text of the
// plain screen (rows up to the cursor row, trailing blanks cut) is printed on
// the normal screen afterwards, so the exit screen stays visible.
void ShutdownTerminal(bool keepText);

// The I/O error exit: restores the terminal, writes one line naming the
// failed operation and file ("I/O error 2 opening MENU.DAT: file not found",
// the name's control bytes escaped) and exits with the DOS error code.
[[noreturn]] void IoErrorExit(int code, const std::string& operation, const std::string& file);

// The glyph of a code page 437 character (0 gives a blank, 1..31 and 127 the
// PC's symbols), and back: the code of a Unicode character, -1 when code page
// 437 has none. Only codes 32 and up come back, so no typed symbol turns into
// a control key.
char32_t Cp437ToUnicode(uint8_t code);
int UnicodeToCp437(char32_t cp);
// Text from outside (a file name) made safe for a terminal line: control
// bytes as \x1b and the like, every other code as its glyph in UTF-8.
std::string EscapeControls(const std::string& text);
// Code page 437 text as UTF-8.
std::string Cp437ToUtf8(const std::string& text);

// What the terminal draws for a cell: a character and its marks, as curses
// takes them, once across both halves of a wide character (wide) or once in
// each of its cells. A code page 437 glyph is drawn as it always was. On a
// terminal limited to code page 437's glyphs any other character is the
// square; where the terminal's own width of a character (terminalColumns,
// wcwidth's answer) is not the screen's, it is the replacement character,
// so that no column after it moves.
struct CellGlyph {
  char32_t chars[3] = {};
  int count = 1;
  bool wide = false;
};
CellGlyph ChooseGlyph(const Cell& cell, bool limitedGlyphs, int (*terminalColumns)(char32_t));
// Whether a terminal shows only code page 437's glyphs, told by TERM and the
// character set of the user's own locale: a VT terminal, or the Linux
// console outside a UTF-8 locale (its font then holds the PC's glyphs).
bool LimitedGlyphs(const char* term, const char* codeset);

}  // namespace platform
