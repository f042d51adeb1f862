/*
 * Builds a catalog in memory from a shape, writes it to a file, and works out its heap size from
 * the shape's counts alone. One generator is threaded through the whole build and the text is
 * appended in file order, so every draw shifts all the later ones: adding, dropping or reordering
 * a draw changes the rest of the catalog.
 */
#include "generated_catalog.h"

#include <cstdio>

#include "catalog/records.h"

namespace bench {

namespace {

const char* const kWords[] = {
    "Blue",   "Night",  "River",  "Stone", "Golden", "Silver", "Broken", "Summer", "Winter", "Rain",
    "Fire",   "Heart",  "Road",   "Dream", "Shadow", "Light",  "Velvet", "Thunder", "Ocean", "Wild",
    "Empty",  "Street", "Morning", "Dust", "Glass",  "Electric", "Lonely", "Desert", "Echo", "Paper",
    "Crystal", "Midnight",
};
// Counted from the table, so a new word joins the draws by itself, but it also changes the
// generated bytes.
constexpr unsigned kWordCount = sizeof kWords / sizeof kWords[0];

// A small generator of its own, so the bytes never depend on a library.
class Dice {
 public:
  unsigned Next(unsigned n) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    // Keeps the top 31 bits, since the low bits of such a generator repeat after short cycles. n
    // must not be 0.
    return static_cast<unsigned>(state_ >> 33) % n;
  }
  const char* Word() { return kWords[Next(kWordCount)]; }

 private:
  unsigned long long state_ = 0x5EED;
};

void Line(std::string& out, const std::string& text) {
  out += text;
  out += "\r\n";
}

std::string Words(Dice& dice, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    if (i) s += ' ';
    s += dice.Word();
  }
  return s;
}

}  // namespace

std::string GeneratedCatalogBytes(const CatalogShape& shape) {
  Dice dice;
  std::string out;
  // An estimate to spare regrowth, not a limit: 12 songs give 744 bytes a release.
  out.reserve(static_cast<size_t>(shape.artists) * shape.releasesPerArtist *
              (120 + 52 * static_cast<size_t>(shape.songsPerRelease)));
  char buf[64];
  for (int a = 0; a < shape.artists; ++a) {
    // The blank line stands between artists, so none follows the last.
    if (a) out += "\r\n";
    Line(out, "The " + Words(dice, 2) + " " + std::to_string(a + 1));
    Line(out, std::to_string(1 + dice.Next(11)));
    for (int r = 0; r < shape.releasesPerArtist; ++r) {
      Line(out, Words(dice, 3));
      Line(out, std::to_string(1960 + dice.Next(40)));
      std::snprintf(buf, sizeof buf, "%u %u %u", 1 + dice.Next(3), 1 + dice.Next(5), 1 + dice.Next(5));
      Line(out, buf);
      Line(out, std::string(dice.Word()) + " Music");
      std::snprintf(buf, sizeof buf, "VY-%05u", dice.Next(100000));
      Line(out, buf);
      Line(out, Words(dice, 2));
      Line(out, std::to_string(shape.songsPerRelease));
      for (int s = 0; s < shape.songsPerRelease; ++s) {
        std::snprintf(buf, sizeof buf, "%02d", s + 1);
        Line(out, buf);
        Line(out, Words(dice, 2 + static_cast<int>(dice.Next(2))));
        std::snprintf(buf, sizeof buf, "%u %u ", 2 + dice.Next(6), dice.Next(60));
        // buf ends in a space, which parts the numbers from the words, as in "3 7 Blue Rain Road".
        Line(out, buf + Words(dice, 3));
      }
    }
  }
  return out;
}

bool WriteGeneratedCatalog(const std::string& hostPath, const CatalogShape& shape) {
  const std::string bytes = GeneratedCatalogBytes(shape);
  std::FILE* f = std::fopen(hostPath.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first so the file is closed even after a short write; its result also catches a
  // failed final flush.
  return std::fclose(f) == 0 && ok;
}

int64_t GeneratedCatalogHeap(const CatalogShape& shape) {
  const int64_t releases = static_cast<int64_t>(shape.artists) * shape.releasesPerArtist;
  return shape.artists * catalog::kArtistRecSize + releases * catalog::kReleaseRecSize +
         releases * shape.songsPerRelease * catalog::kSongRecSize;
}

}  // namespace bench
