/*
 * Runs a program as the child of a pseudo terminal and holds the master end, through which keys
 * are written and screen output is gathered in one growing buffer. Waiting and quitting, and
 * sending when the terminal takes no more, go through Pump, which drains that output and notices a
 * hang-up. WaitFor searches the buffer from the seen mark onward, so the mark has to be set before
 * the keys whose effect is awaited. The remaining functions time a separate command-line tool and
 * take medians.
 */
#include "real_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace bench {

std::string ProgramBeside() {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (self.parent_path() / "vinylary").string();
}

bool RealProgram::Start(const std::string& dir, const std::vector<std::string>& args) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return false;
  const char* slaveName = ptsname(master_);
  if (!slaveName) return false;
  const std::string slave = slaveName;
  const std::string program = ProgramBeside();
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), args.begin(), args.end());

  pid_ = fork();
  if (pid_ < 0) return false;
  if (pid_ == 0) {
    // A new session has no controlling terminal, which TIOCSCTTY needs before it can give the
    // slave that role.
    setsid();
    int fd = open(slave.c_str(), O_RDWR);
    if (fd < 0) _exit(127);
    ioctl(fd, TIOCSCTTY, 0);
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    ioctl(fd, TIOCSWINSZ, &ws);
    dup2(fd, 0);
    dup2(fd, 1);
    dup2(fd, 2);
    if (fd > 2) close(fd);
    close(master_);
    if (chdir(dir.c_str()) != 0) _exit(127);
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    std::vector<char*> cargs;
    for (std::string& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    execv(program.c_str(), cargs.data());
    _exit(127);
  }
  // Without O_NONBLOCK the read loop in Pump would block once the output is drained instead of
  // ending.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  return true;
}

RealProgram::~RealProgram() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    Reap(true);
  }
  if (master_ >= 0) close(master_);
}

void RealProgram::Send(std::string_view keys) {
  while (!keys.empty()) {
    ssize_t n = write(master_, keys.data(), keys.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
      // Draining the output here lets a program that is blocked on writing go on and read its
      // keys.
      Pump(1);
      continue;
    }
    if (n <= 0) return;
    keys.remove_prefix(static_cast<size_t>(n));
  }
}

void RealProgram::SendEscape() {
  Send("\x1b");
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
  while (std::chrono::steady_clock::now() < until) Pump(10);
}

void RealProgram::Pump(int timeoutMs) {
  pollfd p{master_, POLLIN, 0};
  if (poll(&p, 1, timeoutMs) <= 0) return;
  char buf[1 << 16];
  for (;;) {
    ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) break;
    output_.append(buf, static_cast<size_t>(n));
  }
  if (p.revents & (POLLHUP | POLLERR)) Reap(false);
}

bool RealProgram::WaitFor(std::string_view text, double timeoutSeconds) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  size_t from = seen_;
  for (;;) {
    if (output_.size() >= from + text.size()) {
      size_t at = output_.find(text, from);
      if (at != std::string::npos) {
        seen_ = at + text.size();
        return true;
      }
      // The next search starts where a match could still be incomplete: with 100 bytes held and a
      // 4-byte text it starts at 97, so text split between two reads is found.
      from = output_.size() - text.size() + 1;
    }
    if (std::chrono::steady_clock::now() >= until || pid_ <= 0) return false;
    Pump(20);
  }
}

bool RealProgram::Quit() {
  Mark();
  Send(keys::kAltQ);
  if (!WaitFor("Are you sure?", 10)) return false;
  Send(keys::kLeft);
  Send(keys::kEnter);
  for (int i = 0; i < 500 && pid_ > 0; ++i) {
    Pump(10);
    Reap(false);
  }
  return pid_ <= 0;
}

void RealProgram::Reap(bool wait) {
  if (pid_ <= 0) return;
  int status = 0;
  // Clearing pid_ keeps the destructor from killing a process that later got the same number.
  if (waitpid(pid_, &status, wait ? 0 : WNOHANG) == pid_) pid_ = -1;
}

double SecondsOfTool(const std::vector<std::string>& argv, bool toPipe) {
  std::vector<char*> cargs;
  std::vector<std::string> copy = argv;
  for (std::string& a : copy) cargs.push_back(a.data());
  cargs.push_back(nullptr);
  int out[2] = {-1, -1};
  return SecondsOf([&] {
    if (toPipe && pipe(out) != 0) return;
    pid_t pid = fork();
    if (pid == 0) {
      int sink = toPipe ? out[1] : open("/dev/null", O_WRONLY);
      dup2(sink, 1);
      if (toPipe) close(out[0]);
      execvp(cargs[0], cargs.data());
      _exit(127);
    }
    if (toPipe) {
      // The read loop ends only when no write end is open, so the parent must close its own copy.
      close(out[1]);
      char buf[4096];
      while (read(out[0], buf, sizeof buf) > 0) {
      }
      close(out[0]);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Exit status 1 is accepted because grep gives it for no match; a failed exec shows up as 127.
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) std::fprintf(stderr, "%s failed\n", cargs[0]);
  });
}

// Sorts its own copy; {4, 1, 3, 2} gives 2.5 and an empty list 0.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace bench
