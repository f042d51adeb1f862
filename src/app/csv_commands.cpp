#include "app/csv_commands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>

#include "app/batch_run.h"
#include "catalog/catalog_file.h"
#include "config/config_file.h"
#include "config/program_config.h"
#include "exchange/catalog_csv.h"
#include "platform/dos_file.h"
#include "platform/machine.h"
#include "platform/pseudo_file.h"

namespace app {

namespace {

namespace dos = platform::dos;

void Say(std::FILE* err, const std::string& text) { SayTo(err, text); }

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

// Where the CSV goes: the output stream, or a file written safely, which
// appears only once it is whole.
class CsvOutput {
 public:
  explicit CsvOutput(std::FILE* stream) : stream_(stream) {}
  // 0 or a DOS error code.
  int Create(const std::string& path) {
    file_ = std::make_unique<dos::TextWriter>();
    name_ = dos::HostPath(path);
    return file_->Create(path);
  }
  bool ToFile() const { return file_ != nullptr; }
  // The file's name as the messages give it.
  const std::string& Name() const { return name_; }
  bool Write(std::string_view bytes) {
    if (file_) return file_->Write(bytes);
    if (!failed_ && std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) {
      failed_ = true;
      errno_ = errno;
    }
    return !failed_;
  }
  // What went wrong when the output failed.
  std::string Trouble() const {
    if (file_) return "cannot write " + name_ + ": " + dos::ErrorText(file_->Error());
    return std::string("cannot write the CSV: ") + std::strerror(errno_);
  }
  bool Failed() const { return file_ ? file_->Failed() : failed_; }
  // Everything out: the stream flushed, or the file put in place of any
  // older one. False when that failed.
  bool Finish() {
    if (file_) return file_->Commit() == dos::kOk;
    if (!failed_ && std::fflush(stream_) != 0) {
      failed_ = true;
      errno_ = errno;
    }
    return !failed_;
  }

 private:
  std::FILE* stream_;
  std::unique_ptr<dos::TextWriter> file_;
  std::string name_;
  bool failed_ = false;
  int errno_ = 0;
};

// Each artist goes out once the catalog reader is past it, and the reader
// frees it when the next begins: a catalog of any size converts in the
// memory of one artist. An artist's rows are held back until it is known
// whole, so the CSV never ends inside an artist whose reading failed; whole
// artists go out in blocks of kCsvWriteSize.
class ExportProgress : public catalog::ReadProgress {
 public:
  static constexpr size_t kCsvWriteSize = size_t{1} << 20;

  ExportProgress(const catalog::CsvNames& names, CsvOutput& out) : names_(names), out_(out) {
    // A block and an artist or two: more is taken only for a larger artist.
    held_.reserve(kCsvWriteSize + kCsvWriteSize / 4);
    held_.append(catalog::CsvHeader(names));
    whole_ = held_.size();
  }
  bool KeepsArtists() const override { return false; }
  void ArtistDone(catalog::ArtistRec& artist) override {
    // The reader reached the end of this artist, so the one before is whole.
    // Every block but the last is of the same size, which the file's own
    // buffer then takes without growing.
    if (held_.size() >= kCsvWriteSize) {
      out_.Write(std::string_view(held_).substr(0, kCsvWriteSize));
      held_.erase(0, kCsvWriteSize);
    }
    whole_ = held_.size();
    catalog::AppendCsvArtistRows(held_, artist, names_);
  }
  // After the reading: the artist held goes out only when it is whole.
  void Finish(bool lastIsWhole) {
    if (lastIsWhole) whole_ = held_.size();
    if (whole_ > 0) out_.Write(std::string_view(held_).substr(0, whole_));
    held_.clear();
  }

 private:
  const catalog::CsvNames& names_;
  CsvOutput& out_;
  std::string held_;  // whole artists, then the artist being read
  size_t whole_ = 0;  // how much of it is whole
};

// The CSV file to import, read twice (see catalog::CsvInput). A file is read
// again from where it started; standard input, a pipe or anything else that
// cannot go back is copied to a private temporary file on the first pass
// and read from that on the second.
class CsvFileInput : public catalog::CsvInput {
 public:
  CsvFileInput() = default;
  ~CsvFileInput() {
    if (fd_ > STDERR_FILENO) close(fd_);
    if (spool_ != nullptr) std::fclose(spool_);
  }
  CsvFileInput(const CsvFileInput&) = delete;
  CsvFileInput& operator=(const CsvFileInput&) = delete;

