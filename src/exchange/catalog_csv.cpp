#include "exchange/catalog_csv.h"

#include <csv.h>

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "platform/number_text.h"
#include "platform/terminal.h"
#include "platform/utf8.h"

namespace catalog {

namespace {

// ---------------------------------------------------------------------------
// Text

constexpr uint8_t kLineFeed = 0x0A;
constexpr uint8_t kEndOfFileMark = 0x1A;

// The next code point of UTF-8 text at i, moving i past it; -1 for a byte that
// starts no well-formed character (i moves one byte).
long NextCodePoint(std::string_view s, size_t& i) {
  auto b = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  uint8_t lead = b(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  int len = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2, cp = lead & 0x1F, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 3, cp = lead & 0x0F, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    len = 4, cp = lead & 0x07, min = 0x10000;
  } else {
    ++i;
    return -1;
  }
  if (i + len > s.size()) {
    ++i;
    return -1;
  }
  for (int k = 1; k < len; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) {
      ++i;
      return -1;
    }
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return -1;
  }
  i += len;
  return static_cast<long>(cp);
}

bool IsUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();)
    if (NextCodePoint(s, i) < 0) return false;
  return true;
}

// Latin-1 bytes are their own code points.
std::string Latin1ToUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size() + s.size() / 8);
  for (unsigned char c : s) platform::AppendUtf8(out, c);
  return out;
}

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

// Outside text made safe for a note: control bytes (C0, DEL and C1) escaped,
// so a file cannot steer the terminal the notes are shown on; a long text cut
// after 40 characters, never inside one.
std::string Safe(std::string_view utf8) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  size_t shown = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    unsigned c = static_cast<unsigned char>(utf8[i]);
    if ((c & 0xC0) != 0x80 && ++shown > 40) {
      out += "...";
      break;
    }
    if (c == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) < 0xA0) {
      c = static_cast<unsigned char>(utf8[++i]);  // U+0080..U+009F
    } else if (c >= 0x20 && c != 0x7F) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    out += "\\x";
    out.push_back(hex[c >> 4]);
    out.push_back(hex[c & 15]);
  }
  return out;
}

std::string Quoted(std::string_view utf8) { return "\"" + Safe(utf8) + "\""; }

std::string Trim(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
  return std::string(s.substr(a, b - a));
}

// ---------------------------------------------------------------------------
// Writing

// A field as RFC 4180 wants it: quoted (through libcsv) when it holds a comma,
// a quote, a line break or blanks at its ends, which a reader might trim.
void AppendField(std::string& out, const std::string& utf8, bool first) {
  if (!first) out.push_back(',');
  bool quote = !utf8.empty() && (utf8.find_first_of(",\"\r\n") != std::string::npos || utf8.front() == ' ' ||
                                 utf8.back() == ' ' || utf8.front() == '\t' || utf8.back() == '\t');
  if (!quote) {
    out += utf8;
    return;
  }
  size_t need = csv_write(nullptr, 0, utf8.data(), utf8.size());
  size_t at = out.size();
  out.resize(at + need);
  csv_write(&out[at], need, utf8.data(), utf8.size());
}

std::string NameOf(const std::vector<std::string>& names, int index) {
  if (index < 1 || index > static_cast<int>(names.size())) return "";
  return names[static_cast<size_t>(index - 1)];
}

std::string PlayTime(int minutes, int seconds) {
  std::string s = std::to_string(seconds);
  if (seconds >= 0 && seconds < 10) s = "0" + s;
  return std::to_string(minutes) + ":" + s;
}

void AppendRow(std::string& out, const std::vector<std::string>& cp437Fields) {
  bool first = true;
  for (const std::string& f : cp437Fields) {
    AppendField(out, CsvTextFromCp437(f), first);
    first = false;
  }
  out += "\r\n";
}

// ---------------------------------------------------------------------------
// Reading

