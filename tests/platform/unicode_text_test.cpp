#include "platform/unicode_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "exchange/catalog_csv.h"
#include "platform/terminal.h"

namespace {

using platform::Charset;
using platform::TextView;

TextView Utf8(std::string_view s) { return {s, Charset::kUtf8}; }
TextView Cp437(std::string_view s) { return {s, Charset::kCp437}; }

std::string Hex(std::string_view s) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (c >= 0x20 && c < 0x7F) {
      out.push_back(static_cast<char>(c));
    } else {
      out += "\\x";
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

// ---------------------------------------------------------------------------
// Columns and clusters

TEST(UnicodeColumns, CharacterWidths) {
  const struct {
    char32_t c;
    int columns;
  } cases[] = {
      {U'A', 1},     {U'\u00E9', 1}, {U'\u0142', 1},  // é ł
      {U'\u00B1', 1},                                 // ± is ambiguous: one, as DOS draws it
      {U'\u2665', 1},                                 // ♥
      {U'\u5742', 2},                                 // 坂
      {U'\uFF21', 2},                                 // fullwidth A
      {U'\u3042', 2},                                 // あ
      {U'\uAC00', 2},                                 // 가
      {U'\u1100', 2}, {U'\u1161', 0}, {U'\u11A8', 0},  // Hangul jamo: consonant, vowel, final
      {U'\U0001F600', 2},                             // an emoji
      {U'\u0301', 0},                                 // combining acute (Mn)
      {U'\u20DD', 0},                                 // enclosing circle (Me)
      {U'\u200D', 0},                                 // zero-width joiner (Cf)
      {U'\u05B8', 0},                                 // Hebrew vowel point
      {U'\u0007', 1},                                 // a control code shows as its glyph
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::CharColumns(c.c), c.columns) << std::hex << static_cast<uint32_t>(c.c);
}

TEST(UnicodeColumns, ClustersTakeTheMarksAfterTheirBase) {
  struct Expect {
    size_t begin, end;
    char32_t base;
    int columns;
  };
  const struct {
    std::string text;
    std::vector<Expect> clusters;
  } cases[] = {
      {"e\u0301x", {{0, 3, U'e', 1}, {3, 4, U'x', 1}}},
      {"\u5742\u672C", {{0, 3, U'\u5742', 2}, {3, 6, U'\u672C', 2}}},
      {"\u1100\u1161\u11A8", {{0, 9, U'\u1100', 2}}},
      {"\U0001F44D\uFE0F!", {{0, 7, U'\U0001F44D', 2}, {7, 8, U'!', 1}}},
      // Broken bytes stand alone, each a U+FFFD of one column; a mark after
      // one has no base and is a cluster of its own.
      {"a\xFF" "b", {{0, 1, U'a', 1}, {1, 2, 0xFFFD, 1}, {2, 3, U'b', 1}}},
      {"\xE5\x9D", {{0, 1, 0xFFFD, 1}, {1, 2, 0xFFFD, 1}}},           // 坂 cut short
      {"\xC0\xAF", {{0, 1, 0xFFFD, 1}, {1, 2, 0xFFFD, 1}}},           // an overlong '/'
      {"\xED\xA0\x80", {{0, 1, 0xFFFD, 1}, {1, 2, 0xFFFD, 1}, {2, 3, 0xFFFD, 1}}},  // a surrogate
      {"\xFF\u0301", {{0, 1, 0xFFFD, 1}, {1, 3, U'\u0301', 0}}},
  };
  for (const auto& c : cases) {
    std::vector<Expect> got;
    size_t pos = 0;
    platform::Cluster cl;
    while (platform::NextCluster(c.text, pos, cl)) {
      ASSERT_EQ(pos, cl.end);
      got.push_back({cl.begin, cl.end, cl.base, cl.columns});
    }
    ASSERT_EQ(got.size(), c.clusters.size()) << Hex(c.text);
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].begin, c.clusters[i].begin) << Hex(c.text) << " cluster " << i;
      EXPECT_EQ(got[i].end, c.clusters[i].end) << Hex(c.text) << " cluster " << i;
      EXPECT_EQ(got[i].base, c.clusters[i].base) << Hex(c.text) << " cluster " << i;
      EXPECT_EQ(got[i].columns, c.clusters[i].columns) << Hex(c.text) << " cluster " << i;
    }
  }
}

