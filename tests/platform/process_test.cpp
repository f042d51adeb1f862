#include "platform/process.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/screen_test.h"

namespace {

namespace fs = std::filesystem;
using platform::CommandProcessor;
using platform::RunCommandProcessor;

const char* const kPrompt = "Type EXIT to Return to Vinylary!";

// Sets environment variables for one test and puts the old values back.
class EnvGuard {
 public:
  ~EnvGuard() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        unsetenv(it->first.c_str());
    }
  }
  void Set(const std::string& name, const char* value) {
    const char* old = std::getenv(name.c_str());
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value)
      setenv(name.c_str(), value, 1);
    else
      unsetenv(name.c_str());
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

struct ProcessorCase {
  const char* comspec;
  const char* shell;
  const char* expected;
};

void PrintTo(const ProcessorCase& c, std::ostream* os) {
  *os << "COMSPEC=" << (c.comspec ? c.comspec : "(unset)") << " SHELL=" << (c.shell ? c.shell : "(unset)");
}

class CommandProcessorChoice : public ::testing::TestWithParam<ProcessorCase> {};

TEST_P(CommandProcessorChoice, FollowsComspecThenShell) {
  EnvGuard env;
  env.Set("COMSPEC", GetParam().comspec);
  env.Set("SHELL", GetParam().shell);
  EXPECT_EQ(CommandProcessor(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Env, CommandProcessorChoice,
                         ::testing::Values(ProcessorCase{"/opt/command.com", "/bin/bash", "/opt/command.com"},
                                           ProcessorCase{nullptr, "/bin/bash", "/bin/bash"},
                                           ProcessorCase{"", "/usr/bin/zsh", "/usr/bin/zsh"},
                                           ProcessorCase{nullptr, nullptr, "/bin/sh"}));

TEST(GetEnv, UnsetIsEmpty) {
  EnvGuard env;
  env.Set("VINYLARY_TEST_UNSET", nullptr);
  EXPECT_EQ(platform::GetEnv("VINYLARY_TEST_UNSET"), "");
  env.Set("VINYLARY_TEST_UNSET", "C:\\COMMAND.COM");
  EXPECT_EQ(platform::GetEnv("VINYLARY_TEST_UNSET"), "C:\\COMMAND.COM");
}

class RunCommandProcessorTest : public vytest::TempDirTest {};

// Nothing that cannot run is started: the caller shows "Not Found!".
TEST_F(RunCommandProcessorTest, ProgramThatCannotRunIsNotFound) {
  WriteFile(dir_ / "notes.txt", "echo hi\n");
  chmod((dir_ / "notes.txt").c_str(), 0644);
  fs::create_directory(dir_ / "bin");
  EnvGuard env;
  env.Set("PATH", (dir_ / "bin").c_str());
  const std::string cases[] = {
      (dir_ / "missing-shell").string(),  // no such file
      (dir_ / "bin").string(),            // a directory
      (dir_ / "notes.txt").string(),      // not executable
      "C:\\COMMAND.COM",                  // a DOS path that means nothing here
      "no-such-shell-anywhere",           // a bare name not on PATH
      "",
  };
  for (const std::string& program : cases) EXPECT_EQ(RunCommandProcessor(program, kPrompt), 2) << program;
}

// Runs a real shell with its standard input from a file and its standard
// error (where an interactive shell writes its prompt) into another.
class RealShellTest : public vytest::TempDirTest {
 protected:
  int RunWithInput(const std::string& shell, const std::string& input, const std::string& prompt) {
    WriteFile(dir_ / "input", input);
    fs::create_directory(dir_ / "tmp");
    fs::create_directory(dir_ / "home");
    EnvGuard env;
    env.Set("TMPDIR", (dir_ / "tmp").c_str());
    env.Set("HOME", (dir_ / "home").c_str());
    env.Set("ENV", nullptr);
    int in = open((dir_ / "input").c_str(), O_RDONLY);
    int err = open((dir_ / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int savedIn = dup(0), savedErr = dup(2);
    dup2(in, 0);
    dup2(err, 2);
    int rc = RunCommandProcessor(shell, prompt);
    dup2(savedIn, 0);
    dup2(savedErr, 2);
    for (int fd : {in, err, savedIn, savedErr}) close(fd);
    return rc;
  }
  std::string Prompts() { return ReadFile(dir_ / "stderr"); }
  // The text stands on a line of its own (readline ends its lines in CR LF).
  bool OnItsOwnLine(const std::string& text) {
    std::string all = Prompts();
    for (size_t p = all.find(text); p != std::string::npos; p = all.find(text, p + 1)) {
      bool startsLine = p == 0 || all[p - 1] == '\n' || all[p - 1] == '\r';
      size_t end = p + text.size();
      bool endsLine = end < all.size() && (all[end] == '\n' || all[end] == '\r');
      if (startsLine && endsLine) return true;
    }
    return false;
  }
  bool LeftTempFiles() { return !fs::is_empty(dir_ / "tmp"); }
};

struct ShellCase {
  const char* shell;
  const char* exitWord;
};

void PrintTo(const ShellCase& c, std::ostream* os) { *os << c.shell << " " << c.exitWord; }

class RealShell : public RealShellTest, public ::testing::WithParamInterface<ShellCase> {};

// The prompt shows the way back, both EXIT and exit leave the shell at once
// (the command after them never runs), and the start-up file is gone after.
TEST_P(RealShell, ShowsThePromptAndLeavesOnExit) {
  const ShellCase& c = GetParam();
  if (access(c.shell, X_OK) != 0) GTEST_SKIP() << c.shell << " not installed";
  std::string input = std::string(c.exitWord) + "\ntouch reached\n";
  EXPECT_EQ(RunWithInput(c.shell, input, kPrompt), 0);
  EXPECT_TRUE(OnItsOwnLine(kPrompt)) << Prompts();
  EXPECT_FALSE(fs::exists(dir_ / "reached")) << c.exitWord << " did not leave " << c.shell;
  EXPECT_FALSE(LeftTempFiles());
}

INSTANTIATE_TEST_SUITE_P(Shells, RealShell,
                         ::testing::Values(ShellCase{"/bin/sh", "EXIT"}, ShellCase{"/bin/sh", "exit"},
                                           ShellCase{"/bin/bash", "EXIT"}, ShellCase{"/bin/bash", "exit"}),
                         [](const ::testing::TestParamInfo<ShellCase>& info) {
                           return std::string(fs::path(info.param.shell).filename()) + "_" + info.param.exitWord;
                         });

// The prompt text is shown as it is: no quote, dollar or backslash in it is
// taken by the shell.
TEST_F(RealShellTest, PromptTextIsTakenLiterally) {
  const std::string prompt = "It's $HOME \\w `id` 100%";
  for (const char* shell : {"/bin/sh", "/bin/bash"}) {
    if (access(shell, X_OK) != 0) continue;
    EXPECT_EQ(RunWithInput(shell, "EXIT\n", prompt), 0);
    EXPECT_TRUE(OnItsOwnLine(prompt)) << shell << ": " << Prompts();
  }
}

}  // namespace