constexpr int kCatalogColumns = 14;
const char* const kCatalogHeadings[kCatalogColumns] = {"Artist", "Style",  "Release", "Year",  "Media",
                                                       "Type",   "Quality", nullptr,  nullptr, nullptr,
                                                       "Track",  "Title",  "Writer",  "Length"};

// One row as libcsv hands it over, with the line it started on.
struct RawRow {
  std::vector<std::string> fields;  // UTF-8
  long line = 0;
};

// Feeds libcsv line by line so that every row knows the line it starts on:
// a row starts on the first line with content after the previous row ended.
class RowReader {
 public:
  explicit RowReader(std::string_view text) : text_(text) {
    csv_init(&parser_, CSV_APPEND_NULL);
    // RFC 4180: blanks are part of a field; nothing is trimmed.
    csv_set_space_func(&parser_, [](unsigned char) { return 0; });
  }
  ~RowReader() { csv_free(&parser_); }
  RowReader(const RowReader&) = delete;
  RowReader& operator=(const RowReader&) = delete;

  // The next row, false at the end. Parsing more lines only as rows are asked
  // for keeps at most one line's worth of rows held.
  bool Next(RawRow& row) {
    while (ready_.empty() && !finished_) FeedLine();
    if (ready_.empty()) return false;
    row = std::move(ready_.front());
    ready_.erase(ready_.begin());
    return true;
  }
  size_t Position() const { return pos_; }
  bool Failed() const { return failed_; }

 private:
  void FeedLine() {
    if (pos_ >= text_.size()) {
      csv_fini(&parser_, OnField, OnRowEnd, this);
      finished_ = true;
      return;
    }
    size_t nl = text_.find('\n', pos_);
    size_t end = nl == std::string_view::npos ? text_.size() : nl + 1;
    std::string_view line = text_.substr(pos_, end - pos_);
    ++lineNo_;
    if (betweenRows_ && line != "\n" && line != "\r\n") {
      rowStart_ = lineNo_;
      betweenRows_ = false;
    }
    if (csv_parse(&parser_, line.data(), line.size(), OnField, OnRowEnd, this) != line.size()) {
      // Only memory can fail in the lenient mode: what was read is kept.
      failed_ = true;
      finished_ = true;
    }
    pos_ = end;
  }

  static void OnField(void* data, size_t len, void* self) {
    auto* r = static_cast<RowReader*>(self);
    r->StartIfBetween();
    r->fields_.emplace_back(static_cast<const char*>(data), len);
  }
  static void OnRowEnd(int, void* self) {
    auto* r = static_cast<RowReader*>(self);
    r->StartIfBetween();
    r->ready_.push_back(RawRow{std::move(r->fields_), r->rowStart_});
    r->fields_.clear();
    r->betweenRows_ = true;
  }
  // A row that began on the line of the previous one (after a lone CR).
  void StartIfBetween() {
    if (betweenRows_) {
      rowStart_ = lineNo_;
      betweenRows_ = false;
    }
  }

  std::string_view text_;
  csv_parser parser_{};
  size_t pos_ = 0;
  long lineNo_ = 0;
  long rowStart_ = 1;
  bool betweenRows_ = true;
  bool finished_ = false;
  bool failed_ = false;
  std::vector<std::string> fields_;
  std::vector<RawRow> ready_;
};

class Importer {
 public:
  Importer(const CsvNames& names, ArtistRec*& first, CsvImportResult& result)
      : names_(names), first_(first), r_(result) {}

  void Note(long line, bool error, std::string text) {
    if (error) ++r_.errors;
    if (r_.notes.size() < kMaxCsvNotes)
      r_.notes.push_back({line, error, std::move(text)});
    else
      ++r_.moreNotes;
  }

  // A UTF-8 field into a record text of at most `room` characters.
  template <int N>
  void Text(FixedString<N>& to, const std::string& utf8, long line, const char* what) {
    bool lost = false;
    std::string s = CsvTextToCp437(utf8, lost);
    if (lost) Note(line, false, std::string(what) + ": characters code page 437 lacks became ?");
    if (static_cast<int>(s.size()) > N)
      Note(line, false, std::string(what) + " cut to " + std::to_string(N) + " characters");
    to = s;
  }

