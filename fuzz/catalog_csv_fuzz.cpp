// The CSV reader on any bytes: it never crashes, never leaks, and what it
// takes comes out again as CSV that reads back to the same catalog.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "exchange/catalog_csv.h"
#include "platform/machine.h"

namespace {

catalog::CsvNames Names() {
  catalog::CsvNames n;
  n.styles = {"Pop/Rock", "Heavy Metal", "Hard Rock", "Clssc. Rock", "Rap", "Soul",
              "Alternative", "Classical", "Soundtrack", "Country", "Jazz"};
  n.media = {"CD", "Cassette", "Record", "Video", "45"};
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Room for whatever a fuzz input can hold, so the records never run out.
  static platform::HeadlessMachine* machine = new platform::HeadlessMachine(int64_t{1} << 30);
  (void)machine;
  static const catalog::CsvNames names = Names();

  catalog::ArtistRec* first = nullptr;
  catalog::CsvImportResult r =
      catalog::CsvToCatalog(std::string_view(reinterpret_cast<const char*>(data), size), names, first);
  if (r.end == catalog::CsvEnd::kNoHeader && first != nullptr) std::abort();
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
