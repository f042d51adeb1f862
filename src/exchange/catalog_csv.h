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
// A collection export (columns Catalog#, Artist, Title, Label, Format,
// Released, others ignored) gives one release per row, without songs, its
// artist merged with an earlier one of the same name.
#pragma once
#include <array>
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
  kRead,       // every row was taken (notes may tell of changes)
  kBadRows,    // rows were refused: the catalog is not to be used
  kNoHeader,   // the first row is no header this program knows
  kNoMemory,   // the heap ran out; the catalog holds what came before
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
};

constexpr size_t kMaxCsvNotes = 200;

// What the reader tells its caller while it reads.
class CsvProgress {
 public:
  virtual ~CsvProgress() = default;
  // A data row has been dealt with: done of total bytes.
  virtual void RowDone(size_t /*done*/, size_t /*total*/) {}
};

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