TEST(UnicodeColumns, CutsEndBetweenClustersAndPadsToTheColumn) {
  const size_t kAll = std::string_view::npos;
  const struct {
    const char* text;
    int columns;
    size_t maxBytes;
    const char* cut;
    const char* padded;  // PadToColumns(text, columns)
  } cases[] = {
      {"Abc", 2, kAll, "Ab", "Ab"},
      {"Abc", 5, kAll, "Abc", "Abc  "},
      {"Caf\u00E9", 4, kAll, "Caf\u00E9", "Caf\u00E9"},
      {"Caf\u00E9!", 4, kAll, "Caf\u00E9", "Caf\u00E9"},
      {"Czes\u0142aw", 5, kAll, "Czes\u0142", "Czes\u0142"},
      {"\u5742\u672C", 3, kAll, "\u5742", "\u5742 "},       // never half a wide character
      {"ab\u5742", 3, kAll, "ab", "ab "},                   // the wide one at the last column
      {"ab\u5742", 4, kAll, "ab\u5742", "ab\u5742"},
      {"e\u0301e\u0301", 1, kAll, "e\u0301", "e\u0301"},   // the accent typed apart stays on
      {"\U0001F600x", 1, kAll, "", " "},
      {"\U0001F600x", 2, kAll, "\U0001F600", "\U0001F600"},
      {"a\xFF" "b", 2, kAll, "a\xFF", "a\xFF"},
      {"\u00E9\u00E9\u00E9", 5, 5, "\u00E9\u00E9", "\u00E9\u00E9\u00E9  "},  // bytes run out first
      {"\u5742", 2, 2, "", "\u5742"},
      {"abc", 0, kAll, "", ""},
      {"abc", -1, kAll, "", ""},
  };
  for (const auto& c : cases) {
    const std::string cut = platform::CutToColumns(Utf8(c.text), c.columns, c.maxBytes);
    EXPECT_EQ(cut, c.cut) << Hex(c.text) << " to " << c.columns;
    EXPECT_EQ(platform::PadToColumns(Utf8(c.text), c.columns), c.padded) << Hex(c.text) << " to " << c.columns;
    EXPECT_LE(platform::Columns(Utf8(cut)), std::max(c.columns, 0));
  }
  EXPECT_EQ(platform::Columns(Utf8("Czes\u0142aw \u5742\u672C e\u0301\U0001F600")), 7 + 1 + 4 + 1 + 1 + 2);

  // Code page 437: a byte is a column, whatever the byte.
  const std::string dos = "Mot\x94rhead\x01";
  EXPECT_EQ(platform::Columns(Cp437(dos)), 10);
  EXPECT_EQ(platform::CutToColumns(Cp437(dos), 4), "Mot\x94");
  EXPECT_EQ(platform::CutToColumns(Cp437(dos), 4, 2), "Mo");
  EXPECT_EQ(platform::PadToColumns(Cp437("\x82t\x82"), 5), "\x82t\x82  ");
  EXPECT_EQ(platform::PadToColumns(Cp437(dos), 3), "Mot");
}

// ---------------------------------------------------------------------------
// Normalization and case

