// The options around the full-screen program: help, version, CSV commands and
// what is refused.
#include <gtest/gtest.h>

#include <vector>

#include "app/command_line.h"

namespace {

using app::CommandAction;

// Feeds argument lists to the command line parser and compares the CommandLine it returns with
// tables of expected values, one row per call. Refused lists are recognised by the text in its
// error field, which is empty for accepted ones. The remaining checks cover the fixed texts:
// usage, version and the short answer to a bad option. Parse puts the program name in front, so a
// row lists only what a user types after it.
app::CommandLine Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "vinylary");
  // The array has no null pointer after its last argument, so the count is the only bound the
  // parser may rely on.
  return app::ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLineOptionsTest, ActionsAndTheirOperands) {
  struct {
    std::vector<const char*> args;
    CommandAction action;
    // A bare word becomes the configuration, and DEFAULT stands when there is none. An export
    // fills only from, while an import fills from with the CSV file and to with the new catalog.
    std::string config, from, to;
  } cases[] = {
      {{"--help"}, CommandAction::kHelp, "DEFAULT", "", ""},
      {{"-h"}, CommandAction::kHelp, "DEFAULT", "", ""},
      {{"MINE", "--version"}, CommandAction::kVersion, "MINE", "", ""},
      {{"--version", "--help"}, CommandAction::kHelp, "DEFAULT", "", ""},
      {{"--export-csv", "DEMO"}, CommandAction::kExportCsv, "DEFAULT", "DEMO", ""},
      {{"--export-csv=DEMO.VYD", "MINE"}, CommandAction::kExportCsv, "MINE", "DEMO.VYD", ""},
      {{"MINE", "--import-csv", "in.csv", "NEW"}, CommandAction::kImportCsv, "MINE", "in.csv", "NEW"},
      {{"--heap=64", "--import-csv", "a b.csv", "dir/NEW.VYD"}, CommandAction::kImportCsv, "DEFAULT", "a b.csv",
       "dir/NEW.VYD"},
      // After "--" a name that looks like an option is the configuration.
      {{"--", "-odd"}, CommandAction::kRun, "-odd", "", ""},
      // A lone dash is a name, as it always was.
      {{"-"}, CommandAction::kRun, "-", "", ""},
      {{"--demo", "MINE"}, CommandAction::kRun, "MINE", "", ""},
  };
  for (const auto& c : cases) {
    app::CommandLine cl = Parse(c.args);
    // front() needs at least one argument in each row.
    SCOPED_TRACE(c.args.front());
    EXPECT_EQ(cl.error, "");
    EXPECT_EQ(cl.action, c.action);
    EXPECT_EQ(cl.configName, c.config);
    EXPECT_EQ(cl.csvFrom, c.from);
    EXPECT_EQ(cl.csvTo, c.to);
    // The expected flag comes from the first argument alone, so a row that sets --demo has to
    // begin with it.
    EXPECT_EQ(cl.demo, std::string(c.args.front()) == "--demo");
  }
}

TEST(CommandLineOptionsTest, WhatIsRefused) {
  struct {
    std::vector<const char*> args;
    // Holds the beginning of the message, not necessarily all of it.
    std::string error;
  } cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"-x", "MINE"}, "unknown option -x"},
      {{"--heap"}, "--heap takes its size as --heap=N"},
      {{"--heap=12x"}, "--heap takes a size in KiB"},
      {{"--heap="}, "--heap takes a size in KiB"},
      {{"--heap=-5"}, "--heap takes a size in KiB"},
      {{"--export-csv"}, "--export-csv needs the catalog to write"},
      {{"--export-csv="}, "--export-csv needs the catalog to write"},
      {{"--export-csv", "--help"}, "--export-csv needs the catalog to write"},
      {{"--import-csv", "in.csv"}, "--import-csv needs the CSV file and the name of the new catalog"},
      {{"--import-csv", "in.csv", "--heap=5"}, "--import-csv needs the CSV file and the name of the new catalog"},
      {{"--export-csv", "A", "--import-csv", "b.csv", "C"}, "--export-csv and --import-csv exclude each other"},
      // A bad option is reported even next to --help.
      {{"--help", "--bogus"}, "unknown option --bogus"},
      {{"--demo", "--export-csv", "A"}, "--demo starts the program and goes with no other command"},
  };
  for (const auto& c : cases) {
    app::CommandLine cl = Parse(c.args);
    SCOPED_TRACE(c.args.front());
    // Only the first c.error.size() characters are compared, so a message may go on after them. An
    // accepted row yields an empty string and fails here.
    EXPECT_EQ(cl.error.substr(0, c.error.size()), c.error);
  }
}

