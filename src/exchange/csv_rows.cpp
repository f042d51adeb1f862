#include "exchange/csv_rows.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace catalog {

namespace {

// Whether the bytes are UTF-8, fed block by block: a character cut by the
// end of a block waits for the next.
class Utf8Check {
 public:
  void Feed(std::string_view s) {
    size_t i = 0;
    if (heldSize_ > 0) {
      while (heldSize_ < needed_ && i < s.size()) held_[heldSize_++] = s[i++];
      if (heldSize_ < needed_) return;
      size_t k = 0;
      if (CsvNextCodePoint(std::string_view(held_, heldSize_), k) < 0) valid_ = false;
      heldSize_ = 0;
    }
    while (valid_ && i < s.size()) {
      // Plain ASCII eight bytes at a time.
      while (i + 8 <= s.size()) {
        uint64_t w;
        std::memcpy(&w, s.data() + i, 8);
        if (w & 0x8080808080808080ULL) break;
        i += 8;
      }
      if (i >= s.size()) break;
      uint8_t lead = static_cast<uint8_t>(s[i]);
      if (lead < 0x80) {
        ++i;
        continue;
      }
      size_t len = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
      if (len == 0) {
        valid_ = false;
        break;
      }
      if (i + len > s.size()) {
        needed_ = len;
        heldSize_ = s.size() - i;
        std::memcpy(held_, s.data() + i, heldSize_);
        break;
      }
      if (CsvNextCodePoint(s, i) < 0) valid_ = false;
    }
  }
  // A character still waiting at the end is cut short.
  bool Valid() const { return valid_ && heldSize_ == 0; }
  bool Decided() const { return !valid_; }

 private:
  bool valid_ = true;
  char held_[4] = {};
  size_t heldSize_ = 0, needed_ = 0;
};

// Bytes the buffer holds beyond its end, so that a scan may look at sixteen
// bytes at a time near it.
constexpr size_t kSlack = 16;

// The first comma, CR or LF in s[pos, limit), or limit. Sixteen bytes are
// looked at together where the processor can; s may be read up to kSlack
// bytes past limit.
inline size_t PlainRun(const char* s, size_t pos, size_t limit) {
#if defined(__SSE2__)
  const __m128i comma = _mm_set1_epi8(','), cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
  while (pos < limit) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + pos));
    unsigned stops = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, comma), _mm_cmpeq_epi8(v, cr)), _mm_cmpeq_epi8(v, lf))));
    if (limit - pos < 16) stops &= (1u << (limit - pos)) - 1;
    if (stops != 0) return pos + static_cast<size_t>(__builtin_ctz(stops));
    pos += 16;
  }
  return limit;
#else
  while (pos < limit && s[pos] != ',' && s[pos] != '\r' && s[pos] != '\n') ++pos;
  return pos;
#endif
}

// Where the next comma, quote, CR or LF lies in s[pos, limit): a mask of
// the sixteen bytes from pos (bits past limit cleared), or, without SSE2,
// the first such byte alone.
struct RowStops {
#if defined(__SSE2__)
  const __m128i comma = _mm_set1_epi8(','), quote = _mm_set1_epi8('"'), cr = _mm_set1_epi8('\r'),
                lf = _mm_set1_epi8('\n');
  unsigned At(const char* s, size_t pos, size_t limit) const {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + pos));
    unsigned m = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(v, comma), _mm_cmpeq_epi8(v, quote)), _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)))));
    return limit - pos < 16 ? m & ((1u << (limit - pos)) - 1) : m;
  }
  static constexpr size_t kWidth = 16;
#else
  unsigned At(const char* s, size_t pos, size_t limit) const {
    if (pos >= limit) return 0;
    const char c = s[pos];
    return c == ',' || c == '"' || c == '\r' || c == '\n' ? 1u : 0u;
  }
  static constexpr size_t kWidth = 1;
#endif
};

bool OnlyLineEnds(std::string_view s) { return s.find_first_not_of("\r\n") == std::string_view::npos; }

}  // namespace