  // The file "-" is the standard input. A name that is not there is looked
  // for as the program finds its own files, whatever its case. A device or
  // a file the kernel makes up as it is read (/proc, /sys) is refused: it
  // may never end, and would be kept aside whole meanwhile; it is looked at
  // before it is opened, since opening a device may already do something.
  bool Open(const std::string& name, std::string& why) {
    static const char* const kNotAFile = "not an ordinary file or a pipe";
    auto refused = [](const struct stat& st) { return !S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode); };
    struct stat st;
    if (name == "-") {
      fd_ = STDIN_FILENO;
    } else {
      std::string path = name;
      if (stat(path.c_str(), &st) != 0 && errno == ENOENT) {
        std::string host = dos::HostPath(name);
        if (!host.empty() && host != name) path = host;
      }
      if (stat(path.c_str(), &st) == 0 && refused(st)) {
        why = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : kNotAFile;
        return false;
      }
      fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd_ < 0) {
        why = std::strerror(errno);
        return false;
      }
      if (fstat(fd_, &st) != 0 || refused(st) || platform::OnPseudoFileSystem(fd_)) {
        why = kNotAFile;
        return false;
      }
    }
    if (fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) start_ = lseek(fd_, 0, SEEK_CUR);
    if (start_ < 0) {
      spool_ = std::tmpfile();
      if (spool_ == nullptr) {
        why = std::string("no temporary file to hold it: ") + std::strerror(errno);
        return false;
      }
    }
    return true;
  }

  long Read(char* buf, size_t size) override {
    int from = replay_ ? fileno(spool_) : fd_;
    ssize_t n;
    do n = read(from, buf, size);
    while (n < 0 && errno == EINTR);
    if (n > 0 && spool_ != nullptr && !replay_ && !WriteAll(fileno(spool_), buf, static_cast<size_t>(n))) return -1;
    return static_cast<long>(n);
  }

  bool Rewind() override {
    if (spool_ == nullptr) return lseek(fd_, start_, SEEK_SET) == start_;
    replay_ = true;
    return lseek(fileno(spool_), 0, SEEK_SET) == 0;
  }

 private:
  static bool WriteAll(int fd, const char* p, size_t n) {
    while (n > 0) {
      ssize_t w = write(fd, p, n);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        if (w == 0) errno = EIO;
        return false;
      }
      p += w;
      n -= static_cast<size_t>(w);
    }
    return true;
  }
  int fd_ = -1;
  off_t start_ = -1;
  std::FILE* spool_ = nullptr;
  bool replay_ = false;
};

// The new catalog file, artist by artist as the import hands them over,
// each freed once written: the bytes WriteCatalogFile writes for the whole
// list, an empty line between two artists.
class CatalogFileSink : public catalog::CsvArtistSink {
 public:
  explicit CatalogFileSink(dos::TextWriter& file) : file_(file) {}
  bool TakeArtist(catalog::ArtistRec* artist) override {
    bool ok = (first_ || file_.Write("\r\n")) && file_.Write(catalog::CatalogBytes(artist));
    first_ = false;
    catalog::FreeArtist(artist);
    return ok;
  }

 private:
  dos::TextWriter& file_;
  bool first_ = true;
};

}  // namespace

std::string CatalogFileName(const std::string& name) {
  size_t slash = name.find_last_of("/\\");
  size_t dot = name.find('.', slash == std::string::npos ? 0 : slash + 1);
  return dot == std::string::npos ? name + ".VYD" : name;
}

int ExportCsv(const std::string& configName, const std::string& catalogName, int64_t heapBytes, std::FILE* out,
              std::FILE* err, const std::string& outFile) {
  BatchMachine machine(heapBytes);
  ReadBatchConfiguration(configName, err);
  const catalog::CsvNames names = NamesOfConfig();
  const std::string path = CatalogFileName(catalogName);

  dos::TextReader file(dos::TextReader::kDosLine);
  if (int e = file.Open(path); e != dos::kOk) {
    Say(err, "cannot open " + path + ": " + dos::ErrorText(e));
    return 1;
  }
  CsvOutput csv(out);
  if (!outFile.empty() && outFile != "-") {
    // A CSV in the catalog's place would lose the catalog.
    const dos::FileStamp catalogFile = dos::StampOf(path), target = dos::StampOf(outFile);
    if (target.exists && target.device == catalogFile.device && target.inode == catalogFile.inode) {
      Say(err, dos::HostPath(outFile) + " is the catalog itself: the CSV goes to another file");
      return 1;
    }
    if (int e = csv.Create(outFile); e != dos::kOk) {
      Say(err, "cannot write " + csv.Name() + ": " + dos::ErrorText(e));
      return 1;
    }
  }
  catalog::ArtistRec* first = nullptr;
  ExportProgress progress(names, csv);
  catalog::ReadResult result = catalog::ReadCatalog(file, config::Config().styleCount, first, progress);
  catalog::FreeCatalog(first);
  // An artist the reader could not make was never begun, so the one before
  // is whole; any other failure cuts the artist being read.
  progress.Finish(result.end == catalog::ReadEnd::kComplete ||
                  (result.end == catalog::ReadEnd::kNoMemory &&
                   result.memoryMessage == catalog::kArtistMemoryMessage));
  if (csv.Failed()) {
    Say(err, csv.Trouble());
    return 1;
  }
  // What a failed export leaves: the artists before the failure on the
  // stream, no file at all with -o.
  const std::string kept =
      csv.ToFile() ? " " + csv.Name() + " not written." : std::string(" The CSV holds the artists before it.");
  switch (result.end) {
    case catalog::ReadEnd::kReadError:
      Say(err, path + ": " + dos::ErrorText(dos::kDiskReadError) + (csv.ToFile() ? "." + kept : ""));
      return 1;
    case catalog::ReadEnd::kFileChanged:
      Say(err, path + " was written to while it was read: export it again." + (csv.ToFile() ? kept : ""));
      return 1;
    case catalog::ReadEnd::kFormatError:
      Say(err, path + " line " + std::to_string(result.line) + ": Error in Input File Format." + kept);
      return 1;
    case catalog::ReadEnd::kNoMemory:
      Say(err, path + ": Not Enough Memory: give more with --heap=N." + kept);
      return 1;
    case catalog::ReadEnd::kComplete:
      break;
  }
  if (!csv.Finish()) {
    Say(err, csv.Trouble());
    return 1;
  }
  if (csv.ToFile())
    Say(err, csv.Name() + " written: " + Counted(result.artists, "artist", "artists") + ", " +
                 Counted(result.releases, "release", "releases") + ", " + Counted(result.songs, "song", "songs"));
  return 0;
}

