/*
 * Turns the program's arguments into one CommandLine record and supplies the texts printed for
 * help, version and bad options. The parser walks the arguments once from left to right, and small
 * helpers recognise an option and take its value, moving the walk's index past what they consumed.
 * Nothing is printed or opened while parsing: a problem becomes a message in the record's error
 * field, and the walk goes on. Rules that involve two options are checked after the walk, so
 * options may come in any order.
 */
#include "app/command_line.h"

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/data_files.h"
#include "platform/heap.h"
#include "platform/number_text.h"
#include "print/paper.h"

namespace app {

namespace {

// A lone "-" is not an option, so it can be given as a value, such as standard input for
// --import-csv. The size test also keeps an empty argument from being indexed.
bool IsOption(std::string_view arg) { return arg.size() > 1 && arg[0] == '-'; }

// The value of "--name=value" or of "--name value"; false when there is none.
bool TakeValue(std::string_view arg, std::string_view name, int argc, const char* const* argv, int& i,
               std::string& value) {
  // The caller must already have matched the name, since only the character behind it is tested
  // here. For "--paper=a4" the name is 7 long, arg[7] is '=' and the value starts at index 8.
  if (arg.size() > name.size() && arg[name.size()] == '=') {
    value = std::string(arg.substr(name.size() + 1));
    // An empty value, as in "--export-csv=", is refused here; the next argument is not taken in
    // its place.
    return !value.empty();
  }
  // A following argument that looks like an option is not swallowed as the value, so "--export-csv
  // -o x" fails for want of a catalog. A value that does begin with a dash has to be given in the
  // "=" form.
  if (i + 1 >= argc || IsOption(argv[i + 1])) return false;
  // The index belongs to the caller's loop: moving it keeps the value from being read again as the
  // configuration name.
  value = argv[++i];
  return true;
}

// The option that asks for an action, for a message.
const char* ActionOption(CommandAction a) {
  // The strings must match the ones ParseCommandLine compares with, as they are shown to the user.
  // The default covers the actions that setAction is never called with.
  switch (a) {
    case CommandAction::kExportCsv: return "--export-csv";
    case CommandAction::kImportCsv: return "--import-csv";
    case CommandAction::kImportFolder: return "--import-folder";
    case CommandAction::kExportHtml: return "--export-html";
    case CommandAction::kCdInsert: return "--cd-insert";
    case CommandAction::kJCard: return "--j-card";
    default: return "";
  }
}

// True for the bare option and for the option followed by '='. A longer word such as
// "--export-csvx" does not match and ends up as an unknown option.
bool Named(std::string_view arg, std::string_view name) {
  return arg == name || (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=');
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine cl;
  bool haveName = false;
  bool help = false, version = false, optionsEnded = false;
  bool output = false;
  // The first message recorded stays when this is called again, so a follow-up problem does not
  // hide the one that caused it.
  auto fail = [&](std::string text) {
    if (cl.error.empty()) cl.error = std::move(text);
  };
  // Repeating the same action is accepted, and its later values replace the earlier ones. Two
  // different actions are an error: "--export-csv A --j-card B" names both options in the message.
  auto setAction = [&](CommandAction a) {
    if (cl.action != CommandAction::kRun && cl.action != a)
      fail(std::string(ActionOption(cl.action)) + " and " + ActionOption(a) + " exclude each other");
    cl.action = a;
  };
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // After "--" every test below that asks for optionsEnded to be false is skipped, so even a
    // name starting with a dash can be the configuration.
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && (arg == "--help" || arg == "-h")) {
      help = true;
    } else if (!optionsEnded && arg == "--version") {
      version = true;
    } else if (!optionsEnded && arg == "--demo") {
      cl.demo = true;
    } else if (!optionsEnded && Named(arg, "--export-csv")) {
      setAction(CommandAction::kExportCsv);
      if (!TakeValue(arg, "--export-csv", argc, argv, i, cl.csvFrom)) fail("--export-csv needs the catalog to write");
    } else if (!optionsEnded && Named(arg, "--export-html")) {
      setAction(CommandAction::kExportHtml);
      if (!TakeValue(arg, "--export-html", argc, argv, i, cl.printFrom)) fail("--export-html needs the catalog to write");
    } else if (!optionsEnded && arg == "--cd-insert") {
      setAction(CommandAction::kCdInsert);
      // The count is tested first, so argv is not read past its end. Three separate arguments are
      // needed, hence no "=" form: "--cd-insert=X" is reported as unknown. When the test fails the
      // index stays where it is.
      if (i + 3 >= argc || IsOption(argv[i + 1]) || IsOption(argv[i + 2]) || IsOption(argv[i + 3])) {
        fail("--cd-insert needs the catalog, the artist and the release");
      } else {
        cl.printFrom = argv[++i];
        cl.insertArtist = argv[++i];
        cl.insertRelease = argv[++i];
      }
    } else if (!optionsEnded && Named(arg, "--j-card")) {
      setAction(CommandAction::kJCard);
      if (!TakeValue(arg, "--j-card", argc, argv, i, cl.printFrom)) fail("--j-card needs the mix tape to print");
    } else if (!optionsEnded && Named(arg, "--paper")) {
      print::Paper paper;
      // TakeValue has to run first because it fills cl.paper, which PaperByName then looks up. The
      // parsed paper is only a check; the record keeps the text as typed.
      if (!TakeValue(arg, "--paper", argc, argv, i, cl.paper) || !print::PaperByName(cl.paper, paper))
        fail("--paper takes a4 or letter");
    } else if (!optionsEnded && arg == "-o") {
      output = true;
      // Shares csvTo with the imports, which keep their new catalog's name there. The check after
      // the loop refuses -o together with an import, so one cannot stand in for the other.
      if (!TakeValue(arg, "-o", argc, argv, i, cl.csvTo)) fail("-o needs the file to write the CSV to");
    } else if (!optionsEnded && arg == "--import-csv") {
      setAction(CommandAction::kImportCsv);
      if (i + 2 >= argc || IsOption(argv[i + 1]) || IsOption(argv[i + 2])) {
        fail("--import-csv needs the CSV file and the name of the new catalog");
      } else {
        cl.csvFrom = argv[++i];
        cl.csvTo = argv[++i];
      }
    } else if (!optionsEnded && arg == "--import-folder") {
      setAction(CommandAction::kImportFolder);
      if (i + 2 >= argc || IsOption(argv[i + 1]) || IsOption(argv[i + 2])) {
        fail("--import-folder needs the music folder and the name of the new catalog");
      } else {
        cl.musicFolder = argv[++i];
        cl.csvTo = argv[++i];
      }
    } else if (!optionsEnded && arg.rfind("--heap=", 0) == 0) {
      // The accounted heap must hold at least the reserve a record needs;
      // 4 GiB holds any collection a person owns.
      constexpr long long kMaxKib = platform::Heap::kMaxCapacity / 1024;
      // Seven characters are skipped, the length of "--heap=". The upper limit is the heap's
      // capacity in KiB, so multiplying by 1024 stays within that capacity: 640 gives 655360
      // bytes, the same as the default.
      long long kib = 0;
      if (!platform::ParseNumber(arg.substr(7), platform::kLenientNumber.Within(1, kMaxKib), kib))
        cl.error = "--heap takes a size in KiB from 1 to " + std::to_string(kMaxKib);
      else
        cl.heapBytes = kib * 1024;
    } else if (!optionsEnded && IsOption(arg)) {
      // Reached by whatever no branch above matched, including exact-match options written with
      // "=", such as "--demo=x". A bare --heap gets its own hint.
      fail(arg == "--heap" ? std::string("--heap takes its size as --heap=N") : "unknown option " + std::string(arg));
    } else if (!haveName) {
      // Further arguments are ignored, as they always were.
      cl.configName = std::string(arg);
      // A separate flag is needed because configName already holds a default and cannot show
      // whether a name was given.
      haveName = true;
    }
  }
  // Tested only now because -o may stand before the action it belongs to.
  if (output && cl.action != CommandAction::kExportCsv && cl.action != CommandAction::kExportHtml &&
      cl.action != CommandAction::kCdInsert && cl.action != CommandAction::kJCard)
    fail("-o FILE goes with --export-csv");
  if (cl.demo && cl.action != CommandAction::kRun) fail("--demo starts the program and goes with no other command");
  // Help and version are applied last, so they replace an action already chosen and may accompany
  // --demo, but an error still wins over both. With both given, help is the one shown.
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
  // Used as it stands when the executable's folder cannot be determined.
  std::string installed = "../share/vinylary beside the executable";
  // The path is tidied as text alone, without touching the disk: /usr/bin becomes
  // /usr/share/vinylary, whether or not that folder exists.
  if (std::string exe = platform::ExecutableDir(); !exe.empty())
    installed = (std::filesystem::path(exe) / ".." / "share" / "vinylary").lexically_normal().string();
  // The options and defaults are written out by hand, so a change in ParseCommandLine or in the
  // CommandLine defaults, such as the 640 KiB, has to be repeated here.
  return "Usage: vinylary [--heap=N] [CONFIG]\n"
         "       vinylary [CONFIG] --export-csv CATALOG[.VYD] [-o FILE]\n"
         "       vinylary [CONFIG] --import-csv FILE.csv NEW[.VYD]\n"
         "       vinylary [CONFIG] --import-folder DIR NEW[.VYD]\n"
         "       vinylary [CONFIG] --export-html CATALOG[.VYD] [-o FILE]\n"
         "       vinylary [CONFIG] --cd-insert CATALOG[.VYD] ARTIST RELEASE [-o FILE]\n"
         "       vinylary [CONFIG] --j-card TAPE[.VYT] [-o FILE]\n"
         "       vinylary --demo [CONFIG]\n"
         "       vinylary --help | --version\n"
         "\n"
         "A full-screen catalog of a music collection on an 80x25 terminal.\n"
         "\n"
         "  CONFIG                  read the configuration CONFIG.VYC from the current\n"
         "                          folder (default DEFAULT.VYC; built-in settings\n"
         "                          when it is missing)\n"
         "  --heap=N                memory the catalog may use, in KiB (default 640)\n"
         "  --export-csv CATALOG    write the catalog CATALOG.VYD to standard output as\n"
         "                          CSV (UTF-8, a header row, one row per song); a\n"
         "                          cell a spreadsheet would run as a formula gets\n"
         "                          a ' in front, which the import takes off again\n"
         "  -o FILE                 with --export-csv: write the CSV to FILE instead,\n"
         "                          which appears only once it is whole\n"
         "  --import-csv FILE NEW   make the new catalog NEW.VYD from the CSV file FILE\n"
         "                          (- for standard input): an export of this program\n"
         "                          or a record collection export; an existing catalog\n"
         "                          is never overwritten\n"
         "  --import-folder DIR NEW make the new catalog NEW.VYD from the tags of the\n"
         "                          music files in DIR and below (MP3, FLAC, Ogg, Opus,\n"
         "                          M4A, WMA, WAV, AIFF); files it cannot read are\n"
         "                          listed and skipped; an existing catalog is never\n"
         "                          overwritten\n"
         "  --export-html CATALOG   write the catalog as one web page, CATALOG.HTML\n"
         "                          beside it or -o FILE: UTF-8, nothing fetched from\n"
         "                          a network, the statistics, a filter, sortable\n"
         "                          columns, folding and a print style\n"
         "  --cd-insert CATALOG ARTIST RELEASE\n"
         "                          print the CD insert (booklet front and tray card)\n"
         "                          of the artist's release of that title, a-z in any\n"
         "                          case, as a PDF: CATALOG.PDF beside it or -o FILE\n"
         "  --j-card TAPE           print the mix tape TAPE.VYT's J-card as a PDF:\n"
         "                          TAPE.PDF beside it or -o FILE\n"
         "  --paper=P               the labels' paper, a4 or letter (default: the\n"
         "                          system's paper as libpaper gives it)\n"
         "  --demo                  copy the example catalog DEMO.VYD into the database\n"
         "                          folder (never over a DEMO.VYD already there) and\n"
         "                          start with it opened\n"
         "  --help                  show this text and exit\n"
         "  --version               show the version and exit\n"
         "\n"
         "Files read and written (folders from the configuration, \".\" by default):\n"
         "  NAME.VYD, NAME.VYB      catalogs and their backups (database folder)\n"
         "  NAME.VYC                configurations (current folder)\n"
         "  NAME.VYT, NAME.VYL      mix tapes and their labels (mix tape folder)\n"
         "  NAME.VYL                CD labels (CD label folder)\n"
         "  NAME.VYR                catalog reports (database folder)\n"
         "  NAME.PDF                CD inserts (CD label folder), J-cards (mix tape\n"
         "                          folder)\n"
         "  NAME.HTML               the catalog as a web page (database folder)\n"
         "  NAME.LOG                the notes of a folder import (database folder)\n"
         "  NAME.VYK                the mark that a catalog is open (database folder)\n"
         "  ~NAME.VYD, ~NAME.VYT    unsaved changes kept aside (catalog and mix tape\n"
         "                          folders)\n"
         "  VYSWP0.SWP, ...         swap files (swap folder): with paging on, removed at\n"
         "                          the end; with paging off only an empty VYSWP0.SWP\n"
         "                          is made, and it stays\n"
         "\n"
         "MENU.DAT and VINYLARY.HLP are looked for in the current folder, then in\n"
         "  " + installed + "\n"
         "\n"
         "Exit status: 0 when all went well, 1 when a CSV export or import, a web\n"
         "page, a label or a folder import failed,\n"
         "2 for a command line that cannot be understood, a DOS error code (2 file\n"
         "not found, 3 path not found, 5 access denied, ...) when a file the program\n"
         "needs at start-up fails.\n";
}

std::string BadOptionText(const std::string& reason) {
  // The reason is one of the parser's messages, which carry no line end of their own, so the break
  // is added here.
  return "vinylary: " + reason +
         "\n"
         "Usage: vinylary [OPTION]... [CONFIG]\n"
         "Try 'vinylary --help' for more information.\n";
}

}  // namespace app
