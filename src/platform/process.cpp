#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/dos_file.h"
#include "platform/machine.h"
#include "platform/terminal.h"

extern char** environ;

namespace platform {

std::string GetEnv(const std::string& name) {
  const char* v = std::getenv(name.c_str());
  return v ? v : "";
}

std::string CommandProcessor() {
  for (const char* name : {"COMSPEC", "SHELL"}) {
    std::string v = GetEnv(name);
    if (!v.empty()) return v;
  }
  return "/bin/sh";
}

namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat st{};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The file that would run: a name with a slash as it stands, a bare name
// through PATH. Empty when there is none.
std::string FindProgram(const std::string& program) {
  if (program.empty()) return "";
  if (program.find('/') != std::string::npos) return IsExecutableFile(program) ? program : "";
  std::string path = GetEnv("PATH");
  if (path.empty()) path = "/usr/bin:/bin";
  size_t start = 0;
  for (;;) {
    size_t end = path.find(':', start);
    std::string dir = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + program;
    if (IsExecutableFile(candidate)) return candidate;
    if (end == std::string::npos) return "";
    start = end + 1;
  }
}

// How a shell is told its prompt and the EXIT command.
enum class ShellKind { kBash, kPosix, kOther };

ShellKind KindOf(const std::string& path) {
  std::string base = path.substr(path.rfind('/') + 1);
  if (base == "bash" || base == "rbash") return ShellKind::kBash;
  for (const char* sh : {"sh", "dash", "ash", "ksh", "ksh93", "mksh", "pdksh", "oksh", "yash", "posh"})
    if (base == sh) return ShellKind::kPosix;
  return ShellKind::kOther;
}

std::string SingleQuoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

// The start-up file the shell reads. The prompt text sits in a variable, so
// no character of it is taken as a prompt escape or an expansion.
std::string RcText(ShellKind kind, const std::string& promptLine) {
  std::string rc;
  if (kind == ShellKind::kBash) rc += "[ -f ~/.bashrc ] && . ~/.bashrc\n";
  rc += "VY_PROMPT_LINE=" + SingleQuoted(promptLine) + "\n";
  if (kind == ShellKind::kBash) {
    rc += "PS1='\\n${VY_PROMPT_LINE}\\n\\w> '\n";
    rc += "unset PROMPT_COMMAND\n";  // it could write a prompt of its own
  } else {
    rc += "PS1='\n${VY_PROMPT_LINE}\n${PWD}> '\n";
  }
  rc += "alias EXIT=exit Exit=exit\n";
  return rc;
}

// A start-up file removed again when the shell is done with it.
class TempRcFile {
 public:
  ~TempRcFile() {
    if (!path_.empty()) unlink(path_.c_str());
  }
  bool Create(const std::string& text) {
    std::string dir = GetEnv("TMPDIR");
    if (dir.empty()) dir = "/tmp";
    std::string tmpl = dir + "/vinylary-rc-XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) return false;
    path_ = name.data();
    size_t done = 0;
    while (done < text.size()) {
      ssize_t w = write(fd, text.data() + done, text.size() - done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) break;
      done += static_cast<size_t>(w);
    }
    close(fd);
    return done == text.size();
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Keyboard signals belong to the shell while it runs, as system(3) has it.
class ShellSignals {
 public:
  ShellSignals() {
    struct sigaction ign{};
    ign.sa_handler = SIG_IGN;
    sigemptyset(&ign.sa_mask);
    for (size_t i = 0; i < kCount; ++i) sigaction(kSignals[i], &ign, &old_[i]);
  }
  ~ShellSignals() {
    for (size_t i = 0; i < kCount; ++i) sigaction(kSignals[i], &old_[i], nullptr);
  }
  // In the child, before exec: the shell starts with the defaults.
  static void DefaultsForChild() {
    for (int sig : kSignals) signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
  }

 private:
  static constexpr size_t kCount = 4;
  static constexpr int kSignals[kCount] = {SIGINT, SIGQUIT, SIGTSTP, SIGTTOU};
  struct sigaction old_[kCount];
};

}  // namespace

int RunCommandProcessor(const std::string& program, const std::string& promptLine) {
  std::string path = FindProgram(program);
  if (path.empty()) return dos::kFileNotFound;

  ShellKind kind = KindOf(path);
  std::string prompt = Cp437ToUtf8(promptLine);
  TempRcFile rc;
  if (kind != ShellKind::kOther && !rc.Create(RcText(kind, prompt))) kind = ShellKind::kOther;

  // Everything the child needs is made before the fork.
  std::vector<std::string> args = {program};
  if (kind == ShellKind::kBash) args.insert(args.end(), {"--rcfile", rc.path(), "-i"});
  if (kind == ShellKind::kPosix) args.push_back("-i");
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) {
    std::string var = *e;
    if (var.rfind("ENV=", 0) == 0 || (kind == ShellKind::kOther && var.rfind("PS1=", 0) == 0)) continue;
    env.push_back(var);
  }
  if (kind == ShellKind::kPosix) env.push_back("ENV=" + rc.path());
  if (kind == ShellKind::kOther) env.push_back("PS1=\n" + prompt + "\n$ ");
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  // A failed exec reports its errno through this pipe; a good one closes it.
  int report[2];
  if (pipe(report) != 0) return dos::kNotEnoughMemory;
  fcntl(report[1], F_SETFD, FD_CLOEXEC);

  Display* display = HasMachine() ? machine().display() : nullptr;
  if (display) display->Suspend();
  if (kind == ShellKind::kOther) {
    // A shell we cannot give a prompt still tells the user the way back.
    std::string banner = "\n" + prompt + "\n";
    ssize_t w = write(STDOUT_FILENO, banner.data(), banner.size());
    (void)w;
  }

  int result = 0;
  {
    ShellSignals keyboardSignals;
    pid_t pid = fork();
    if (pid < 0) {
      result = dos::kNotEnoughMemory;
    } else if (pid == 0) {
      close(report[0]);
      ShellSignals::DefaultsForChild();
      execve(path.c_str(), argv.data(), envp.data());
      int err = errno;
      ssize_t w = write(report[1], &err, sizeof err);
      (void)w;
      _exit(127);
    } else {
      close(report[1]);
      report[1] = -1;
      int err = 0;
      ssize_t n;
      do n = read(report[0], &err, sizeof err);
      while (n < 0 && errno == EINTR);
      int status = 0;
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      if (n == static_cast<ssize_t>(sizeof err)) result = dos::FromErrno(err);
      // A job-control shell may leave the terminal to its own process group.
      if (isatty(STDIN_FILENO)) tcsetpgrp(STDIN_FILENO, getpgrp());
    }
  }
  close(report[0]);
  if (report[1] >= 0) close(report[1]);

  if (display) display->Resume();
  return result;
}

}  // namespace platform
