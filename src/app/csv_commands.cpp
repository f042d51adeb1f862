#include "app/csv_commands.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>

#include "catalog/catalog_file.h"
#include "config/config_file.h"
#include "config/program_config.h"
#include "exchange/catalog_csv.h"
#include "platform/dos_file.h"
#include "platform/machine.h"

namespace app {

namespace {

namespace dos = platform::dos;

// A machine for the records' heap while a command runs: nothing is shown, no
// key is waited for (a keyboard that runs dry throws rather than hangs), the
// real clock; a record that cannot be made is told by the command's own
// message, never by the window's box. A machine and a report already there
// come back afterwards.
class BatchMachine {
 public:
  explicit BatchMachine(int64_t heapBytes) : previousReport_(catalog::SetMemoryReport(nullptr)) {
    if (platform::HasMachine()) previous_ = platform::UninstallMachine();
    platform::InstallMachine(std::make_unique<platform::Machine>(
        std::make_unique<platform::ScriptedKeyboard>(), std::make_unique<platform::RecordingSpeaker>(),
        std::make_unique<platform::SystemClock>(), heapBytes));
  }
  ~BatchMachine() {
    platform::UninstallMachine();
    if (previous_) platform::InstallMachine(std::move(previous_));
    catalog::SetMemoryReport(previousReport_);
  }
  BatchMachine(const BatchMachine&) = delete;
  BatchMachine& operator=(const BatchMachine&) = delete;

 private:
  catalog::MemoryReport previousReport_;
  std::unique_ptr<platform::Machine> previous_;
};

void Say(std::FILE* err, const std::string& text) { std::fprintf(err, "vinylary: %s\n", text.c_str()); }

// The configuration as the program reads it at start-up, its trouble told.
void ReadConfiguration(const std::string& baseName, std::FILE* err) {
  config::SetDefaultConfig();
  dos::TextReader file(dos::TextReader::kDosLine);
  if (file.Open(baseName + ".VYC") != dos::kOk) {
    if (baseName != "DEFAULT") Say(err, baseName + ".VYC not found: the built-in configuration is used");
    return;
  }
  config::ConfigReadProgress quiet;
  if (config::ReadConfig(file, config::Config(), quiet) != 0) {
    Say(err, baseName + ".VYC is corrupt: the built-in configuration is used");
    config::SetDefaultConfig();
  }
  // The records stay in memory; no swap file is made for a conversion.
  config::Config().useSwapFile = false;
}

// A release window label ("Catalog Number:  ") as a CSV heading.
std::string Heading(const std::string& label) {
  size_t end = label.find_last_not_of(' ');
  std::string h = end == std::string::npos ? "" : label.substr(0, end + 1);
  if (!h.empty() && h.back() == ':') h.pop_back();
  return h;
}

catalog::CsvNames NamesOfConfig() {
  const config::ProgramConfig& c = config::Config();
  catalog::CsvNames n;
  for (int i = 0; i < std::min<int>(c.styleCount, config::kMaxStyles); ++i) n.styles.push_back(c.styleNames[i].str());
  for (int i = 0; i < std::min<int>(c.mediaCount, config::kMaxMedia); ++i) n.media.push_back(c.mediaNames[i].str());
  // The user fields are release window entries 4, 6 and 7.
  n.userFields = {Heading(c.releaseFields[3].label.str()), Heading(c.releaseFields[5].label.str()),
                  Heading(c.releaseFields[6].label.str())};
  return n;
}

// Each artist goes out as soon as it is read, its releases given back at
// once: a catalog of any size converts in the memory of one artist.
class ExportProgress : public catalog::ReadProgress {
 public:
  ExportProgress(const catalog::CsvNames& names, std::FILE* out) : names_(names), out_(out) {}
  void ArtistDone(catalog::ArtistRec& artist) override {
    std::string rows = catalog::CsvArtistRows(artist, names_);
    if (!failed_ && std::fwrite(rows.data(), 1, rows.size(), out_) != rows.size()) failed_ = true;
    catalog::ReleaseRec* r = artist.firstRelease;
    while (r) {
      catalog::ReleaseRec* next = r->next;
      catalog::FreeRelease(r);
      r = next;
    }
    artist.firstRelease = nullptr;
  }
  bool Failed() const { return failed_; }

 private:
  const catalog::CsvNames& names_;
  std::FILE* out_;
  bool failed_ = false;
};

bool ReadAll(const std::string& path, std::string& bytes, std::string& why) {
  std::FILE* f = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    why = std::strerror(errno);
    return false;
  }
  char buf[1 << 16];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  bool ok = !std::ferror(f);
  if (!ok) why = std::strerror(errno);
  if (f != stdin) std::fclose(f);
  return ok;
}

}  // namespace

