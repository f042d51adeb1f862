// The keyboard hands out DOS key codes: a character code, or 0 followed by the
// scan code of an extended key on the next read.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

namespace key {
// Character codes.
constexpr int kBackspace = 8;
constexpr int kTab = 9;
constexpr int kCtrlEnter = 10;
constexpr int kEnter = 13;
constexpr int kEscape = 27;
// Scan codes, read after a 0.
constexpr int kF1 = 59;
constexpr int kF10 = 68;
constexpr int kHome = 71;
constexpr int kUp = 72;
constexpr int kPgUp = 73;
constexpr int kLeft = 75;
constexpr int kRight = 77;
constexpr int kEnd = 79;
constexpr int kDown = 80;
constexpr int kPgDn = 81;
constexpr int kIns = 82;
constexpr int kDel = 83;
constexpr int kF11 = 133;
constexpr int kF12 = 134;
constexpr int kAltQ = 16;
constexpr int kAltT = 20;
constexpr int kAltI = 23;
constexpr int kAltP = 25;
constexpr int kAltS = 31;
constexpr int kAltJ = 36;
constexpr int kAltM = 50;
constexpr int kAlt1 = 120;
constexpr int kAlt2 = 121;
// No key of the PC's: a typed character the program cannot hold (code page
// 437 lacks it, or its bytes came broken). The line editor refuses it with
// the bell; every other loop ignores it like any unknown extended key.
constexpr int kRefusedChar = 255;
// Scan code of F1..F10 (n = 1..10).
constexpr int FunctionKey(int n) { return kF1 + n - 1; }
// Scan code of Alt with a letter or digit, 0 when the key has none.
int AltScanCode(char c);
}  // namespace key

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Blocks until a key is there; an extended key gives 0, then its scan code.
  virtual int ReadKey() = 0;
  virtual bool KeyPressed() = 0;
  // During a long step that the program may end in the middle of: what was
  // typed is taken for later, and a request to end (SIGTERM, SIGHUP, the
  // terminal gone) ends the program now, in good order, as the key wait
  // would. Nothing for a keyboard without a terminal.
  virtual void Listen() {}
  // The character behind the key::kRefusedChar just read: one code page 437
  // lacks, typed whole. 0 after any other key, or when its bytes came broken.
  virtual char32_t TypedChar() { return 0; }
};

// Work done while the keyboard waits for a key: `beforeWait` each time a
// wait begins, `idle` once when one has lasted idleMs. The terminal keyboard
// runs it; a scripted one does not (tests call the work themselves).
struct KeyWaitWork {
  std::function<void()> beforeWait;
  std::function<void()> idle;
  int idleMs = 2000;
};
void SetKeyWaitWork(KeyWaitWork work);
const KeyWaitWork& CurrentKeyWaitWork();

// Thrown by a scripted keyboard that has run out of keys, so a test that
// forgets a key fails instead of hanging.
struct KeysExhausted : std::runtime_error {
  KeysExhausted() : std::runtime_error("scripted keyboard ran out of keys") {}
};

// A keyboard fed by a test.
class ScriptedKeyboard : public Keyboard {
 public:
  int ReadKey() override;
  bool KeyPressed() override { return !codes_.empty(); }
  char32_t TypedChar() override { return typed_; }

  ScriptedKeyboard& Char(int code);         // one character code
  ScriptedKeyboard& Ext(int scan);          // 0, scan (a kRefusedChar without its character)
  ScriptedKeyboard& Text(const std::string& s);  // each byte as a character
  // The keys a terminal gives for these bytes, as the terminal's decoder
  // makes them: a character code page 437 holds as its code, another as 0,
  // kRefusedChar with the character on TypedChar.
  ScriptedKeyboard& Utf8(const std::string& bytes);
  ScriptedKeyboard& Unicode(char32_t cp);  // one character typed, as Utf8 gives it
  ScriptedKeyboard& Enter() { return Char(key::kEnter); }
  ScriptedKeyboard& Escape() { return Char(key::kEscape); }
  size_t Pending() const { return codes_.size(); }
  void Clear() { codes_.clear(); }

 private:
  struct Queued {
    int code;
    char32_t typed;
  };
  std::deque<Queued> codes_;
  char32_t typed_ = 0;
};

}  // namespace platform