long CsvNextCodePoint(std::string_view s, size_t& i) {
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

bool ScanCsvInput(CsvInput& in, CsvFacts& facts) {
  std::string block(std::max<size_t>(in.BlockSize(), 1), '\0');
  Utf8Check utf8;
  char head[3];
  size_t headSize = 0;
  for (;;) {
    long n = in.Read(block.data(), block.size());
    if (n < 0) return false;
    if (n == 0) break;
    std::string_view got(block.data(), static_cast<size_t>(n));
    for (size_t i = 0; i < got.size() && headSize < 3; ++i) head[headSize++] = got[i];
    facts.size += got.size();
    if (!facts.lineFeeds && std::memchr(got.data(), '\n', got.size()) != nullptr) facts.lineFeeds = true;
    if (!utf8.Decided()) utf8.Feed(got);
  }
  facts.byteOrderMark = headSize == 3 && std::string_view(head, 3) == "\xEF\xBB\xBF";
  facts.utf8 = utf8.Valid();
  return in.Rewind();
}

// The input is cut into pieces, a line each (or as much of a line as a block
// holds), so that every row knows the line it starts on; the parser runs
// over each piece and stops after each row.
CsvRowReader::CsvRowReader(CsvInput& in, const CsvFacts& facts)
    : in_(in),
      block_(std::max<size_t>(in.BlockSize(), 1)),
      lineEnd_(facts.lineFeeds ? '\n' : '\r'),
      latin1_(!facts.utf8),
      skip_(facts.byteOrderMark ? 3 : 0) {
  // Latin-1 takes up to two bytes a character once it is UTF-8.
  textRoom_ = latin1_ ? 2 * block_ : block_;
  text_.resize(textRoom_ + kSlack);
  if (latin1_) raw_.resize(block_);
}

bool CsvRowReader::Next(CsvRow& row) {
  if (rowDone_) {
    cellsEnd_ = fieldStart_ = 0;
    fieldCount_ = 0;
    rowDone_ = rowInText_ = false;
  }
  for (;;) {
    if (finished_) return false;
    if (!inPiece_ && atLineStart_ && state_ == kRowNotBegun && LineRow()) break;
    if (inPiece_) {
      if (Parse()) break;
      if (failed_) return false;
      inPiece_ = false;
      atLineStart_ = pieceEndsLine_;
      continue;
    }
    const char* start = text_.data() + pos_;
    size_t avail = end_ - pos_;
    const void* lineEnd = avail > 0 ? std::memchr(start, lineEnd_, avail) : nullptr;
    if (lineEnd == nullptr && !inputDone_ && avail < block_) {
      ReadMore();
      continue;
    }
    if (avail == 0) {
      finished_ = true;
      if (Finish()) break;
      return false;
    }
    size_t len = lineEnd != nullptr ? static_cast<size_t>(static_cast<const char*>(lineEnd) - start) + 1 : avail;
    if (atLineStart_) {
      ++lineNo_;
      lineUnseen_ = true;
    }
    // A line that holds more than line ends starts the next row, wherever in
    // the line its first piece with content falls.
    if (lineUnseen_ && !OnlyLineEnds(std::string_view(start, len))) {
      lineUnseen_ = false;
      StartIfBetween();
    }
    pieceEnd_ = pos_ + len;
    pieceEndsLine_ = lineEnd != nullptr;
    inPiece_ = true;
  }
  row.fields.resize(fieldCount_);
  size_t from = 0;
  if (rowInText_) {
    // Fields in the input itself, a comma between each two.
    from = rowFrom_;
    for (size_t i = 0; i < fieldCount_; ++i) {
      row.fields[i] = std::string_view(text_.data() + from, ends_[i] - from);
      from = ends_[i] + 1;
    }
  } else {
    for (size_t i = 0; i < fieldCount_; ++i) {
      row.fields[i] = std::string_view(cells_.data() + from, ends_[i] - from);
      from = ends_[i];
    }
  }
  row.line = rowLine_;
  return true;
}

// A whole line that is one row without a quote, as nearly every line is,
// read in one pass from where the last line ended: true when it was such a
// line (the row made, the line counted and passed), false, with nothing
// done, for any other, which goes the way of pieces.
bool CsvRowReader::LineRow() {
  const char* s = text_.data();
  const size_t pos = pos_, end = end_;
  const RowStops stops;
  size_t count = 0;
  for (size_t at = pos; at < end; at += RowStops::kWidth) {
    for (unsigned m = stops.At(s, at, end); m != 0; m &= m - 1) {
      const size_t stop = at + static_cast<size_t>(__builtin_ctz(m));
      const char c = s[stop];
      if (c == '"') return false;
      if (count == ends_.size()) ends_.resize(2 * count + 16);
      ends_[count++] = stop;
      if (c == ',') continue;
      // The row ends here, and the line must too: an LF, a CR alone in a
      // file of CRs, or a CR and its LF.
      size_t after = stop + 1;
      if (c == '\r' && lineEnd_ == '\n') {
        if (after == end || s[after] != '\n') return false;
        ++after;
      }
      // An empty line is no row; a cell that long is left to the slow way,
      // which knows where it must stop.
      if (stop == pos || stop - pos >= kMaxCsvCell) return false;
      ++lineNo_;
      lineUnseen_ = false;
      StartIfBetween();
      rowLine_ = rowStart_;
      betweenRows_ = true;
      rowDone_ = rowInText_ = true;
      rowFrom_ = pos;
      fieldCount_ = count;
      pos_ = after;
      return true;
    }
  }
  return false;
}

// A row that begins at pos and ends on the same line without a quote, as
// nearly every row does, is split in one pass and left where it lies: true
// when it was such a row (pos past the byte that ended it), false, with
// nothing done, for any other.
bool CsvRowReader::PlainRow(size_t& pos) {
  const char* s = text_.data();
  const size_t end = pieceEnd_;
  const RowStops stops;
  size_t* ends = ends_.data();
  size_t count = 0;
  for (size_t at = pos; at < end; at += RowStops::kWidth) {
    for (unsigned m = stops.At(s, at, end); m != 0; m &= m - 1) {
      const size_t stop = at + static_cast<size_t>(__builtin_ctz(m));
      const char c = s[stop];
      if (c == '"') return false;
      ends[count++] = stop;
      if (c == ',') continue;
      // A CR or LF ends the row; a cell that long is left to the slow way,
      // which knows where it must stop.
      if (stop - pos >= kMaxCsvCell) return false;
      StartIfBetween();
      rowLine_ = rowStart_;
      betweenRows_ = true;
      rowDone_ = rowInText_ = true;
      rowFrom_ = pos;
      fieldCount_ = count;
      pos = stop + 1;
      return true;
    }
  }
  return false;
}

long ReadCsvBlock(CsvInput& in, const CsvBlockText& how, std::string& raw, std::string& text, size_t& pos,
                  size_t& end, size_t& skip) {
  if (pos > 0) {
    std::memmove(text.data(), text.data() + pos, end - pos);
    end -= pos;
    pos = 0;
  }
  char* to = how.latin1 ? raw.data() : text.data() + end;
  size_t room = how.latin1 ? std::min(how.block, (how.room - end) / 2) : how.room - end;
  long n = in.Read(to, room);
  if (n <= 0) return n;
  size_t got = static_cast<size_t>(n);
  size_t drop = std::min(skip, got);
  skip -= drop;
  if (how.latin1) {
    // Latin-1 bytes are their own code points.
    for (size_t i = drop; i < got; ++i) {
      auto c = static_cast<unsigned char>(to[i]);
      if (c < 0x80) {
        text[end++] = static_cast<char>(c);
      } else {
        text[end++] = static_cast<char>(0xC0 | (c >> 6));
        text[end++] = static_cast<char>(0x80 | (c & 0x3F));
      }
    }
  } else {
    if (drop > 0) std::memmove(to, to + drop, got - drop);
    end += got - drop;
  }
  return n;
}

// Moves what is left to the front and reads a block behind it.
void CsvRowReader::ReadMore() {
  long n = ReadCsvBlock(in_, {latin1_, block_, textRoom_}, raw_, text_, pos_, end_, skip_);
  if (n <= 0) {
    if (n < 0) readError_ = errno != 0 ? errno : EIO;
    inputDone_ = true;
    return;
  }
  taken_ += static_cast<size_t>(n);
}

// Parses the piece from pos_ on; true when a row has ended (pos_ just past
// the byte that ended it), false when the piece is used up or a cell grew
// too long. What it keeps of a field is never more than it reads, so room
// for the rest of the piece is made once, before.
bool CsvRowReader::Parse() {
  const char* s = text_.data();
  size_t pos = pos_;
  const size_t end = pieceEnd_;
  if (cells_.size() < cellsEnd_ + (end - pos)) cells_.resize(std::max(2 * cells_.size(), cellsEnd_ + (end - pos)));
  if (ends_.size() < fieldCount_ + (end - pos) + 1) ends_.resize(std::max(2 * ends_.size(), fieldCount_ + (end - pos) + 1));
  char* cells = cells_.data();
  size_t at = cellsEnd_;
  size_t fieldStart = fieldStart_;
  if (state_ == kRowNotBegun) {
    // Line ends before a row are nothing.
    while (pos < end && (s[pos] == '\r' || s[pos] == '\n')) ++pos;
    if (pos < end && PlainRow(pos)) {
      pos_ = pos;
      return true;
    }
  }
  size_t* ends = ends_.data();
  size_t count = fieldCount_;
  State state = state_;
  bool quoted = quoted_;
  bool rowEnded = false;
  auto endField = [&] {
    StartIfBetween();
    ends[count++] = at;
    fieldStart = at;
    state = kFieldNotBegun;
    quoted = false;
  };
  auto endRow = [&] {
    StartIfBetween();
    rowLine_ = rowStart_;
    betweenRows_ = true;
    state = kRowNotBegun;
    rowEnded = rowDone_ = true;
  };
  while (pos < end && !rowEnded) {
    // A cell may hold kMaxCsvCell bytes and no more (a quote that may close
    // it counts until it is known to).
    if (at - fieldStart == kMaxCsvCell) {
      failed_ = finished_ = true;
      break;
    }
    const char c = s[pos];
    switch (state) {
      case kRowNotBegun:
      case kFieldNotBegun:
        if (c == '\r' || c == '\n') {
          ++pos;
          // An empty line is no row; a line end after a comma ends one.
          if (state == kFieldNotBegun) {
            endField();
            endRow();
          }
        } else if (c == ',') {
          ++pos;
          endField();
        } else if (c == '"') {
          ++pos;
          state = kInField;
          quoted = true;
        } else {
          // Plain text: the run below takes this byte too.
          state = kInField;
          quoted = false;
        }
        break;
      case kInField: {
        const size_t limit = pos + std::min(end - pos, kMaxCsvCell - (at - fieldStart));
        if (quoted) {
          // Everything up to the next quote is the field's.
          const void* quote = std::memchr(s + pos, '"', limit - pos);
          const size_t stop = quote != nullptr ? static_cast<size_t>(static_cast<const char*>(quote) - s) : limit;
          std::memcpy(cells + at, s + pos, stop - pos);
          at += stop - pos;
          pos = stop;
          if (quote != nullptr) {
            cells[at++] = '"';
            ++pos;
            state = kQuoteInQuotes;
          }
          break;
        }
        const size_t stop = PlainRun(s, pos, limit);
        std::memcpy(cells + at, s + pos, stop - pos);
        at += stop - pos;
        pos = stop;
        if (stop == limit) break;  // the piece has ended, or the cell is full
        ++pos;
        endField();
        if (s[stop] != ',') endRow();
        break;
      }
      case kQuoteInQuotes:
        ++pos;
        if (c == ',' || c == '\r' || c == '\n') {
          --at;  // the quote that closed the field
          endField();
          if (c != ',') endRow();
        } else {
          // "" is one quote; a quote before anything else stays a quote.
          state = kInField;
          if (c != '"') cells[at++] = c;
        }
        break;
    }
  }
  pos_ = pos;
  cellsEnd_ = at;
  fieldStart_ = fieldStart;
  fieldCount_ = count;
  state_ = state;
  quoted_ = quoted;
  return rowEnded;
}

// The end of the input ends the row being read as it stands; true when
// there was one.
bool CsvRowReader::Finish() {
  if (state_ == kRowNotBegun) return false;
  if (state_ == kQuoteInQuotes) --cellsEnd_;
  StartIfBetween();
  if (ends_.size() < fieldCount_ + 1) ends_.resize(fieldCount_ + 1);
  ends_[fieldCount_++] = cellsEnd_;
  rowLine_ = rowStart_;
  betweenRows_ = true;
  state_ = kRowNotBegun;
  rowDone_ = true;
  return true;
}

}  // namespace catalog
