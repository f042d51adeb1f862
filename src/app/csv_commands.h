// The CSV commands of the command line, run without a screen:
//   vinylary [CONFIG] --export-csv CATALOG[.VYD] [-o FILE]
//   vinylary [CONFIG] --import-csv FILE.csv NEW[.VYD]
// What they tell goes to the error stream; the export's CSV to the output.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace app {

// Both return the exit code: 0 done, 1 failed (told on err).
// The CSV goes to `out`, or with outFile (other than "-") to that file,
// written safely: a failed export leaves no file, or the older one as it was.
int ExportCsv(const std::string& configName, const std::string& catalogName, int64_t heapBytes, std::FILE* out,
              std::FILE* err, const std::string& outFile = "");
// FILE "-" is the standard input.
int ImportCsv(const std::string& configName, const std::string& csvFile, const std::string& catalogName,
              int64_t heapBytes, std::FILE* err);

// NAME, or NAME.VYD when the last part of NAME has no extension.
std::string CatalogFileName(const std::string& name);

}  // namespace app
