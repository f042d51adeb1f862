// The report and label commands as the user meets them: the questions, the
// file prompt, the status texts with their spinner and the boxes around the
// headless report and label texts.
#pragma once
#include <string>

#include "platform/clock.h"

namespace catalog {
struct ArtistRec;
struct ReleaseRec;
}  // namespace catalog

namespace reports {

// A pass's status text: the text, then the turning mark for the artist after
// `done` finished ones ("/" for the first, one step per artist).
std::string PassStatus(const std::string& text, long done);

// Asks its two questions and writes the label file.
void WriteCdLabel(const catalog::ArtistRec* artist, const catalog::ReleaseRec* release,
                  const std::string& dateText);

// The menu command: names the file after the catalog, writes it with the
// status texts and the progress, and tells a failure in the error box.
void WriteCatalogReport(catalog::ArtistRec* firstArtist, const std::string& catalogFileName,
                        const platform::DateTime& lastUpdate);

}  // namespace reports
