// The catalog reader on any bytes: it must not crash, hang or leak, what it
// read must come back the same through the writer and the reader again, and
// a read in parts on several processors must give what the whole read gives.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "catalog/catalog_file.h"
#include "catalog/records.h"
#include "platform/dos_file.h"
#include "platform/machine.h"

namespace {

catalog::ArtistRec* Read(std::string_view bytes, catalog::ReadResult& result) {
  catalog::ArtistRec* first = nullptr;
  platform::dos::TextReader in(platform::dos::TextReader::kDosLine);
  in.OpenBytes(bytes);
  catalog::ReadProgress quiet;
  result = catalog::ReadCatalog(in, 11, first, quiet);
  return first;
}

// Reading at once allowed: the bytes go in parts wherever they can.
class AtOnce : public catalog::ReadProgress {
 public:
  bool MayReadAtOnce() const override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int64_t heapBefore = platform::heap().Used();
  catalog::ReadResult first;
  catalog::ArtistRec* catalog = Read(std::string_view(reinterpret_cast<const char*>(data), size), first);
  const std::string written = catalog::CatalogBytes(catalog);
  catalog::FreeCatalog(catalog);

  {
    const int parts = size > 0 ? 2 + data[0] % 15 : 2;
    catalog::ArtistRec* inParts = nullptr;
    AtOnce atOnce;
    const catalog::ReadResult r = catalog::ReadCatalogBytes(std::string_view(reinterpret_cast<const char*>(data), size),
                                                            platform::dos::TextReader::kDosLine, 11, parts, inParts,
                                                            atOnce);
    if (r.end != first.end || r.line != first.line || r.artists != first.artists || r.releases != first.releases ||
        r.songs != first.songs || r.memoryMessage != first.memoryMessage || catalog::CatalogBytes(inParts) != written)
      std::abort();
    catalog::FreeCatalog(inParts);
  }

  // Whatever was kept, the file written from it reads back whole, with the
  // same records. Its bytes may differ once: a one-character track (a song
  // whose track line was never read keeps its "0") gains its blank on reading.
  catalog::ReadResult second;
  catalog::ArtistRec* again = Read(written, second);
  if (second.end != catalog::ReadEnd::kComplete) std::abort();
  if (second.artists != first.artists || second.releases != first.releases || second.songs != first.songs)
    std::abort();
  const std::string rewritten = catalog::CatalogBytes(again);
  catalog::FreeCatalog(again);
  // From then on the file is a fixed point of reading and writing.
  catalog::ReadResult third;
  catalog::ArtistRec* thrice = Read(rewritten, third);
  if (third.end != catalog::ReadEnd::kComplete || catalog::CatalogBytes(thrice) != rewritten) std::abort();
  catalog::FreeCatalog(thrice);
  if (platform::heap().Used() != heapBefore) std::abort();
  return 0;
}