  // A whole number for a 16-bit field; false (and a refused row) otherwise.
  bool Number(const std::string& text, int16_t& to, long line, const char* what) {
    // A field is read up to a NUL byte in it, as it always was; one that
    // starts with one is empty.
    std::string t = Trim(text);
    std::string_view number = t.c_str();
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
  bool Length(const std::string& text, int16_t& minutes, int16_t& seconds, long line) {
    std::string t = Trim(text);
    size_t colon = t.find(':');
    auto bad = [&] {
      Note(line, true, "Length " + Quoted(text) + " is not minutes:seconds");
      return false;
    };
    if (colon == std::string::npos || colon == 0 || colon + 1 == t.size()) return bad();
    auto part = [&](const std::string& p, int16_t& to) {
      return platform::ParseNumber(p, platform::kCsvLengthPart, to);
    };
    if (!part(t.substr(0, colon), minutes) || !part(t.substr(colon + 1), seconds)) return bad();
    return true;
  }

  // The index of a name in a table, a-z folded; `fallback` and a note when
  // the table lacks it.
  int16_t Choice(const std::string& utf8, const std::vector<std::string>& table, long line, const char* what,
                 int16_t fallback) {
    bool lost = false;
    std::string name = CsvTextToCp437(utf8, lost);
    for (size_t i = 0; i < table.size(); ++i)
      if (SameNoCase(table[i], name)) return static_cast<int16_t>(i + 1);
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

  void AppendArtist(ArtistRec* a) {
    if (lastArtist_ == nullptr)
      first_ = a;
    else
      lastArtist_->next = a;
    lastArtist_ = a;
    ++r_.artists;
  }

  // --- the program's own shape

  // False when the import must stop.
  bool CatalogRow(const RawRow& row) {
    const long line = row.line;
    if (static_cast<int>(row.fields.size()) != kCatalogColumns) {
      Note(line, true,
           std::to_string(row.fields.size()) + " fields where the header has " + std::to_string(kCatalogColumns));
      sameRun_ = false;
      return true;
    }
    const auto& f = row.fields;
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
    if (hasRelease && !Number(f[3], year, line, "Year")) {
      sameRun_ = false;
      return true;
    }
    if (hasSong && !Length(f[13], minutes, seconds, line)) {
      sameRun_ = false;
      return true;
    }
    if (r_.errors > 0) return true;  // nothing is built once a row was refused

    std::vector<std::string> artistKey(f.begin(), f.begin() + 2);
    std::vector<std::string> releaseKey(f.begin() + 2, f.begin() + 10);
    bool sameArtist = sameRun_ && hasRelease && prevHadRelease_ && artistKey == prevArtistKey_;
    bool sameRelease = sameArtist && hasSong && prevHadSong_ && releaseKey == prevReleaseKey_;

    if (!sameArtist) {
      ArtistRec* a = NewArtist();
      if (!MemoryLeft(a, line)) return false;
      Text(a->name, f[0], line, "Artist");
      a->styleIndex = Choice(f[1], names_.styles, line, "Style", 1);
      AppendArtist(a);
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
      Text(rel->producer, f[7], line, HeadingOf(0).c_str());
      Text(rel->company, f[8], line, HeadingOf(1).c_str());
      Text(rel->catalogNumber, f[9], line, HeadingOf(2).c_str());
      if (lastRelease_ == nullptr)
        lastArtist_->firstRelease = rel;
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
    sameRun_ = true;
    prevArtistKey_ = std::move(artistKey);
    prevReleaseKey_ = std::move(releaseKey);
    prevHadRelease_ = hasRelease;
    prevHadSong_ = hasSong;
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
  void MapFormat(const std::string& format, ReleaseRec& rel, long line) {
    std::vector<std::string> tokens;
    std::string upper;
    for (char c : format) upper.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    size_t start = 0;
    while (start <= upper.size()) {
      size_t comma = upper.find_first_of(",/", start);
      if (comma == std::string::npos) comma = upper.size();
      std::string t = Trim(std::string_view(upper).substr(start, comma - start));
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
  bool Released(const std::string& text, int16_t& year, long line) {
    std::string t = Trim(text);
    size_t digits = 0;
    while (digits < t.size() && t[digits] >= '0' && t[digits] <= '9') ++digits;
    if (t.empty() || (digits == 1 && t == "0")) {
      year = 0;
      return true;
    }
    if (digits == 4 && (digits == t.size() || t[4] == '-' || t[4] == '/' || t[4] == '.')) {
      year = static_cast<int16_t>(std::atoi(t.substr(0, 4).c_str()));
      return true;
    }
    Note(line, true, "Released " + Quoted(text) + " holds no year");
    return false;
  }

  bool CollectionRow(const RawRow& row, const CollectionColumns& c) {
    const long line = row.line;
    auto field = [&](int col) -> std::string {
      return col >= 0 && col < static_cast<int>(row.fields.size()) ? row.fields[static_cast<size_t>(col)] : "";
    };
    if (row.fields.size() != header_.size()) {
      Note(line, true,
           std::to_string(row.fields.size()) + " fields where the header has " + std::to_string(header_.size()));
      return true;
    }
    std::string artistName = Trim(field(c.artist));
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
      AppendArtist(a);
      artist = a;
    }
    ReleaseRec* rel = NewRelease();
    if (!MemoryLeft(rel, line)) return false;
    std::string title = Trim(field(c.title));
    if (!title.empty()) Text(rel->title, title, line, "Title");
    rel->year = year;
    std::string label = Trim(field(c.label));
    if (!label.empty()) Text(rel->company, label, line, "Label");
    std::string number = Trim(field(c.catalogNo));
    if (!number.empty() && number != "none") Text(rel->catalogNumber, number, line, "Catalog#");
    MapFormat(field(c.format), *rel, line);
    rel->qualityIndex = kQualityCount;  // "N/A": an export does not tell it
    ReleaseRec*& tail = tails_[artist];
    if (tail == nullptr) {
      // The artist may already hold releases (none from this import yet).
      tail = artist->firstRelease;
      while (tail != nullptr && tail->next != nullptr) tail = tail->next;
    }
    if (tail == nullptr)
      artist->firstRelease = rel;
    else
      tail->next = rel;
    tail = rel;
    ++r_.releases;
    return true;
  }

  // --- the whole file

  void Run(std::string_view bytes, CsvProgress& progress) {
    std::string converted;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);  // a spreadsheet's byte order mark
    if (!IsUtf8(bytes)) {
      converted = Latin1ToUtf8(bytes);
      bytes = converted;
      r_.readAsLatin1 = true;
    }
    RowReader reader(bytes);
    RawRow row;
    if (!reader.Next(row)) {
      r_.end = CsvEnd::kNoHeader;
      Note(1, true, "the file is empty: no header row");
      return;
    }
    header_.clear();
    for (const auto& h : row.fields) header_.push_back(Trim(h));
    r_.shape = ShapeOf();
    if (r_.shape == CsvShape::kUnknown) {
      r_.end = CsvEnd::kNoHeader;
      Note(row.line, true,
           "the header row is neither this program's export (Artist,Style,Release,...) nor a collection "
           "export (Catalog#,Artist,Title,Label,Format,Released)");
      return;
    }
    CollectionColumns cols;
    if (r_.shape == CsvShape::kCollection) {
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
      progress.RowDone(reader.Position(), bytes.size());
      if (!go) return;
    }
    if (reader.Failed()) {
      r_.end = CsvEnd::kNoMemory;
      Note(row.line, true, "not enough memory to read the file");
      return;
    }
    if (r_.errors > 0) r_.end = CsvEnd::kBadRows;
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
  ArtistRec*& first_;
  CsvImportResult& r_;
  std::vector<std::string> header_;

  ArtistRec* lastArtist_ = nullptr;
  ReleaseRec* lastRelease_ = nullptr;
  SongRec* lastSong_ = nullptr;
  // The previous row of the program's own shape, for grouping.
  bool sameRun_ = false, prevHadRelease_ = false, prevHadSong_ = false;
  std::vector<std::string> prevArtistKey_, prevReleaseKey_;
  // A collection export's artists by name, and each one's last release.
  std::unordered_map<std::string, ArtistRec*> byName_;
  std::unordered_map<ArtistRec*, ReleaseRec*> tails_;
};

}  // namespace

std::string CsvTextFromCp437(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (unsigned char c : cp437) platform::AppendUtf8(out, platform::Cp437ToUnicode(c));
  return out;
}

std::string CsvTextToCp437(std::string_view utf8, bool& lost) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    long cp = NextCodePoint(utf8, i);
    int code = cp < 0 ? -1 : (cp < 0x80 && cp != kLineFeed && cp != kEndOfFileMark) ? static_cast<int>(cp)
                                                                                     : GlyphToCp437(static_cast<char32_t>(cp));
    if (cp == 0) code = ' ';
    if (code < 0) {
      lost = true;
      code = '?';
    }
    out.push_back(static_cast<char>(code));
  }
  return out;
}

std::string CsvHeader(const CsvNames& names) {
  std::vector<std::string> h;
  for (int i = 0; i < kCatalogColumns; ++i)
    h.push_back(kCatalogHeadings[i] ? kCatalogHeadings[i] : names.userFields[static_cast<size_t>(i - 7)]);
  std::string out;
  AppendRow(out, h);
  return out;
}

std::string CsvArtistRows(const ArtistRec& artist, const CsvNames& names) {
  std::string out;
  std::vector<std::string> row(kCatalogColumns);
  row[0] = artist.name.str();
  row[1] = NameOf(names.styles, artist.styleIndex);
  if (artist.firstRelease == nullptr) {
    AppendRow(out, row);
    return out;
  }
  for (const ReleaseRec* rel = artist.firstRelease; rel; rel = rel->next) {
    row[2] = rel->title.str();
    row[3] = std::to_string(rel->year);
    row[4] = NameOf(names.media, rel->mediaIndex);
    row[5] = TypeText(rel->typeIndex);
    row[6] = QualityText(rel->qualityIndex);
    row[7] = rel->producer.str();
    row[8] = rel->company.str();
    row[9] = rel->catalogNumber.str();
    if (rel->firstSong == nullptr) {
      for (int i = 10; i < kCatalogColumns; ++i) row[static_cast<size_t>(i)].clear();
      AppendRow(out, row);
      continue;
    }
    for (const SongRec* s = rel->firstSong; s; s = s->next) {
      row[10] = s->track.str();
      row[11] = s->title.str();
      row[12] = s->writer.str();
      row[13] = PlayTime(s->minutes, s->seconds);
      AppendRow(out, row);
    }
  }
  return out;
}

std::string CatalogToCsv(const ArtistRec* firstArtist, const CsvNames& names) {
  std::string out = CsvHeader(names);
  for (const ArtistRec* a = firstArtist; a; a = a->next) out += CsvArtistRows(*a, names);
  return out;
}

CsvImportResult CsvToCatalog(std::string_view bytes, const CsvNames& names, ArtistRec*& firstArtist,
                             CsvProgress& progress) {
  CsvImportResult result;
  Importer importer(names, firstArtist, result);
  importer.Run(bytes, progress);
  return result;
}

CsvImportResult CsvToCatalog(std::string_view bytes, const CsvNames& names, ArtistRec*& firstArtist) {
  CsvProgress none;
  return CsvToCatalog(bytes, names, firstArtist, none);
}

}  // namespace catalog
