// A catalog as readable text, every field of every record, so that whole
// catalogs compare with a difference a person can read.
#pragma once
#include <string>

#include "catalog/records.h"

namespace vytest {

std::string DescribeCatalog(const catalog::ArtistRec* first);

}  // namespace vytest
