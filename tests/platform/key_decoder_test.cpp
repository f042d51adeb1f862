/*
 * Checks how the bytes a terminal sends become DOS key codes, where a plain key is one code and an
 * extended key is a 0 followed by a scan code. A table runs whole byte strings through DecodeKeys,
 * while other tests drive a KeyDecoder by hand: Feed the bytes, call Timeout to settle what is
 * still held, then drain with NextCode while HasCode is true. LastTypedChar is read straight after
 * NextCode, since it tells of the code just handed out. The last test reads the same pairs of code
 * and character from a scripted keyboard through ReadKey and TypedChar.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/machine.h"

namespace {

using platform::DecodeKeys;
using platform::KeyDecoder;
namespace key = platform::key;

// Builds the two-code form of an extended key, so Ext(50) is {0, 50}; without the leading 0 the 50
// would read as the character '2'.
std::vector<int> Ext(int scan) { return {0, scan}; }

struct Case {
  const char* name;
  std::string bytes;
  std::vector<int> codes;
};

// GoogleTest finds this by its name and argument type and prints the row's name instead of a dump
// of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class DecodeTable : public ::testing::TestWithParam<Case> {};

TEST_P(DecodeTable, GivesTheDosCodes) {
  const Case& c = GetParam();
  // The rows for a lone Escape and a cut-off character expect a result with nothing following, so
  // DecodeKeys has to settle held bytes at the end of its input as Timeout does.
  EXPECT_EQ(DecodeKeys(c.bytes), c.codes) << c.name;
}

// Some literals are split, as in "\x1b" "1", because a hex escape takes every hex digit after it
// and would swallow the 1. In the modifier parameter the value is one more than the bits: 5 is 1 +
// 4 for Ctrl, 3 is 1 + 2 for Alt. The u form puts the key number first (13;5u), the 27 form puts
// it last (27;5;13~). A meta-bit key is the letter with 0x80 added: 0xf1 is 0x71, 'q'.
const Case kCases[] = {
    // Characters.
    {"letter", "a", {'a'}},
    {"printable ASCII", " ~Z", {' ', '~', 'Z'}},
    {"Enter", "\r", {key::kEnter}},
    {"Ctrl-J", "\n", {key::kCtrlEnter}},
    {"Tab", "\t", {key::kTab}},
    {"Backspace as DEL", "\x7f", {key::kBackspace}},
    {"Backspace as ^H", "\x08", {key::kBackspace}},
    {"Ctrl-A", "\x01", {1}},
    {"Ctrl-Z", "\x1a", {26}},
    {"Ctrl-C is a key", "\x03", {3}},
    {"lone Escape", "\x1b", {key::kEscape}},
    // Ctrl-Enter, as modern terminals report it.
    {"kitty Ctrl-Enter", "\x1b[13;5u", {key::kCtrlEnter}},
    {"modifyOtherKeys Ctrl-Enter", "\x1b[27;5;13~", {key::kCtrlEnter}},
    {"kitty plain Enter", "\x1b[13u", {key::kEnter}},
    {"modifyOtherKeys plain Enter", "\x1b[27;1;13~", {key::kEnter}},
    {"modifyOtherKeys Shift-Enter", "\x1b[27;2;13~", {key::kEnter}},
    {"kitty Escape", "\x1b[27u", {key::kEscape}},
    {"kitty Alt-Q", "\x1b[113;3u", Ext(key::kAltQ)},
    {"kitty Ctrl-A", "\x1b[97;5u", {1}},
    {"modifyOtherKeys Ctrl-Tab", "\x1b[27;5;9~", {key::kTab}},
    // Function keys.
    {"F1 SS3", "\x1bOP", Ext(key::kF1)},
    {"F4 SS3", "\x1bOS", Ext(key::FunctionKey(4))},
    {"F1 vt220", "\x1b[11~", Ext(key::kF1)},
    {"F1 linux", "\x1b[[A", Ext(key::kF1)},
    {"F5 linux", "\x1b[[E", Ext(key::FunctionKey(5))},
    {"F5", "\x1b[15~", Ext(key::FunctionKey(5))},
    {"F6", "\x1b[17~", Ext(key::FunctionKey(6))},
    {"F9", "\x1b[20~", Ext(key::FunctionKey(9))},
    {"F10", "\x1b[21~", Ext(key::kF10)},
    {"F11", "\x1b[23~", Ext(key::kF11)},
    {"F12", "\x1b[24~", Ext(key::kF12)},
    {"Shift-F1 xterm", "\x1b[1;2P", Ext(key::kF1)},
    {"Ctrl-F10", "\x1b[21;5~", Ext(key::kF10)},
    // Cursor keys.
    {"Up", "\x1b[A", Ext(key::kUp)},
    {"Down", "\x1b[B", Ext(key::kDown)},
    {"Right", "\x1b[C", Ext(key::kRight)},
    {"Left", "\x1b[D", Ext(key::kLeft)},
    {"Up SS3", "\x1bOA", Ext(key::kUp)},
    {"Left SS3", "\x1bOD", Ext(key::kLeft)},
    {"Ctrl-Up as Up", "\x1b[1;5A", Ext(key::kUp)},
    {"Home", "\x1b[H", Ext(key::kHome)},
    {"Home SS3", "\x1bOH", Ext(key::kHome)},
    {"Home 1~", "\x1b[1~", Ext(key::kHome)},
    {"Home 7~", "\x1b[7~", Ext(key::kHome)},
    {"End", "\x1b[F", Ext(key::kEnd)},
    {"End SS3", "\x1bOF", Ext(key::kEnd)},
    {"End 4~", "\x1b[4~", Ext(key::kEnd)},
    {"End 8~", "\x1b[8~", Ext(key::kEnd)},
    {"PgUp", "\x1b[5~", Ext(key::kPgUp)},
    {"PgDn", "\x1b[6~", Ext(key::kPgDn)},
    {"Ins", "\x1b[2~", Ext(key::kIns)},
    {"Del", "\x1b[3~", Ext(key::kDel)},
    {"Ctrl-Del as Del", "\x1b[3;5~", Ext(key::kDel)},
    {"keypad Enter", "\x1bOM", {key::kEnter}},
    // Alt keys.
    {"Alt-Q", "\x1bq", Ext(key::kAltQ)},
    {"Alt-Shift-Q", "\x1bQ", Ext(key::kAltQ)},
    {"Alt-T", "\x1bt", Ext(key::kAltT)},
    {"Alt-S", "\x1bs", Ext(key::kAltS)},
    {"Alt-M", "\x1bm", Ext(50)},
    {"Alt-1", "\x1b" "1", Ext(key::kAlt1)},
    {"Alt-0", "\x1b" "0", Ext(129)},
    {"Alt-O alone", "\x1bO", Ext(24)},
    {"Alt-O then a key", "\x1bO!", {0, 24, '!'}},
    {"meta-bit Alt-Q", "\xf1", Ext(key::kAltQ)},
    {"meta-bit Alt-1", "\xb1", Ext(key::kAlt1)},
    {"meta-bit Alt-C before ASCII", "\xc3x", {0, 46, 'x'}},
    // Escape before a byte that starts no sequence.
    {"Escape then comma", "\x1b,", {key::kEscape, ','}},
    {"Escape then Enter", "\x1b\r", {key::kEscape, key::kEnter}},
    {"Escape twice", "\x1b\x1b", {key::kEscape, key::kEscape}},
    {"Escape then Up", "\x1b\x1b[A", {key::kEscape, 0, key::kUp}},
    {"Escape then [", "\x1b[", {key::kEscape, '['}},
    // UTF-8 characters.
    {"e acute", "\xc3\xa9", {130}},
    {"u umlaut", "\xc3\xbc", {129}},
    {"pound sign", "\xc2\xa3", {156}},
    {"box drawing", "\xe2\x95\x94", {201}},
    {"beta as sharp s", "\xce\xb2", {225}},
    {"no CP437 code: refused", "\xe2\x82\xac" "a", {0, key::kRefusedChar, 'a'}},
    {"emoji: refused", "\xf0\x9f\x98\x80" "b", {0, key::kRefusedChar, 'b'}},
    {"heart is no control key", "\xe2\x99\xa5", Ext(key::kRefusedChar)},
    {"cut-off character refused", "\xe2\x95", Ext(key::kRefusedChar)},
    {"character cut by a letter", "\xe2\x95" "c", {0, key::kRefusedChar, 'c'}},
    {"stray continuation byte", "\xa9" "d", {0, key::kRefusedChar, 'd'}},
    {"overlong NUL", "\xe0\x80\x80", Ext(key::kRefusedChar)},
    {"peseta sign, three bytes", "\xe2\x82\xa7", {158}},
    // Unknown sequences go whole.
    {"unknown CSI", "\x1b[99~x", {'x'}},
    {"unknown CSI letter", "\x1b[5;5Y" "y", {'y'}},
    {"mouse report", "\x1b[<0;10;5M" "z", {'z'}},
    {"bracketed paste marker", "\x1b[200~", {}},
    {"rxvt Shift-Ins", "\x1b[2$", Ext(key::kIns)},
    {"Ctrl-F3", "\x1b[1;5R", Ext(key::FunctionKey(3))},
    {"cursor report", "\x1b[12;40R", {}},
    {"mode report", "\x1b[?1;2$y" "k", {'k'}},
    {"unfinished CSI", "\x1b[1;5", {}},
    {"CSI cut by a control byte", "\x1b[1\r", {key::kEnter}},
    {"overlong CSI", "\x1b[" + std::string(60, '1') + "~q", {'q'}},
    // A burst of keys in one read.
    {"burst",
     "ab\x1b[A\x1bOP\r\x1bq\x1b[13;5u\x1b[21~\xc3\xa9\x7f",
     {'a', 'b', 0, key::kUp, 0, key::kF1, key::kEnter, 0, key::kAltQ, key::kCtrlEnter, 0, key::kF10, 130,
      key::kBackspace}},
};

// Each row becomes a test of its own, named by its index, so a new row renumbers those below it.
INSTANTIATE_TEST_SUITE_P(Keys, DecodeTable, ::testing::ValuesIn(kCases));

// The decoder is fed byte by byte as the terminal sends them: a sequence
// split across reads is still one key, and only the timeout turns a held
// Escape into a key.
TEST(KeyDecoder, HoldsAnEscapeUntilTheSequenceOrTheTimeout) {
  KeyDecoder d;
  // At this point the byte may be the Escape key or the start of a sequence, so the decoder may
  // only wait.
  d.Feed(0x1b);
  EXPECT_TRUE(d.Waiting());
  EXPECT_FALSE(d.HasCode());
  d.Feed('[');
  d.Feed('2');
  // ESC [ 2 is still open: a ~ now would make it Ins, while 1 and then ~ make it F10.
  EXPECT_FALSE(d.HasCode());
  d.Feed('1');
  d.Feed('~');
  ASSERT_TRUE(d.HasCode());
  // An extended key is queued as two codes, so both have to be read before the queue is empty.
  EXPECT_EQ(d.NextCode(), 0);
  EXPECT_EQ(d.NextCode(), key::kF10);
  EXPECT_FALSE(d.Waiting());

  d.Feed(0x1b);
  EXPECT_FALSE(d.HasCode());
  d.Timeout();
  ASSERT_TRUE(d.HasCode());
  EXPECT_EQ(d.NextCode(), key::kEscape);
  EXPECT_FALSE(d.Waiting());
  EXPECT_FALSE(d.HasCode());
}

TEST(KeyDecoder, WaitsForTheRestOfAUtf8Character) {
  KeyDecoder d;
  // 0xc3 has two readings, the lead byte of a two-byte character or Alt-C with the meta bit (0x43
  // + 0x80), and only the next byte or a timeout can settle it.
  d.Feed(0xc3);
  EXPECT_FALSE(d.HasCode());
  EXPECT_TRUE(d.Waiting());
  d.Feed(0xa9);
  ASSERT_TRUE(d.HasCode());
  EXPECT_EQ(d.NextCode(), 130);
  // A lead byte with nothing after it is Alt with that letter.
  d.Feed(0xf1);
  d.Timeout();
  ASSERT_TRUE(d.HasCode());
  EXPECT_EQ(d.NextCode(), 0);
  EXPECT_EQ(d.NextCode(), key::kAltQ);
}

// Whatever arrives, no byte of a sequence leaks out as a typed character.
TEST(KeyDecoder, NeverTypesTheBytesOfASequence) {
  // The reports among these may give no code at all, which passes; what counts is that no digit,
  // bracket or letter of them comes out.
  const std::string sequences[] = {"\x1b[1;5A", "\x1b[27;5;13~", "\x1b[13;5u", "\x1b[3~", "\x1bOP",
                                   "\x1b[[B", "\x1b[<35;1;1M", "\x1b[?1;2c", "\x1b[15;3~"};
  for (const std::string& s : sequences) {
    std::vector<int> codes = DecodeKeys(s);
    for (size_t i = 0; i < codes.size(); ++i) {
      // The scan code is skipped because its value can equal that of a printable character and
      // would look like a leak.
      if (codes[i] == 0) {
        ++i;  // a scan code follows
        continue;
      }
      EXPECT_TRUE(codes[i] == key::kCtrlEnter || codes[i] == key::kEnter) << "sequence byte leaked: " << codes[i];
    }
  }
}

// Whatever bytes come, the codes are well formed: each 0 is followed by a
// scan code, every code is a byte, and after the timeout nothing is held.
TEST(KeyDecoder, AnyBytesGiveWellFormedCodes) {
  // Escape and [ stand here three times so that random picks start sequences often; the array's
  // size less 1 leaves out the closing NUL, so no 0 byte is ever fed.
  static const char kBytes[] = "\x1b\x1b\x1b[[[O;;0123456789~uAPZ\r\n\x7f a\xc3\xa9\xe2\x95\x80\xf1<?$";
  const std::string alphabet(kBytes, sizeof kBytes - 1);
  // A fixed seed and plain remainders give the same byte strings on every run, so a failure can be
  // repeated.
  std::mt19937 rng(1995);
  for (int round = 0; round < 3000; ++round) {
    KeyDecoder d;
    std::vector<int> codes;
    // The remainder is 0 to 23, so each round feeds 1 to 24 bytes and often stops in the middle of
    // a sequence.
    int len = 1 + static_cast<int>(rng() % 24);
    for (int i = 0; i < len; ++i) {
      d.Feed(static_cast<uint8_t>(alphabet[rng() % alphabet.size()]));
      while (d.HasCode()) codes.push_back(d.NextCode());
    }
    d.Timeout();
    while (d.HasCode()) codes.push_back(d.NextCode());
    ASSERT_FALSE(d.Waiting());
    for (size_t i = 0; i < codes.size(); ++i) {
      ASSERT_GE(codes[i], 0);
      ASSERT_LE(codes[i], 255);
      if (codes[i] == 0) {
        // Checked before the index moves on, so a 0 at the very end fails here and is not read
        // past. With {0, 24, '!'} the next line steps over 24 and the loop goes on at '!'.
        ASSERT_LT(i + 1, codes.size()) << "0 without a scan code";
        ASSERT_NE(codes[++i], 0);
      }
    }
  }
}

// A pause ends an overlong run of garbage: the next key is a key again.
TEST(KeyDecoder, TimeoutEndsOverlongGarbage) {
  KeyDecoder d;
  for (char c : "\x1b[" + std::string(50, '1')) d.Feed(static_cast<uint8_t>(c));
  d.Timeout();
  EXPECT_FALSE(d.HasCode());
  // A letter can also end a CSI sequence, so if the timeout had left the run open, this 'a' would
  // be swallowed as its last byte.
  d.Feed('a');
  ASSERT_TRUE(d.HasCode());
  EXPECT_EQ(d.NextCode(), 'a');
}

}  // namespace

namespace {

// Each code as the decoder hands it out, with the character read beside it.
struct Typed {
  int code;
  char32_t typed;
  // Lets EXPECT_EQ compare whole vectors of pairs.
  bool operator==(const Typed&) const = default;
};

// The cast makes the character print as a number, since a char32_t can't be streamed as it is.
void PrintTo(const Typed& t, std::ostream* os) { *os << "{" << t.code << ", U+" << std::hex << uint32_t(t.typed) << "}"; }

// Feeds all the bytes before reading any code, so each character has to stay with its own code in
// the queue and not merely be the latest one decoded.
std::vector<Typed> DecodeTyped(const std::string& bytes) {
  KeyDecoder d;
  for (unsigned char b : bytes) d.Feed(b);
  d.Timeout();
  std::vector<Typed> out;
  while (d.HasCode()) {
    // Read before LastTypedChar, which would otherwise still answer for the code before.
    const int code = d.NextCode();
    out.push_back({code, d.LastTypedChar()});
  }
  return out;
}

// A character code page 437 lacks is still refused in the code stream; the
// character itself is kept beside the refusal, and only a whole character is.
TEST(KeyDecoder, KeepsTheCharacterBehindARefusal) {
  // The 0 that leads a refusal carries no character; that comes with the second code. The arrow
  // key's row uses the same pair, as its scan code follows a 0 too.
  const Typed kRefused{0, 0};
  // The kitty rows give the character in decimal: 322 is 0x142, 22338 is 0x5742, and 1114112 is
  // 0x110000, one past the last Unicode character. 233 is e acute, which has code 130 and so needs
  // no character beside it.
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<Typed> codes;
  } cases[] = {
      {"l with stroke", "\xc5\x82", {kRefused, {key::kRefusedChar, U'\u0142'}}},
      {"a kanji, then a letter", "\xe5\x9d\x82" "a", {kRefused, {key::kRefusedChar, U'\u5742'}, {'a', 0}}},
      {"an emoji", "\xf0\x9f\x98\x80", {kRefused, {key::kRefusedChar, U'\U0001F600'}}},
      {"code page 437 holds it: its code, nothing beside", "\xc3\xa9", {{130, 0}}},
      {"a cut-off character has none", "\xe2\x82" "c", {kRefused, {key::kRefusedChar, 0}, {'c', 0}}},
      {"a stray continuation byte has none", "\xa9", {kRefused, {key::kRefusedChar, 0}}},
      {"an overlong form has none", "\xe0\x80\x80", {kRefused, {key::kRefusedChar, 0}}},
      {"a surrogate has none", "\xed\xa0\x80", {kRefused, {key::kRefusedChar, 0}}},
      {"a C1 control has none", "\xc2\x85", {kRefused, {key::kRefusedChar, 0}}},
      {"kitty: a character by its number", "\x1b[322u", {kRefused, {key::kRefusedChar, U'\u0142'}}},
      {"kitty: with Alt still the character", "\x1b[22338;3u", {kRefused, {key::kRefusedChar, U'\u5742'}}},
      {"kitty: code page 437 holds it", "\x1b[233u", {{130, 0}}},
      {"kitty: a keypad key is no character", "\x1b[57399u", {kRefused, {key::kRefusedChar, 0}}},
      {"kitty: past Unicode", "\x1b[1114112u", {kRefused, {key::kRefusedChar, 0}}},
      {"an arrow key carries nothing", "\x1b[A", {kRefused, {key::kUp, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeTyped(c.bytes), c.codes);
    // The code stream is the one it always was.
    std::vector<int> codes;
    // Dropping the characters leaves the plain codes, which DecodeKeys must give for the same
    // bytes.
    for (const Typed& t : c.codes) codes.push_back(t.code);
    EXPECT_EQ(DecodeKeys(c.bytes), codes);
  }
}

// The character belongs to the refusal just read: the next key reads none.
TEST(KeyDecoder, TheTypedCharacterLastsOneKey) {
  KeyDecoder d;
  // 'z' is already queued when the refusal is read, so the checks below show that a later key does
  // not wipe the character early.
  for (unsigned char b : std::string("\xc5\x82z")) d.Feed(b);
  EXPECT_EQ(d.NextCode(), 0);
  EXPECT_EQ(d.NextCode(), key::kRefusedChar);
  EXPECT_EQ(d.LastTypedChar(), U'\u0142');
  EXPECT_EQ(d.NextCode(), 'z');
  EXPECT_EQ(d.LastTypedChar(), 0u);
}

// The scripted keyboard types as the terminal's decoder does, through the
// installed machine's TypedChar.
TEST(ScriptedKeyboard, TypesUnicodeAsTheTerminalDoes) {
  // ReadKey and TypedChar are given no machine, so m has to exist before they are called and
  // outlive the loop.
  platform::HeadlessMachine m;
  // Five keys make eight codes: three refusals of two codes each, and 130 and 'a' with one each.
  // The final Ext scripts a bare refusal, which has no character to report.
  m.keys().Unicode(U'\u0142').Unicode(U'\u00e9').Utf8("\xe5\x9d\x82" "a").Ext(key::kRefusedChar);
  const std::vector<Typed> expected = {{0, 0},   {key::kRefusedChar, U'\u0142'}, {130, 0}, {0, 0},
                                       {key::kRefusedChar, U'\u5742'}, {'a', 0}, {0, 0},
                                       {key::kRefusedChar, 0}};
  std::vector<Typed> got;
  while (m.keys().Pending() > 0) {
    const int code = platform::ReadKey();
    got.push_back({code, platform::TypedChar()});
  }
  EXPECT_EQ(got, expected);
}

}  // namespace
