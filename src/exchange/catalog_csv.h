// The catalog as CSV (RFC 4180, UTF-8, CR LF, a header row) and back, and the
// import of a record collection export. Headless: bytes in, records out, what
// happened given back as a value.
//
// The program's own shape has one row per song, one per release without
// songs and one per artist without releases:
//   Artist,Style,Release,Year,Media,Type,Quality,<user 1>,<user 2>,<user 3>,
//   Track,Title,Writer,Length
// The user fields are producer, company and catalog number, headed by the
// names the configuration gives them. Consecutive rows with the same artist
// and style belong to one artist; consecutive song rows with the same release
// fields as well to one release.
//
// A cell a spreadsheet would run as a formula (one that begins with =, +, -,
// @, a TAB or a CR) goes out behind one ', which spreadsheets take as the
// mark of a text cell and hide; so does a cell that begins with ' itself. Reading the program's
// own shape takes one leading ' off every cell, so export and import give
// the same catalog back.
//
// A collection export (columns Catalog#, Artist, Title, Label, Format,
// Released, others ignored) gives one release per row, without songs, its
// artist merged with an earlier one of the same name. Its cells are read as
// they are.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/records.h"

namespace catalog {

// The configured names the CSV speaks in, in code page 437.
struct CsvNames {
  std::vector<std::string> styles;  // style i is styles[i - 1]
  std::vector<std::string> media;   // media i is media[i - 1]
  // Headings of producer, company and catalog number.
  std::array<std::string, 3> userFields{"Producer", "Company", "Catalog Number"};
};

// ---------------------------------------------------------------------------
// Export

// The header row, with its CR LF.
std::string CsvHeader(const CsvNames& names);
// The rows of one artist, each with its CR LF.
std::string CsvArtistRows(const ArtistRec& artist, const CsvNames& names);
// The same appended to `out`: a caller that clears and refills one string
// per artist makes no allocation once it is large enough.
void AppendCsvArtistRows(std::string& out, const ArtistRec& artist, const CsvNames& names);
// Header and the rows of every artist in list order.
std::string CatalogToCsv(const ArtistRec* firstArtist, const CsvNames& names);

// ---------------------------------------------------------------------------
// Import

enum class CsvShape {
  kUnknown,     // the header row is neither of the two
  kCatalog,     // this program's own export
  kCollection,  // a record collection export
};

struct CsvNote {
  long line = 0;     // the file line the row starts on (1-based)
  bool error = false;  // the row was refused; otherwise it was taken as told
  std::string text;  // in UTF-8, for a person to read
};

enum class CsvEnd {
  kRead,        // every row was taken (notes may tell of changes)
  kBadRows,     // rows were refused: the catalog is not to be used
  kNoHeader,    // the first row is no header this program knows
  kNoMemory,    // the heap ran out; the catalog holds what came before
  kReadFailed,  // the input could not be read (readError tells why)
  kStopped,     // the sink would take no more artists
};

struct CsvImportResult {
  CsvEnd end = CsvEnd::kRead;
  CsvShape shape = CsvShape::kUnknown;
  std::vector<CsvNote> notes;  // the first kMaxCsvNotes, in file order
  long moreNotes = 0;          // notes beyond those
  long errors = 0;             // refused rows, all of them
  long rows = 0;               // data rows read
  long artists = 0, releases = 0, songs = 0;
  bool readAsLatin1 = false;   // the bytes were not UTF-8
  int readError = 0;           // with kReadFailed: the errno of the failed read
};

constexpr size_t kMaxCsvNotes = 200;
// The catalog file holds a release's song count in 16 bits.
constexpr long kMaxSongsPerRelease = 32767;
// No cell of either shape comes near this; a longer one stops the import
// rather than take memory without bound.
constexpr size_t kMaxCsvCell = size_t{1} << 20;
// What the reader asks its input for at a time.
constexpr size_t kCsvBlockSize = size_t{1} << 18;

// What the reader tells its caller while it reads.
class CsvProgress {
 public:
  virtual ~CsvProgress() = default;
  // A data row has been dealt with: done of total bytes.
  virtual void RowDone(size_t /*done*/, size_t /*total*/) {}
};

// Where the CSV comes from. It is read twice: once through to learn whether
// it is UTF-8 and how its lines end, then, after Rewind, for its rows.
class CsvInput {
 public:
  virtual ~CsvInput() = default;
  // Up to `size` bytes into `buf`: how many, 0 at the end, -1 when the read
  // failed (errno tells why). Fewer than asked for is no end.
  virtual long Read(char* buf, size_t size) = 0;
  // Back to the first byte; false (errno set) when that cannot be done.
  virtual bool Rewind() = 0;
  // How much the reader asks for at a time.
  virtual size_t BlockSize() const { return kCsvBlockSize; }
};

// Bytes in memory as an input.
class CsvBytes : public CsvInput {
 public:
  explicit CsvBytes(std::string_view bytes) : bytes_(bytes) {}
  long Read(char* buf, size_t size) override;
  bool Rewind() override {
    pos_ = 0;
    return true;
  }
  // Bytes already in memory need no block larger than themselves.
  size_t BlockSize() const override { return std::clamp<size_t>(bytes_.size(), 1, kCsvBlockSize); }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
};

// What becomes of the artists an import makes.
class CsvArtistSink {
 public:
  virtual ~CsvArtistSink() = default;
  // Takes the artist (its next is none) with its releases and songs, to keep
  // or to free; false when no more are wanted (the import ends kStopped).
  virtual bool TakeArtist(ArtistRec* artist) = 0;
};

// Reads a CSV. Each artist goes to the sink once its rows are all read: in
// the program's own shape as soon as the next artist begins, so an import
// holds one artist at a time; a collection export's artists gather releases
// from anywhere in the file and go at the end. Whatever the result,
// everything made goes to the sink, also an artist cut short by a refused
// row or by memory: the result tells whether it is a catalog to keep.
CsvImportResult ReadCsv(CsvInput& in, const CsvNames& names, CsvArtistSink& sink, CsvProgress& progress);

// Builds a catalog from CSV bytes. firstArtist must be none; it owns what was
// made whatever the result, and stays empty when the header is not known.
CsvImportResult CsvToCatalog(std::string_view bytes, const CsvNames& names, ArtistRec*& firstArtist,
                             CsvProgress& progress);
CsvImportResult CsvToCatalog(std::string_view bytes, const CsvNames& names, ArtistRec*& firstArtist);

// Text between code page 437 and UTF-8 as the CSV holds it: every code as its
// glyph (0 as a blank) and back. A character the catalog cannot hold (code
// page 437 lacks it, or it stands for the line feed or end-of-file byte that
// would break a catalog file) becomes '?' and sets lost.
std::string CsvTextFromCp437(std::string_view cp437);
std::string CsvTextToCp437(std::string_view utf8, bool& lost);

}  // namespace catalog
