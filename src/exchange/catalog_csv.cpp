#include "exchange/catalog_csv.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "exchange/csv_rows.h"
#include "platform/number_text.h"
#include "platform/terminal.h"
#include "platform/utf8.h"

namespace catalog {

namespace {

// ---------------------------------------------------------------------------
// Text

constexpr uint8_t kLineFeed = 0x0A;
constexpr uint8_t kEndOfFileMark = 0x1A;

// The code a glyph stands for, 1..255, or -1. The glyphs of the control codes
// come back too, so that a catalog's odd bytes survive a trip through CSV,
// except the two a catalog file cannot hold inside a line.
int GlyphToCp437(char32_t cp) {
  static const std::unordered_map<char32_t, int> table = [] {
    std::unordered_map<char32_t, int> t;
    for (int c = 255; c >= 1; --c) t[platform::Cp437ToUnicode(static_cast<uint8_t>(c))] = c;
    return t;
  }();
  auto it = table.find(cp);
  int code = it != table.end() ? it->second : platform::UnicodeToCp437(cp);
  if (code == kLineFeed || code == kEndOfFileMark) return -1;
  return code;
}

// The code a character of the CSV becomes in a record: plain ASCII as it
// is, NUL as a blank, anything else by its glyph; -1 when there is none.
int CodeOfCharacter(char32_t cp) {
  if (cp == 0) return ' ';
  if (cp < 0x80 && cp != kLineFeed && cp != kEndOfFileMark) return static_cast<int>(cp);
  return GlyphToCp437(cp);
}

// The same through tables: one for ASCII, built at once, and one for the
// rest of the first 65,536 code points, filled in as they come.
struct AsciiCodes {
  int16_t code[128];
  AsciiCodes() {
    for (int c = 0; c < 128; ++c) code[c] = static_cast<int16_t>(CodeOfCharacter(static_cast<char32_t>(c)));
  }
};

constexpr int16_t kNotYet = -2;

int CodeOf(char32_t cp) {
  if (cp >= 0x10000) return CodeOfCharacter(cp);
  static int16_t* const known = [] {
    auto* t = new int16_t[0x10000];
    std::fill(t, t + 0x10000, kNotYet);
    return t;
  }();
  int16_t& code = known[cp];
  if (code == kNotYet) code = static_cast<int16_t>(CodeOfCharacter(cp));
  return code;
}

// Tests of eight bytes at once, in a 64-bit word.
constexpr uint64_t kLowBits = 0x0101010101010101ULL;
constexpr uint64_t kHighBits = 0x8080808080808080ULL;
// Whether one of the eight bytes of w is b (b below 0x80).
constexpr bool HasByte(uint64_t w, uint8_t b) {
  const uint64_t x = w ^ (kLowBits * b);
  return ((x - kLowBits) & ~x & kHighBits) != 0;
}
// Whether all eight bytes of w are from 0x20 to 0x7E and none is a comma or
// a quote.
constexpr bool PlainAscii(uint64_t w) {
  const bool below = ((w - kLowBits * 0x20) & ~w & kHighBits) != 0;
  const bool above = ((w + kLowBits * (0x7F - 0x7E)) | w) & kHighBits;
  return !below && !above && !HasByte(w, ',') && !HasByte(w, '"');
}

// Whether eight bytes are plain ASCII that is its own code page 437: none
// with the high bit, none NUL, LF or the end-of-file mark.
constexpr bool OwnCodes(uint64_t w) {
  return (w & kHighBits) == 0 && !HasByte(w, 0) && !HasByte(w, kLineFeed) && !HasByte(w, kEndOfFileMark);
}

// Whether UTF-8 text is all such ASCII.
bool PlainText(std::string_view utf8) {
  size_t i = 0;
  for (; i + 8 <= utf8.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, utf8.data() + i, 8);
    if (!OwnCodes(w)) return false;
  }
  for (; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c >= 0x80 || c == 0 || c == kLineFeed || c == kEndOfFileMark) return false;
  }
  return true;
}

// UTF-8 text appended as code page 437 (see CsvTextToCp437).
void AppendCp437(std::string& out, std::string_view utf8, bool& lost) {
  static const AsciiCodes ascii;
  // A character never takes fewer bytes as UTF-8 than as code page 437.
  const size_t at = out.size();
  out.resize(at + utf8.size());
  char* to = out.data() + at;
  for (size_t i = 0; i < utf8.size();) {
    // Plain ASCII, which is most text, eight bytes at a time: all of it but
    // NUL, LF and the end-of-file mark is its own code.
    while (i + 8 <= utf8.size()) {
      uint64_t w;
      std::memcpy(&w, utf8.data() + i, 8);
      if (!OwnCodes(w)) break;
      std::memcpy(to, &w, 8);
      to += 8;
      i += 8;
    }
    if (i == utf8.size()) break;
    const auto lead = static_cast<unsigned char>(utf8[i]);
    int code;
    if (lead < 0x80) {
      code = ascii.code[lead];
      ++i;
    } else {
      long cp = CsvNextCodePoint(utf8, i);
      code = cp < 0 ? -1 : CodeOf(static_cast<char32_t>(cp));
    }
    if (code < 0) {
      lost = true;
      code = '?';
    }
    *to++ = static_cast<char>(code);
  }
  out.resize(static_cast<size_t>(to - out.data()));
}