TEST(CommandLineOptionsTest, UsageNamesEveryOptionAndTheDataFolders) {
  std::string usage = app::UsageText();
  for (const char* part : {"Usage: vinylary", "--heap=N", "--export-csv", "--import-csv", "--demo", "--help", "--version",
                           ".VYD", ".VYC", ".VYT", ".VYR", "MENU.DAT", "VINYLARY.HLP", "share/vinylary"})
    EXPECT_NE(usage.find(part), std::string::npos) << part;
  // It fits the terminal it is read on.
  size_t start = 0;
  // Each pass measures one line without its newline, then steps past it. The loop ends when start
  // reaches the size, so the text must close with a newline.
  while (start < usage.size()) {
    size_t end = usage.find('\n', start);
    EXPECT_LE(end - start, 80u) << usage.substr(start, end - start);
    start = end + 1;
  }
  EXPECT_EQ(app::VersionText(), "Vinylary!  Music Database System v1.00b\n");
}

// A bad option gets the reason, one usage line and where to read on, as GNU
// programs do, never the whole help.
TEST(CommandLineOptionsTest, BadOptionTextIsShort) {
  // The reason goes in bare: the program name, the colon and the line ends are added by
  // BadOptionText.
  EXPECT_EQ(app::BadOptionText("unknown option --bogus"),
            "vinylary: unknown option --bogus\n"
            "Usage: vinylary [OPTION]... [CONFIG]\n"
            "Try 'vinylary --help' for more information.\n");
}

// -o FILE of --export-csv, on either side of it; "-" is standard output.
TEST(CommandLineOptionsTest, TheCsvExportsOutputFile) {
  struct {
    std::vector<const char*> args;
    std::string to, error;
  } cases[] = {
      {{"-o", "out.csv", "--export-csv", "DEMO"}, "out.csv", ""},
      {{"--export-csv", "DEMO", "-o", "-"}, "-", ""},
      {{"--export-csv", "DEMO", "-o"}, "", "-o needs the file to write the CSV to"},
      {{"--export-csv", "DEMO", "-o", "--help"}, "", "-o needs the file to write the CSV to"},
      {{"-o", "x.csv"}, "x.csv", "-o FILE goes with --export-csv"},
      {{"--import-csv", "in.csv", "NEW", "-o", "x.csv"}, "x.csv", "-o FILE goes with --export-csv"},
  };
  for (const auto& c : cases) {
    app::CommandLine cl = Parse(c.args);
    // Three rows begin with --export-csv, so the last argument tells them apart better than the
    // first.
    SCOPED_TRACE(c.args.back());
    EXPECT_EQ(cl.error, c.error);
    // For a refused row only the message counts, and its to value is not compared.
    if (c.error.empty()) {
      EXPECT_EQ(cl.action, CommandAction::kExportCsv);
      EXPECT_EQ(cl.csvFrom, "DEMO");
      EXPECT_EQ(cl.csvTo, c.to);
    }
  }
  EXPECT_NE(app::UsageText().find("--export-csv CATALOG[.VYD] [-o FILE]"), std::string::npos);
}

}  // namespace
