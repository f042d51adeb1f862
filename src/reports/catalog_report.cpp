#include "reports/catalog_report.h"

namespace reports {

// The report comes with the reports work.
void WriteCatalogReport(catalog::ArtistRec*, const std::string&, const platform::DateTime&) {}

}  // namespace reports
