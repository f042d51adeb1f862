/*
 * Swaps the process-wide machine and memory report for screenless ones while a BatchMachine lives,
 * and fills the global configuration. Messages go to the stream the caller passes, so nothing here
 * needs a window.
 */
#include "app/batch_run.h"

#include "config/config_file.h"
#include "config/program_config.h"
#include "platform/dos_file.h"
#include "platform/signals.h"

namespace app {

BatchMachine::BatchMachine(int64_t heapBytes) : previousReport_(catalog::SetMemoryReport(nullptr)) {
  // A command ended by a signal leaves none of its temporary files; there
  // is no terminal to give back.
  platform::InstallFatalSignalHandlers(nullptr);
  // The earlier machine is taken out and owned here, so that the destructor can install the same
  // object again.
  if (platform::HasMachine()) previous_ = platform::UninstallMachine();
  platform::InstallMachine(std::make_unique<platform::Machine>(
      std::make_unique<platform::ScriptedKeyboard>(), std::make_unique<platform::RecordingSpeaker>(),
      std::make_unique<platform::SystemClock>(), heapBytes));
}

BatchMachine::~BatchMachine() {
  platform::UninstallMachine();
  if (previous_) platform::InstallMachine(std::move(previous_));
  catalog::SetMemoryReport(previousReport_);
}

void SayTo(std::FILE* err, const std::string& text) { std::fprintf(err, "vinylary: %s\n", text.c_str()); }

std::string Counted(long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

void ReadBatchConfiguration(const std::string& baseName, std::FILE* err) {
  namespace dos = platform::dos;
  config::SetDefaultConfig();
  dos::TextReader file(dos::TextReader::kDosLine);
  if (file.Open(baseName + ".VYC") != dos::kOk) {
    // A missing DEFAULT.VYC passes silently; with base name ROCK the line reads "vinylary:
    // ROCK.VYC not found: ...".
    if (baseName != "DEFAULT") SayTo(err, baseName + ".VYC not found: the built-in configuration is used");
    return;
  }
  config::ConfigReadProgress quiet;
  if (config::ReadConfig(file, config::Config(), quiet) != 0) {
    SayTo(err, baseName + ".VYC is corrupt: the built-in configuration is used");
    // The read works directly on the global configuration, so the defaults are set again to clear
    // values taken before it failed.
    config::SetDefaultConfig();
  }
  config::Config().useSwapFile = false;
}

}  // namespace app
