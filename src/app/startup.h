// Start-up in its fixed order, and shutdown with the exit screen.
#pragma once
#include <string>

struct AppState;

namespace app {

// What stopped the start-up: a DOS error code and the failed file operation.
struct StartupFailure {
  int code = 0;
  std::string operation;
  std::string file;
  explicit operator bool() const { return code != 0; }
};

// Everything up to the start-up box; the machine must be installed.
StartupFailure StartUp(AppState& s, const std::string& configName);
// Swap files removed, catalog released, exit screen written.
void ShutDown(AppState& s);

}  // namespace app
