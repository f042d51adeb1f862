// The plain-text catalog report (.VYR in the database directory).
#pragma once
#include <string>

#include "platform/clock.h"
#include "reports/catalog_pass.h"

namespace catalog {
struct ArtistRec;
struct ReleaseRec;
}  // namespace catalog

namespace reports {

// "NAME": the catalog's base name cut to 8 and upper-cased, or NONAME.
std::string ReportBaseName(const std::string& catalogFileName);

// The report's pieces as file bytes, every line ended by CR LF.
std::string ReportHeader(const std::string& baseName, const platform::DateTime& lastUpdate,
                         const platform::DateTime& today);
std::string ReleaseBlock(const catalog::ArtistRec& artist, const catalog::ReleaseRec& release);

struct ReportOutcome {
  int error = 0;             // 0, or the DOS error code of the failed create, write or close
  long artistsWritten = 0;
};

// Writes the whole report to dosPath, safely: on any failure the file is not
// left behind half written, and a report there before stays as it was.
ReportOutcome WriteReportFile(const std::string& dosPath, catalog::ArtistRec* firstArtist,
                              const std::string& baseName, const platform::DateTime& lastUpdate,
                              const platform::DateTime& today, const PassProgress& progress = {});

}  // namespace reports