int ImportCsv(const std::string& configName, const std::string& csvFile, const std::string& catalogName,
              int64_t heapBytes, std::FILE* err) {
  BatchMachine machine(heapBytes);
  ReadBatchConfiguration(configName, err);
  const catalog::CsvNames names = NamesOfConfig();
  const std::string path = CatalogFileName(catalogName);

  auto exists = [&] { return dos::Exists(path) || dos::DirectoryExists(path); };
  if (exists()) {
    Say(err, dos::HostPath(path) + " exists: a catalog is never overwritten");
    return 1;
  }
  CsvFileInput input;
  std::string why;
  if (!input.Open(csvFile, why)) {
    Say(err, "cannot read " + csvFile + ": " + why);
    return 1;
  }
  // The catalog goes to a temporary file artist by artist and takes its name
  // only when every row was taken.
  dos::TextWriter file;
  if (int e = file.Create(path); e != dos::kOk) {
    Say(err, "cannot write " + dos::HostPath(path) + ": " + dos::ErrorText(e));
    return 1;
  }
  CatalogFileSink sink(file);
  catalog::CsvProgress quiet;
  catalog::CsvImportResult r = catalog::ReadCsv(input, names, sink, quiet);
  const std::string where = csvFile == "-" ? "standard input" : csvFile;
  if (r.readAsLatin1) Say(err, where + " is not UTF-8: read as Latin-1");
  for (const catalog::CsvNote& n : r.notes)
    std::fprintf(err, "%s:%ld: %s: %s\n", where.c_str(), n.line, n.error ? "error" : "note", n.text.c_str());
  if (r.moreNotes > 0)
    std::fprintf(err, "%s: %s\n", where.c_str(), Counted(r.moreNotes, "more note", "more notes").c_str());

  auto failed = [&](const std::string& text) {
    file.Abandon();
    Say(err, text);
    return 1;
  };
  switch (r.end) {
    case catalog::CsvEnd::kNoHeader:
      return failed(dos::HostPath(path) + " not written: " + where + " is no catalog CSV");
    case catalog::CsvEnd::kBadRows:
      return failed(dos::HostPath(path) + " not written: " + std::to_string(r.errors) +
                    (r.errors == 1 ? " row" : " rows") + " refused");
    case catalog::CsvEnd::kNoMemory:
      return failed(path + " not written: Not Enough Memory: give more with --heap=N");
    case catalog::CsvEnd::kReadFailed:
      return failed("cannot read " + csvFile + ": " + std::strerror(r.readError));
    case catalog::CsvEnd::kStopped:
      return failed("cannot write " + dos::HostPath(path) + ": " + dos::ErrorText(file.Error()));
    case catalog::CsvEnd::kRead:
      break;
  }
  // Never over a catalog that came while the CSV was read.
  if (int e = file.CommitNew(); e != dos::kOk) {
    if (e == dos::kAccessDenied && exists())
      Say(err, dos::HostPath(path) + " exists: a catalog is never overwritten");
    else
      Say(err, "cannot write " + dos::HostPath(path) + ": " + dos::ErrorText(e));
    return 1;
  }
  Say(err, dos::HostPath(path) + " written: " + Counted(r.artists, "artist", "artists") + ", " +
               Counted(r.releases, "release", "releases") + ", " + Counted(r.songs, "song", "songs"));
  return 0;
}

}  // namespace app
