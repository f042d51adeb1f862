#include "app/command_line.h"

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/data_files.h"
#include "platform/heap.h"
#include "platform/number_text.h"

namespace app {

namespace {

bool IsOption(std::string_view arg) { return arg.size() > 1 && arg[0] == '-'; }

// The value of "--name=value" or of "--name value"; false when there is none.
bool TakeValue(std::string_view arg, std::string_view name, int argc, const char* const* argv, int& i,
               std::string& value) {
  if (arg.size() > name.size() && arg[name.size()] == '=') {
    value = std::string(arg.substr(name.size() + 1));
    return !value.empty();
  }
  if (i + 1 >= argc || IsOption(argv[i + 1])) return false;
  value = argv[++i];
  return true;
}

bool Named(std::string_view arg, std::string_view name) {
  return arg == name || (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=');
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine cl;
  bool haveName = false;
  bool help = false, version = false, optionsEnded = false;
  auto fail = [&](std::string text) {
    if (cl.error.empty()) cl.error = std::move(text);
  };
  auto setAction = [&](CommandAction a) {
    if (cl.action != CommandAction::kRun && cl.action != a) fail("--export-csv and --import-csv exclude each other");
    cl.action = a;
  };
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && (arg == "--help" || arg == "-h")) {
      help = true;
    } else if (!optionsEnded && arg == "--version") {
      version = true;
    } else if (!optionsEnded && Named(arg, "--export-csv")) {
      setAction(CommandAction::kExportCsv);
      if (!TakeValue(arg, "--export-csv", argc, argv, i, cl.csvFrom)) fail("--export-csv needs the catalog to write");
    } else if (!optionsEnded && arg == "--import-csv") {
      setAction(CommandAction::kImportCsv);
      if (i + 2 >= argc || IsOption(argv[i + 1]) || IsOption(argv[i + 2])) {
        fail("--import-csv needs the CSV file and the name of the new catalog");
      } else {
        cl.csvFrom = argv[++i];
        cl.csvTo = argv[++i];
      }
    } else if (!optionsEnded && arg.rfind("--heap=", 0) == 0) {
      // The accounted heap must hold at least the reserve a record needs;
      // 4 GiB holds any collection a person owns.
      constexpr long long kMaxKib = platform::Heap::kMaxCapacity / 1024;
      long long kib = 0;
      if (!platform::ParseNumber(arg.substr(7), platform::kLenientNumber.Within(1, kMaxKib), kib))
        cl.error = "--heap takes a size in KiB from 1 to " + std::to_string(kMaxKib);
      else
        cl.heapBytes = kib * 1024;
    } else if (!optionsEnded && IsOption(arg)) {
      fail(arg == "--heap" ? std::string("--heap takes its size as --heap=N") : "unknown option " + std::string(arg));
    } else if (!haveName) {
      // Further arguments are ignored, as they always were.
      cl.configName = std::string(arg);
      haveName = true;
    }
  }
  if (cl.error.empty()) {
    if (help)
      cl.action = CommandAction::kHelp;
    else if (version)
      cl.action = CommandAction::kVersion;
  }
  return cl;
}

std::string VersionText() { return "Vinylary!  Music Database System v1.00b\n"; }

std::string UsageText() {
  std::string installed = "../share/vinylary beside the executable";
  if (std::string exe = platform::ExecutableDir(); !exe.empty())
    installed = (std::filesystem::path(exe) / ".." / "share" / "vinylary").lexically_normal().string();
  return "Usage: vinylary [--heap=N] [CONFIG]\n"
         "       vinylary [CONFIG] --export-csv CATALOG[.VYD]\n"
         "       vinylary [CONFIG] --import-csv FILE.csv NEW[.VYD]\n"
         "       vinylary --help | --version\n"
         "\n"
         "A full-screen catalog of a music collection on an 80x25 terminal.\n"
         "\n"
         "  CONFIG                  read the configuration CONFIG.VYC from the current\n"
         "                          folder (default DEFAULT.VYC; built-in settings\n"
         "                          when it is missing)\n"
         "  --heap=N                memory the catalog may use, in KiB (default 640)\n"
         "  --export-csv CATALOG    write the catalog CATALOG.VYD to standard output as\n"
         "                          CSV (UTF-8, a header row, one row per song)\n"
         "  --import-csv FILE NEW   make the new catalog NEW.VYD from the CSV file FILE\n"
         "                          (- for standard input): an export of this program\n"
         "                          or a record collection export; an existing catalog\n"
         "                          is never overwritten\n"
         "  --help                  show this text and exit\n"
         "  --version               show the version and exit\n"
         "\n"
         "Files read and written (folders from the configuration, \".\" by default):\n"
         "  NAME.VYD, NAME.VYB      catalogs and their backups (database folder)\n"
         "  NAME.VYC                configurations (current folder)\n"
         "  NAME.VYT, NAME.VYL      mix tapes and their labels (mix tape folder)\n"
         "  NAME.VYL                CD labels (CD label folder)\n"
         "  NAME.VYR                catalog reports (database folder)\n"
         "  VYSWP0.SWP, ...         swap files, removed at the end (swap folder)\n"
         "\n"
         "MENU.DAT and VINYLARY.HLP are looked for in the current folder, then in\n"
         "  " + installed + "\n"
         "\n"
         "Exit status: 0 when all went well, 1 when a CSV export or import failed,\n"
         "2 for a command line that cannot be understood, a DOS error code (2 file\n"
         "not found, 3 path not found, 5 access denied, ...) when a file the program\n"
         "needs at start-up fails.\n";
}

}  // namespace app
