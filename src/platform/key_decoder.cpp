#include "platform/key_decoder.h"

#include <cctype>

#include "platform/keyboard.h"
#include "platform/terminal.h"

namespace platform {

namespace {

constexpr uint8_t kEsc = 0x1B;
// A CSI longer than this is garbage (or a report we never asked for).
constexpr size_t kMaxSequence = 40;

bool IsAlnum(int c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool AllDigits(const std::string& s, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}
bool IsContinuation(uint8_t b) { return (b & 0xC0) == 0x80; }

// Length of the UTF-8 sequence a lead byte starts, 0 when it starts none.
int Utf8Length(uint8_t b) {
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 0;
}

// Parameters of a CSI: numbers split at ';', a ':' sub-parameter (kitty's
// shifted and base keys) ignored. An empty field counts as missing.
struct Params {
  int value[8] = {};
  bool present[8] = {};
  int count = 0;
  int Get(int i, int fallback) const { return i < count && present[i] ? value[i] : fallback; }
};

Params ParseParams(const std::string& s) {
  Params p;
  int field = 0;
  bool sub = false;
  p.count = s.empty() ? 0 : 1;
  for (char ch : s) {
    if (ch == ';') {
      if (++field >= 8) break;
      p.count = field + 1;
      sub = false;
    } else if (ch == ':') {
      sub = true;
    } else if (ch >= '0' && ch <= '9' && !sub) {
      if (p.value[field] < 1000000) p.value[field] = p.value[field] * 10 + (ch - '0');
      p.present[field] = true;
    }
  }
  return p;
}

// A refused code point that is a character someone typed: a Unicode scalar
// value, no control; 0 otherwise.
char32_t TypedCharacter(uint32_t cp) {
  if (cp < 0xA0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return static_cast<char32_t>(cp);
}

// Scan code of an extended key named by the final byte of a CSI or SS3 with
// no number in front (CSI A, SS3 P, ...); 0 when the byte names none.
int LetterKeyScan(char final) {
  switch (final) {
    case 'A': case 'a': return key::kUp;
    case 'B': case 'b': return key::kDown;
    case 'C': case 'c': return key::kRight;
    case 'D': case 'd': return key::kLeft;
    case 'H': return key::kHome;
    case 'F': return key::kEnd;
    case 'P': return key::FunctionKey(1);
    case 'Q': return key::FunctionKey(2);
    case 'R': return key::FunctionKey(3);
    case 'S': return key::FunctionKey(4);
    default: return 0;
  }
}

// Scan code for CSI n ~ (vt220 style numbers); 0 when n names no key we know.
int TildeKeyScan(int n) {
  switch (n) {
    case 1: case 7: return key::kHome;
    case 2: return key::kIns;
    case 3: return key::kDel;
    case 4: case 8: return key::kEnd;
    case 5: return key::kPgUp;
    case 6: return key::kPgDn;
    case 11: case 12: case 13: case 14: case 15: return key::FunctionKey(n - 10);
    case 17: case 18: case 19: case 20: case 21: return key::FunctionKey(n - 11);
    case 23: return key::kF11;
    case 24: return key::kF12;
    default: return 0;
  }
}

}  // namespace

void KeyDecoder::Feed(uint8_t byte) {
  held_.push_back(static_cast<char>(byte));
  TryDecode(false);
}

void KeyDecoder::Timeout() {
  TryDecode(true);
  skipping_ = false;  // a pause ends any garbage: the next byte is a key
}

int KeyDecoder::NextCode() {
  const Queued q = codes_.front();
  codes_.pop_front();
  lastTyped_ = q.typed;
  return q.code;
}

// A key given as a character code with xterm/kitty modifiers (1 + bits:
// 1 Shift, 2 Alt, 4 Ctrl), from CSI code;mod u or CSI 27;mod;code ~.
void KeyDecoder::EmitModified(int code, int mod) {
  int bits = mod > 0 ? mod - 1 : 0;
  bool shift = bits & 1, alt = bits & 2, ctrl = bits & 4;
  switch (code) {
    case 13:
    case 57414:  // kitty's keypad Enter
      Emit(ctrl ? key::kCtrlEnter : key::kEnter);
      return;
    case 9:
      if (shift) EmitExt(15);  // Shift-Tab, as the PC keyboard gives it
      else Emit(key::kTab);
      return;
    case 27: Emit(key::kEscape); return;
    case 8:
    case 127: Emit(key::kBackspace); return;
    default: break;
  }
  if (code >= 32 && code < 127) {
    if (alt && IsAlnum(code)) {
      EmitExt(key::AltScanCode(static_cast<char>(code)));
    } else if (ctrl && std::isalpha(code)) {
      Emit(std::toupper(code) & 0x1F);
    } else if (shift && code >= 'a' && code <= 'z') {
      Emit(code - 'a' + 'A');
    } else {
      Emit(code);
    }
    return;
  }
  if (code > 127) {
    int c = UnicodeToCp437(static_cast<char32_t>(code));
    if (c > 0)
      Emit(c);
    else if (code >= 57344 && code <= 63743)
      EmitExt(key::kRefusedChar);  // kitty's numbers for keys (keypad, modifiers): no character
    else
      EmitExt(key::kRefusedChar, TypedCharacter(static_cast<uint32_t>(code)));
  }
}

// Decodes a complete CSI: params are the bytes between "ESC [" and the final
// byte. Anything we do not know is dropped whole.
void KeyDecoder::DecodeCsi(const std::string& params, char final) {
  if (!params.empty() && (params[0] == '<' || params[0] == '=' || params[0] == '>' || params[0] == '?'))
    return;  // mouse and terminal reports: never keys
  Params p = ParseParams(params);
  switch (final) {
    case '~':
    case '^':  // rxvt: Ctrl with the key
    case '@':  // rxvt: Ctrl-Shift
    case '$': {  // rxvt: Shift
      int n = p.Get(0, 0);
      if (n == 27 && final == '~') {  // xterm modifyOtherKeys: CSI 27;mod;code~
        if (p.count >= 3) EmitModified(p.Get(2, 0), p.Get(1, 1));
        return;
      }
      if (int scan = TildeKeyScan(n)) EmitExt(scan);
      return;
    }
    case 'u':
      if (p.count >= 1 && p.present[0]) EmitModified(p.Get(0, 0), p.Get(1, 1));
      return;
    case 'Z': EmitExt(15); return;  // Shift-Tab
    case 'R':
      // F3 with modifiers is CSI 1;m R; anything else is a cursor report.
      if (p.Get(0, 1) == 1) EmitExt(key::FunctionKey(3));
      return;
    default:
      if (int scan = LetterKeyScan(final)) EmitExt(scan);
      return;
  }
}

// Decodes what SS3 (ESC O) introduces: cursor and F1-F4 keys, and the keypad
// in application mode; false when the byte is none of those.
bool KeyDecoder::DecodeSs3(char final) {
  if (int scan = LetterKeyScan(final); scan && final >= 'A' && final <= 'Z') {
    EmitExt(scan);
    return true;
  }
  if (final == 'M') {
    Emit(key::kEnter);
    return true;
  }
  static const char* keypad = "*+,-./0123456789";  // SS3 j .. SS3 y
  if (final >= 'j' && final <= 'y') {
    Emit(keypad[final - 'j']);
    return true;
  }
  if (final == 'X') {
    Emit('=');
    return true;
  }
  return false;
}

// Takes as many complete keys off the front of held_ as there are. With
// final set, nothing more will come for what is still held: an unfinished
// sequence is decided as it stands.
void KeyDecoder::TryDecode(bool final) {
  while (!held_.empty()) {
    const uint8_t b = static_cast<uint8_t>(held_[0]);

    if (skipping_) {
      if (b >= 0x20 && b <= 0x7E) {
        held_.erase(0, 1);
        if (b >= 0x40) skipping_ = false;  // its final byte
        continue;
      }
      skipping_ = false;  // cut by a control or high byte, which is a key again
    }

    if (b == kEsc) {
      if (held_.size() < 2) {
        if (!final) return;
        Emit(key::kEscape);
        held_.erase(0, 1);
        continue;
      }
      const uint8_t c = static_cast<uint8_t>(held_[1]);
      if (c == '[') {
        // Linux console F1-F5: ESC [ [ A .. ESC [ [ E.
        if (held_.size() >= 3 && held_[2] == '[') {
          if (held_.size() < 4) {
            if (!final) return;
            held_.clear();
            continue;
          }
          char f = held_[3];
          if (f >= 'A' && f <= 'E') EmitExt(key::FunctionKey(f - 'A' + 1));
          held_.erase(0, 4);
          continue;
        }
        // CSI: parameter and intermediate bytes, then a final byte.
        size_t i = 2;
        bool done = false, broken = false;
        while (i < held_.size()) {
          uint8_t x = static_cast<uint8_t>(held_[i]);
          if (x == '$' && i > 2 && AllDigits(held_, 2, i)) {  // rxvt's Shift-key form ends in '$'
            done = true;
            break;
          }
          if (x >= 0x20 && x <= 0x3F) {
            ++i;
            continue;
          }
          if (x >= 0x40 && x <= 0x7E) {
            done = true;
            break;
          }
          broken = true;  // a control byte or a high byte cut the sequence
          break;
        }
        if (done) {
          DecodeCsi(held_.substr(2, i - 2), held_[i]);
          held_.erase(0, i + 1);
          continue;
        }
        if (broken) {
          // Drop what there was of it; the byte that cut it is a key again.
          held_.erase(0, i);
          continue;
        }
        if (held_.size() > kMaxSequence) {
          held_.clear();
          skipping_ = true;
          continue;
        }
        if (!final) return;
        if (held_.size() == 2) {  // Alt-[ or Escape then '[': nothing is Alt-[
          Emit(key::kEscape);
          Emit('[');
        }
        held_.clear();  // an unfinished sequence is dropped, never typed
        continue;
      }
      if (c == 'O') {
        // SS3, possibly with modifier digits in front of its final byte.
        size_t i = 2;
        while (i < held_.size() && ((held_[i] >= '0' && held_[i] <= '9') || held_[i] == ';')) ++i;
        if (i >= held_.size()) {
          if (!final) return;
          if (held_.size() == 2) EmitExt(key::AltScanCode('o'));  // it was Alt-O
          held_.clear();
          continue;
        }
        if (DecodeSs3(held_[i])) {
          held_.erase(0, i + 1);
        } else if (i == 2) {
          // Alt-O, then a key of its own.
          EmitExt(key::AltScanCode('o'));
          held_.erase(0, 2);
        } else {
          held_.erase(0, i + 1);
        }
        continue;
      }
      if (IsAlnum(c)) {
        EmitExt(key::AltScanCode(static_cast<char>(c)));
        held_.erase(0, 2);
        continue;
      }
      // ESC before a byte that starts no sequence: Escape, and that byte (or
      // the sequence the next ESC begins) is decoded on its own.
      Emit(key::kEscape);
      held_.erase(0, 1);
      continue;
    }

    if (b >= 0x80) {
      int len = Utf8Length(b);
      if (len > 0) {
        size_t have = 1;
        while (have < held_.size() && have < static_cast<size_t>(len) &&
               IsContinuation(static_cast<uint8_t>(held_[have])))
          ++have;
        if (have == static_cast<size_t>(len)) {
          char32_t cp = b & (0xFF >> (len + 1));
          for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<uint8_t>(held_[k]) & 0x3F);
          int code = UnicodeToCp437(cp);
          // An overlong form is no character, whatever it spells.
          static constexpr char32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
          if (code > 0)
            Emit(code);
          else
            EmitExt(key::kRefusedChar, cp >= kLeast[len] ? TypedCharacter(cp) : 0);  // code page 437 lacks it
          held_.erase(0, len);
          continue;
        }
        if (have == held_.size() && !final) return;  // the rest may still come
        if (have > 1) {
          // A cut-off character: its bytes are dropped, the typing refused.
          held_.erase(0, have);
          EmitExt(key::kRefusedChar);
          continue;
        }
      }
      // Not a character: a meta-bit key (Alt held in a terminal that sets
      // bit 7), or a stray byte of a broken character, which is refused.
      int plain = b & 0x7F;
      if (IsAlnum(plain))
        EmitExt(key::AltScanCode(static_cast<char>(plain)));
      else
        EmitExt(key::kRefusedChar);
      held_.erase(0, 1);
      continue;
    }

    held_.erase(0, 1);
    if (b == 0x7F || b == 0x08) {
      Emit(key::kBackspace);
    } else if (b == 0) {
      EmitExt(3);  // Ctrl-@ (Ctrl-Space), the PC's NUL key
    } else {
      // Printable ASCII, Tab 9, Ctrl-J 10, Enter 13 and the other control
      // keys are their own codes.
      Emit(b);
    }
  }
}

std::vector<int> DecodeKeys(const std::string& bytes) {
  KeyDecoder d;
  for (unsigned char b : bytes) d.Feed(b);
  d.Timeout();
  std::vector<int> out;
  while (d.HasCode()) out.push_back(d.NextCode());
  return out;
}

}  // namespace platform