TEST(UnicodeNormalization, NfcComposesWhatWasTypedApart) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"Plain ASCII", "Plain ASCII"},
      {"Cafe\u0301", "Caf\u00E9"},
      {"Mo\u0308tley Cru\u0308e", "M\u00F6tley Cr\u00FCe"},
      {"A\u030A", "\u00C5"},
      {"\u212B", "\u00C5"},                     // the Angstrom sign is Å
      {"\u1100\u1161\u11A8", "\uAC01"},         // jamo make a syllable
      {"q\u0303", "q\u0303"},                   // no precomposed letter: stays apart
      {"\u5742\u672C", "\u5742\u672C"},
      {"a\xFF" "b", "a\uFFFD" "b"},             // a broken byte is replaced
      {"e\xCC", "e\uFFFD"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::Nfc(c.in), c.out) << Hex(c.in);
}

TEST(UnicodeNormalization, UpperCaseByCharset) {
  // Code page 437 keeps DOS's rule: a-z only, ö (0x94) stays.
  EXPECT_EQ(platform::UpperText(Cp437("mot\x94rhead")), "MOT\x94RHEAD");
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"abc", "ABC"},
      {"mot\u00F6rhead", "MOT\u00D6RHEAD"},
      {"stra\u00DFe", "STRASSE"},
      {"czes\u0142aw", "CZES\u0141AW"},
      {"\u03C3\u03BF\u03C6\u03AF\u03B1", "\u03A3\u039F\u03A6\u038A\u0391"},  // the accent stays (Greek's own rule drops it)
      {"istanbul", "ISTANBUL"},  // no particular language: i is I
      {"\u5742\u672C", "\u5742\u672C"},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::UpperText(Utf8(c.in)), c.out) << c.in;
}

// ---------------------------------------------------------------------------
// Code page 437

TEST(UnicodeCp437, EveryByteRoundTripsThroughUtf8) {
  std::string all;
  for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
  const std::string utf8 = platform::ToUtf8(Cp437(all));
  std::string back;
  EXPECT_TRUE(platform::Utf8ToCp437(utf8, back));
  EXPECT_EQ(back, all);
  std::vector<char32_t> seen;
  for (int c = 0; c < 256; ++c) {
    const char32_t u = platform::Cp437EditChar(static_cast<uint8_t>(c));
    EXPECT_EQ(platform::Cp437CodeOf(u), c) << c;
    seen.push_back(u);
  }
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end()) << "two codes share a character";
  EXPECT_EQ(platform::ToUtf8(Utf8("as it is")), "as it is");
}

// The terminal, the key decoder and the CSV have tables of their own until
// they use this one; the tables must not drift apart.
TEST(UnicodeCp437, AgreesWithTheTablesInUse) {
  EXPECT_EQ(platform::Cp437EditChar(0), U'\0');
  EXPECT_EQ(platform::Cp437ToUnicode(0), U' ');  // the terminal draws 0 as a blank
  for (int c = 1; c < 256; ++c)
    EXPECT_EQ(platform::Cp437EditChar(static_cast<uint8_t>(c)), platform::Cp437ToUnicode(static_cast<uint8_t>(c)))
        << c;

  // What keys turn into; the decoder alone takes a few look-alikes (a Greek
  // beta for the sharp s), which would change a letter of a name.
  const char32_t lookAlikes[] = {0x03B2, 0x03BC, 0x2126, 0x2211, 0x03D5, 0x2208};
  for (char32_t u = 0; u < 0x30000; ++u) {
    const int typed = platform::UnicodeToCp437(u);
    const int code = platform::Cp437CodeOf(u);
    if (std::find(std::begin(lookAlikes), std::end(lookAlikes), u) != std::end(lookAlikes)) {
      EXPECT_GE(typed, 0x80);
      EXPECT_EQ(code, -1);
    } else if (typed >= 0) {
      EXPECT_EQ(code, typed) << std::hex << static_cast<uint32_t>(u);
    } else if (code >= 0x80) {
      ADD_FAILURE() << "the key decoder refuses " << std::hex << static_cast<uint32_t>(u);
    }
  }

  // The CSV: every code but the line feed and end-of-file mark, which a
  // catalog line cannot hold.
  for (int c = 1; c < 256; ++c) {
    std::string one;
    std::string glyph = platform::ToUtf8(Cp437(std::string(1, static_cast<char>(c))));
    bool lost = false;
    const std::string csv = catalog::CsvTextToCp437(glyph, lost);
    const bool held = platform::Utf8ToCp437(glyph, one);
    EXPECT_TRUE(held);
    if (c == 0x0A || c == 0x1A) {
      EXPECT_TRUE(lost) << c;
    } else {
      EXPECT_FALSE(lost) << c;
      EXPECT_EQ(csv, one) << c;
    }
  }
}

