// What a command of the command line needs around it when it runs without a
// screen: a machine for the records' heap and the configuration read as the
// program reads it at start-up.
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "catalog/records.h"
#include "platform/machine.h"

namespace app {

// Nothing is shown, no key is waited for (a keyboard that runs dry throws
// rather than hangs), the real clock; a record that cannot be made is told by
// the command's own message, never by the window's box. A machine and a
// report already there come back afterwards. A fatal signal (SIGTERM,
// SIGHUP, SIGINT, a crash) removes the temporary files of unfinished writes
// before the command ends.
class BatchMachine {
 public:
  explicit BatchMachine(int64_t heapBytes);
  ~BatchMachine();
  BatchMachine(const BatchMachine&) = delete;
  BatchMachine& operator=(const BatchMachine&) = delete;

 private:
  catalog::MemoryReport previousReport_;
  std::unique_ptr<platform::Machine> previous_;
};

// "vinylary: TEXT" on its own line.
void SayTo(std::FILE* err, const std::string& text);

// A count and its noun as a summary reads them: "1 artist", "2 artists",
// "0 artists".
std::string Counted(long n, const char* one, const char* many);

// BASE.VYC into the program's configuration, its trouble told on err; the
// built-in one when it is missing or corrupt. Paging is off: a command keeps
// its records in memory.
void ReadBatchConfiguration(const std::string& baseName, std::FILE* err);

}  // namespace app