std::string CatalogFileName(const std::string& name) {
  size_t slash = name.find_last_of("/\\");
  size_t dot = name.find('.', slash == std::string::npos ? 0 : slash + 1);
  return dot == std::string::npos ? name + ".VYD" : name;
}

int ExportCsv(const std::string& configName, const std::string& catalogName, int64_t heapBytes, std::FILE* out,
              std::FILE* err) {
  BatchMachine machine(heapBytes);
  ReadConfiguration(configName, err);
  const catalog::CsvNames names = NamesOfConfig();
  const std::string path = CatalogFileName(catalogName);

  dos::TextReader file(dos::TextReader::kDosLine);
  if (int e = file.Open(path); e != dos::kOk) {
    Say(err, "cannot open " + path + ": " + dos::ErrorText(e));
    return 1;
  }
  std::string header = catalog::CsvHeader(names);
  bool failed = std::fwrite(header.data(), 1, header.size(), out) != header.size();

  catalog::ArtistRec* first = nullptr;
  ExportProgress progress(names, out);
  catalog::ReadResult result = catalog::ReadCatalog(file, config::Config().styleCount, first, progress);
  catalog::FreeCatalog(first);
  failed = progress.Failed() || failed || std::fflush(out) != 0;
  if (failed) {
    Say(err, std::string("cannot write the CSV: ") + std::strerror(errno));
    return 1;
  }
  if (file.Error() != 0) {
    Say(err, path + ": " + dos::ErrorText(file.Error()));
    return 1;
  }
  switch (result.end) {
    case catalog::ReadEnd::kFormatError:
      Say(err, path + " line " + std::to_string(result.line) +
                   ": Error in Input File Format. The CSV holds the artists before it.");
      return 1;
    case catalog::ReadEnd::kNoMemory:
      Say(err, path + ": Not Enough Memory: give more with --heap=N. The CSV holds the artists before it.");
      return 1;
    case catalog::ReadEnd::kComplete:
      break;
  }
  return 0;
}

int ImportCsv(const std::string& configName, const std::string& csvFile, const std::string& catalogName,
              int64_t heapBytes, std::FILE* err) {
  BatchMachine machine(heapBytes);
  ReadConfiguration(configName, err);
  const catalog::CsvNames names = NamesOfConfig();
  const std::string path = CatalogFileName(catalogName);

  auto exists = [&] { return dos::Exists(path) || dos::DirectoryExists(path); };
  if (exists()) {
    Say(err, dos::HostPath(path) + " exists: a catalog is never overwritten");
    return 1;
  }
  std::string bytes, why;
  if (!ReadAll(csvFile, bytes, why)) {
    Say(err, "cannot read " + csvFile + ": " + why);
    return 1;
  }

  catalog::ArtistRec* first = nullptr;
  catalog::CsvImportResult r = catalog::CsvToCatalog(bytes, names, first);
  const std::string where = csvFile == "-" ? "standard input" : csvFile;
  if (r.readAsLatin1) Say(err, where + " is not UTF-8: read as Latin-1");
  for (const catalog::CsvNote& n : r.notes)
    std::fprintf(err, "%s:%ld: %s: %s\n", where.c_str(), n.line, n.error ? "error" : "note", n.text.c_str());
  if (r.moreNotes > 0) std::fprintf(err, "%s: %ld more notes\n", where.c_str(), r.moreNotes);

  auto done = [&](int code) {
    catalog::FreeCatalog(first);
    return code;
  };
  switch (r.end) {
    case catalog::CsvEnd::kNoHeader:
      Say(err, dos::HostPath(path) + " not written: " + where + " is no catalog CSV");
      return done(1);
    case catalog::CsvEnd::kBadRows:
      Say(err, dos::HostPath(path) + " not written: " + std::to_string(r.errors) + (r.errors == 1 ? " row" : " rows") +
                   " refused");
      return done(1);
    case catalog::CsvEnd::kNoMemory:
      Say(err, path + " not written: Not Enough Memory: give more with --heap=N");
      return done(1);
    case catalog::CsvEnd::kRead:
      break;
  }
  // Looked at again: the file may have come while the CSV was read.
  if (exists()) {
    Say(err, dos::HostPath(path) + " exists: a catalog is never overwritten");
    return done(1);
  }
  catalog::WriteProgress quiet;
  catalog::WriteResult w = catalog::WriteCatalogFile(path, first, quiet);
  if (w.end != catalog::WriteEnd::kWritten) {
    Say(err, "cannot write " + dos::HostPath(path) + ": " + dos::ErrorText(w.error));
    return done(1);
  }
  Say(err, dos::HostPath(path) + " written: " + std::to_string(r.artists) + " artists, " + std::to_string(r.releases) +
               " releases, " + std::to_string(r.songs) + " songs");
  return done(0);
}

}  // namespace app