TEST(UnicodeCp437, WhatCodePage437HoldsAndLacks) {
  const struct {
    const char* utf8;
    bool held;
    const char* cp437;  // with what is lacking left out
  } cases[] = {
      {"Plain, \"ASCII\"\t1", true, "Plain, \"ASCII\"\t1"},
      {"Mot\u00F6rhead", true, "Mot\x94rhead"},
      {"Cafe\u0301", true, "Caf\x82"},  // composed first
      {"\u00A0\u00FF\u03A9\u2588", true, "\xFF\x98\xEA\xDB"},
      {"\u263A\u2302", true, "\x01\x7F"},
      {"Czes\u0142aw", false, "Czesaw"},
      {"\u20AC5", false, "5"},
      {"\u03B2", false, ""},            // beta is not the sharp s
      {"\u5742\u672C", false, ""},
      {"\U0001F600!", false, "!"},
      {"a\xFF", false, "a"},            // a broken byte is no character of it
  };
  for (const auto& c : cases) {
    std::string out = "old";
    EXPECT_EQ(platform::Utf8ToCp437(c.utf8, out), c.held) << Hex(c.utf8);
    EXPECT_EQ(out, c.cp437) << Hex(c.utf8);
    EXPECT_EQ(platform::NeedsUnicode(c.utf8), !c.held) << Hex(c.utf8);
  }
}

TEST(UnicodeCp437, TransliterationForDosCatalogs) {
  const struct {
    const char* utf8;
    const char* cp437;
  } cases[] = {
      {"Abba", "Abba"},
      {"Mot\u00F6rhead", "Mot\x94rhead"},                   // held: stays
      {"Dvo\u0159\u00E1k", "Dvor\xA0k"},                    // only ř is lacking
      {"Czes\u0142aw Niemen", "Czeslaw Niemen"},
      {"\u0141\u00F3d\u017A", "L\xA2" "dz"},                // Łódź: ó is held
      {"\u0152uvre", "OEuvre"},
      {"Sp\u0131n\u0308al Tap", "Spinal Tap"},              // a mark with no letter of its own goes
      {"\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC", "Ellenika"},  // a Greek word whole
      {"\u03A9", "\xEA"},                                   // a Greek letter code page 437 holds
      {"\u3055\u304B\u3082\u3068", "sakamoto"},
      {"\u5742\u672C", "ban ben"},                          // Han is read in Mandarin
      {"\u0411\u043E\u0440\u0438\u0441", "Boris"},
      {"\uC11C\uC6B8", "seoul"},
      {"Bj\u00F6rk & \u0411\u043E\u0440\u0438\u0441", "Bj\x94rk & Boris"},
      {"\U0001F600 Happy", " Happy"},                       // no Latin form: left out
      {"\u201CQuoted\u201D", "\"Quoted\""},
      {"\u00BFQu\u00E9?", "\xA8Qu\x82?"},                   // the source's own "?"
  };
  for (const auto& c : cases) {
    const std::string got = platform::ToCp437Latin(c.utf8);
    EXPECT_EQ(Hex(got), Hex(c.cp437)) << c.utf8;
    std::string again;
    EXPECT_TRUE(platform::Utf8ToCp437(platform::ToUtf8(Cp437(got)), again)) << c.utf8;
  }
  // Whatever the text, no "?" is made up.
  for (const char* text : {"\u20AC \u2603 \U0001F3B8 \u05E9\u05DC\u05D5\u05DD \u0627\u0644\u0639\u0631\u0628\u064A\u0629",
                           "\uFFFD\xFF\u0301", "\u0E44\u0E17\u0E22 \u10E5\u10D0\u10E0\u10D7\u10E3\u10DA\u10D8"})
    EXPECT_EQ(platform::ToCp437Latin(text).find('?'), std::string::npos) << text;
}

