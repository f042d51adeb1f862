// The printable CD label of one release (.VYL in the CD label directory).
#pragma once
#include <string>

namespace catalog {
struct ArtistRec;
struct ReleaseRec;
}  // namespace catalog

namespace reports {

// Asks its two questions and writes the label file.
void WriteCdLabel(const catalog::ArtistRec* artist, const catalog::ReleaseRec* release,
                  const std::string& dateText);

}  // namespace reports
