// The ncursesw back end: shows the screen model on a real terminal and reads
// its keys. Only changed cells are sent, before every key read.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

// Puts a machine on the real terminal (alternate screen, raw mode, keypad,
// short Escape delay) and installs it. False when stdin/stdout is no terminal.
bool InstallTerminalMachine(int64_t heapBytes);

// Gives the terminal back in its old state. With keepText the text of the
// plain screen (rows up to the cursor row, trailing blanks cut) is printed on
// the normal screen afterwards, so the exit screen stays visible.
void ShutdownTerminal(bool keepText);

// The I/O error exit: restores the terminal, writes one line naming the
// failed operation and file ("I/O error 2 opening MENU.DAT: file not found")
// and exits with the DOS error code.
[[noreturn]] void IoErrorExit(int code, const std::string& operation, const std::string& file);

}  // namespace platform
