// The CSV row reader against libcsv, its reference: the same rows, fields,
// lines and limits for every input, read whole or a few bytes at a time.
#include "exchange/csv_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "exchange/csv_rows_libcsv.h"
#include "support/screen_test.h"

namespace {

// Bytes handed over one to five at a time, in blocks of a few bytes; with
// block 0, as catalog::CsvBytes hands them: in blocks no larger than they
// are; with kWholeLines, in blocks that hold a line longer than any cell.
constexpr size_t kWholeLines = 4 * catalog::kMaxCsvCell;

class Pieces : public catalog::CsvInput {
 public:
  Pieces(std::string_view bytes, size_t block) : bytes_(bytes), block_(block) {}
  long Read(char* buf, size_t size) override {
    size_t n = std::min(size, bytes_.size() - pos_);
    if (block_ > 0 && block_ != kWholeLines) n = std::min(n, 1 + calls_++ % 5);
    std::memcpy(buf, bytes_.data() + pos_, n);
    pos_ += n;
    return static_cast<long>(n);
  }
  bool Rewind() override {
    pos_ = 0;
    return true;
  }
  size_t BlockSize() const override {
    return block_ > 0 ? block_ : std::clamp<size_t>(bytes_.size(), 1, catalog::kCsvBlockSize);
  }

