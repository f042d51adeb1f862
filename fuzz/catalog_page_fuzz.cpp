// The catalog's web page of any catalog file: it must not crash, and whatever
// the records hold, the data inside the page's script element never holds a
// "<" (which could end it) nor a control character, and every other text is
// escaped.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "catalog/catalog_file.h"
#include "catalog/records.h"
#include "config/program_config.h"
#include "platform/dos_file.h"
#include "print/catalog_page.h"

namespace {

class PageOfEachArtist : public catalog::ReadProgress {
 public:
  explicit PageOfEachArtist(print::CatalogPage& page) : page_(page) {}
  void ArtistDone(catalog::ArtistRec& artist) override { page_.Artist(artist, body); }
  bool KeepsArtists() const override { return false; }
  std::string body;

 private:
  print::CatalogPage& page_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool configured = [] {
    config::SetDefaultConfig();
    return true;
  }();
  (void)configured;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The first line names the page as well, so the heading gets odd text too.
  const std::string name(bytes.substr(0, bytes.find('\n')).substr(0, 40));
  print::CatalogPage page(name, "March 7, 1994", print::PageNamesOfConfig());
  platform::dos::TextReader in(platform::dos::TextReader::kDosLine);
  in.OpenBytes(bytes);
  catalog::ArtistRec* first = nullptr;
  PageOfEachArtist progress(page);
  catalog::ReadCatalog(in, 11, first, progress);
  catalog::FreeCatalog(first);

  for (unsigned char c : progress.body)
    if (c == '<' || (c < 0x20 && c != '\n')) std::abort();
  const std::string head = page.Head();
  const size_t h1 = head.find("<h1>"), end = head.find("</h1>");
  if (h1 == std::string::npos || end == std::string::npos) std::abort();
  if (head.substr(h1 + 4, end - h1 - 4).find('<') != std::string::npos) std::abort();
  if (page.Tail().find("</html>") == std::string::npos) std::abort();
  return 0;
}
