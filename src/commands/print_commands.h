// The printed and published forms as the user meets them: the file prompt,
// the status texts and the boxes around the PDF labels and the web page.
#pragma once
#include <string>

#include "platform/clock.h"

namespace catalog {
struct ArtistRec;
struct ReleaseRec;
}  // namespace catalog

namespace mixtape {
struct MixTape;
}

namespace print {

// The CD insert of a release as NAME.PDF in the CD label directory, the name
// asked for as the CD label asks for it.
void WriteCdInsert(const catalog::ArtistRec* artist, const catalog::ReleaseRec* release);

// The mix tape's J-card as NAME.PDF in the mix tape directory, the tape's
// name proposed.
void WriteJCard(const mixtape::MixTape& tape, const std::string& tapeName,
                const std::string& dateText);

// The catalog as a web page NAME.HTML in the database directory; the pass
// shows its status text and progress. The page is titled by diskName, the
// name the catalog was opened or saved under, else by the name typed; the
// prompt proposes diskName, else the Open and Save prompts' catalogFileName
// ("NONAME" when that is empty too).
void WriteCatalogPage(catalog::ArtistRec* firstArtist, const std::string& diskName,
                      const std::string& catalogFileName, const platform::DateTime& lastUpdate);

}  // namespace print
