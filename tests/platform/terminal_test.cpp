#include "platform/terminal.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "support/screen_test.h"

namespace {

// Deep enough to run out of any stack; the volatile keeps it from being
// turned into a loop.
volatile long g_depthLimit = 1L << 40;
long Recurse(long depth) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  if (depth > g_depthLimit) return frame[0];
  return Recurse(depth + 1) + frame[0];
}

TEST(Cp437, EveryCodeHasAPrintableGlyph) {
  for (int c = 0; c < 256; ++c) {
    char32_t u = platform::Cp437ToUnicode(static_cast<uint8_t>(c));
    EXPECT_GE(u, U' ') << c;
    EXPECT_FALSE(u >= 0x7F && u < 0xA0) << c;  // no C1 control either
  }
  EXPECT_EQ(platform::Cp437ToUnicode(0), U' ');
  EXPECT_EQ(platform::Cp437ToUnicode(1), U'\u263A');
  EXPECT_EQ(platform::Cp437ToUnicode(127), U'\u2302');
  EXPECT_EQ(platform::Cp437ToUnicode(201), U'\u2554');
  EXPECT_EQ(platform::Cp437ToUnicode(0xFE), U'\u25A0');
}

TEST(Cp437, GoesBackForEveryHighCode) {
  for (int c = 0x80; c < 0x100; ++c)
    EXPECT_EQ(platform::UnicodeToCp437(platform::Cp437ToUnicode(static_cast<uint8_t>(c))), c) << c;
  for (int c = 0x20; c < 0x7F; ++c) EXPECT_EQ(platform::UnicodeToCp437(static_cast<char32_t>(c)), c);
  EXPECT_EQ(platform::UnicodeToCp437(U'\n'), -1);
  EXPECT_EQ(platform::UnicodeToCp437(U'\u20AC'), -1);
}

TEST(Cp437, TextToUtf8) {
  EXPECT_EQ(platform::Cp437ToUtf8("Caf\x82 \xc9\xcd\xbb"), "Caf\xc3\xa9 \xe2\x95\x94\xe2\x95\x90\xe2\x95\x97");
  EXPECT_EQ(platform::Cp437ToUtf8(std::string("\0\x01", 2)), " \xe2\x98\xba");
}

// Widths as a UTF-8 terminal gives them, and one whose table is older: it
// takes an emoji for one column and knows no combining mark.
int TerminalWidths(char32_t cp) {
  if (cp == U'\u5742' || cp == U'\U0001F600') return 2;
  if (cp == 0x301) return 0;
  return 1;
}
int OlderWidths(char32_t cp) {
  if (cp == U'\u5742') return 2;
  if (cp == 0x301) return -1;
  return 1;
}

