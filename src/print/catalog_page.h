// The catalog as one self-contained web page (UTF-8, its style sheet and
// script inline, nothing fetched): the name and date, the statistics
// window's figures with small bar charts, then artists, releases and songs
// with a filter, sortable columns and folding. The rows are built by the
// page's script as they come into view, so a collection of 600,000 songs
// stays quick; the data travels as JSON inside the page.
#pragma once
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog_file.h"
#include "platform/dos_file.h"
#include "reports/catalog_pass.h"
#include "reports/statistics.h"

namespace catalog {
struct ArtistRec;
}

namespace print {

// Text made safe for HTML: & < > " ' as references. UTF-8 in, UTF-8 out.
void AppendHtmlEscaped(std::string& out, std::string_view utf8);
// Code page 437 text as escaped UTF-8 for HTML.
void AppendHtmlFromCp437(std::string& out, std::string_view cp437);
// Code page 437 text as a JSON string (quotes included, blanks at both ends
// dropped) that is safe inside a script element: "<", ">" and "&" as \u
// escapes, so no "</script>" or "<!--" can ever end or bend it.
void AppendJsonFromCp437(std::string& out, std::string_view cp437);

// The names the page shows for styles, media and the user-definable fields,
// as the configuration gives them (code page 437).
struct PageNames {
  std::vector<std::string> styles, media;
  std::array<std::string, 3> userFields;  // Producer, Company, Catalog Number by default
};
PageNames PageNamesOfConfig();

// The page, piece by piece, so that a catalog read as a stream goes out
// artist by artist: Head(), then Artist() for each in order, then Tail().
class CatalogPage {
 public:
  // name: the catalog's name (code page 437); dateText: its last update.
  CatalogPage(std::string name, std::string dateText, PageNames names);

  std::string Head() const;
  // Appends the artist (its releases in memory) and counts it.
  void Artist(const catalog::ArtistRec& artist, std::string& out);
  // The summary, the charts and the script.
  std::string Tail() const;

  const reports::CatalogStatistics& Statistics() const { return stats_; }
  // Releases per decade (1960 for the sixties); a year of 0 or less under -1.
  const std::map<int, int64_t>& Decades() const { return decades_; }

 private:
  std::string name_, date_;
  PageNames names_;
  reports::CatalogStatistics stats_;
  std::map<int, int64_t> decades_;
  bool first_ = true;
};

struct PageOutcome {
  int error = 0;     // DOS error code of the write, 0 when written
  long artists = 0;  // artists written
};

// The page of a catalog in memory, every artist visited through the paging
// layer, written safely to dosPath.
PageOutcome WriteCatalogPageFile(const std::string& dosPath, catalog::ArtistRec* firstArtist,
                                 const std::string& name, const std::string& dateText,
                                 const reports::PassProgress& progress = {});

// The page of a catalog file read as a stream (each artist let go once
// written), written safely to dosPath; nothing is written unless the whole
// file was read.
struct StreamOutcome {
  int writeError = 0;           // DOS error code of the page's file
  catalog::ReadResult read;     // how reading the catalog ended
  int readError = 0;            // a failed read of the catalog file
};
StreamOutcome ExportCatalogPage(platform::dos::TextReader& in, int styleCount,
                                const std::string& dosPath, const std::string& name,
                                const std::string& dateText);

}  // namespace print
