// The real terminal: ncursesw shows the screen model, the keys are decoded
// from the raw bytes (keypad off: curses' own key table knows nothing of
// Ctrl-Enter or of Alt as a DOS key).
#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1  // curses' move() and friends would clash with std::move
#include "platform/terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <strings.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>
#include <string>

#include "platform/dos_file.h"
#include "platform/exit_cleanup.h"
#include "platform/key_decoder.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/signals.h"
#include "platform/unicode_text.h"
#include "platform/utf8.h"

namespace platform {

namespace {

// Code page 437 as Unicode, by the text core's one table; 0 is drawn as a
// blank, as the PC shows it.
char32_t Glyph(uint8_t code) { return code == 0 ? U' ' : Cp437EditChar(code); }

constexpr int kEscapeDelayMs = 25;
constexpr const char* kEnlargeRequest = "Please enlarge the terminal to 80x25";
// xterm's modifyOtherKeys level 1: Ctrl-Enter and the like get sequences of
// their own; ordinary control keys stay as they are.
constexpr const char* kOtherKeysOn = "\033[>4;1m";
constexpr const char* kOtherKeysOff = "\033[>4m";

SCREEN* g_term = nullptr;
bool g_active = false;               // curses holds the terminal (not suspended)
volatile sig_atomic_t g_ours = 0;    // the terminal is in our modes: the signal path restores it
volatile sig_atomic_t g_resized = 0;
int g_wake[2] = {-1, -1};            // SIGWINCH wakes the key wait through this pipe
termios g_shellModes{};
bool g_haveShellModes = false;
bool g_otherKeys = false;
// What the signal path writes to give the screen back; built while curses is
// up, because nothing may be looked up inside a signal handler.
char g_restoreSeq[256];
size_t g_restoreLen = 0;
// A terminal without an alternate screen (the Linux console, a VT100) keeps
// the program's last screen after the end: it is cleared instead.
char g_clearSeq[64];
size_t g_clearLen = 0;
bool g_atexitDone = false;

struct CellLook {
  attr_t attrs = A_NORMAL;
  short pair = 0;
};
CellLook g_look[256];
// The terminal shows only code page 437's glyphs: decided from the user's
// own locale, before the program sets the one it draws with.
bool g_limitedGlyphs = false;

int TerminalColumns(char32_t cp) { return wcwidth(static_cast<wchar_t>(cp)); }

class TerminalDisplay;
TerminalDisplay* g_display = nullptr;

int g_ttyFd = -1;      // the terminal itself, whatever standard output points at
int g_captureFd = -1;  // where curses' output of one refresh is gathered

// Straight to the descriptor: curses keeps no output pending between
// refreshes, and stdio's buffer would hold these back until exit.
void WriteAll(const char* p, size_t n) {
  const int fd = g_ttyFd >= 0 ? g_ttyFd : STDOUT_FILENO;
  while (n > 0) {
    ssize_t w = write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    p += w;
    n -= static_cast<size_t>(w);
  }
}

// Async-signal-safe: only write(2) and tcsetattr(3).
void EmergencyRestore() {
  if (!g_ours) return;
  g_ours = 0;
  int saved = errno;
  WriteAll(g_restoreSeq, g_restoreLen);
  if (g_haveShellModes) tcsetattr(STDIN_FILENO, TCSANOW, &g_shellModes);
  errno = saved;
}

void OnWindowChange(int) {
  g_resized = 1;
  int saved = errno;
  if (g_wake[1] >= 0) {
    ssize_t w = write(g_wake[1], "w", 1);
    (void)w;
  }
  errno = saved;
}

void HoldEndingSignals() {
  sigset_t held;
  sigemptyset(&held);
  for (int sig : {SIGHUP, SIGTERM, SIGINT, SIGQUIT}) sigaddset(&held, sig);
  sigprocmask(SIG_BLOCK, &held, nullptr);
  signal(SIGPIPE, SIG_IGN);
}

// The program's own end in good order: the fatal signals held, so that a
// hang-up arriving now cannot cut it short; the work of an end (what the user
// typed kept aside); the files put right; then the terminal, which may no
// longer take what it is sent.
void EndInGoodOrder() {
  HoldEndingSignals();
  RunLastWork();
  dos::RemoveUnfinishedFiles();
  RunExitCleanups();
  ShutdownTerminal(false);
}

// The terminal has gone away, or its input ended.
[[noreturn]] void EndWithoutTerminal() {
  EndInGoodOrder();
  std::exit(1);
}

// SIGTERM, SIGHUP or SIGINT taken while the program had work to do first:
// that work, the files, the terminal, then the end the signal asked for.
[[noreturn]] void EndOnSignal(int sig) {
  EndInGoodOrder();
  signal(sig, SIG_DFL);
  sigset_t one;
  sigemptyset(&one);
  sigaddset(&one, sig);
  sigprocmask(SIG_UNBLOCK, &one, nullptr);
  raise(sig);
  _exit(128 + sig);
}

void InstallSignalHandlers() {
  InstallFatalSignalHandlers(EmergencyRestore);
  static bool done = false;
  if (done) return;
  done = true;
  struct sigaction sa{};
  sa.sa_handler = OnWindowChange;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;  // file reads elsewhere must not see EINTR
  sigaction(SIGWINCH, &sa, nullptr);
}

void OpenWakePipe() {
  if (g_wake[0] >= 0) return;
  if (pipe(g_wake) != 0) {
    g_wake[0] = g_wake[1] = -1;
    return;
  }
  for (int fd : g_wake) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
}

void DrainWakePipe() {
  if (g_wake[0] < 0) return;
  char buf[64];
  while (read(g_wake[0], buf, sizeof buf) > 0) {
  }
}

// A capability as bytes to write straight out: its padding ("$<5>", which
// only tputs understands) left out. Empty when the terminal lacks it.
std::string CapBytes(const char* name) {
  const char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<const char*>(-1)) return "";
  std::string out;
  for (const char* p = s; *p; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    out.push_back(*p);
  }
  return out;
}

// What the screen needs of a terminal curses knows, empty when it has it:
// moving the cursor to any cell, and a way to show which item is chosen
// (colours or reverse video). A dumb terminal moves the cursor nowhere; a
// VT52 shows no highlight, so no menu bar or answer could be seen chosen.
std::string MissingNeeds() {
  const bool cursor = !CapBytes("cup").empty();
  const bool colours = tigetnum("colors") >= 8 && (!CapBytes("setaf").empty() || !CapBytes("setf").empty());
  const bool highlight = colours || !CapBytes("rev").empty() || !CapBytes("smso").empty();
  if (cursor && highlight) return "";
  std::string need = "it needs ";
  if (!cursor) need += "cursor addressing (cup)";
  if (!cursor && !highlight) need += " and ";
  if (!highlight) need += "reverse video or colours (rev or setaf)";
  return need;
}

std::string g_refusal;

void AppendCap(const char* name) {
  std::string s = CapBytes(name);
  if (g_restoreLen + s.size() >= sizeof g_restoreSeq) return;
  std::memcpy(g_restoreSeq + g_restoreLen, s.data(), s.size());
  g_restoreLen += s.size();
}

void BuildRestoreSequence() {
  g_restoreLen = 0;
  AppendCap("sgr0");
  AppendCap("cnorm");
  if (g_otherKeys) {
    size_t n = std::strlen(kOtherKeysOff);
    std::memcpy(g_restoreSeq + g_restoreLen, kOtherKeysOff, n);
    g_restoreLen += n;
  }
  g_clearLen = 0;
  if (!CapBytes("rmcup").empty()) {
    AppendCap("rmcup");
    return;
  }
  std::string clear = CapBytes("clear");
  if (clear.size() < sizeof g_clearSeq) {
    g_clearLen = clear.size();
    std::memcpy(g_clearSeq, clear.data(), g_clearLen);
    AppendCap("clear");
  }
}

// DOS colours to curses colours and pairs. With 16 colours a background of
// 8-15 (the blink bit) is shown bright; with 8, bright foregrounds are bold
// and the blink bit blinks.
void SetUpColours() {
  for (auto& l : g_look) l = CellLook{};
  int n = 0;
  if (has_colors() && start_color() == OK) {
    if (COLORS >= 16 && COLOR_PAIRS >= 256)
      n = 16;
    else if (COLORS >= 8 && COLOR_PAIRS >= 64)
      n = 8;
  }
  if (n == 0) {
    // No colours: keep what can be told apart.
    for (int a = 0; a < 256; ++a) {
      attr_t at = A_NORMAL;
      if (a & 0x08) at |= A_BOLD;
      if (a & 0x70) at |= A_REVERSE;
      if (a & 0x80) at |= A_BLINK;
      g_look[a].attrs = at;
    }
    return;
  }
  static const short kBase[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN,   COLOR_CYAN,
                                 COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
  auto colour = [&](int k) { return static_cast<short>(kBase[k & 7] + (n == 16 && k >= 8 ? 8 : 0)); };
  // Pair 0 cannot be set. With a spare pair every combination gets its own;
  // otherwise light grey on black takes pair 0, told to curses as the default.
  const bool spare = COLOR_PAIRS > n * n;
  if (!spare) assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  auto pairOf = [&](int fg, int bg) {
    int idx = bg * n + fg;
    if (spare) return static_cast<short>(idx + 1);
    if (idx == 7) return static_cast<short>(0);
    if (idx == 0) return static_cast<short>(7);
    return static_cast<short>(idx);
  };
  for (int bg = 0; bg < n; ++bg)
    for (int fg = 0; fg < n; ++fg) {
      short p = pairOf(fg, bg);
      if (p != 0) init_pair(p, colour(fg), colour(bg));
    }
  for (int a = 0; a < 256; ++a) {
    int fg = a & 0x0F, bg = (a >> 4) & 0x0F;
    if (n == 16) {
      g_look[a].pair = pairOf(fg, bg);
    } else {
      g_look[a].pair = pairOf(fg & 7, bg & 7);
      attr_t at = A_NORMAL;
      if (fg >= 8) at |= A_BOLD;
      if (bg >= 8) at |= A_BLINK;
      g_look[a].attrs = at;
    }
  }
}

// Curses sends a refresh in pieces, one write at every cursor jump. Its
// output is gathered in a memory file for the time of a refresh and leaves
// for the terminal in one write, so a key's screen change arrives whole.
class GatheredOutput {
 public:
  GatheredOutput() {
    if (g_captureFd < 0 || g_ttyFd < 0) return;
    std::fflush(stdout);
    active_ = dup2(g_captureFd, STDOUT_FILENO) >= 0;
  }
  ~GatheredOutput() {
    if (!active_) return;
    dup2(g_ttyFd, STDOUT_FILENO);
    off_t size = lseek(g_captureFd, 0, SEEK_CUR);
    if (size > 0) {
      static std::string bytes;
      bytes.resize(static_cast<size_t>(size));
      ssize_t got = pread(g_captureFd, bytes.data(), bytes.size(), 0);
      if (got > 0) WriteAll(bytes.data(), static_cast<size_t>(got));
    }
    // The next refresh writes from the start again; only what it writes is sent.
    lseek(g_captureFd, 0, SEEK_SET);
  }
  GatheredOutput(const GatheredOutput&) = delete;
  GatheredOutput& operator=(const GatheredOutput&) = delete;

 private:
  bool active_ = false;
};

int64_t NowMs() {
  timespec ts{};
  // The coarse clock costs next to nothing, and a pass may ask for every record.
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

class TerminalDisplay : public Display {
 public:
  explicit TerminalDisplay(Machine& m) : machine_(m) {}

  void Flush() override {
    if (!g_active) return;
    if (g_resized) TakeNewSize();
    if (LINES < Screen::kRows || COLS < Screen::kCols) {
      if (!notice_) {
        werase(stdscr);
        wattr_set(stdscr, A_NORMAL, 0, nullptr);
        mvwaddnstr(stdscr, 0, 0, kEnlargeRequest, COLS);
        wrefresh(stdscr);
        notice_ = true;
        valid_ = false;
      }
      return;
    }
    if (notice_) {
      werase(stdscr);
      notice_ = false;
      valid_ = false;
    }
    const Screen& s = machine_.screen();
    if (valid_ && s.Version() == version_) return;
    for (int r = 0; r < Screen::kRows; ++r)
      for (int c = 0; c < Screen::kCols; ++c) {
        Cell cell = s.Get(r + 1, c + 1);
        if (cell.span == 1 && c + 1 < Screen::kCols && s.Get(r + 1, c + 2).span == 2) {
          // A wide character is drawn from its left half, whichever half changed.
          const Cell right = s.Get(r + 1, c + 2);
          if (!valid_ || !(cell == shadow_[r][c]) || !(right == shadow_[r][c + 1])) {
            DrawCell(r, c, cell);
            shadow_[r][c] = cell;
            shadow_[r][c + 1] = right;
          }
          ++c;
          continue;
        }
        if (valid_ && cell == shadow_[r][c]) continue;
        shadow_[r][c] = cell;
        cell.span = 0;  // a half without its other one is shown on its own
        DrawCell(r, c, cell);
      }
    wmove(stdscr, s.CursorRow() - 1, s.CursorCol() - 1);
    {
      GatheredOutput gathered;
      wrefresh(stdscr);
    }
    version_ = s.Version();
    valid_ = true;
  }

  void LiveUpdate() override {
    if (pacer_.Due(NowMs())) Flush();
  }

  // A key has been handed out: the work it starts is timed from now.
  void KeyTaken() { pacer_.Restart(NowMs()); }

  void Suspend() override {
    if (!g_active) return;
    if (g_otherKeys) WriteAll(kOtherKeysOff, std::strlen(kOtherKeysOff));
    endwin();
    g_active = false;
    g_ours = 0;
  }

  void Resume() override {
    if (g_active || g_term == nullptr) return;
    g_ours = 1;
    reset_prog_mode();
    g_active = true;
    if (g_otherKeys) WriteAll(kOtherKeysOn, std::strlen(kOtherKeysOn));
    TakeNewSize();  // the size may have changed while the terminal was away
    Flush();
  }

  // The terminal changed size (or was away): everything is drawn anew.
  void TakeNewSize() {
    g_resized = 0;
    DrainWakePipe();
    winsize ws{};
    if (ioctl(g_ttyFd >= 0 ? g_ttyFd : STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0 &&
        (ws.ws_row != LINES || ws.ws_col != COLS))
      resizeterm(ws.ws_row, ws.ws_col);
    werase(stdscr);
    clearok(curscr, TRUE);
    notice_ = false;
    valid_ = false;
  }

 private:
  // One cell, or both of a wide character's from its left half.
  static void DrawCell(int r, int c, const Cell& cell) {
    const CellGlyph g = ChooseGlyph(cell, g_limitedGlyphs, TerminalColumns);
    wchar_t wc[4] = {};
    for (int i = 0; i < g.count; ++i) wc[i] = static_cast<wchar_t>(g.chars[i]);
    const CellLook& look = g_look[cell.attr];
    cchar_t cc;
    setcchar(&cc, wc, look.attrs, look.pair, nullptr);
    // The n-form neither moves the cursor nor wraps, so the bottom-right
    // cell is written like any other.
    mvwadd_wchnstr(stdscr, r, c, &cc, 1);
    if (cell.span == 1 && !g.wide) mvwadd_wchnstr(stdscr, r, c + 1, &cc, 1);
  }

  Machine& machine_;
  LivePacer pacer_;
  std::array<std::array<Cell, Screen::kCols>, Screen::kRows> shadow_{};
  bool valid_ = false;
  bool notice_ = false;
  uint64_t version_ = 0;
};

void FlushDisplay() {
  if (g_display) g_display->Flush();
}

// Ends curses for good (until a new install).
void RestoreTerminal() {
  if (g_term == nullptr) return;
  if (g_active) {
    if (g_otherKeys) WriteAll(kOtherKeysOff, std::strlen(kOtherKeysOff));
    endwin();
    WriteAll(g_clearSeq, g_clearLen);
  }
  g_active = false;
  g_ours = 0;
  delscreen(g_term);
  g_term = nullptr;
}

void AtExitRestore() { RestoreTerminal(); }

using SteadyClock = std::chrono::steady_clock;

class TerminalKeyboard : public Keyboard {
 public:
  int ReadKey() override {
    const KeyWaitWork& work = CurrentKeyWaitWork();
    const SteadyClock::time_point waitStart = SteadyClock::now();
    bool idleDone = false;
    if (!decoder_.HasCode() && work.beforeWait) work.beforeWait();
    for (;;) {
      FlushDisplay();
      if (decoder_.HasCode()) {
        if (g_display) g_display->KeyTaken();
        return decoder_.NextCode();
      }
      int wait = -1;
      if (decoder_.Waiting()) wait = std::max(0, kEscapeDelayMs - SinceLastByte());
      if (work.idle && !idleDone) {
        const int left = std::max(0, work.idleMs - MsSince(waitStart));
        wait = wait < 0 ? left : std::min(wait, left);
      }
      if (Pump(wait) == 0 && decoder_.Waiting() && SinceLastByte() >= kEscapeDelayMs)
        decoder_.Timeout();
      if (work.idle && !idleDone && !decoder_.HasCode() && MsSince(waitStart) >= work.idleMs) {
        idleDone = true;
        work.idle();
      }
    }
  }

  void Listen() override {
    // The screen goes out when due, as from any long pass; the wait for
    // input is none, but it answers a request to end.
    if (g_display) g_display->LiveUpdate();
    Pump(0);
  }

  bool KeyPressed() override {
    if (decoder_.HasCode()) return true;
    // Loops that poll the keyboard while they work (a spinner) are seen now
    // and then, without a full diff on every poll.
    auto now = SteadyClock::now();
    if (now - lastFlush_ >= std::chrono::milliseconds(50)) {
      lastFlush_ = now;
      FlushDisplay();
    }
    Pump(0);
    if (!decoder_.HasCode() && decoder_.Waiting() && SinceLastByte() >= kEscapeDelayMs)
      decoder_.Timeout();
    return decoder_.HasCode();
  }

  char32_t TypedChar() override { return decoder_.LastTypedChar(); }

 private:
  static int MsSince(SteadyClock::time_point t) {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - t).count());
  }

  int SinceLastByte() const {
    return static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - lastByte_).count());
  }

