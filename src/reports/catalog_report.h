// The plain-text catalog report (.VYR in the database directory).
#pragma once
#include <string>

#include "platform/clock.h"

namespace catalog {
struct ArtistRec;
}

namespace reports {

void WriteCatalogReport(catalog::ArtistRec* firstArtist, const std::string& catalogFileName,
                        const platform::DateTime& lastUpdate);

}  // namespace reports
