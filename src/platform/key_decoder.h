// Turns the bytes a terminal sends into DOS key codes: a character code, or 0
// followed by the scan code of an extended key.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace platform {

class KeyDecoder {
 public:
  // One byte from the terminal.
  void Feed(uint8_t byte);
  // No further byte came within the Escape delay: whatever is held (a lone
  // Escape, an unfinished sequence) is decided now.
  void Timeout();
  // Bytes are held waiting for the rest of a sequence.
  bool Waiting() const { return !held_.empty(); }
  bool HasCode() const { return !codes_.empty(); }
  int NextCode();  // the next DOS code; call only when HasCode()
  // The character behind the kRefusedChar NextCode just gave: what was typed
  // that code page 437 lacks. 0 after any other code, and when the bytes came
  // broken or named a key rather than a character.
  char32_t LastTypedChar() const { return lastTyped_; }

 private:
  void TryDecode(bool final);
  void DecodeCsi(const std::string& params, char final);
  bool DecodeSs3(char final);
  void EmitModified(int code, int mod);
  void Emit(int code) { codes_.push_back({code, 0}); }
  // typed: the character behind a refused one, carried beside its scan code.
  void EmitExt(int scan, char32_t typed = 0) {
    codes_.push_back({0, 0});
    codes_.push_back({scan, typed});
  }
  struct Queued {
    int code;
    char32_t typed;
  };
  std::string held_;
  bool skipping_ = false;  // inside an overlong sequence, up to its final byte
  std::deque<Queued> codes_;
  char32_t lastTyped_ = 0;
};

// Decodes a whole burst of bytes, then a timeout: the table-test entry point.
std::vector<int> DecodeKeys(const std::string& bytes);

}  // namespace platform
