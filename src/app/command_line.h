// The command line:
//   vinylary [--heap=N] [CONFIG]
//   vinylary [CONFIG] --export-csv CATALOG[.VYD]
//   vinylary [CONFIG] --import-csv FILE.csv NEW[.VYD]
//   vinylary --help | --version
#pragma once
#include <cstdint>
#include <string>

namespace app {

enum class CommandAction {
  kRun,        // the full-screen program
  kHelp,       // the usage on standard output
  kVersion,    // the version line on standard output
  kExportCsv,  // the catalog csvFrom as CSV on standard output
  kImportCsv,  // the CSV file csvFrom into the new catalog csvTo
};

struct CommandLine {
  CommandAction action = CommandAction::kRun;
  std::string configName = "DEFAULT";  // base name of the configuration file
  int64_t heapBytes = 640 * 1024;
  std::string csvFrom;  // --export-csv: the catalog; --import-csv: the CSV file
  std::string csvTo;    // --import-csv: the catalog to make
  std::string error;    // set when an option cannot be understood
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

// What --help prints, and what goes to standard error after a bad option.
std::string UsageText();
// What --version prints: the program's name and version on one line.
std::string VersionText();

// Exit code of a command line the program cannot make sense of.
constexpr int kUsageExitCode = 2;

}  // namespace app
