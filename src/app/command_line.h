// The command line:
//   vinylary [--heap=N] [CONFIG]
//   vinylary [CONFIG] --export-csv CATALOG[.VYD] [-o FILE]
//   vinylary [CONFIG] --import-csv FILE.csv NEW[.VYD]
//   vinylary [CONFIG] --import-folder DIR NEW[.VYD]
//   vinylary [CONFIG] --export-html CATALOG[.VYD] [-o FILE]
//   vinylary [CONFIG] --cd-insert CATALOG[.VYD] ARTIST RELEASE [-o FILE]
//   vinylary [CONFIG] --j-card TAPE[.VYT] [-o FILE]
//   vinylary --demo [CONFIG]
//   vinylary --help | --version
#pragma once
#include <cstdint>
#include <string>

namespace app {

enum class CommandAction {
  kRun,        // the full-screen program
  kHelp,       // the usage on standard output
  kVersion,    // the version line on standard output
  kExportCsv,  // the catalog csvFrom as CSV on standard output, or to csvTo
  kImportCsv,  // the CSV file csvFrom into the new catalog csvTo
  kImportFolder,  // the music folder musicFolder into the new catalog csvTo
  kExportHtml,  // the catalog printFrom as a web page, to csvTo (-o) when given
  kCdInsert,    // the CD insert of a release of the catalog printFrom as a PDF
  kJCard,       // the J-card of the mix tape printFrom as a PDF
};

struct CommandLine {
  CommandAction action = CommandAction::kRun;
  std::string configName = "DEFAULT";  // base name of the configuration file
  int64_t heapBytes = 640 * 1024;
  std::string csvFrom;  // --export-csv: the catalog; --import-csv: the CSV file
  std::string csvTo;    // --import-csv: the catalog to make; --export-csv: -o FILE
  std::string musicFolder;  // --import-folder: the folder of music files (csvTo the catalog)
  std::string error;    // set when an option cannot be understood
  std::string printFrom;  // --export-html, --cd-insert: the catalog; --j-card: the tape
  std::string insertArtist, insertRelease;  // --cd-insert: which release
  std::string paper;      // --paper: a4 or letter; empty for the system's
  bool demo = false;    // --demo: start with the example catalog opened
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

// What --help prints.
std::string UsageText();
// What goes to standard error after a bad option, as GNU programs do it: the
// reason, one usage line and where to read more.
std::string BadOptionText(const std::string& reason);
// What --version prints: the program's name and version on one line.
std::string VersionText();

// Exit code of a command line the program cannot make sense of.
constexpr int kUsageExitCode = 2;

}  // namespace app
