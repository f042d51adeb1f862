// Typing in a UTF-8 terminal: the bytes the terminal sends, through the key
// decoder, into the line editor. What code page 437 holds is typed as its
// code; what it lacks, and a broken character, is refused with the bell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/program_config.h"
#include "platform/key_decoder.h"
#include "platform/keyboard.h"
#include "support/screen_test.h"
#include "ui/line_editor.h"
#include "ui/window_kit.h"

namespace {

class Utf8TypingTest : public vytest::ScreenTest {
 protected:
  void SetUp() override {
    config::SetDefaultConfig();
    config::ComputeColorAttrs();
    ui::InitWindows();
  }
  // Queues what the terminal decoder makes of the bytes, then Enter.
  void Type(const std::string& bytes) {
    for (int code : platform::DecodeKeys(bytes)) keys().Char(code);
    keys().Enter();
  }
  size_t Bells() { return machine_.speaker().Tones().size(); }
};

TEST_F(Utf8TypingTest, CharactersAreTakenOrRefused) {
  struct {
    const char* name;
    std::string bytes;
    int maxLength;
    std::string text;  // code page 437
    size_t bells;
  } cases[] = {
      {"two-byte letters", "Mot\xc3\xb6rhead", 20, "Mot\x94rhead", 0},
      {"capitals and signs", "\xc3\x85\xc3\x91\xc3\x9f \xc2\xa3" "5", 20, "\x8f\xa5\xe1 \x9c" "5", 0},
      {"three-byte characters", "\xe2\x82\xa7\xe2\x95\x94\xe2\x96\x91", 20, "\x9e\xc9\xb0", 0},
      {"a character code page 437 lacks", "a\xe2\x82\xac" "b", 20, "ab", 1},
      {"a four-byte emoji", "\xf0\x9f\x8e\xb8!", 20, "!", 1},
      {"a symbol that is a control code", "\xe2\x99\xa5", 20, "", 1},
      {"a character cut by the next key", "a\xe2\x95" "b", 20, "ab", 1},
      {"a stray continuation byte", "\xa9z", 20, "z", 1},
      {"an overlong form", "\xc0\xaf" "q", 20, "q", 2},
      {"a character cut at the end", "y\xe2\x95", 20, "y", 1},
      // One character takes one cell, whatever its bytes.
      {"the field's length in characters", "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 4, "\x82\x82\x82\x82", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    size_t before = Bells();
    Type(c.bytes);
    EXPECT_EQ(ui::EditLine(5, 3, c.maxLength, "", 1, true, 15, 0), c.text);
    EXPECT_EQ(Bells() - before, c.bells);
    EXPECT_EQ(keys().Pending(), 0u);
  }
}

TEST_F(Utf8TypingTest, TheTypedLetterIsDrawnAsItself) {
  Type("\xc3\xb6");
  EXPECT_EQ(ui::EditLine(5, 3, 10, "Motrhead", 4, true, 15, 0), "Mot\x94rhead");
  // The cell holds the code page 437 code, drawn as its glyph on a terminal.
  EXPECT_EQ(TextAt(3, 8, 1), "\x94");
  EXPECT_EQ(TextAt(3, 5, 9), "Mot\x94rhead");
}

TEST_F(Utf8TypingTest, TheBellIsOneShortTone) {
  Type("\xe2\x82\xac");
  EXPECT_EQ(ui::EditLine(5, 3, 10, "x", 1, true, 15, 0), "x");
  ASSERT_EQ(Bells(), 1u);
  EXPECT_GT(machine_.speaker().Tones()[0].hz, 0);
  EXPECT_TRUE(machine_.speaker().Silent());
}

}  // namespace
