#include "platform/unicode_text.h"

#include <unicode/bytestream.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/text.h"
#include "platform/utf8.h"

namespace platform {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// ---------------------------------------------------------------------------
// UTF-8

// The character at s[i] and its length in bytes; a broken byte (a stray
// continuation, an overlong form, a surrogate, a sequence cut short) is
// U+FFFD of one byte, with ok false.
char32_t DecodeAt(std::string_view s, size_t i, size_t& length, bool& ok) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  ok = true;
  length = 1;
  if (b0 < 0x80) return b0;
  auto cont = [&](size_t k, unsigned char lo, unsigned char hi) {
    if (i + k >= s.size()) return false;
    const auto b = static_cast<unsigned char>(s[i + k]);
    return b >= lo && b <= hi;
  };
  if (b0 >= 0xC2 && b0 <= 0xDF && cont(1, 0x80, 0xBF)) {
    length = 2;
    return (char32_t{b0} & 0x1F) << 6 | (static_cast<unsigned char>(s[i + 1]) & 0x3F);
  }
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    const unsigned char lo = b0 == 0xE0 ? 0xA0 : 0x80, hi = b0 == 0xED ? 0x9F : 0xBF;
    if (cont(1, lo, hi) && cont(2, 0x80, 0xBF)) {
      length = 3;
      return (char32_t{b0} & 0x0F) << 12 | (char32_t{static_cast<unsigned char>(s[i + 1])} & 0x3F) << 6 |
             (static_cast<unsigned char>(s[i + 2]) & 0x3F);
    }
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    const unsigned char lo = b0 == 0xF0 ? 0x90 : 0x80, hi = b0 == 0xF4 ? 0x8F : 0xBF;
    if (cont(1, lo, hi) && cont(2, 0x80, 0xBF) && cont(3, 0x80, 0xBF)) {
      length = 4;
      return (char32_t{b0} & 0x07) << 18 | (char32_t{static_cast<unsigned char>(s[i + 1])} & 0x3F) << 12 |
             (char32_t{static_cast<unsigned char>(s[i + 2])} & 0x3F) << 6 |
             (static_cast<unsigned char>(s[i + 3]) & 0x3F);
    }
  }
  ok = false;
  return kReplacement;
}


// Whether every byte is below 0x80, eight at a time: most names are ASCII,
// and ASCII needs none of the work below.
inline bool IsAscii(std::string_view s) {
  uint64_t any = 0;
  if (s.size() >= 8) {
    // The last word overlaps the one before it rather than going byte by byte.
    for (size_t i = 0; i + 8 < s.size(); i += 8) {
      uint64_t w;
      std::memcpy(&w, s.data() + i, 8);
      any |= w;
    }
    uint64_t w;
    std::memcpy(&w, s.data() + s.size() - 8, 8);
    any |= w;
  } else {
    for (char c : s) any |= static_cast<unsigned char>(c);
  }
  return (any & 0x8080808080808080ULL) == 0;
}

// The text with each broken byte replaced by U+FFFD, or nothing to do.
bool Repair(std::string_view s, std::string& repaired) {
  size_t i = 0, length;
  bool ok = true;
  while (i < s.size() && (DecodeAt(s, i, length, ok), ok)) i += length;
  if (i == s.size()) return false;
  repaired.assign(s.data(), i);
  while (i < s.size()) {
    const char32_t c = DecodeAt(s, i, length, ok);
    if (ok) repaired.append(s.data() + i, length);
    else AppendUtf8(repaired, c);
    i += length;
  }
  return true;
}

icu::UnicodeString ToIcu(std::string_view utf8) {
  std::string repaired;
  if (Repair(utf8, repaired)) return icu::UnicodeString::fromUTF8(icu::StringPiece(repaired.data(), static_cast<int32_t>(repaired.size())));
  return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
}

// One of ICU's shared normalizers, none when its data cannot be had.
const icu::Normalizer2* FormOf(const icu::Normalizer2* (*instance)(UErrorCode&)) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* made = instance(status);
  return U_SUCCESS(status) ? made : nullptr;
}