// a-z folded, as the program compares names everywhere.
bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

// Outside text made safe for a note, so a file cannot steer the terminal the
// notes are shown on; a long text cut after 40 characters.
std::string Safe(std::string_view utf8) { return platform::EscapeUtf8Controls(utf8, 40); }

std::string Quoted(std::string_view utf8) { return "\"" + Safe(utf8) + "\""; }

std::string_view Trim(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
  return s.substr(a, b - a);
}

// ---------------------------------------------------------------------------
// Writing

// What a code page 437 code is in a cell: its UTF-8 bytes, and what they ask
// of the cell around them.
enum GlyphFlags : uint8_t {
  kQuotesCell = 1,    // a comma, a quote or a line break: the cell is quoted
  kBlankFirst = 2,    // a blank, which a reader might trim: quoted at the start
  kBlankLast = 4,     // ... and at the end
  kGuardsCell = 8,    // a spreadsheet would run a cell that begins so
};

struct Glyph {
  char bytes[4];  // the UTF-8, padded, so that one copy of four always does
  uint8_t size;
  uint8_t flags;
};

// A spreadsheet runs a cell that begins so as a formula; one that begins with
// the guard itself gets one too, so that reading takes off exactly one.
bool GuardsCell(char first) {
  switch (first) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
    case '\'':
      return true;
    default:
      return false;
  }
}
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool QuotesCell(char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; }

// The cell a code of code page 437 makes, for all 256, built once.
const Glyph* Glyphs() {
  static const std::array<Glyph, 256> table = [] {
    std::array<Glyph, 256> t{};
    for (int c = 0; c < 256; ++c) {
      std::string s;
      platform::AppendUtf8(s, platform::Cp437ToUnicode(static_cast<uint8_t>(c)));
      Glyph& g = t[static_cast<size_t>(c)];
      g.size = static_cast<uint8_t>(s.size());
      std::memcpy(g.bytes, s.data(), std::min<size_t>(s.size(), 4));
      for (char b : s)
        if (QuotesCell(b)) g.flags |= kQuotesCell;
      if (!s.empty() && IsBlank(s.front())) g.flags |= kBlankFirst;
      if (!s.empty() && IsBlank(s.back())) g.flags |= kBlankLast;
      if (!s.empty() && GuardsCell(s.front())) g.flags |= kGuardsCell;
    }
    return t;
  }();
  return table.data();
}

// Room a cell of n code page 437 characters may take: three bytes of UTF-8
// each at most (a quote, which is doubled, takes one), the guard, the two
// quotes and the slack of the last four-byte copy.
constexpr size_t CellRoom(size_t n) { return 3 * n + 8; }

// The cell of UTF-8 text at `to`, guarded and quoted as the rules ask
// (RFC 4180: a quote inside is doubled); returns its end.
char* PutSpecialCell(char* to, std::string_view utf8, bool guard, bool quote) {
  if (quote) *to++ = '"';
  if (guard) *to++ = '\'';
  for (char b : utf8) {
    if (quote && b == '"') *to++ = '"';
    *to++ = b;
  }
  if (quote) *to++ = '"';
  return to;
}

// A cell of code page 437 text at `to` (room: CellRoom of its size), its
// codes as `glyphs` has them (Glyphs()); returns its end. Each code is copied from the table; only a cell that must be
// guarded or quoted, which few are, is written a second time, the slow way.
char* PutCp437Cell(char* to, std::string_view cp437, const Glyph* glyphs) {
  if (cp437.empty()) return to;
  char* end = to;
  uint8_t all = 0;
  size_t i = 0;
  const size_t n = cp437.size();
  for (;;) {
    // Printable ASCII but the comma and the quote, which is most text, is
    // its own UTF-8: eight bytes at a time.
    while (i + 8 <= n) {
      uint64_t w;
      std::memcpy(&w, cp437.data() + i, 8);
      if (!PlainAscii(w)) break;
      std::memcpy(end, &w, 8);
      end += 8;
      i += 8;
    }
    if (i == n) break;
    const Glyph& g = glyphs[static_cast<unsigned char>(cp437[i++])];
    std::memcpy(end, g.bytes, 4);
    end += g.size;
    all |= g.flags;
  }
  const uint8_t first = glyphs[static_cast<unsigned char>(cp437.front())].flags;
  const uint8_t last = glyphs[static_cast<unsigned char>(cp437.back())].flags;
  const bool guard = (first & kGuardsCell) != 0;
  const bool quote = (all & kQuotesCell) || (!guard && (first & kBlankFirst)) || (last & kBlankLast);
  if (!guard && !quote) return end;
  // The UTF-8 is there already: it moves aside to make room in front.
  const size_t size = static_cast<size_t>(end - to);
  char held[CellRoom(255)];
  if (size <= sizeof held) {
    std::memcpy(held, to, size);
    return PutSpecialCell(to, std::string_view(held, size), guard, quote);
  }
  const std::string copy(to, size);
  return PutSpecialCell(to, copy, guard, quote);
}

