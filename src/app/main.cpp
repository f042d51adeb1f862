// Vinylary! on a real terminal: start-up, the main loop, shutdown.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "app/command_line.h"
#include "app/csv_commands.h"
#include "app/main_loop.h"
#include "app/startup.h"
#include "commands/recovery.h"
#include "platform/terminal.h"
#include "state/app_state.h"

int main(int argc, char** argv) {
  app::CommandLine cl = app::ParseCommandLine(argc, argv);
  if (!cl.error.empty()) {
    std::fprintf(stderr, "vinylary: %s\n%s", cl.error.c_str(), app::UsageText().c_str());
    return app::kUsageExitCode;
  }
  switch (cl.action) {
    case app::CommandAction::kHelp:
      std::fputs(app::UsageText().c_str(), stdout);
      return 0;
    case app::CommandAction::kVersion:
      std::fputs(app::VersionText().c_str(), stdout);
      return 0;
    case app::CommandAction::kExportCsv:
      return app::ExportCsv(cl.configName, cl.csvFrom, cl.heapBytes, stdout, stderr);
    case app::CommandAction::kImportCsv:
      return app::ImportCsv(cl.configName, cl.csvFrom, cl.csvTo, cl.heapBytes, stderr);
    case app::CommandAction::kRun:
      break;
  }
  if (!platform::InstallTerminalMachine(cl.heapBytes)) {
    // Piped (vinylary | tee log) or started from a script, there is no
    // screen to draw on; otherwise curses could not drive this terminal.
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
      std::fprintf(stderr, "vinylary: standard input and output must be a terminal\n");
    else
      std::fprintf(stderr, "vinylary: cannot use this terminal (TERM=%s)\n",
                   std::getenv("TERM") ? std::getenv("TERM") : "");
    return 1;
  }
  {
    AppState s;
    if (app::StartupFailure f = app::StartUp(s, cl.configName))
      platform::IoErrorExit(f.code, f.operation, f.file);
    recovery::InstallRecovery(s);
    app::RunMainLoop(s);
    app::ShutDown(s);
  }
  platform::ShutdownTerminal(true);
  return 0;
}