// ---------------------------------------------------------------------------
// Search

std::string Fold(std::string_view s, bool ignoreAccents) {
  std::string out;
  platform::AppendSearchFold(out, s, ignoreAccents);
  return out;
}

TEST(UnicodeSearch, FoldedKeysFindNamesInAnyScript) {
  const struct {
    const char* key;
    const char* text;
    bool ignoreAccents;
    bool found;
  } cases[] = {
      {"\u00F6yster", "Blue \u00D6yster Cult", false, true},
      {"oyster", "Blue \u00D6yster Cult", false, false},
      {"oyster", "Blue \u00D6yster Cult", true, true},
      {"motley", "M\u00F6tley Cr\u00FCe", true, true},
      {"M\u00D6TLEY CR\u00DCE", "M\u00F6tley Cr\u00FCe", false, true},
      {"Mo\u0308tley", "M\u00F6tley Cr\u00FCe", false, true},  // the key typed apart
      {"M\u00F6tley", "Motley", false, false},                   // ASCII text, key with an accent
      {"bjork", "Bj\u00F6rk", true, true},
      {"czeslaw", "Czes\u0142aw Niemen", true, true},
      {"czeslaw", "Czes\u0142aw Niemen", false, false},
      {"vidrar", "Vi\u00F0rar vel til loft\u00E1r\u00E1sa", true, true},
      {"strasse", "Stra\u00DFe", false, true},
      {"aether", "\u00C6ther", true, true},
      {"roskilde", "R\u00D8SKILDE", true, true},
      // Turkish: dotted capital I and dotless i
      {"istanbul", "\u0130stanbul", true, true},
      {"istanbul", "\u0130stanbul", false, false},
      {"i\u0307stanbul", "\u0130STANBUL", false, true},
      {"kirikkale", "K\u0131r\u0131kkale", true, true},
      {"kirikkale", "K\u0131r\u0131kkale", false, false},
      // Greek: final sigma folds as sigma
      {"\u03BF\u03B4\u03C5\u03C3\u03C3\u03B5\u03C5\u03C3", "\u039F\u0394\u03A5\u03A3\u03A3\u0395\u03A5\u03A3", false, true},
      {"\u03C3", "\u03BB\u03CC\u03B3\u03BF\u03C2", false, true},
      {"\u03BB\u03BF\u03B3\u03BF\u03C2", "\u039B\u038C\u0393\u039F\u03A3", true, true},
      // Cyrillic
      {"\u0431\u043E\u0440\u0438\u0441", "\u0411\u041E\u0420\u0418\u0421 \u0413\u0420\u0415\u0411\u0415\u041D\u0429\u0418\u041A\u041E\u0412", false, true},
      {"\u043F\u0435\u0442\u0440", "\u041F\u0451\u0442\u0440", true, true},
      {"\u043F\u0435\u0442\u0440", "\u041F\u0451\u0442\u0440", false, false},
      // Hebrew: the vowel points are marks
      {"\u05E9\u05DC\u05D5\u05DD", "\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD", true, true},
      {"\u05E9\u05DC\u05D5\u05DD", "\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD", false, false},
      // Korean, Chinese, Japanese, emoji
      {"\uC11C\uC6B8", "\uC11C\uC6B8\uC758 \uB2EC", false, true},
      {"\uC11C\uC6B8", "\uC11C\uC6B8\uC758 \uB2EC", true, true},
      {"\u5742\u672C", "\u5742\u672C\u9F8D\u4E00", true, true},
      {"\u9F8D", "\u5742\u672C", true, false},
      {"\u3055\u304B\u3082\u3068", "\u3055\u304B\u3082\u3068 \u308A\u3085\u3046\u3044\u3061", false, true},
      {"\u30B5\u30AB\u30E2\u30C8", "\u3055\u304B\u3082\u3068", true, false},  // kana are not folded
      {"\U0001F3B8", "Rock \U0001F3B8 Night", false, true},
      {"x", "", false, false},
  };
  for (const auto& c : cases) {
    const std::string key = Fold(c.key, c.ignoreAccents);
    EXPECT_EQ(platform::ContainsFolded(c.text, key, c.ignoreAccents), c.found)
        << c.key << " in " << c.text << (c.ignoreAccents ? " ignoring accents" : "");
    EXPECT_EQ(Fold(c.text, c.ignoreAccents).find(key) != std::string::npos, c.found) << c.key << " in " << c.text;
  }
  EXPECT_TRUE(platform::ContainsFolded("anything", "", false));
  // Folding ASCII is lower case, nothing more.
  EXPECT_EQ(Fold("Hello, World! [\x7F]", true), "hello, world! [\x7F]");
}