  // Waits up to ms (-1: for ever) for input and feeds what came to the
  // decoder. Returns poll's count: 0 when nothing came.
  int Pump(int ms) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {g_wake[0], POLLIN, 0}};
    int r = poll(fds, 2, ms);
    // A request to end that came meanwhile ends the program here, in good order.
    if (int sig = PendingTermination()) EndOnSignal(sig);
    if (r <= 0) return r < 0 && errno == EINTR ? 1 : 0;
    if (fds[1].revents) DrainWakePipe();  // g_resized is already set: the next flush redraws
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
      unsigned char buf[256];
      ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
      if (n > 0) {
        for (ssize_t i = 0; i < n; ++i) decoder_.Feed(buf[i]);
        lastByte_ = SteadyClock::now();
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        // The terminal is gone (or its input ended): nobody is left to type
        // a key. The program's files are put right before anything is sent
        // to a terminal that may not take it.
        EndWithoutTerminal();
      }
    }
    return r;
  }

  KeyDecoder decoder_;
  SteadyClock::time_point lastByte_ = SteadyClock::now();
  SteadyClock::time_point lastFlush_{};
};

}  // namespace

char32_t Cp437ToUnicode(uint8_t code) { return Glyph(code); }

CellGlyph ChooseGlyph(const Cell& cell, bool limitedGlyphs, int (*terminalColumns)(char32_t)) {
  CellGlyph g;
  if (cell.uc == 0 && cell.marks[0] == 0) {
    g.chars[0] = Glyph(cell.ch);
    return g;
  }
  if (limitedGlyphs) {
    g.chars[0] = 0x25A0;  // the square, which code page 437 holds
    return g;
  }
  const char32_t base = cell.uc != 0 ? cell.uc : Glyph(cell.ch);
  const bool wide = cell.span != 0;
  bool same = terminalColumns(base) == (wide ? 2 : 1);
  g.chars[0] = base;
  for (char32_t m : cell.marks) {
    if (m == 0) continue;
    same = same && terminalColumns(m) == 0;
    g.chars[g.count++] = m;
  }
  if (!same) return CellGlyph{{0xFFFD}, 1, false};
  g.wide = wide;
  return g;
}

