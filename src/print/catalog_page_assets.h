// The fixed parts of the catalog's web page: its style sheet, the markup of
// the browsing part and its script.
#pragma once

namespace print {

extern const char* const kPageStyle;
extern const char* const kPageBrowser;
extern const char* const kPageScript;

}  // namespace print