// The fast path for ASCII text must find what the folded text holds, for keys
// in any case and place.
TEST(UnicodeSearch, AsciiTextAgreesWithTheFoldedText) {
  std::mt19937 rng(7);
  const std::string letters = "aAbBzZ09 -";
  for (int round = 0; round < 3000; ++round) {
    std::string text, key;
    for (int i = static_cast<int>(rng() % 12); i > 0; --i) text.push_back(letters[rng() % letters.size()]);
    for (int i = static_cast<int>(rng() % 4) + 1; i > 0; --i) key.push_back(letters[rng() % letters.size()]);
    const std::string folded = Fold(key, false);
    EXPECT_EQ(platform::ContainsFolded(text, folded, false), Fold(text, false).find(folded) != std::string::npos)
        << key << " in " << text;
  }
}

// ---------------------------------------------------------------------------
// Order

TEST(UnicodeCollation, NamesSortByTheUnicodeOrder) {
  const std::vector<std::string> ordered = {
      "a", "\u00C1", "ab", "b", "L", "\u0141", "M", "o", "\u00F6", "oz", "z", "\u03A9", "\u5742"};
  std::vector<std::string> shuffled = ordered;
  std::mt19937 rng(3);
  for (int round = 0; round < 5; ++round) {
    std::shuffle(shuffled.begin(), shuffled.end(), rng);
    std::sort(shuffled.begin(), shuffled.end(), [](const std::string& x, const std::string& y) {
      return platform::CollationKey(x) < platform::CollationKey(y);
    });
    EXPECT_EQ(shuffled, ordered);
  }
  // Text typed apart sorts as the same text; keys are made alike in every thread.
  EXPECT_EQ(platform::CollationKey("Cafe\u0301"), platform::CollationKey("Caf\u00E9"));
  EXPECT_EQ(platform::CollationKey("a\u0301\u0323"), platform::CollationKey("a\u0323\u0301"));
  EXPECT_NE(platform::CollationKey("Czes\u0142aw"), platform::CollationKey("Czeslaw"));
  std::vector<std::string> keys(4);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < keys.size(); ++t)
    threads.emplace_back([&keys, t] {
      for (int i = 0; i < 200; ++i) keys[t] = platform::CollationKey("Czes\u0142aw \u5742\u672C");
    });
  for (auto& t : threads) t.join();
  for (const auto& k : keys) EXPECT_EQ(k, platform::CollationKey("Czes\u0142aw \u5742\u672C"));
}

}  // namespace
