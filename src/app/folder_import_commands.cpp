#include "app/folder_import_commands.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "app/batch_run.h"
#include "app/csv_commands.h"
#include "config/program_config.h"
#include "exchange/catalog_csv.h"
#include "library/folder_import.h"
#include "library/folder_walk.h"
#include "platform/dos_file.h"
#include "platform/machine.h"
#include "platform/text.h"
#include "state/app_state.h"
#include "ui/file_prompt.h"
#include "ui/folder_prompt.h"
#include "ui/message_box.h"
#include "ui/status_line.h"

namespace app {

namespace {

namespace dos = platform::dos;

// The counts come from the configuration, so each is capped at its array's size to keep the index
// inside. Order is kept: styles[0] is the first configured style, the one UnmappedLine's callers
// name.
library::ImportNames NamesOfConfig() {
  const config::ProgramConfig& c = config::Config();
  library::ImportNames n;
  for (int i = 0; i < std::min<int>(c.styleCount, config::kMaxStyles); ++i) n.styles.push_back(c.styleNames[i].str());
  for (int i = 0; i < std::min<int>(c.mediaCount, config::kMaxMedia); ++i) n.media.push_back(c.mediaNames[i].str());
  return n;
}

// The folder the host path of a file lies in.
std::string FolderOf(const std::string& hostPath) {
  // "/music/A.VYD" gives "/music", "/A.VYD" gives "/" and a bare "A.VYD" gives ".", so the result
  // is never empty.
  size_t slash = hostPath.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : hostPath.substr(0, slash);
}

// A note's line, as the CSV import tells its own: where, what kind, what.
std::string NoteLine(const library::ImportNote& n) {
  return library::Printable(n.path) + ": " + library::NoteKindText(n.kind) + ": " + library::Printable(n.text);
}

std::string UnmappedLine(const library::ImportResult& r, const std::string& firstStyle) {
  std::string line = std::to_string(r.unmappedGenres) + (r.unmappedGenres == 1 ? " genre names" : " genres name") +
                     " no configured style (" + firstStyle + " unless the artist's other songs name one):";
  for (size_t i = 0; i < r.unmappedExamples.size(); ++i) line += (i == 0 ? " " : ", ") + r.unmappedExamples[i];
  return line;
}

// The new catalog's file: written safely, in place only when whole.
class FileOutput : public library::CatalogOutput {
 public:
  // Only borrows the writer, which must outlive it. Committing or abandoning the file stays with
  // the function that opened it.
  explicit FileOutput(dos::TextWriter& file) : file_(file) {}
  bool Write(std::string_view bytes) override { return file_.Write(bytes); }

 private:
  dos::TextWriter& file_;
};

class BatchProgress : public library::ImportProgress {
 public:
  explicit BatchProgress(std::FILE* err) : err_(err) {}
  void Note(const library::ImportNote& n) override { std::fprintf(err_, "%s\n", NoteLine(n).c_str()); }

 private:
  std::FILE* err_;
};

// What the user sees while a folder is read: the count of files read and
// the spinner on the status row, the percentage on row 2; then the writing
// with its own spinner. The notes go to the log as they come.
class MenuProgress : public library::ImportProgress {
 public:
  MenuProgress(dos::TextWriter& log, const std::string& catalogName) : log_(log), writing_("Writing " + catalogName + "... ") {}
  bool WantsTotal() const override { return true; }
  void FileRead(long done, long total) override {
    ui::ShowStatus("Reading Music Files... " + std::to_string(done) + " of " + std::to_string(total) + " " +
                   ui::SpinnerChar(spinner_));
    spinner_ = ui::NextSpinner(spinner_);
    ui::ShowProgress(done, total);
    // A long folder still answers a request to end: the catalog in memory
    // is untouched, and the new one's file goes with the other unfinished
    // files.
    platform::Listen();
  }
  void Note(const library::ImportNote& n) override {
    ++notes_;
    if (log_.IsOpen()) log_.WriteLine(NoteLine(n));
  }
  void Writing(long done, long total) override {
    // A status row per song would cost more than the song.
    if (done % 64 != 1 && done != total) return;
    ui::ShowStatus(writing_ + ui::SpinnerChar(spinner_));
    spinner_ = ui::NextSpinner(spinner_);
    ui::ShowProgress(done, total);
  }
  long notes() const { return notes_; }

