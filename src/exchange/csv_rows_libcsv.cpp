#include "exchange/csv_rows_libcsv.h"

#include <csv.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace catalog {

namespace {

// One row as libcsv hands it over, with the line it started on.
struct RawRow {
  std::vector<std::string> fields;  // UTF-8
  long line = 0;
};

// libcsv takes a field's memory through this, so that no cell takes more
// than kMaxCsvCell.
thread_local bool g_cellTooLong = false;
void* CappedRealloc(void* p, size_t size) {
  if (size > kMaxCsvCell + 1) {  // + 1: the NUL libcsv puts after a field
    g_cellTooLong = true;
    return nullptr;
  }
  return std::realloc(p, size);
}

}  // namespace

// Reads the input in blocks and feeds libcsv line by line, so that every row
// knows the line it starts on: a row starts on the first line with content
// after the previous row ended. Lines end in LF (CR LF) or, in a file without
// a single LF, in a CR alone. A line longer than a block goes in pieces.
// Rows are parsed only as they are asked for, and the row buffers are used
// again and again: the memory does not grow with the file.
class LibcsvRowReader::Impl {
 public:
  RawRow current;  // the row handed out last
  Impl(CsvInput& in, const CsvFacts& facts)
      : in_(in),
        block_(std::max<size_t>(in.BlockSize(), 1)),
        lineEnd_(facts.lineFeeds ? '\n' : '\r'),
        latin1_(!facts.utf8),
        skip_(facts.byteOrderMark ? 3 : 0) {
    // Latin-1 takes up to two bytes a character once it is UTF-8.
    text_.resize(latin1_ ? 2 * block_ : block_);
    if (latin1_) raw_.resize(block_);
    csv_init(&parser_, CSV_APPEND_NULL);
    // RFC 4180: blanks are part of a field; nothing is trimmed.
    csv_set_space_func(&parser_, [](unsigned char) { return 0; });
    csv_set_realloc_func(&parser_, CappedRealloc);
    // A field's buffer grows 64 KiB at a time rather than 128 bytes, which
    // spares a long cell thousands of copies and changes nothing read: it
    // still ends at kMaxCsvCell + 1 bytes exactly.
    csv_set_blk_size(&parser_, size_t{1} << 16);
    g_cellTooLong = false;
  }
  ~Impl() { csv_free(&parser_); }
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  // The next row, false at the end. The row's old buffers are taken back
  // for the rows to come.
  bool Next(RawRow& row) {
    while (head_ == count_ && !finished_) Step();
    if (head_ == count_) return false;
    std::swap(row, ready_[head_++]);
    if (head_ == count_) head_ = count_ = 0;
    return true;
  }
  // Input bytes taken so far.
  size_t Position() const { return taken_; }
  // libcsv could not go on: memory, or a cell longer than kMaxCsvCell.
  bool Failed() const { return failed_; }
  bool CellTooLong() const { return cellTooLong_; }
  int ReadError() const { return readError_; }
  // The line the row being parsed began on.
  long RowLine() const { return rowStart_; }

 private:
  // Parses one line, or as much of it as a block holds; reads on first when
  // the line is not whole yet.
  void Step() {
    const char* start = text_.data() + pos_;
    size_t avail = end_ - pos_;
    const void* lineEnd = avail > 0 ? std::memchr(start, lineEnd_, avail) : nullptr;
    if (lineEnd == nullptr && !inputDone_ && avail < block_) {
      ReadMore();
      return;
    }
    if (avail == 0) {
      csv_fini(&parser_, OnField, OnRowEnd, this);
      finished_ = true;
      return;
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
      if (betweenRows_) {
        rowStart_ = lineNo_;
        betweenRows_ = false;
      }
    }
    if (csv_parse(&parser_, start, len, OnField, OnRowEnd, this) != len) {
      // Only memory can fail in the lenient mode: what was read is kept.
      failed_ = true;
      cellTooLong_ = g_cellTooLong;
      finished_ = true;
    }
    atLineStart_ = lineEnd != nullptr;
    pos_ += len;
  }

  static bool OnlyLineEnds(std::string_view s) { return s.find_first_not_of("\r\n") == std::string_view::npos; }

  // Moves what is left to the front and reads a block behind it.
  void ReadMore() {
    long n = ReadCsvBlock(in_, {latin1_, block_, text_.size()}, raw_, text_, pos_, end_, skip_);
    if (n <= 0) {
      if (n < 0) readError_ = errno != 0 ? errno : EIO;
      inputDone_ = true;
      return;
    }
    taken_ += static_cast<size_t>(n);
  }

  static void OnField(void* data, size_t len, void* self) {
    auto* r = static_cast<Impl*>(self);
    r->StartIfBetween();
    std::vector<std::string>& f = r->building_.fields;
    if (r->fieldCount_ == f.size()) f.emplace_back();
    if (len == 0)
      f[r->fieldCount_].clear();
    else
      f[r->fieldCount_].assign(static_cast<const char*>(data), len);
    ++r->fieldCount_;
  }
  static void OnRowEnd(int, void* self) {
    auto* r = static_cast<Impl*>(self);
    r->StartIfBetween();
    r->building_.fields.resize(r->fieldCount_);
    r->building_.line = r->rowStart_;
    if (r->count_ == r->ready_.size()) r->ready_.emplace_back();
    std::swap(r->ready_[r->count_++], r->building_);
    r->fieldCount_ = 0;
    r->betweenRows_ = true;
  }
  // A row that began on the line of the previous one (after a lone CR).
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
  size_t pos_ = 0, end_ = 0, taken_ = 0;
  bool inputDone_ = false;
  bool atLineStart_ = true;
  bool lineUnseen_ = false;  // no piece of this line with content yet
  csv_parser parser_{};
  long lineNo_ = 0;
  long rowStart_ = 1;
  bool betweenRows_ = true;
  bool finished_ = false;
  bool failed_ = false, cellTooLong_ = false;
  int readError_ = 0;
  RawRow building_;
  size_t fieldCount_ = 0;
  // Rows parsed and not yet asked for: ready_[head_, count_).
  std::vector<RawRow> ready_;
  size_t head_ = 0, count_ = 0;
};

LibcsvRowReader::LibcsvRowReader(CsvInput& in, const CsvFacts& facts) : impl_(std::make_unique<Impl>(in, facts)) {}
LibcsvRowReader::~LibcsvRowReader() = default;

bool LibcsvRowReader::Next(CsvRow& row) {
  if (!impl_->Next(impl_->current)) return false;
  row.fields.assign(impl_->current.fields.begin(), impl_->current.fields.end());
  row.line = impl_->current.line;
  return true;
}
size_t LibcsvRowReader::Position() const { return impl_->Position(); }
bool LibcsvRowReader::Failed() const { return impl_->Failed(); }
bool LibcsvRowReader::CellTooLong() const { return impl_->CellTooLong(); }
int LibcsvRowReader::ReadError() const { return impl_->ReadError(); }
long LibcsvRowReader::RowLine() const { return impl_->RowLine(); }

}  // namespace catalog