bool LimitedGlyphs(const char* term, const char* codeset) {
  if (term == nullptr) return false;
  if (std::strncmp(term, "vt", 2) == 0) return true;
  if (std::strncmp(term, "linux", 5) != 0) return false;
  return codeset == nullptr || (strcasecmp(codeset, "UTF-8") != 0 && strcasecmp(codeset, "UTF8") != 0);
}

int UnicodeToCp437(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return static_cast<int>(cp);
  if (cp < 0x80) return -1;  // control characters are not typed as symbols
  for (int c = 0x80; c < 0x100; ++c)
    if (Glyph(c) == cp) return c;
  // Look-alikes a keyboard or a font may give instead.
  switch (cp) {
    case 0x03B2: return 0xE1;  // beta for the German sharp s
    case 0x03BC: return 0xE6;  // mu for the micro sign
    case 0x2126: return 0xEA;  // ohm sign for omega
    case 0x2211: return 0xE4;  // n-ary sum for sigma
    case 0x03D5: return 0xED;  // phi symbol
    case 0x2208: return 0xEE;  // element-of for epsilon
    default: return -1;
  }
}

std::string EscapeControls(const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned char ch : text) {
    if (ch < 0x20 || ch == 0x7F) {
      out += "\\x";
      out += kHex[ch >> 4];
      out += kHex[ch & 15];
    } else {
      AppendUtf8(out, Glyph(ch));
    }
  }
  return out;
}