 private:
  dos::TextWriter& log_;
  std::string writing_;
  int spinner_ = 1;
  long notes_ = 0;
};

// 0 for a folder, else why it is none.
int FolderError(const std::string& path) {
  // stat follows symbolic links, so a link to a folder counts as a folder. The result is an errno
  // value, fit for strerror.
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return errno;
  return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

// A base name for the catalog from the folder's own: its letters and digits
// in capitals, at most 8.
std::string ProposedName(const std::string& folder) {
  // "Rock & Roll 1999" becomes "ROCKROLL": the blanks and the sign drop out and the ninth
  // character on is ignored. A name with no such letters or digits gives "MUSIC", so the prompt
  // starts with something usable.
  std::string base = library::FolderName(folder), name;
  for (char c : platform::UpperCase(base))
    if (((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) && name.size() < 8) name.push_back(c);
  return name.empty() ? "MUSIC" : name;
}

// Strips blanks only, not tabs. Text of nothing but blanks gives an empty string, which
// ImportMusicFolder takes as giving up.
std::string Trimmed(const std::string& s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

}  // namespace

int ImportFolderToCatalog(const std::string& configName, const std::string& folder, const std::string& catalogName,
                          int64_t heapBytes, std::FILE* err, const library::SortOptions& sort) {
  BatchMachine machine(heapBytes);
  ReadBatchConfiguration(configName, err);
  const library::ImportNames names = NamesOfConfig();
  const std::string path = CatalogFileName(catalogName);
  const std::string host = dos::HostPath(path);

  auto exists = [&] { return dos::Exists(path) || dos::DirectoryExists(path); };
  if (exists()) {
    SayTo(err, host + " exists: a catalog is never overwritten");
    return 1;
  }
  if (int e = FolderError(folder)) {
    SayTo(err, "cannot read " + library::Printable(folder) + ": " + std::strerror(e));
    return 1;
  }
  dos::TextWriter file;
  if (int e = file.Create(path); e != dos::kOk) {
    SayTo(err, "cannot write " + host + ": " + dos::ErrorText(e));
    return 1;
  }
  FileOutput out(file);
  BatchProgress progress(err);
  library::ImportOptions options;
  options.sort = sort;
  if (options.sort.spoolDir.empty()) options.sort.spoolDir = FolderOf(file.TargetHostPath());
  library::ImportResult r = library::ImportFolder(folder, names, out, progress, options);
  if (r.unmappedGenres > 0) SayTo(err, UnmappedLine(r, names.styles.empty() ? "1" : catalog::CsvTextFromCp437(names.styles[0])));

  auto failed = [&](const std::string& text) {
    file.Abandon();
    SayTo(err, text);
    return 1;
  };
  switch (r.end) {
    case library::ImportEnd::kNoFolder:
      return failed("cannot read " + library::Printable(folder) + ": " + std::strerror(r.error));
    case library::ImportEnd::kNoAudio:
      return failed(host + " not written: no audio file TagLib can read in " + library::Printable(folder));
    case library::ImportEnd::kNoMemory:
      return failed(host + " not written: Not Enough Memory: give more with --heap=N");
    case library::ImportEnd::kSpoolFailed:
      return failed("cannot sort the files: " + std::string(std::strerror(r.error)) + ": " + host + " not written");
    case library::ImportEnd::kWriteFailed:
      return failed("cannot write " + host + ": " + dos::ErrorText(file.Error()));
    case library::ImportEnd::kWritten:
      break;
  }
  // Never over a catalog that came while the folder was read.
  if (int e = file.CommitNew(); e != dos::kOk) {
    if (e == dos::kAccessDenied && exists())
      SayTo(err, host + " exists: a catalog is never overwritten");
    else
      SayTo(err, "cannot write " + host + ": " + dos::ErrorText(e));
    return 1;
  }
  std::string told = host + " written: " + Counted(r.artists, "artist", "artists") + ", " +
                     Counted(r.releases, "release", "releases") + ", " + Counted(r.songs, "song", "songs") +
                     " from " + Counted(r.files, "file", "files");
  if (r.skipped > 0 || r.untagged > 0)
    told += " (" + std::to_string(r.skipped) + " skipped, " + std::to_string(r.untagged) + " without tags)";
  SayTo(err, told);
  return 0;
}

bool ImportMusicFolder(AppState&, std::string& name) {
  static std::string lastFolder;
  std::string typed = lastFolder;
  ui::AskFolderName("Enter the music folder to read and press enter.", "Catalog a Music Folder",
                    dos::CurrentDirectory(), "", typed);
  const std::string folderText = Trimmed(typed);
  if (folderText.empty()) return false;
  lastFolder = folderText;
  // Typed in code page 437; the file system names in UTF-8.
  const std::string folder = catalog::CsvTextFromCp437(folderText);
  if (FolderError(folder) != 0) {
    ui::ShowError("Folder Not Found!", "Catalog NOT Made.");
    return false;
  }

  const std::string databaseDir = config::Config().databaseDir.str();
  name = ProposedName(folder);
  ui::AskFileName(databaseDir, "Enter the name of the new catalog and press enter.", "New Catalog from Folder",
                  ".VYD", "Reading Music Folder...", name);
  name = Trimmed(name);
  if (name.empty()) {
    ui::ShowStatus("");
    return false;
  }
  const std::string upper = platform::UpperCase(name);
  const std::string path = dos::PathIn(databaseDir, name + ".VYD");
  auto exists = [&] { return dos::Exists(path) || dos::DirectoryExists(path); };
  if (exists()) {
    ui::ShowError(upper + ".VYD exists already.", "Catalog NOT Made.");
    return false;
  }
  dos::TextWriter file;
  if (file.Create(path) != dos::kOk) {
    ui::ShowError("File or Drive is Write Protected.", "Catalog NOT Made.");
    return false;
  }
  // The notes go to NAME.LOG beside the catalog, which stays only when
  // there is something in it.
  const std::string logPath = dos::PathIn(databaseDir, name + ".LOG");
  dos::TextWriter log;
  log.Create(logPath);

  FileOutput out(file);
  MenuProgress progress(log, upper + ".VYD");
  library::ImportOptions options;
  options.sort.spoolDir = FolderOf(file.TargetHostPath());
  const library::ImportNames names = NamesOfConfig();
  // A record that cannot be made is told once, at the end, not in a box each.
  catalog::MemoryReport report = catalog::SetMemoryReport(nullptr);
  library::ImportResult r = library::ImportFolder(folder, names, out, progress, options);
  catalog::SetMemoryReport(report);
  ui::ShowProgress(r.songs, r.songs);

  if (r.unmappedGenres > 0 && log.IsOpen())
    log.WriteLine(UnmappedLine(r, names.styles.empty() ? "1" : catalog::CsvTextFromCp437(names.styles[0])));
  const bool keepLog = progress.notes() > 0 || r.unmappedGenres > 0;
  if (keepLog && log.IsOpen()) {
    log.Commit();
  } else {
    log.Abandon();
    dos::Remove(logPath);  // an older import's notes would speak of another folder
  }
  auto notMade = [&](const std::string& why) {
    file.Abandon();
    ui::ShowStatus("");
    ui::ShowError(why, "Catalog NOT Made.");
    return false;
  };
  switch (r.end) {
    case library::ImportEnd::kNoFolder: return notMade("Folder Not Found!");
    case library::ImportEnd::kNoAudio: return notMade("No music files found there.");
    case library::ImportEnd::kNoMemory: return notMade("Not Enough Memory!");
    case library::ImportEnd::kSpoolFailed:
    case library::ImportEnd::kWriteFailed: return notMade("Drive Full or Write Protected.");
    case library::ImportEnd::kWritten: break;
  }
  if (int e = file.CommitNew(); e != dos::kOk)
    return notMade(e == dos::kAccessDenied && exists() ? upper + ".VYD exists already." : "Drive Full or Write Protected.");

  ui::ShowStatus("");
  const std::string logName = upper + ".LOG";
  std::string third;
  if (r.skipped > 0)
    third = std::to_string(r.skipped) + " skipped: see " + logName + ".";
  else if (keepLog)
    third = "Notes are in " + logName + ".";
  ui::ShowInfo(upper + ".VYD: " + Counted(r.songs, "song", "songs") + " of " + Counted(r.files, "file", "files"),
               "in " + Counted(r.releases, "release", "releases") + " by " + Counted(r.artists, "artist", "artists") +
                   ".",
               third);
  return true;
}

}  // namespace app
