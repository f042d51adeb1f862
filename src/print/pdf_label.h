// A label plan drawn as one PDF page with cairo and pango: the fonts
// embedded, the catalog's characters as Unicode, written through the safe
// write.
#pragma once
#include <string>

#include "print/label_page.h"

namespace print {

// The PDF's bytes; empty when cairo could not make them.
std::string RenderPdf(const LabelPage& page);

// Writes the bytes to dosPath safely: 0 or the DOS error code, and on a
// failure no part of the file is left and an older one stays as it was.
int WritePdfFile(const std::string& dosPath, const std::string& bytes);

}  // namespace print
