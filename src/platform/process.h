// The DOS environment and program execution.
#pragma once
#include <string>

namespace platform {

// An environment variable; empty when unset.
std::string GetEnv(const std::string& name);

// The command processor: COMSPEC when set, else SHELL, else /bin/sh.
std::string CommandProcessor();

// Runs the command processor interactively with the terminal handed over and
// taken back afterwards. Its prompt shows promptLine ("Type EXIT to Return to
// Vinylary!"); both EXIT and exit leave it. Returns a DOS error code: 0 when
// it could be started, 2 when the program does not exist, 8 when no process
// could be made.
int RunCommandProcessor(const std::string& program, const std::string& promptLine);

}  // namespace platform
