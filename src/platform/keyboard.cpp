/*
 * Keeps one shared set of key-wait work, maps letters and digits to Alt scan codes, and replays
 * queued keys to a test. The queueing methods append codes and return the keyboard, so calls
 * chain; ReadKey takes codes off in the same order. Utf8 runs its bytes through KeyDecoder first,
 * and Unicode goes through Utf8.
 */
#include "platform/keyboard.h"

#include <utility>

#include <cctype>
#include <cstring>

#include "platform/key_decoder.h"
#include "platform/utf8.h"

namespace platform {

namespace {

KeyWaitWork& WaitWork() {
  static KeyWaitWork work;
  return work;
}

}  // namespace

void SetKeyWaitWork(KeyWaitWork work) { WaitWork() = std::move(work); }

const KeyWaitWork& CurrentKeyWaitWork() { return WaitWork(); }

int key::AltScanCode(char c) {
  static const char* row1 = "qwertyuiop";  // 16..25
  static const char* row2 = "asdfghjkl";   // 30..38
  static const char* row3 = "zxcvbnm";     // 44..50
  char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (l >= '1' && l <= '9') return 120 + (l - '1');
  if (l == '0') return 129;
  // strchr also matches the terminating zero, so without testing l a NUL would get a scan code;
  // 'e', at index 2, gives 18.
  if (const char* p = std::strchr(row1, l); p && l) return 16 + static_cast<int>(p - row1);
  if (const char* p = std::strchr(row2, l); p && l) return 30 + static_cast<int>(p - row2);
  if (const char* p = std::strchr(row3, l); p && l) return 44 + static_cast<int>(p - row3);
  return 0;
}

int ScriptedKeyboard::ReadKey() {
  if (codes_.empty()) throw KeysExhausted();
  const Queued q = codes_.front();
  codes_.pop_front();
  typed_ = q.typed;
  return q.code;
}

ScriptedKeyboard& ScriptedKeyboard::Char(int code) {
  codes_.push_back({code & 0xFF, 0});
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::Ext(int scan) {
  codes_.push_back({0, 0});
  codes_.push_back({scan & 0xFF, 0});
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::Text(const std::string& s) {
  for (unsigned char c : s) codes_.push_back({c, 0});
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::Utf8(const std::string& bytes) {
  KeyDecoder d;
  for (unsigned char b : bytes) d.Feed(b);
  // Decides what is still held, such as a lone final Escape, which would otherwise be lost with d.
  d.Timeout();
  while (d.HasCode()) {
    const int code = d.NextCode();
    codes_.push_back({code, d.LastTypedChar()});
  }
  return *this;
}

ScriptedKeyboard& ScriptedKeyboard::Unicode(char32_t cp) {
  std::string bytes;
  AppendUtf8(bytes, cp);
  return Utf8(bytes);
}

}  // namespace platform
