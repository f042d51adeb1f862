// A large catalog made up for benchmarks: by default 5,000 artists with 10
// releases of 12 songs each (50,000 releases, 600,000 songs), about 32 MB as
// a catalog file. The same bytes on every run, in the program's own grammar,
// so a file read and written again comes back unchanged.
#pragma once
#include <cstdint>
#include <string>

namespace bench {

struct CatalogShape {
  int artists = 5000;
  int releasesPerArtist = 10;
  int songsPerRelease = 12;
};

// The catalog file's bytes.
std::string GeneratedCatalogBytes(const CatalogShape& shape = {});
// Writes them to a file (a host path); false when that fails.
bool WriteGeneratedCatalog(const std::string& hostPath, const CatalogShape& shape = {});
// The accounted heap the catalog takes, in the DOS record layout.
int64_t GeneratedCatalogHeap(const CatalogShape& shape = {});

}  // namespace bench