 private:
  std::string_view bytes_;
  size_t block_, pos_ = 0, calls_ = 0;
};

// Everything a reader tells, as text: a line per row, then how it ended.
template <class Reader>
std::string ReadAll(std::string_view bytes, size_t block) {
  Pieces in(bytes, block);
  catalog::CsvFacts facts;
  if (!catalog::ScanCsvInput(in, facts)) return "scan failed";
  Reader reader(in, facts);
  catalog::CsvRow row;
  std::string out;
  while (reader.Next(row)) {
    out += std::to_string(row.line) + ":";
    for (std::string_view f : row.fields) {
      out += " [";
      // A long field by its start, its size and a hash of all of it.
      if (f.size() > 64)
        out += std::string(f.substr(0, 8)) + "...(" + std::to_string(f.size()) + " bytes, hash " +
               std::to_string(std::hash<std::string_view>{}(f)) + ")";
      else
        out += f;
      out += "]";
    }
    out += " @" + std::to_string(reader.Position()) + "\n";
  }
  out += "end: failed " + std::to_string(reader.Failed()) + " too long " + std::to_string(reader.CellTooLong()) +
         " error " + std::to_string(reader.ReadError()) + " line " + std::to_string(reader.RowLine()) + "\n";
  return out;
}

// Both readers, whole and in pieces.
void ExpectSameRows(const std::string& bytes, const std::string& why) {
  SCOPED_TRACE(why);
  const std::string reference = ReadAll<catalog::LibcsvRowReader>(bytes, 0);
  EXPECT_EQ(ReadAll<catalog::CsvRowReader>(bytes, 0), reference);
  if (bytes.size() > catalog::kCsvBlockSize) {
    EXPECT_EQ(ReadAll<catalog::CsvRowReader>(bytes, kWholeLines), ReadAll<catalog::LibcsvRowReader>(bytes, kWholeLines));
  }
  if (bytes.size() < 100000)
    for (size_t block : {size_t{1}, size_t{3}, size_t{16}}) {
      SCOPED_TRACE(block);
      EXPECT_EQ(ReadAll<catalog::CsvRowReader>(bytes, block),
                ReadAll<catalog::LibcsvRowReader>(bytes, block));
    }
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(CsvRowsTest, TheCasesLibcsvReadsLeniently) {
  const std::vector<std::string> cases = {
      "",
      "a,b\r\nc,d\r\n",
      "a,b\nc,d",                          // no line end at the end
      "\r\n\r\n\na\r\n\r\n",              // empty lines are no rows
      "a,\r\n,\r\n,,\n",                  // empty fields, a row of them
      "\"a,b\",\"c\"\"d\",\"\"\r\n",      // quotes: a comma, a doubled quote, empty
      "\"ab\"c,d\r\n",                     // a quote before anything else stays
      "ab\"c\",d\"\r\n",                   // quotes inside an unquoted field
      "\"two\r\nlines\",x\r\nnext\r\n",    // a line break inside quotes
      "\"open to the end",                 // a quote the input ends inside
      "\"closed at the end\"",             // ... and one it ends just after
      "x,\"ends on a quote\"\"",
      " a , b \t,\t\r\n",                  // blanks are part of a field
      "a\rb\rc\r",                         // CR alone, no LF anywhere
      "a\rb\nc\r\nd",                      // a CR alone inside an LF file
      "a\r\"x\ny\"\nz\n",                  // a row after a lone CR, in quotes over a line end
      "\r\r\rx\n\r\n",                     // a line of CRs before content
      std::string("nul\0byte,\"q\0\"\r\n", 15),
      "\xef\xbb\xbf" "bom,first\r\n",      // a byte order mark is dropped
      "caf\xe9,na\xefve\r\n",              // Latin-1 becomes UTF-8
      "\"\"\"\",\"\"\"\"\"\"\r\n",
      "\"a\"\"\",b\r\n",
      "\",\",\",\"\n\"\n\",\"\r\"\n",
  };
  for (const std::string& c : cases) ExpectSameRows(c, c);
  for (const char* fixture : {"csv/small.csv", "csv/collection.csv", "csv/collection-quotes.csv", "csv/cr-only.csv",
                              "csv/formula.csv", "csv/sixteen-bits.csv"})
    ExpectSameRows(FileBytes(vytest::DataPath(fixture)), fixture);
}

TEST(CsvRowsTest, RandomBytesOfTheCharactersThatMatter) {
  // Commas, quotes, line ends and a little text, mixed every way: lines and
  // pieces of every length.
  const char alphabet[] = {',', '"', '\r', '\n', 'a', ' ', '\xc3', '\xa9', '\0'};
  unsigned long long state = 20;
  auto next = [&](unsigned n) {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<unsigned>(state >> 33) % n;
  };
  for (int i = 0; i < 3000; ++i) {
    std::string bytes;
    const unsigned size = next(40);
    for (unsigned k = 0; k < size; ++k) bytes.push_back(alphabet[next(sizeof alphabet)]);
    ExpectSameRows(bytes, "case " + std::to_string(i));
    if (HasFailure()) break;
  }
}

// A cell holds kMaxCsvCell bytes at most; what comes after a full cell,
// whatever it is, stops the reading, except the end of the input.
TEST(CsvRowsTest, TheLongestCell) {
  const size_t max = catalog::kMaxCsvCell;
  const std::string full(max, 'x'), under(max - 1, 'x');
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"full, then a comma", "a,b\r\n" + full + ",c\r\n"},
      {"full, at the end", "a,b\r\n" + full},
      {"one under, then a line end", "a,b\r\n" + under + "\r\nc\r\n"},
      {"one over", "a\r\n" + full + "x\r\n"},
      {"quoted, one under, its quote closing", "a\r\n\"" + under + "\"\r\nb\r\n"},
      {"quoted, full, its quote closing", "a\r\n\"" + full + "\"\r\nb\r\n"},
      {"quoted, full, open to the end", "a\r\n\"" + full},
      {"quoted over lines", "a\r\nb,\"" + std::string(max / 2, 'y') + "\n" + std::string(max / 2, 'z') + "\"\n"},
  };
  for (const auto& c : cases) ExpectSameRows(c.bytes, c.name);
}

// A line longer than a block goes in pieces; its row and the next keep their lines.
TEST(CsvRowsTest, LinesLongerThanABlock) {
  const std::string wide(3 * catalog::kCsvBlockSize + 5, 'w');
  ExpectSameRows("h\r\n" + wide + "," + wide + "\r\nnext\r\n", "plain");
  ExpectSameRows("h\n" + std::string(catalog::kCsvBlockSize + 7, '\r') + "x\n\"" + wide + "\n\"\ny\n", "CRs, quotes");
}

}  // namespace