// The same appended to a string.
void AppendCp437Cell(std::string& out, std::string_view cp437) {
  const size_t at = out.size();
  out.resize(at + CellRoom(cp437.size()));
  char* end = PutCp437Cell(out.data() + at, cp437, Glyphs());
  out.resize(static_cast<size_t>(end - out.data()));
}

// A whole number as its figures; room: 6.
char* PutNumber(char* to, int value) { return std::to_chars(to, to + 6, value).ptr; }

// A year cell: figures need no quotes, and only a minus the guard.
void AppendYearCell(std::string& out, int year) {
  char cell[8];
  char* end = cell;
  if (year < 0) *end++ = '\'';
  out.append(cell, static_cast<size_t>(PutNumber(end, year) - cell));
}

// A length cell, "m:ss" (a negative second as it is); room: 14.
char* PutPlayTimeCell(char* to, int minutes, int seconds) {
  if (minutes < 0) *to++ = '\'';
  to = PutNumber(to, minutes);
  *to++ = ':';
  if (seconds >= 0 && seconds < 10) *to++ = '0';
  return PutNumber(to, seconds);
}

std::string_view NameOf(const std::vector<std::string>& names, int index) {
  if (index < 1 || index > static_cast<int>(names.size())) return {};
  return names[static_cast<size_t>(index - 1)];
}

// The song part of a row, built on the stack: the fields have their fixed
// sizes, so the room is known.
constexpr size_t kSongCellsRoom = CellRoom(decltype(SongRec::track)::kCapacity) +
                                  CellRoom(decltype(SongRec::title)::kCapacity) +
                                  CellRoom(decltype(SongRec::writer)::kCapacity) + 14 + 3 + 2;

// ---------------------------------------------------------------------------
// Reading

constexpr int kCatalogColumns = 14;
const char* const kCatalogHeadings[kCatalogColumns] = {"Artist", "Style",  "Release", "Year",  "Media",
                                                       "Type",   "Quality", nullptr,  nullptr, nullptr,
                                                       "Track",  "Title",  "Writer",  "Length"};

class Importer {
 public:
  Importer(const CsvNames& names, CsvArtistSink& sink, CsvImportResult& result)
      : names_(names), sink_(sink), r_(result) {}
  ~Importer() { HandOverAll(); }
  Importer(const Importer&) = delete;
  Importer& operator=(const Importer&) = delete;

  void Note(long line, bool error, std::string text) {
    if (error) ++r_.errors;
    if (r_.notes.size() < kMaxCsvNotes)
      r_.notes.push_back({line, error, std::move(text)});
    else
      ++r_.moreNotes;
  }

  // A UTF-8 field into a record text of at most `room` characters.
  template <int N>
  void Text(FixedString<N>& to, std::string_view utf8, long line, const char* what) {
    if (PlainText(utf8)) {
      // Its own code page 437 already.
      if (utf8.size() > static_cast<size_t>(N))
        Note(line, false, std::string(what) + " cut to " + std::to_string(N) + " characters");
      to = utf8;
      return;
    }
    bool lost = false;
    cp437_.clear();
    AppendCp437(cp437_, utf8, lost);
    if (lost) Note(line, false, std::string(what) + ": characters code page 437 lacks became ?");
    if (static_cast<int>(cp437_.size()) > N)
      Note(line, false, std::string(what) + " cut to " + std::to_string(N) + " characters");
    to = cp437_;
  }

  // A whole number for a 16-bit field; false (and a refused row) otherwise.
  bool Number(std::string_view text, int16_t& to, long line, const char* what) {
    // A field is read up to a NUL byte in it, as it always was; one that
    // starts with one is empty.
    std::string_view number = Trim(text);
    number = number.substr(0, number.find('\0'));
    if (number.empty()) {
      to = 0;
      return true;
    }
    if (!platform::ParseNumber(number, platform::kLenientNumber, to)) {
      Note(line, true, std::string(what) + " " + Quoted(text) + " is not a whole number from -32768 to 32767");
      return false;
    }
    return true;
  }

  // "m:ss" into minutes and seconds.
  bool Length(std::string_view text, int16_t& minutes, int16_t& seconds, long line) {
    std::string_view t = Trim(text);
    size_t colon = t.find(':');
    auto bad = [&] {
      Note(line, true, "Length " + Quoted(text) + " is not minutes:seconds");
      return false;
    };
    if (colon == std::string::npos || colon == 0 || colon + 1 == t.size()) return bad();
    auto part = [&](std::string_view p, int16_t& to) {
      return platform::ParseNumber(p, platform::kCsvLengthPart, to);
    };
    if (!part(t.substr(0, colon), minutes) || !part(t.substr(colon + 1), seconds)) return bad();
    return true;
  }

