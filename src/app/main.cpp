// Vinylary! on a real terminal: start-up, the main loop, shutdown.
#include <cstdio>
#include <cstdlib>

#include "app/command_line.h"
#include "app/catalog_commands.h"
#include "app/csv_commands.h"
#include "app/folder_import_commands.h"
#include "app/main_loop.h"
#include "app/publish_commands.h"
#include "app/startup.h"
#include "commands/recovery.h"
#include "platform/terminal.h"
#include "print/paper.h"
#include "state/app_state.h"

// Turns the command line into one run of the program and its exit code. A bad option ends it
// first; help, version and the export, import and print actions then return straight from the
// switch, before the terminal is installed. Only kRun goes on to the terminal, where one AppState
// passes through start-up, recovery, the main loop and shutdown in that order.
int main(int argc, char** argv) {
  app::CommandLine cl = app::ParseCommandLine(argc, argv);
  if (!cl.error.empty()) {
    std::fputs(app::BadOptionText(cl.error).c_str(), stderr);
    return app::kUsageExitCode;
  }
  // Set ahead of the switch because the print actions return from inside it; when PaperByName
  // finds no match, ChoosePaper is not called.
  if (print::Paper paper; print::PaperByName(cl.paper, paper)) print::ChoosePaper(paper);
  switch (cl.action) {
    case app::CommandAction::kHelp:
      std::fputs(app::UsageText().c_str(), stdout);
      return 0;
    case app::CommandAction::kVersion:
      std::fputs(app::VersionText().c_str(), stdout);
      return 0;
    case app::CommandAction::kExportCsv:
      return app::ExportCsv(cl.configName, cl.csvFrom, cl.heapBytes, stdout, stderr, cl.csvTo);
    case app::CommandAction::kImportCsv:
      return app::ImportCsv(cl.configName, cl.csvFrom, cl.csvTo, cl.heapBytes, stderr);
    case app::CommandAction::kImportFolder:
      // csvTo carries the new catalog's name here; the sort options are left at their default.
      return app::ImportFolderToCatalog(cl.configName, cl.musicFolder, cl.csvTo, cl.heapBytes, stderr);
    case app::CommandAction::kExportHtml:
      return app::ExportHtml(cl.configName, cl.printFrom, cl.csvTo, cl.heapBytes, stderr);
    case app::CommandAction::kCdInsert:
      return app::PrintCdInsert(cl.configName, cl.printFrom, cl.insertArtist, cl.insertRelease, cl.csvTo,
                                cl.heapBytes, stderr);
    case app::CommandAction::kJCard:
      return app::PrintJCard(cl.configName, cl.printFrom, cl.csvTo, cl.heapBytes, stderr);
    case app::CommandAction::kRun:
      break;
  }
  if (!platform::InstallTerminalMachine(cl.heapBytes)) {
    // Piped (vinylary | tee log) or started from a script, there is no
    // screen to draw on; otherwise this terminal cannot show it.
    std::fprintf(stderr, "vinylary: %s\n", platform::TerminalRefusal().c_str());
    return 1;
  }
  {
    // The inner block bounds the state's lifetime: s is destroyed before ShutdownTerminal is
    // called below.
    AppState s;
    if (app::StartupFailure f = app::StartUp(s, cl.configName))
      platform::IoErrorExit(f.code, f.operation, f.file);
    recovery::InstallRecovery(s);
    if (cl.demo) app::OpenDemoCatalog(s);
    app::RunMainLoop(s);
    app::ShutDown(s);
  }
  platform::ShutdownTerminal(true);
  return 0;
}
