// The web page and the PDF labels from the command line, run without a
// screen:
//   vinylary [CONFIG] --export-html CATALOG[.VYD] [-o FILE]
//   vinylary [CONFIG] --cd-insert CATALOG[.VYD] ARTIST RELEASE [-o FILE]
//   vinylary [CONFIG] --j-card TAPE[.VYT] [-o FILE]
// What they tell goes to the error stream; a file is written whole or not at
// all.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace app {

// Each returns the exit code: 0 done, 1 failed (told on err). An empty
// output names the file after the catalog or the tape, beside it.
int ExportHtml(const std::string& configName, const std::string& catalogName,
               const std::string& output, int64_t heapBytes, std::FILE* err);
int PrintCdInsert(const std::string& configName, const std::string& catalogName,
                  const std::string& artist, const std::string& release, const std::string& output,
                  int64_t heapBytes, std::FILE* err);
int PrintJCard(const std::string& configName, const std::string& tapeName, const std::string& output,
               int64_t heapBytes, std::FILE* err);

// NAME with its extension, or with `ext` when its last part has none.
std::string WithDefaultExtension(const std::string& name, const std::string& ext);
// NAME with its extension replaced by `ext` (or given one).
std::string WithExtension(const std::string& name, const std::string& ext);

}  // namespace app