std::string Cp437ToUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char ch : text) AppendUtf8(out, Glyph(ch));
  return out;
}

std::string TerminalRefusal() { return g_refusal; }

bool InstallTerminalMachine(int64_t heapBytes) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    g_refusal = "standard input and output must be a terminal";
    return false;
  }
  if (g_term != nullptr) RestoreTerminal();

  // Only the character type follows the user's locale: curses needs it for
  // UTF-8, while numbers and dates keep their fixed DOS forms. A terminal
  // without a UTF-8 locale set still gets UTF-8, the only way to show the
  // PC's glyphs.
  std::setlocale(LC_CTYPE, "");
  g_limitedGlyphs = LimitedGlyphs(std::getenv("TERM"), nl_langinfo(CODESET));
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0 && !std::setlocale(LC_CTYPE, "C.UTF-8"))
    std::setlocale(LC_CTYPE, "en_US.UTF-8");

  g_haveShellModes = tcgetattr(STDIN_FILENO, &g_shellModes) == 0;
  if (g_ttyFd < 0) g_ttyFd = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  if (g_captureFd < 0) g_captureFd = memfd_create("vinylary-screen", MFD_CLOEXEC);
  OpenWakePipe();
  SetTerminationWake(g_wake[1]);
  // Before curses starts, so that it leaves SIGWINCH, SIGINT and SIGTERM to us.
  InstallSignalHandlers();

  const char* termName = std::getenv("TERM");
  const std::string cannot = "cannot use this terminal (TERM=" + EscapeControls(termName ? termName : "") + ")";
  g_term = newterm(nullptr, stdout, stdin);
  if (g_term == nullptr) {
    g_refusal = cannot;
    return false;
  }
  set_term(g_term);
  // Refused as an unknown one is, before anything is sent to it: curses has
  // only set its modes, which go back as they were.
  if (const std::string need = MissingNeeds(); !need.empty()) {
    delscreen(g_term);
    g_term = nullptr;
    if (g_haveShellModes) tcsetattr(STDIN_FILENO, TCSADRAIN, &g_shellModes);
    g_refusal = cannot + ": " + need;
    return false;
  }
  g_active = true;
  g_ours = 1;
  if (!g_atexitDone) {
    g_atexitDone = true;
    std::atexit(AtExitRestore);
  }

  raw();  // Ctrl-C, Ctrl-Z and Ctrl-S are keys
  noecho();
  nonl();
  keypad(stdscr, FALSE);
  intrflush(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  typeahead(-1);  // every flush is drawn whole, however fast keys come
  curs_set(1);
  SetUpColours();

  const char* term = std::getenv("TERM");
  g_otherKeys = !(term && std::strncmp(term, "linux", 5) == 0);
  if (g_otherKeys) WriteAll(kOtherKeysOn, std::strlen(kOtherKeysOn));
  BuildRestoreSequence();
  werase(stdscr);
  wrefresh(stdscr);

  auto m = std::make_unique<Machine>(std::make_unique<TerminalKeyboard>(), std::make_unique<BellSpeaker>(),
                                     std::make_unique<SystemClock>(), heapBytes);
  // The display lives as long as the process: the machine only points at it,
  // and a restore at exit may still come after the machine is gone.
  g_display = new TerminalDisplay(*m);
  m->SetDisplay(g_display);
  InstallMachine(std::move(m));
  return true;
}

void ShutdownTerminal(bool keepText) {
  RestoreTerminal();
  if (!HasMachine()) return;
  Machine& m = machine();
  if (g_display != nullptr && m.display() == g_display) m.SetDisplay(nullptr);
  if (!keepText) return;
  const Screen& s = m.screen();
  std::string out;
  for (int r = 1; r <= s.CursorRow(); ++r) {
    // Code 0 reads back as a blank, so trailing ones are cut with the rest.
    std::string row = s.Utf8At(r, 1, Screen::kCols);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    if (r == s.CursorRow() && row.empty()) break;  // the cursor sits on a fresh line
    out += row;
    out += '\n';
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
}

void IoErrorExit(int code, const std::string& operation, const std::string& file) {
  ShutdownTerminal(false);
  RunExitCleanups();
  std::string line = "I/O error " + std::to_string(code) + " " + operation + " " + EscapeControls(file) +
                     ": " + dos::ErrorText(code) + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
  std::exit(code);
}

}  // namespace platform