  // The index of a name in a table, a-z folded; `fallback` and a note when
  // the table lacks it.
  int16_t Choice(std::string_view utf8, const std::vector<std::string>& table, long line, const char* what,
                 int16_t fallback) {
    bool lost = false;
    cp437_.clear();
    AppendCp437(cp437_, utf8, lost);
    for (size_t i = 0; i < table.size(); ++i)
      if (SameNoCase(table[i], cp437_)) return static_cast<int16_t>(i + 1);
    std::string fallbackName = fallback >= 1 && fallback <= static_cast<int>(table.size())
                                   ? CsvTextFromCp437(table[static_cast<size_t>(fallback - 1)])
                                   : std::to_string(fallback);
    Note(line, false, std::string(what) + " " + Quoted(utf8) + " is not configured: " + fallbackName + " taken");
    return fallback;
  }

  static const std::vector<std::string>& Types() {
    static const std::vector<std::string> t = {TypeText(1), TypeText(2), TypeText(3)};
    return t;
  }
  static const std::vector<std::string>& Qualities() {
    static const std::vector<std::string> t = {QualityText(1), QualityText(2), QualityText(3), QualityText(4),
                                               QualityText(5)};
    return t;
  }

  bool MemoryLeft(void* made, long line) {
    if (made != nullptr) return true;
    r_.end = CsvEnd::kNoMemory;
    Note(line, true, "not enough memory for the catalog: the import stops here");
    return false;
  }

  // An artist goes to the sink; false when it wants no more.
  bool HandOver(ArtistRec* a) {
    a->next = nullptr;
    if (sink_.TakeArtist(a)) return true;
    stopped_ = true;
    return false;
  }

  // Everything still held goes to the sink, in list order.
  void HandOverAll() {
    if (artist_ != nullptr) {
      ArtistRec* a = artist_;
      artist_ = nullptr;
      HandOver(a);
    }
    while (firstHeld_ != nullptr) {
      ArtistRec* a = firstHeld_;
      firstHeld_ = a->next;
      HandOver(a);
    }
    lastHeld_ = nullptr;
  }

  // --- the program's own shape

  // One ' in front of a cell is what the export puts before a cell a
  // spreadsheet would run.
  static void DropGuard(std::string_view& cell) {
    if (!cell.empty() && cell.front() == '\'') cell.remove_prefix(1);
  }
  static void DropGuard(std::string& cell) {
    if (!cell.empty() && cell.front() == '\'') cell.erase(0, 1);
  }

