// Text in any script: columns on the screen, normalization, case, sorting,
// searching, and the way between UTF-8 and code page 437. UTF-8 that is not
// well formed is read one broken byte at a time, each as U+FFFD.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/charset.h"

namespace platform {

// ---------------------------------------------------------------------------
// Columns

// Screen columns of a character: 2 for East Asian wide and fullwidth, 0 for
// combining and format characters and the Hangul vowels and finals that join
// a leading consonant, 1 for the rest (ambiguous ones too, as DOS fonts draw).
int CharColumns(char32_t c);

// What the screen shows as one: a base character and the zero-width
// characters after it, bytes [begin, end) of the text.
struct Cluster {
  size_t begin = 0;
  size_t end = 0;
  char32_t base = 0;
  int columns = 0;
};

// The cluster at pos, which then moves past it; false at the end. A broken
// byte is a cluster of its own: base U+FFFD, one column.
bool NextCluster(std::string_view utf8, size_t& pos, Cluster& out);

// Columns a text takes (code page 437: one a byte).
int Columns(TextView text);
// The longest start of a text that fits in columns and maxBytes, ending
// between clusters, so never half a wide character or a letter without its
// accent (code page 437: the first bytes).
std::string CutToColumns(TextView text, int columns, size_t maxBytes = std::string_view::npos);
// The text cut to columns and filled with blanks to exactly that many.
std::string PadToColumns(TextView text, int columns);

// ---------------------------------------------------------------------------
// Code page 437

// The character a code stands for, for all 256 codes and each to a character
// of its own: 0 is U+0000, 1..31 and 127 the PC's symbols (☺ ☻ ♥ ... ⌂), 128..255
// the letters and lines of code page 437. (The terminal draws 0 as a blank.)
char32_t Cp437EditChar(uint8_t code);
// The code of a character, -1 when code page 437 has none: the inverse of
// Cp437EditChar, and the ASCII control characters as themselves.
int Cp437CodeOf(char32_t c);
// Text of either kind as UTF-8 (code page 437 through Cp437EditChar).
std::string ToUtf8(TextView text);
// UTF-8 as code page 437, after NFC. False when a character is lacking; out
// then holds the text without those characters.
bool Utf8ToCp437(std::string_view utf8, std::string& out);
// Whether UTF-8 text holds a character code page 437 lacks, after NFC.
bool NeedsUnicode(std::string_view utf8);
// UTF-8 as code page 437 for a DOS catalog: what code page 437 holds stays; a
// lacking Latin letter becomes its plain form (Dvořák: Dvorák), a word of
// another script is written in Latin letters whole (Ελληνικά: Ellenika, Han
// in Mandarin pinyin), and what has no Latin form is left out. No "?" is made.
std::string ToCp437Latin(std::string_view utf8);

// ---------------------------------------------------------------------------
// Normalization, case, order

// UTF-8 in NFC, broken bytes as U+FFFD; text already so comes back as it is.
std::string Nfc(std::string_view utf8);
// Upper case: code page 437 a-z only (as UpperCase), UTF-8 by the Unicode
// rules of no particular language (ß: SS).
std::string UpperText(TextView text);
// A key that orders UTF-8 names by the Unicode collation of no particular
// language when keys are compared byte by byte (ö beside o, Ł beside L).
std::string CollationKey(std::string_view utf8);

// ---------------------------------------------------------------------------
// Search

// Appends UTF-8 text case folded for search; with ignoreAccents also without
// accents, and ł ø đ ð ß æ þ œ ı as l o d d ss ae th oe i (czeslaw finds
// Czesław).
void AppendSearchFold(std::string& out, std::string_view utf8, bool ignoreAccents);
// Whether text folded as AppendSearchFold holds foldedKey, a key already so
// folded. All-ASCII text is searched in place.
bool ContainsFolded(std::string_view text, std::string_view foldedKey, bool ignoreAccents);

}  // namespace platform
