/*
 * Runs a table of strings through EscapeUtf8Controls and checks how control characters are spelled
 * out and where a length limit cuts.
 */
#include "platform/utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8Test, ControlsAreEscapedAndLongTextsCutBetweenCharacters) {
  // max counts characters, not bytes: of three two-byte letters, max 2 keeps four bytes and adds
  // the dots.
  const struct {
    const char* in;
    size_t max;
    const char* out;
  } cases[] = {
      {"Caf\xC3\xA9 \xE2\x99\xAA", std::string_view::npos, "Caf\xC3\xA9 \xE2\x99\xAA"},
      {"a\x1b[2Jb\x7F", std::string_view::npos, "a\\x1b[2Jb\\x7f"},
      {"\xC2\x9B" "31m", std::string_view::npos, "\\x9b31m"},  // the C1 introducer
      {"\xC2\xA0", std::string_view::npos, "\xC2\xA0"},         // no control: shown
      {"\xC2" "A", std::string_view::npos, "\xC2" "A"},        // a broken sequence, no control
      {"abcdef", 3, "abc..."},
      {"\xC3\xA9\xC3\xA9\xC3\xA9", 2, "\xC3\xA9\xC3\xA9..."},
      {"abc", 3, "abc"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::EscapeUtf8Controls(c.in, c.max), c.out) << c.in;
}

}  // namespace
