// The CSV reader on any bytes: it never crashes, never leaks; its rows are
// those libcsv reads, field for field and line for line, whole and in
// pieces; the bytes read in one go and handed over a few at a time through
// small blocks give the same rows, notes and catalog; and what it takes
// comes out again as CSV that reads back to the same catalog.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "catalog/catalog_file.h"
#include "exchange/catalog_csv.h"
#include "exchange/csv_rows.h"
#include "exchange/csv_rows_libcsv.h"
#include "platform/machine.h"

namespace {

catalog::CsvNames Names() {
  catalog::CsvNames n;
  n.styles = {"Pop/Rock", "Heavy Metal", "Hard Rock", "Clssc. Rock", "Rap", "Soul",
              "Alternative", "Classical", "Soundtrack", "Country", "Jazz"};
  n.media = {"CD", "Cassette", "Record", "Video", "45"};
  return n;
}

// Bytes handed over one to five at a time, in blocks of a few bytes: a pipe
// at its slowest.
class Trickle : public catalog::CsvInput {
 public:
  Trickle(std::string_view bytes, size_t block) : bytes_(bytes), block_(block) {}
  long Read(char* buf, size_t size) override {
    size_t n = std::min({size, bytes_.size() - pos_, 1 + calls_++ % 5});
    if (n > 0) std::memcpy(buf, bytes_.data() + pos_, n);
    pos_ += n;
    return static_cast<long>(n);
  }
  bool Rewind() override {
    pos_ = 0;
    return true;
  }
  size_t BlockSize() const override { return block_; }

 private:
  std::string_view bytes_;
  size_t block_, pos_ = 0, calls_ = 0;
};

// Each artist as the import command writes it, then freed.
class FileBytes : public catalog::CsvArtistSink {
 public:
  bool TakeArtist(catalog::ArtistRec* artist) override {
    if (artist->next != nullptr) std::abort();
    if (taken++ > 0) bytes += "\r\n";
    bytes += catalog::CatalogBytes(artist);
    catalog::FreeArtist(artist);
    return true;
  }
  std::string bytes;
  long taken = 0;
};

// The rows of our reader and of libcsv's, side by side: every row alike, and
// alike where they stop.
void SameRowsAsLibcsv(catalog::CsvInput& ours, catalog::CsvInput& theirs) {
  catalog::CsvFacts facts, theirFacts;
  if (!catalog::ScanCsvInput(ours, facts) || !catalog::ScanCsvInput(theirs, theirFacts)) std::abort();
  catalog::CsvRowReader reader(ours, facts);
  catalog::LibcsvRowReader reference(theirs, theirFacts);
  catalog::CsvRow row, expected;
  for (;;) {
    const bool got = reader.Next(row);
    if (got != reference.Next(expected)) std::abort();
    if (!got) break;
    if (row.line != expected.line || row.fields != expected.fields || reader.Position() != reference.Position())
      std::abort();
  }
  if (reader.Failed() != reference.Failed() || reader.CellTooLong() != reference.CellTooLong() ||
      reader.ReadError() != reference.ReadError() || reader.RowLine() != reference.RowLine())
    std::abort();
}

bool SameNotes(const catalog::CsvImportResult& a, const catalog::CsvImportResult& b) {
  if (a.notes.size() != b.notes.size() || a.moreNotes != b.moreNotes) return false;
  for (size_t i = 0; i < a.notes.size(); ++i)
    if (a.notes[i].line != b.notes[i].line || a.notes[i].error != b.notes[i].error ||
        a.notes[i].text != b.notes[i].text)
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Room for whatever a fuzz input can hold, so the records never run out.
  static platform::HeadlessMachine* machine = new platform::HeadlessMachine(int64_t{1} << 30);
  (void)machine;
  static const catalog::CsvNames names = Names();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  {
    catalog::CsvBytes ours(bytes), theirs(bytes);
    SameRowsAsLibcsv(ours, theirs);
    Trickle oursInPieces(bytes, 1 + size % 13), theirsInPieces(bytes, 1 + size % 13);
    SameRowsAsLibcsv(oursInPieces, theirsInPieces);
  }

  catalog::ArtistRec* first = nullptr;
  catalog::CsvImportResult r = catalog::CsvToCatalog(bytes, names, first);
  if (r.end == catalog::CsvEnd::kNoHeader && first != nullptr) std::abort();

  Trickle trickle(bytes, 1 + size % 17);
  FileBytes pieces;
  catalog::CsvProgress quiet;
  catalog::CsvImportResult p = catalog::ReadCsv(trickle, names, pieces, quiet);
  if (p.end != r.end || p.rows != r.rows || p.errors != r.errors || p.artists != r.artists ||
      p.releases != r.releases || p.songs != r.songs || p.readAsLatin1 != r.readAsLatin1 || !SameNotes(p, r))
    std::abort();
  if (pieces.bytes != catalog::CatalogBytes(first)) std::abort();

  if (r.end == catalog::CsvEnd::kRead) {
    std::string once = catalog::CatalogToCsv(first, names);
    catalog::ArtistRec* again = nullptr;
    catalog::CsvImportResult r2 = catalog::CsvToCatalog(once, names, again);
    if (r2.end != catalog::CsvEnd::kRead || !r2.notes.empty()) std::abort();
    if (catalog::CatalogToCsv(again, names) != once) std::abort();
    catalog::FreeCatalog(again);
  }
  catalog::FreeCatalog(first);
  return 0;
}
