#include "reports/cd_label.h"

namespace reports {

// The label comes with the reports work.
void WriteCdLabel(const catalog::ArtistRec*, const catalog::ReleaseRec*, const std::string&) {}

}  // namespace reports