// The glyph drawn for a cell: a code page 437 glyph as ever; another
// character as itself, the square on a terminal that shows only code page
// 437's glyphs, the replacement character where the terminal's width is not
// the screen's, once per cell.
TEST(TerminalGlyph, ChoosesWhatTheTerminalCanShowInTheScreensColumns) {
  auto uni = [](char32_t uc, uint8_t span = 0) {
    platform::Cell c{0xFE, 7};
    c.uc = uc;
    c.span = span;
    return c;
  };
  platform::Cell marked{'e', 7};
  marked.marks[0] = 0x301;
  struct Case {
    const char* name;
    platform::Cell cell;
    bool limited;
    int (*widths)(char32_t);
    std::vector<char32_t> chars;
    bool wide;
  } cases[] = {
      {"a letter", platform::Cell{'A', 7}, false, TerminalWidths, {U'A'}, false},
      {"a frame glyph, limited terminal too", platform::Cell{0xC9, 7}, true, TerminalWidths, {U'\u2554'}, false},
      {"code 0 is a blank", platform::Cell{0, 7}, true, OlderWidths, {U' '}, false},
      {"the square code page 437 holds", platform::Cell{0xFE, 7}, true, TerminalWidths, {U'\u25A0'}, false},
      {"l with stroke", uni(U'\u0142'), false, TerminalWidths, {U'\u0142'}, false},
      {"l with stroke, limited", uni(U'\u0142'), true, TerminalWidths, {U'\u25A0'}, false},
      {"a kanji once across both cells", uni(U'\u5742', 1), false, TerminalWidths, {U'\u5742'}, true},
      {"a kanji, limited: a square in each cell", uni(U'\u5742', 1), true, TerminalWidths, {U'\u25A0'}, false},
      {"an emoji", uni(U'\U0001F600', 1), false, TerminalWidths, {U'\U0001F600'}, true},
      {"an emoji one column wide there", uni(U'\U0001F600', 1), false, OlderWidths, {U'\uFFFD'}, false},
      {"a narrow character the terminal takes for wide", uni(U'\u5742'), false, TerminalWidths, {U'\uFFFD'},
       false},
      {"a letter with its mark", marked, false, TerminalWidths, {U'e', 0x301}, false},
      {"a mark the terminal does not know", marked, false, OlderWidths, {U'\uFFFD'}, false},
      {"a letter with its mark, limited", marked, true, TerminalWidths, {U'\u25A0'}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const platform::CellGlyph g = platform::ChooseGlyph(c.cell, c.limited, c.widths);
    EXPECT_EQ(std::vector<char32_t>(g.chars, g.chars + g.count), c.chars);
    EXPECT_EQ(g.wide, c.wide);
  }
}

TEST(TerminalGlyph, LimitedTerminalsAreToldByTermAndTheUsersCharacterSet) {
  struct Case {
    const char* term;
    const char* codeset;
    bool limited;
  } cases[] = {
      {"vt100", "UTF-8", true},
      {"vt220", "ANSI_X3.4-1968", true},
      {"linux", "ANSI_X3.4-1968", true},
      {"linux", "ISO-8859-1", true},
      {"linux-16color", "ANSI_X3.4-1968", true},
      {"linux", "UTF-8", false},
      {"linux", "utf8", false},
      {"xterm-256color", "ANSI_X3.4-1968", false},  // it is sent UTF-8 all the same
      {"screen", "UTF-8", false},
      {nullptr, "UTF-8", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::LimitedGlyphs(c.term, c.codeset), c.limited) << (c.term ? c.term : "(none)") << " " << c.codeset;
}

class TerminalExitTest : public vytest::TempDirTest {
 protected:
  // Runs f with standard output going to a file and returns what it wrote.
  template <class F>
  std::string Stdout(F f) {
    std::fflush(stdout);
    int out = open((dir_ / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int saved = dup(1);
    dup2(out, 1);
    f();
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    close(out);
    return ReadFile(dir_ / "stdout");
  }
};

// The exit screen stays on the normal screen: the rows up to the cursor,
// trailing blanks cut, in UTF-8; the fresh line the cursor sits on is not
// printed.
TEST_F(TerminalExitTest, ShutdownKeepsTheTextUpToTheCursor) {
  screen().SetTextAttr(0x07);
  screen().ClrScr();
  screen().WriteLn("Vinylary! v1.00b   ");
  screen().WriteLn();
  screen().WriteLn("Caf\x82 \xcd\xcd");
  screen().Put(20, 1, 'X', 0x07);  // below the cursor: not part of the exit screen
  std::string text = Stdout([] { platform::ShutdownTerminal(true); });
  EXPECT_EQ(text, "Vinylary! v1.00b\n\nCaf\xc3\xa9 \xe2\x95\x90\xe2\x95\x90\n");
}

// The exit screen shows the characters the cells hold, marks and wide ones too.
TEST_F(TerminalExitTest, ShutdownKeepsUnicodeText) {
  screen().SetTextAttr(0x07);
  screen().ClrScr();
  const std::string name = "Czes\xc5\x82" "aw \xe5\x9d\x82\xe6\x9c\xac e\xcc\x81";
  screen().PutText(1, 1, name, 0x07, 80);
  screen().GotoXY(1, 2);
  EXPECT_EQ(Stdout([] { platform::ShutdownTerminal(true); }), name + "\n");
}

TEST_F(TerminalExitTest, ShutdownWithoutTextPrintsNothing) {
  screen().WriteLn("gone");
  EXPECT_EQ(Stdout([] { platform::ShutdownTerminal(false); }), "");
}

// The I/O error exit works with or without a terminal: one line, and the DOS
// error code as the exit code.
TEST_F(TerminalExitTest, IoErrorExitWritesOneLineAndExitsWithTheCode) {
  const std::string file = (dir_ / "stdout").string();
  EXPECT_EXIT(
      {
        int out = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        platform::IoErrorExit(2, "opening", "MENU.DAT");
      },
      ::testing::ExitedWithCode(2), "");
  EXPECT_EQ(ReadFile(file), "I/O error 2 opening MENU.DAT: file not found\n");
  EXPECT_EXIT(
      {
        int out = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        platform::IoErrorExit(100, "reading", "VYSWP0.SWP");
      },
      ::testing::ExitedWithCode(100), "");
  EXPECT_EQ(ReadFile(file), "I/O error 100 reading VYSWP0.SWP: disk read error\n");
}

// A file name comes from outside: its control bytes never reach the terminal
// raw, and other codes show as their glyphs.
TEST_F(TerminalExitTest, IoErrorExitEscapesControlBytesOfTheName) {
  const std::string file = (dir_ / "stdout").string();
  EXPECT_EXIT(
      {
        int out = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        platform::IoErrorExit(3, "creating", "SW\x1b[2J\r\n\x07\x7f\\VYSWP0.SWP\x82");
      },
      ::testing::ExitedWithCode(3), "");
  EXPECT_EQ(ReadFile(file),
            "I/O error 3 creating SW\\x1b[2J\\x0d\\x0a\\x07\\x7f\\VYSWP0.SWP\xc3\xa9: path not found\n");
}

// A crash, a stack overflow included, still gives the terminal back: the
// screen leaves the alternate screen and the modes are those of the shell.
TEST(TerminalCrash, StackOverflowGivesTheTerminalBack) {
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    termios t{};
    tcgetattr(0, &t);
    t.c_lflag |= ICANON | ECHO;
    tcsetattr(0, TCSANOW, &t);
    if (!platform::InstallTerminalMachine(640 * 1024)) _exit(3);
    platform::machine().display()->Flush();
    _exit(Recurse(1) == 0 ? 4 : 5);
  }
  std::string out;
  char buf[4096];
  for (;;) {
    ssize_t n = read(master, buf, sizeof buf);
    if (n > 0) {
      out.append(buf, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  termios after{};
  bool haveModes = tcgetattr(master, &after) == 0;
  close(master);
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  size_t entered = out.find("\x1b[?1049h");
  ASSERT_NE(entered, std::string::npos);
  EXPECT_NE(out.find("\x1b[?1049l", entered), std::string::npos) << "the alternate screen was not left";
  if (haveModes) {
    EXPECT_TRUE(after.c_lflag & ICANON);
    EXPECT_TRUE(after.c_lflag & ECHO);
  }
}

// Without a terminal there is no terminal machine.
TEST(TerminalMachine, RefusesWhenStdinIsNoTerminal) {
  std::fflush(stdout);
  int devnull = open("/dev/null", O_RDONLY);
  int saved = dup(0);
  dup2(devnull, 0);
  EXPECT_FALSE(platform::InstallTerminalMachine(640 * 1024));
  dup2(saved, 0);
  close(saved);
  close(devnull);
}

}  // namespace