  // False when the import must stop.
  bool CatalogRow(CsvRow& row) {
    const long line = row.line;
    if (static_cast<int>(row.fields.size()) != kCatalogColumns) {
      Note(line, true,
           std::to_string(row.fields.size()) + " fields where the header has " + std::to_string(kCatalogColumns));
      sameRun_ = false;
      return true;
    }
    auto& f = row.fields;
    // The reader lays a row's fields in order in one buffer: the first ten
    // cells, the artist's and the release's, are the same as the previous
    // row's when the bytes they span are and each lies at the same place in
    // them, which is so for nearly every row.
    const std::string_view head(f[0].data(), static_cast<size_t>(f[9].data() + f[9].size() - f[0].data()));
    std::array<size_t, 20> places;
    for (size_t i = 0; i < 10; ++i) {
      places[2 * i] = static_cast<size_t>(f[i].data() - f[0].data());
      places[2 * i + 1] = f[i].size();
    }
    const bool sameHead = places == prevPlaces_ && head == prevHead_;
    for (std::string_view& cell : f) DropGuard(cell);
    bool hasRelease = !Trim(f[5]).empty();  // a release always has its type
    bool hasSong = !Trim(f[13]).empty();    // a song always has its length
    // Nothing given may be dropped: a release is told by its type, a song by
    // its length.
    auto anyGiven = [&](int from, int to) {
      for (int i = from; i <= to; ++i)
        if (!f[static_cast<size_t>(i)].empty()) return true;
      return false;
    };
    const char* refused = nullptr;
    if (hasSong && !hasRelease)
      refused = "a song without its release (Type is empty)";
    else if (!hasRelease && anyGiven(2, 9))
      refused = "release fields without a Type";
    else if (!hasSong && anyGiven(10, 12))
      refused = "song fields without a Length";
    if (refused != nullptr) {
      Note(line, true, refused);
      sameRun_ = false;
      return true;
    }

    // Check everything before anything is made, so a refused row leaves no trace.
    int16_t year = 0, minutes = 0, seconds = 0;
    if (hasRelease && sameHead && prevHadRelease_)
      year = prevYear_;  // read from the same text before
    else if (hasRelease && !Number(f[3], year, line, "Year")) {
      sameRun_ = false;
      return true;
    }
    if (hasSong && !Length(f[13], minutes, seconds, line)) {
      sameRun_ = false;
      return true;
    }

    auto sameAsBefore = [&](size_t from, size_t to) {
      if (sameHead) return true;
      for (size_t i = from; i < to; ++i)
        if (f[i] != prev_[i]) return false;
      return true;
    };
    bool sameArtist = sameRun_ && hasRelease && prevHadRelease_ && sameAsBefore(0, 2);
    bool sameRelease = sameArtist && hasSong && prevHadSong_ && sameAsBefore(2, 10);
    // The catalog file holds a release's song count in 16 bits.
    if (sameRelease && songsInRelease_ >= kMaxSongsPerRelease) {
      Note(line, true,
           "song " + std::to_string(songsInRelease_ + 1) + " of one release: a release holds at most " +
               std::to_string(kMaxSongsPerRelease) + " songs");
      sameRun_ = false;
      return true;
    }
    sameRun_ = true;
    if (!sameHead) {
      prevHead_.assign(head);
      prevPlaces_ = places;
      for (size_t i = 0; i < prev_.size(); ++i) prev_[i].assign(f[i]);
    }
    prevYear_ = year;
    prevHadRelease_ = hasRelease;
    prevHadSong_ = hasSong;
    songsInRelease_ = !hasSong ? 0 : sameRelease ? songsInRelease_ + 1 : 1;
    if (r_.errors > 0) return true;  // nothing is built once a row was refused

    if (!sameArtist) {
      // The artist before is whole.
      if (artist_ != nullptr) {
        ArtistRec* done = artist_;
        artist_ = nullptr;
        lastRelease_ = nullptr;
        if (!HandOver(done)) return false;
      }
      ArtistRec* a = NewArtist();
      if (!MemoryLeft(a, line)) return false;
      Text(a->name, f[0], line, "Artist");
      a->styleIndex = Choice(f[1], names_.styles, line, "Style", 1);
      artist_ = a;
      ++r_.artists;
      lastRelease_ = nullptr;
    }
    if (hasRelease && !sameRelease) {
      ReleaseRec* rel = NewRelease();
      if (!MemoryLeft(rel, line)) return false;
      Text(rel->title, f[2], line, "Release");
      rel->year = year;
      rel->mediaIndex = Choice(f[4], names_.media, line, "Media", 1);
      rel->typeIndex = Choice(f[5], Types(), line, "Type", 1);
      rel->qualityIndex = Choice(f[6], Qualities(), line, "Quality", 1);
      Text(rel->producer, f[7], line, headings_[0].c_str());
      Text(rel->company, f[8], line, headings_[1].c_str());
      Text(rel->catalogNumber, f[9], line, headings_[2].c_str());
      if (lastRelease_ == nullptr)
        artist_->firstRelease = rel;
      else
        lastRelease_->next = rel;
      lastRelease_ = rel;
      lastSong_ = nullptr;
      ++r_.releases;
    }
    if (hasSong) {
      SongRec* s = NewSong();
      if (!MemoryLeft(s, line)) return false;
      Text(s->track, f[10], line, "Track");
      Text(s->title, f[11], line, "Title");
      Text(s->writer, f[12], line, "Writer");
      s->minutes = minutes;
      s->seconds = seconds;
      if (lastSong_ == nullptr)
        lastRelease_->firstSong = s;
      else
        lastSong_->next = s;
      lastSong_ = s;
      ++r_.songs;
    }
    return true;
  }

  std::string HeadingOf(int user) const {
    const std::string& h = header_[static_cast<size_t>(7 + user)];
    return h.empty() ? "user field " + std::to_string(user + 1) : Safe(h);
  }

  // --- a collection export

  struct CollectionColumns {
    int catalogNo = -1, artist = -1, title = -1, label = -1, format = -1, released = -1;
  };

  // The media and type a format text ("2xLP, Album, RE", "7\", Single",
  // "Cass, Album", "CD, EP") stands for.
  void MapFormat(std::string_view format, ReleaseRec& rel, long line) {
    std::vector<std::string> tokens;
    std::string upper;
    for (char c : format) upper.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    size_t start = 0;
    while (start <= upper.size()) {
      size_t comma = upper.find_first_of(",/", start);
      if (comma == std::string::npos) comma = upper.size();
      std::string t(Trim(std::string_view(upper).substr(start, comma - start)));
      // "2xLP" counts as LP.
      size_t x = t.find('X');
      if (x != std::string::npos && x > 0 && t.find_first_not_of("0123456789") == x) t = t.substr(x + 1);
      if (!t.empty()) tokens.push_back(t);
      start = comma + 1;
    }
    auto has = [&](std::initializer_list<const char*> any) {
      for (const auto& t : tokens)
        for (const char* a : any)
          if (t == a) return true;
      return false;
    };
    bool seven = has({"7\"", "7''", "7INCH", "7\" SINGLE"});
    // Type: an EP is an EP, a single or a 7" an SP, everything else an LP.
    if (has({"EP", "MINI-ALBUM"}))
      rel.typeIndex = 2;
    else if (seven || has({"SINGLE", "MAXI-SINGLE", "SP"}))
      rel.typeIndex = 3;
    else
      rel.typeIndex = 1;

    // Media: the first configured name among the candidates of the carrier.
    std::vector<const char*> candidates;
    if (has({"CD", "CDR", "CD-R", "SACD", "HDCD", "CDV", "MINIDISC"}))
      candidates = {"CD", "Compact Disc", "Disc"};
    else if (has({"CASS", "CASSETTE", "MC", "TAPE", "DAT", "8-TRACK CARTRIDGE", "REEL-TO-REEL"}))
      candidates = {"Cassette", "Cass", "Tape", "MC"};
    else if (seven)
      candidates = {"45", "Single", "7\"", "Record", "Vinyl", "LP"};
    else if (has({"VINYL", "LP", "12\"", "10\"", "LATHE CUT", "SHELLAC", "FLEXI-DISC", "ACETATE"}))
      candidates = {"Record", "Vinyl", "LP", "Records"};
    else if (has({"VHS", "DVD", "DVD-VIDEO", "DVDR", "BLU-RAY", "LASERDISC", "BETAMAX", "VIDEO", "VCD"}))
      candidates = {"Video", "VHS", "DVD"};
    for (const char* c : candidates)
      for (size_t i = 0; i < names_.media.size(); ++i)
        if (SameNoCase(names_.media[i], c)) {
          rel.mediaIndex = static_cast<int16_t>(i + 1);
          return;
        }
    rel.mediaIndex = 1;
    std::string first = names_.media.empty() ? "1" : CsvTextFromCp437(names_.media[0]);
    Note(line, false, "Format " + Quoted(format) + " matches no configured media: " + first + " taken");
  }

