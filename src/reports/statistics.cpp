#include "reports/statistics.h"

namespace reports {

// The window comes with the reports work.
void ShowStatistics(catalog::ArtistRec*) {}

}  // namespace reports
