// The rows of a CSV input (RFC 4180, read as leniently as libcsv reads it),
// each with the line it starts on: the reader under the import.
//
// The input is read twice: ScanCsvInput goes through it once to learn its
// encoding and its line ends; a row reader then reads it again in blocks.
// What is accepted, and how, is libcsv's lenient mode with nothing trimmed:
//   - a field is quoted when it begins with "; inside it "" is one quote, and
//     a quote followed by anything but a comma or a line end stays as it is
//     (`"ab"c` is `ab"c`); a quote inside an unquoted field is kept;
//   - a CR or an LF outside quotes ends the row; empty lines are no rows;
//   - a quoted field the input ends inside is taken as far as it goes.
// The row reader of libcsv itself (csv_rows_libcsv.h) stays beside this one
// as its reference.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/catalog_csv.h"

namespace catalog {

// What the first pass over the input learns.
struct CsvFacts {
  bool byteOrderMark = false;  // a spreadsheet's EF BB BF in front, skipped
  bool utf8 = true;            // otherwise Latin-1
  bool lineFeeds = false;      // otherwise lines end in a CR alone
  uint64_t size = 0;
};

// The next code point of UTF-8 text at i, moving i past it; -1 for a byte that
// starts no well-formed character (i moves one byte).
long CsvNextCodePoint(std::string_view s, size_t& i);

// The first pass: encoding, line ends and size; then back to the start.
// False when a read or the rewind failed (errno tells why).
bool ScanCsvInput(CsvInput& in, CsvFacts& facts);

// How an input's bytes become the readers' text: Latin-1 or UTF-8, in
// blocks of `block` bytes, into text of `room` bytes.
struct CsvBlockText {
  bool latin1 = false;
  size_t block = 0;
  size_t room = 0;
};
// The next block of an input for a row reader: text[pos, end) is moved to the
// front and the input read behind it, Latin-1 widened to UTF-8 through raw
// (of `block` bytes), the `skip` bytes of a byte order mark still due
// dropped. The bytes taken from the input: 0 at its end, -1 when a read
// failed (errno tells why).
long ReadCsvBlock(CsvInput& in, const CsvBlockText& how, std::string& raw, std::string& text, size_t& pos,
                  size_t& end, size_t& skip);

// One row: its fields in UTF-8 and the file line it starts on (1-based).
// A row starts on the first line with content after the previous row ended,
// or, after a CR alone inside a line, on that line. CsvRowReader lays a
// row's fields in order in one buffer.
struct CsvRow {
  std::vector<std::string_view> fields;
  long line = 0;
};

// Reads rows one at a time. A row's fields stay valid until the next call:
// they lie in one buffer that every row uses again, so the memory does not
// grow with the file.
class CsvRowReader {
 public:
  CsvRowReader(CsvInput& in, const CsvFacts& facts);
  CsvRowReader(const CsvRowReader&) = delete;
  CsvRowReader& operator=(const CsvRowReader&) = delete;

  // The next row, false at the end or when the reading could not go on.
  bool Next(CsvRow& row);
  // Input bytes taken so far.
  size_t Position() const { return taken_; }
  // A cell longer than kMaxCsvCell stopped the reading.
  bool Failed() const { return failed_; }
  bool CellTooLong() const { return failed_; }
  int ReadError() const { return readError_; }
  // The line the row being read began on.
  long RowLine() const { return rowStart_; }

 private:
  enum State : uint8_t { kRowNotBegun, kFieldNotBegun, kInField, kQuoteInQuotes };
  void ReadMore();
  bool LineRow();
  bool PlainRow(size_t& pos);
  bool Parse();
  bool Finish();
  void StartIfBetween() {
    if (betweenRows_) {
      rowStart_ = lineNo_;
      betweenRows_ = false;
    }
  }

  CsvInput& in_;
  const size_t block_;
  const char lineEnd_;
  const bool latin1_;
  size_t skip_;  // byte order mark bytes still to drop
  std::string text_, raw_;
  size_t textRoom_ = 0;  // what text_ holds of the input (it has a little more)
  size_t pos_ = 0, end_ = 0, taken_ = 0;
  // The piece being parsed, text_[pos_, pieceEnd_): a line, or as much of
  // one as a block holds.
  size_t pieceEnd_ = 0;
  bool inPiece_ = false, pieceEndsLine_ = false;
  bool inputDone_ = false;
  bool atLineStart_ = true;
  bool lineUnseen_ = false;  // no piece of this line with content yet
  long lineNo_ = 0;
  long rowStart_ = 1;
  long rowLine_ = 0;  // the line of the row just ended
  bool betweenRows_ = true;
  bool finished_ = false, failed_ = false;
  int readError_ = 0;
  // The parser: its state and the fields of the row so far, back to back.
  State state_ = kRowNotBegun;
  bool quoted_ = false;
  bool rowDone_ = false;
  bool rowInText_ = false;  // the row lies in text_ from rowFrom_ on, not in cells_
  size_t rowFrom_ = 0;
  std::string cells_;  // [0, cellsEnd_) in use
  size_t cellsEnd_ = 0, fieldStart_ = 0;
  std::vector<size_t> ends_;  // where each field ends in cells_
  size_t fieldCount_ = 0;
};

}  // namespace catalog