  // "1991", "1991-09-24", "0" or empty: the year, 0 when none is told.
  bool Released(std::string_view text, int16_t& year, long line) {
    std::string_view t = Trim(text);
    size_t digits = 0;
    while (digits < t.size() && t[digits] >= '0' && t[digits] <= '9') ++digits;
    if (t.empty() || (digits == 1 && t == "0")) {
      year = 0;
      return true;
    }
    if (digits == 4 && (digits == t.size() || t[4] == '-' || t[4] == '/' || t[4] == '.')) {
      year = static_cast<int16_t>(std::atoi(std::string(t.substr(0, 4)).c_str()));
      return true;
    }
    Note(line, true, "Released " + Quoted(text) + " holds no year");
    return false;
  }

  bool CollectionRow(const CsvRow& row, const CollectionColumns& c) {
    const long line = row.line;
    auto field = [&](int col) -> std::string_view {
      return col >= 0 && col < static_cast<int>(row.fields.size()) ? row.fields[static_cast<size_t>(col)] : "";
    };
    if (row.fields.size() != header_.size()) {
      Note(line, true,
           std::to_string(row.fields.size()) + " fields where the header has " + std::to_string(header_.size()));
      return true;
    }
    std::string_view artistName = Trim(field(c.artist));
    if (artistName.empty()) {
      Note(line, true, "no Artist");
      return true;
    }
    int16_t year = 0;
    if (!Released(field(c.released), year, line)) return true;
    if (r_.errors > 0) return true;

    bool lost = false;
    std::string key = CsvTextToCp437(artistName, lost).substr(0, 35);
    ArtistRec*& artist = byName_[key];
    if (artist == nullptr) {
      ArtistRec* a = NewArtist();
      if (!MemoryLeft(a, line)) return false;
      Text(a->name, artistName, line, "Artist");
      a->styleIndex = 1;
      (lastHeld_ != nullptr ? lastHeld_->next : firstHeld_) = a;
      lastHeld_ = a;
      ++r_.artists;
      artist = a;
    }
    ReleaseRec* rel = NewRelease();
    if (!MemoryLeft(rel, line)) return false;
    std::string_view title = Trim(field(c.title));
    if (!title.empty()) Text(rel->title, title, line, "Title");
    rel->year = year;
    std::string_view label = Trim(field(c.label));
    if (!label.empty()) Text(rel->company, label, line, "Label");
    std::string_view number = Trim(field(c.catalogNo));
    if (!number.empty() && number != "none") Text(rel->catalogNumber, number, line, "Catalog#");
    MapFormat(field(c.format), *rel, line);
    rel->qualityIndex = kQualityCount;  // "N/A": an export does not tell it
    ReleaseRec*& tail = tails_[artist];
    if (tail == nullptr)
      artist->firstRelease = rel;
    else
      tail->next = rel;
    tail = rel;
    ++r_.releases;
    return true;
  }

  // --- the whole file