const icu::Normalizer2* NfcForm() {
  static const icu::Normalizer2* const n = FormOf(icu::Normalizer2::getNFCInstance);
  return n;
}

const icu::Normalizer2* NfdForm() {
  static const icu::Normalizer2* const n = FormOf(icu::Normalizer2::getNFDInstance);
  return n;
}

void Normalize(const icu::Normalizer2* form, icu::UnicodeString& u) {
  if (form == nullptr) return;
  UErrorCode status = U_ZERO_ERROR;
  if (form->isNormalized(u, status) || U_FAILURE(status)) return;
  status = U_ZERO_ERROR;
  icu::UnicodeString done = form->normalize(u, status);
  if (U_SUCCESS(status)) u = std::move(done);
}

// ---------------------------------------------------------------------------
// Code page 437

// 0 as U+0000, so every code has a character of its own; the rest as the PC
// shows them (the terminal's table, which draws 0 as a blank).
constexpr char32_t kCp437[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 78
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The codes whose characters lie above ASCII, sorted by character.
struct GlyphCode {
  char32_t glyph;
  uint8_t code;
};
const std::vector<GlyphCode>& GlyphCodes() {
  static const std::vector<GlyphCode> table = [] {
    std::vector<GlyphCode> t;
    for (int c = 0; c < 256; ++c)
      if (kCp437[c] >= 0x80) t.push_back({kCp437[c], static_cast<uint8_t>(c)});
    std::sort(t.begin(), t.end(), [](const GlyphCode& a, const GlyphCode& b) { return a.glyph < b.glyph; });
    return t;
  }();
  return table;
}

// ---------------------------------------------------------------------------
// ICU services made once; each thread uses a copy of its own, as ICU asks of
// collators and transliterators shared between threads.

template <typename T>
struct PerThread {
  const T* prototype;
  T* Get() const {
    thread_local std::unique_ptr<T> mine;
    if (mine == nullptr && prototype != nullptr) mine.reset(prototype->clone());
    return mine.get();
  }
};

icu::Collator* RootCollator() {
  static const PerThread<icu::Collator> shared{[]() -> const icu::Collator* {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> made(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    // Text with its marks in another order, or typed apart, sorts as the same text.
    if (U_SUCCESS(status)) made->setAttribute(UCOL_NORMALIZATION_MODE, UCOL_ON, status);
    return U_SUCCESS(status) ? made.release() : nullptr;
  }()};
  return shared.Get();
}

icu::Transliterator* ToLatin() {
  static const PerThread<icu::Transliterator> shared{[]() -> const icu::Transliterator* {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> made(
        icu::Transliterator::createInstance("Any-Latin; Latin-ASCII", UTRANS_FORWARD, status));
    return U_SUCCESS(status) ? made.release() : nullptr;
  }()};
  return shared.Get();
}

// ---------------------------------------------------------------------------
// Transliteration

// A script of its own, not Latin: its words are written in Latin letters whole.
bool IsOtherScript(UScriptCode script) {
  return script != USCRIPT_LATIN && script != USCRIPT_COMMON && script != USCRIPT_INHERITED &&
         script != USCRIPT_UNKNOWN;
}

// A piece of text in Latin letters appended as code page 437: what the
// transliteration gives that code page 437 holds, letters stripped of
// accents it lacks; the rest, and any "?" it makes up, left out.
void AppendInLatin(std::string& out, std::string_view piece) {
  icu::UnicodeString u = ToIcu(piece);
  if (icu::Transliterator* latin = ToLatin()) latin->transliterate(u);
  for (int32_t i = 0; i < u.length();) {
    const UChar32 c = u.char32At(i);
    i += U16_LENGTH(c);
    if (c == '?') continue;
    const int code = Cp437CodeOf(static_cast<char32_t>(c));
    if (code >= 0) {
      out.push_back(static_cast<char>(code));
      continue;
    }
    icu::UnicodeString parts;
    const icu::Normalizer2* nfd = NfdForm();
    if (nfd == nullptr || !nfd->getDecomposition(c, parts)) continue;
    for (int32_t k = 0; k < parts.length();) {
      const UChar32 p = parts.char32At(k);
      k += U16_LENGTH(p);
      const int pc = p == '?' ? -1 : Cp437CodeOf(static_cast<char32_t>(p));
      if (pc >= 0) out.push_back(static_cast<char>(pc));
    }
  }
}

// Latin letters to fold into plain ones, as case folding leaves them.
bool AppendPlainLatin(icu::UnicodeString& out, UChar32 c) {
  const char* plain = nullptr;
  switch (c) {
    case 0x0142: plain = "l"; break;   // ł
    case 0x00F8: plain = "o"; break;   // ø
    case 0x0111: plain = "d"; break;   // đ
    case 0x00F0: plain = "d"; break;   // ð
    case 0x00DF: plain = "ss"; break;  // ß (folding gives ss already)
    case 0x00E6: plain = "ae"; break;  // æ
    case 0x00FE: plain = "th"; break;  // þ
    case 0x0153: plain = "oe"; break;  // œ
    case 0x0131: plain = "i"; break;   // ı
    default: return false;
  }
  out.append(icu::UnicodeString(plain, -1, icu::UnicodeString::kInvariant));
  return true;
}

// ASCII lower case as a table, for the search in place.
constexpr std::array<unsigned char, 256> MakeLowerTable() {
  std::array<unsigned char, 256> t{};
  for (int c = 0; c < 256; ++c)
    t[static_cast<size_t>(c)] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return t;
}
constexpr std::array<unsigned char, 256> kLower = MakeLowerTable();

// The key, lower case ASCII, in ASCII text of any case: the loop of
// platform::ContainsFoldedBy, kept apart because this one, compiled here,
// measured faster in the folded search of ASCII titles (1.3 times the plain
// search against 1.4 through the shared one).
bool ContainsLowerAscii(std::string_view text, std::string_view key) {
  const size_t m = key.size();
  if (m > text.size()) return false;
  const auto* t = reinterpret_cast<const unsigned char*>(text.data());
  const auto* k = reinterpret_cast<const unsigned char*>(key.data());
  const unsigned char first = k[0], final = k[m - 1];
  const size_t last = text.size() - m;
  for (size_t i = 0; i <= last; ++i) {
    if (kLower[t[i]] != first || kLower[t[i + m - 1]] != final) continue;
    size_t j = 1;
    while (j < m - 1 && kLower[t[i + j]] == k[j]) ++j;
    if (j >= m - 1) return true;
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// Columns

int CharColumns(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return 1;
  if (c > 0x10FFFF) return 1;
  const auto u = static_cast<UChar32>(c);
  if (c >= 0x1160 && c <= 0x11FF) return 0;  // joins the leading consonant before it
  const int8_t type = u_charType(u);
  if (type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_FORMAT_CHAR) return 0;
  const int width = u_getIntPropertyValue(u, UCHAR_EAST_ASIAN_WIDTH);
  return width == U_EA_WIDE || width == U_EA_FULLWIDTH ? 2 : 1;
}

bool NextCluster(std::string_view utf8, size_t& pos, Cluster& out) {
  if (pos >= utf8.size()) return false;
  size_t length;
  bool ok;
  out.begin = pos;
  out.base = DecodeAt(utf8, pos, length, ok);
  out.columns = ok ? CharColumns(out.base) : 1;
  pos += length;
  if (ok) {
    while (pos < utf8.size()) {
      const auto b = static_cast<unsigned char>(utf8[pos]);
      if (b >= 0x20 && b < 0x80) break;
      const char32_t next = DecodeAt(utf8, pos, length, ok);
      if (!ok || CharColumns(next) != 0) break;
      pos += length;
    }
  }
  out.end = pos;
  return true;
}

int Columns(TextView text) {
  if (text.charset == Charset::kCp437 || IsAscii(text.bytes)) return static_cast<int>(text.bytes.size());
  int columns = 0;
  size_t pos = 0;
  Cluster c;
  while (NextCluster(text.bytes, pos, c)) columns += c.columns;
  return columns;
}

std::string CutToColumns(TextView text, int columns, size_t maxBytes) {
  const size_t room = std::min(static_cast<size_t>(std::max(columns, 0)), maxBytes);
  if (text.charset == Charset::kCp437 || IsAscii(text.bytes))
    return std::string(text.bytes.substr(0, room));
  int used = 0;
  size_t pos = 0, end = 0;
  Cluster c;
  while (NextCluster(text.bytes, pos, c) && used + c.columns <= columns && c.end <= maxBytes) {
    used += c.columns;
    end = c.end;
  }
  return std::string(text.bytes.substr(0, end));
}

std::string PadToColumns(TextView text, int columns) {
  std::string out = CutToColumns(text, columns);
  const int short_ = std::max(columns, 0) - Columns({out, text.charset});
  out.append(static_cast<size_t>(std::max(short_, 0)), ' ');
  return out;
}

// ---------------------------------------------------------------------------
// Code page 437

char32_t Cp437EditChar(uint8_t code) { return kCp437[code]; }

int Cp437CodeOf(char32_t c) {
  if (c < 0x80) return static_cast<int>(c);
  const auto& table = GlyphCodes();
  auto it = std::lower_bound(table.begin(), table.end(), c,
                             [](const GlyphCode& g, char32_t v) { return g.glyph < v; });
  return it != table.end() && it->glyph == c ? it->code : -1;
}

std::string ToUtf8(TextView text) {
  if (text.charset == Charset::kUtf8) return std::string(text.bytes);
  std::string out;
  out.reserve(text.bytes.size());
  for (unsigned char c : text.bytes) AppendUtf8(out, kCp437[c]);
  return out;
}

bool Utf8ToCp437(std::string_view utf8, std::string& out) {
  out.clear();
  if (IsAscii(utf8)) {
    out.assign(utf8);
    return true;
  }
  const std::string text = Nfc(utf8);
  bool whole = true;
  size_t length;
  bool ok;
  for (size_t i = 0; i < text.size(); i += length) {
    const int code = Cp437CodeOf(DecodeAt(text, i, length, ok));
    if (code >= 0) out.push_back(static_cast<char>(code));
    else whole = false;
  }
  return whole;
}

bool NeedsUnicode(std::string_view utf8) {
  if (IsAscii(utf8)) return false;
  std::string dropped;
  return !Utf8ToCp437(utf8, dropped);
}

std::string ToCp437Latin(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  const std::string text = Nfc(utf8);
  struct Char {
    char32_t c;
    size_t begin, end;
    int code;
    UScriptCode script;
  };
  std::vector<Char> chars;
  size_t length;
  bool ok;
  for (size_t i = 0; i < text.size(); i += length) {
    const char32_t c = DecodeAt(text, i, length, ok);
    UErrorCode status = U_ZERO_ERROR;
    UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &status);
    if (U_FAILURE(status)) script = USCRIPT_UNKNOWN;
    chars.push_back({c, i, i + length, Cp437CodeOf(c), script});
  }
  std::string out;
  for (size_t i = 0; i < chars.size();) {
    if (IsOtherScript(chars[i].script)) {
      // A word of another script, with its marks and the signs the script
      // shares with others (the kana's long vowel mark): in Latin letters
      // whole, since a transliteration reads letters in their context.
      size_t j = i + 1;
      bool lacking = chars[i].code < 0;
      UScriptCode last = chars[i].script;
      while (j < chars.size()) {
        const Char& n = chars[j];
        if (IsOtherScript(n.script)) last = n.script;
        else if (n.script != USCRIPT_INHERITED &&
                 !(n.script == USCRIPT_COMMON && n.c >= 0x80 && uscript_hasScript(static_cast<UChar32>(n.c), last)))
          break;
        lacking = lacking || n.code < 0;
        ++j;
      }
      if (lacking) {
        AppendInLatin(out, std::string_view(text).substr(chars[i].begin, chars[j - 1].end - chars[i].begin));
      } else {
        for (size_t k = i; k < j; ++k) out.push_back(static_cast<char>(chars[k].code));
      }
      i = j;
      continue;
    }
    if (chars[i].code >= 0) out.push_back(static_cast<char>(chars[i].code));
    else AppendInLatin(out, std::string_view(text).substr(chars[i].begin, chars[i].end - chars[i].begin));
    ++i;
  }
  return out;
}

// ---------------------------------------------------------------------------
// Normalization, case, order

std::string Nfc(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  std::string repaired;
  const std::string_view text = Repair(utf8, repaired) ? std::string_view(repaired) : utf8;
  const icu::Normalizer2* nfc = NfcForm();
  if (nfc == nullptr) return std::string(text);
  const icu::StringPiece piece(text.data(), static_cast<int32_t>(text.size()));
  UErrorCode status = U_ZERO_ERROR;
  if (nfc->isNormalizedUTF8(piece, status) || U_FAILURE(status)) return std::string(text);
  status = U_ZERO_ERROR;
  std::string out;
  icu::StringByteSink<std::string> sink(&out, static_cast<int32_t>(text.size()));
  nfc->normalizeUTF8(0, piece, sink, nullptr, status);
  return U_SUCCESS(status) ? out : std::string(text);
}

std::string UpperText(TextView text) {
  if (text.charset == Charset::kCp437 || IsAscii(text.bytes)) return UpperCase(std::string(text.bytes));
  icu::UnicodeString u = ToIcu(text.bytes);
  u.toUpper(icu::Locale::getRoot());
  Normalize(NfcForm(), u);  // some capitals come apart, which NFC puts together again
  std::string out;
  u.toUTF8String(out);
  return out;
}

std::string CollationKey(std::string_view utf8) {
  icu::Collator* collator = RootCollator();
  if (collator == nullptr) return Nfc(utf8);  // without ICU's data: the order of the characters
  const icu::UnicodeString u = ToIcu(utf8);
  std::string key(64, '\0');
  int32_t size = collator->getSortKey(u, reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
  if (size > static_cast<int32_t>(key.size())) {
    key.resize(static_cast<size_t>(size));
    size = collator->getSortKey(u, reinterpret_cast<uint8_t*>(key.data()), size);
  }
  // The key ends in a 0 byte of its own, which a comparison does not need.
  key.resize(static_cast<size_t>(std::max(size - 1, 0)));
  return key;
}

// ---------------------------------------------------------------------------
// Search

void AppendSearchFold(std::string& out, std::string_view utf8, bool ignoreAccents) {
  if (IsAscii(utf8)) {
    const size_t at = out.size();
    out.append(utf8);
    for (size_t i = at; i < out.size(); ++i) out[i] = static_cast<char>(kLower[static_cast<unsigned char>(out[i])]);
    return;
  }
  // Decomposed first, so text typed with its accents apart folds as the
  // same text typed whole.
  icu::UnicodeString u = ToIcu(utf8);
  Normalize(NfdForm(), u);
  u.foldCase();
  if (ignoreAccents) {
    Normalize(NfdForm(), u);  // folding can give composed letters
    icu::UnicodeString bare;
    for (int32_t i = 0; i < u.length();) {
      const UChar32 c = u.char32At(i);
      i += U16_LENGTH(c);
      if (u_charType(c) != U_NON_SPACING_MARK && !AppendPlainLatin(bare, c)) bare.append(c);
    }
    u = std::move(bare);
  }
  Normalize(NfcForm(), u);
  u.toUTF8String(out);
}

bool ContainsFolded(std::string_view text, std::string_view foldedKey, bool ignoreAccents) {
  if (foldedKey.empty()) return true;
  if (IsAscii(text)) {
    // ASCII folds to ASCII, so a key that is not all ASCII cannot be in it.
    return IsAscii(foldedKey) && ContainsLowerAscii(text, foldedKey);
  }
  thread_local std::string folded;
  folded.clear();
  AppendSearchFold(folded, text, ignoreAccents);
  return folded.find(foldedKey) != std::string::npos;
}

}  // namespace platform
