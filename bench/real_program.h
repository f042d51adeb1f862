// The real program (bin/vinylary beside the benchmark) on a pseudo terminal of
// 80x25, driven as a person at a terminal would drive it: keys go in as the
// terminal sends them, and what the program writes to the terminal is read
// back as it comes. A benchmark times a command from the key that starts it
// to the first output of a key typed after it: the program takes that key only
// once the command has ended and the screen has been sent, so the time covers
// the whole command with every screen update it makes on the way.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// Keys as an xterm sends them with the keypad on.
namespace keys {
inline constexpr const char* kEnter = "\r";
inline constexpr const char* kDown = "\x1bOB";
inline constexpr const char* kRight = "\x1bOC";
inline constexpr const char* kLeft = "\x1bOD";
inline constexpr const char* kF10 = "\x1b[21~";
inline constexpr const char* kAltS = "\x1bs";
inline constexpr const char* kAltQ = "\x1bq";
}  // namespace keys

// The program binary beside the running benchmark.
std::string ProgramBeside();

class RealProgram {
 public:
  // Starts the program in `dir` with `args`; false when it could not be started.
  bool Start(const std::string& dir, const std::vector<std::string>& args);
  ~RealProgram();  // ends it if it still runs

  void Send(std::string_view keys);
  // Escape alone: sent, then time for the program to tell it from the start
  // of a longer key.
  void SendEscape();
  // Marks the output so far as seen: WaitFor looks only at what comes after.
  void Mark() { seen_ = output_.size(); }
  // Waits until the output after the mark holds `text`; false after the timeout.
  bool WaitFor(std::string_view text, double timeoutSeconds = 60);
  // Alt-Q, Left, Enter: the program ends; false when it did not.
  bool Quit();
  bool Running() const { return pid_ > 0; }

 private:
  void Pump(int timeoutMs);
  void Reap(bool wait);
  pid_t pid_ = -1;
  int master_ = -1;
  std::string output_;
  size_t seen_ = 0;
};

// Wall-clock seconds a call takes.
template <class F>
double SecondsOf(F f) {
  auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Wall-clock seconds of a tool run on its own (no shell), its output thrown
// away or, with toPipe, read through a pipe to its end.
double SecondsOfTool(const std::vector<std::string>& argv, bool toPipe = false);

double Median(std::vector<double> values);

}  // namespace bench