  void Run(CsvInput& in, CsvProgress& progress) {
    CsvFacts facts;
    if (!ScanCsvInput(in, facts)) {
      r_.end = CsvEnd::kReadFailed;
      r_.readError = errno != 0 ? errno : EIO;
      return;
    }
    r_.readAsLatin1 = !facts.utf8;
    CsvRowReader reader(in, facts);
    CsvRow row;
    if (!reader.Next(row)) {
      if (reader.ReadError() != 0) {
        r_.end = CsvEnd::kReadFailed;
        r_.readError = reader.ReadError();
        return;
      }
      r_.end = CsvEnd::kNoHeader;
      Note(1, true, "the file is empty: no header row");
      return;
    }
    header_.clear();
    for (const auto& h : row.fields) header_.emplace_back(Trim(h));
    r_.shape = ShapeOf();
    if (r_.shape == CsvShape::kUnknown) {
      r_.end = CsvEnd::kNoHeader;
      Note(row.line, true,
           "the header row is neither this program's export (Artist,Style,Release,...) nor a collection "
           "export (Catalog#,Artist,Title,Label,Format,Released)");
      return;
    }
    CollectionColumns cols;
    if (r_.shape == CsvShape::kCatalog) {
      for (std::string& h : header_) DropGuard(h);
      for (int i = 0; i < 3; ++i) headings_[static_cast<size_t>(i)] = HeadingOf(i);
    } else {
      for (size_t i = 0; i < header_.size(); ++i) {
        int col = static_cast<int>(i);
        const std::string& h = header_[i];
        if (SameNoCase(h, "Catalog#") && cols.catalogNo < 0) cols.catalogNo = col;
        if (SameNoCase(h, "Artist") && cols.artist < 0) cols.artist = col;
        if (SameNoCase(h, "Title") && cols.title < 0) cols.title = col;
        if (SameNoCase(h, "Label") && cols.label < 0) cols.label = col;
        if (SameNoCase(h, "Format") && cols.format < 0) cols.format = col;
        if (SameNoCase(h, "Released") && cols.released < 0) cols.released = col;
      }
    }
    while (reader.Next(row)) {
      ++r_.rows;
      bool go = r_.shape == CsvShape::kCatalog ? CatalogRow(row) : CollectionRow(row, cols);
      progress.RowDone(reader.Position(), static_cast<size_t>(facts.size));
      if (!go) return;
    }
    if (reader.ReadError() != 0) {
      r_.end = CsvEnd::kReadFailed;
      r_.readError = reader.ReadError();
      return;
    }
    if (reader.CellTooLong()) {
      Note(reader.RowLine(), true, "a cell longer than " + std::to_string(kMaxCsvCell) + " bytes: the import stops here");
      r_.end = CsvEnd::kBadRows;
      return;
    }
    if (reader.Failed()) {
      r_.end = CsvEnd::kNoMemory;
      Note(reader.RowLine(), true, "not enough memory to read the file");
      return;
    }
    if (r_.errors > 0) r_.end = CsvEnd::kBadRows;
  }

  // Once the reading is over: what is held goes to the sink, and a sink
  // that refused an artist has the last word.
  void Finish() {
    HandOverAll();
    if (stopped_ && r_.end == CsvEnd::kRead) r_.end = CsvEnd::kStopped;
  }

  CsvShape ShapeOf() const {
    if (header_.size() == static_cast<size_t>(kCatalogColumns)) {
      bool ours = true;
      for (int i = 0; i < kCatalogColumns; ++i)
        if (kCatalogHeadings[i] != nullptr && !SameNoCase(header_[static_cast<size_t>(i)], kCatalogHeadings[i]))
          ours = false;
      if (ours) return CsvShape::kCatalog;
    }
    bool artist = false, title = false, other = false;
    for (const auto& h : header_) {
      artist |= SameNoCase(h, "Artist");
      title |= SameNoCase(h, "Title");
      other |= SameNoCase(h, "Catalog#") || SameNoCase(h, "Format") || SameNoCase(h, "Label") ||
               SameNoCase(h, "Released");
    }
    return artist && title && other ? CsvShape::kCollection : CsvShape::kUnknown;
  }

 private:
  const CsvNames& names_;
  CsvArtistSink& sink_;
  CsvImportResult& r_;
  std::vector<std::string> header_;
  std::array<std::string, 3> headings_;  // the user fields' headings, for notes
  std::string cp437_;  // a cell's text, used again for every cell
  bool stopped_ = false;

  // The program's own shape: the artist being read, not yet handed over.
  ArtistRec* artist_ = nullptr;
  ReleaseRec* lastRelease_ = nullptr;
  SongRec* lastSong_ = nullptr;
  // The previous row, for grouping: its first ten cells.
  bool sameRun_ = false, prevHadRelease_ = false, prevHadSong_ = false;
  std::array<std::string, 10> prev_;  // as read, the guards taken off
  std::string prevHead_;              // as they came, back to back
  std::array<size_t, 20> prevPlaces_{};  // where each cell lies in it, and its size
  int16_t prevYear_ = 0;
  long songsInRelease_ = 0;
  // A collection export's artists, held to the end, by name, and each one's
  // last release.
  ArtistRec* firstHeld_ = nullptr;
  ArtistRec* lastHeld_ = nullptr;
  std::unordered_map<std::string, ArtistRec*> byName_;
  std::unordered_map<ArtistRec*, ReleaseRec*> tails_;
};

// The artists kept in a list, in the order they come.
class ListSink : public CsvArtistSink {
 public:
  explicit ListSink(ArtistRec*& first) : first_(first) {
    last_ = first_;
    while (last_ != nullptr && last_->next != nullptr) last_ = last_->next;
  }
  bool TakeArtist(ArtistRec* artist) override {
    (last_ != nullptr ? last_->next : first_) = artist;
    last_ = artist;
    return true;
  }

 private:
  ArtistRec*& first_;
  ArtistRec* last_ = nullptr;
};

}  // namespace

long CsvBytes::Read(char* buf, size_t size) {
  size_t n = std::min(size, bytes_.size() - pos_);
  if (n > 0) std::memcpy(buf, bytes_.data() + pos_, n);
  pos_ += n;
  return static_cast<long>(n);
}

std::string CsvTextFromCp437(std::string_view cp437) {
  const Glyph* glyphs = Glyphs();
  std::string out(3 * cp437.size() + 1, '\0');
  char* end = out.data();
  for (unsigned char c : cp437) {
    std::memcpy(end, glyphs[c].bytes, 4);
    end += glyphs[c].size;
  }
  out.resize(static_cast<size_t>(end - out.data()));
  return out;
}

std::string CsvTextToCp437(std::string_view utf8, bool& lost) {
  std::string out;
  AppendCp437(out, utf8, lost);
  return out;
}

std::string CsvHeader(const CsvNames& names) {
  std::string out;
  for (int i = 0; i < kCatalogColumns; ++i) {
    if (i > 0) out += ',';
    AppendCp437Cell(out, kCatalogHeadings[i] ? std::string_view(kCatalogHeadings[i])
                                             : std::string_view(names.userFields[static_cast<size_t>(i - 7)]));
  }
  out += "\r\n";
  return out;
}

void AppendCsvArtistRows(std::string& out, const ArtistRec& artist, const CsvNames& names) {
  // The artist's cells and each release's are written once and put in front
  // of every row of theirs.
  thread_local std::string head;
  head.clear();
  AppendCp437Cell(head, artist.name.view());
  head += ',';
  AppendCp437Cell(head, NameOf(names.styles, artist.styleIndex));
  if (artist.firstRelease == nullptr) {
    out += head;
    out.append(kCatalogColumns - 2, ',');
    out += "\r\n";
    return;
  }
  const size_t artistCells = head.size();
  const Glyph* glyphs = Glyphs();
  for (const ReleaseRec* rel = artist.firstRelease; rel; rel = rel->next) {
    head.resize(artistCells);
    head += ',';
    AppendCp437Cell(head, rel->title.view());
    head += ',';
    AppendYearCell(head, rel->year);
    head += ',';
    AppendCp437Cell(head, NameOf(names.media, rel->mediaIndex));
    head += ',';
    AppendCp437Cell(head, TypeText(rel->typeIndex));
    head += ',';
    AppendCp437Cell(head, QualityText(rel->qualityIndex));
    head += ',';
    AppendCp437Cell(head, rel->producer.view());
    head += ',';
    AppendCp437Cell(head, rel->company.view());
    head += ',';
    AppendCp437Cell(head, rel->catalogNumber.view());
    head += ',';
    if (rel->firstSong == nullptr) {
      out += head;
      out.append(kCatalogColumns - 11, ',');
      out += "\r\n";
      continue;
    }
    for (const SongRec* s = rel->firstSong; s; s = s->next) {
      char cells[kSongCellsRoom];
      char* end = PutCp437Cell(cells, s->track.view(), glyphs);
      *end++ = ',';
      end = PutCp437Cell(end, s->title.view(), glyphs);
      *end++ = ',';
      end = PutCp437Cell(end, s->writer.view(), glyphs);
      *end++ = ',';
      end = PutPlayTimeCell(end, s->minutes, s->seconds);
      *end++ = '\r';
      *end++ = '\n';
      out += head;
      out.append(cells, static_cast<size_t>(end - cells));
    }
  }
}

std::string CsvArtistRows(const ArtistRec& artist, const CsvNames& names) {
  std::string out;
  AppendCsvArtistRows(out, artist, names);
  return out;
}

std::string CatalogToCsv(const ArtistRec* firstArtist, const CsvNames& names) {
  std::string out = CsvHeader(names);
  for (const ArtistRec* a = firstArtist; a; a = a->next) AppendCsvArtistRows(out, *a, names);
  return out;
}

CsvImportResult ReadCsv(CsvInput& in, const CsvNames& names, CsvArtistSink& sink, CsvProgress& progress) {
  CsvImportResult result;
  Importer importer(names, sink, result);
  importer.Run(in, progress);
  importer.Finish();
  return result;
}

CsvImportResult CsvToCatalog(std::string_view bytes, const CsvNames& names, ArtistRec*& firstArtist,
                             CsvProgress& progress) {
  CsvBytes in(bytes);
  ListSink list(firstArtist);
  return ReadCsv(in, names, list, progress);
}

CsvImportResult CsvToCatalog(std::string_view bytes, const CsvNames& names, ArtistRec*& firstArtist) {
  CsvProgress none;
  return CsvToCatalog(bytes, names, firstArtist, none);
}

}  // namespace catalog
