#include "app/catalog_commands.h"

#include <sys/stat.h>

#include <string>

#include "catalog/catalog_file.h"
#include "commands/recovery.h"
#include "catalog/swap_file.h"
#include "config/program_config.h"
#include "platform/clock.h"
#include "platform/data_files.h"
#include "platform/dos_file.h"
#include "platform/fixed_string.h"
#include "platform/machine.h"
#include "platform/text.h"
#include "state/app_state.h"
#include "ui/file_prompt.h"
#include "ui/message_box.h"
#include "ui/status_line.h"
#include "windows/artist_window.h"

namespace app {

namespace {

namespace dos = platform::dos;

std::string CatalogPath(const std::string& baseName, const char* extension) {
  return dos::PathIn(config::Config().databaseDir.str(), baseName + extension);
}

// What the user sees while a catalog is read: each artist's name, the free
// memory after each step, each artist paged out once it is complete. A
// format error is told once the read is known to have met the file as it
// is on disk.
class LoadProgress : public catalog::ReadProgress {
 public:
  void ArtistStarted(const catalog::ArtistRec& artist) override {
    std::string text = "Reading ";
    text.append(artist.name.view());
    text += "...";
    ui::ShowStatus(text);
  }
  void StepDone() override { ui::ShowFreeMemory(); }
  void ArtistDone(catalog::ArtistRec& artist) override { catalog::PageOut(&artist, true); }
  // Without paging nothing happens between artists but the status row.
  bool MayReadAtOnce() const override { return !catalog::Paging(); }
  void LongStepStarting() override { platform::ShowNow(); }
  // However long a line or a step, the screen moves on and a request to end
  // is answered: the catalog in memory is whole all the while.
  void BlockRead() override { platform::Listen(); }
};

// While a file is read to replace the catalog, the catalog in memory stays
// whole, so that a read that fails leaves it as it was; the heap meanwhile
// counts it as gone, so the read meets the heap a freed catalog would leave.
// Counted again at the end, it is then kept or freed.
class KeptWhileRead {
 public:
  explicit KeptWhileRead(const catalog::ArtistRec* first) : bytes_(catalog::HeapBytesOf(first)) {
    platform::heap().Give(bytes_);
  }
  ~KeptWhileRead() { platform::heap().TakeBack(bytes_); }
  KeptWhileRead(const KeptWhileRead&) = delete;
  KeptWhileRead& operator=(const KeptWhileRead&) = delete;

 private:
  int64_t bytes_;
};

// A file another program keeps writing to is read this often before the
// read is given up.
constexpr int kReadTries = 3;

// The spinner and the percentage while a catalog is written.
class SaveProgress : public catalog::WriteProgress {
 public:
  void ArtistStarting(long) override {
    ui::ShowStatus(std::string("Saving File... ") + ui::SpinnerChar(spinner_));
    spinner_ = ui::NextSpinner(spinner_);
  }
  void ArtistWritten(long done, long total) override {
    ui::ShowProgress(done, total);
    // The first step goes out at once: a save often ends before the first
    // paced copy of the screen would be due.
    if (done == 1) platform::ShowNow();
  }

 private:
  int spinner_ = 1;
};

// The catalog open in another program: said in a box, and opened only on Yes.
bool OpenAlthoughInUse(const std::string& name, long heldBy, const std::string& since) {
  ui::ShowInfo(platform::UpperCase(name) + ".VYD is open in another",
               heldBy > 0 ? "Vinylary! (process " + std::to_string(heldBy) + ")" : std::string("Vinylary!"),
               since.empty() ? std::string() : "since " + since + ".");
  return ui::AskYesNo("Open it anyway?");
}

// A name of at most eight characters, NAME~1 to NAME~99, that no catalog of
// the folder has: the program's own prompt opens what is kept under it.
std::string FreeCatalogName(const std::string& name) {
  const std::string upper = platform::UpperCase(name);
  for (int n = 1; n <= 99; ++n) {
    const std::string suffix = "~" + std::to_string(n);
    const std::string candidate = upper.substr(0, 8 - suffix.size()) + suffix;
    if (!dos::NameTaken(CatalogPath(candidate, ".VYD"))) return candidate;
  }
  return {};
}

// A file this program read or wrote that something else has changed since:
// told in a box, overwritten only on Yes (No comes first), and then the other
// version is kept under a name of its own. False when the save is not to go on.
bool MayOverwrite(AppState& s, const std::string& name, const std::string& path) {
  auto known = s.knownFiles.find(dos::HostPath(path));
  if (known == s.knownFiles.end()) return true;
  dos::FileStamp onDisk = dos::StampOf(path);
  if (!onDisk.exists || onDisk == known->second) return true;
  const std::string kept = FreeCatalogName(name);
  if (kept.empty()) {
    ui::ShowError("Can't keep the other version.", "Database NOT Saved.");
    return false;
  }
  ui::ShowInfo(platform::UpperCase(name) + ".VYD has changed on disk since",
               "this program last read or wrote it. If", "overwritten, it is kept as " + kept + ".VYD");
  if (!ui::AskYesNo("Overwrite it?")) {
    ui::ShowError("File changed on disk.", "Database NOT Saved.");
    return false;
  }
  if (dos::CopyFile(path, CatalogPath(kept, ".VYD"), dos::CopyMode::kNewFileOnly) != dos::kOk) {
    ui::ShowError("Can't keep the other version.", "Database NOT Saved.");
    return false;
  }
  return true;
}

// A catalog file that has other names (hard links) would keep the old
// catalog under them once the save gives this name a new file: said in a
// box, and saved only on Yes. False when the save is not to go on.
bool MayPartLinks(const std::string& name, const std::string& path) {
  struct stat st;
  if (stat(dos::HostPath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink <= 1) return true;
  ui::ShowInfo(platform::UpperCase(name) + ".VYD has other names as well.",
               "Saved, this name gets a file of its own;", "the other names keep the old catalog.");
  if (!ui::AskYesNo("Save it anyway?")) {
    ui::ShowError("File has other names.", "Database NOT Saved.");
    return false;
  }
  return true;
}

}  // namespace

namespace {

// The artist window as a new catalog starts it: empty, the name column current.
void DrawEmptyArtistWindow(int16_t& artistColumn, int16_t& artistRow, const platform::DateTime& lastUpdate,
                           ui::FieldTable& artistForm) {
  artistColumn = 1;
  artistRow = 1;
  artists::DrawArtistWindow(lastUpdate, artistForm);
  artists::ShowLastUpdate(lastUpdate);
  ui::DrawActiveFieldLabel(artistForm, artistColumn);
}

}  // namespace

void NewCatalog(catalog::ArtistRec*& firstArtist, int16_t& artistColumn, int16_t& artistRow,
                const platform::DateTime& lastUpdate, ui::FieldTable& artistForm) {
  catalog::FreeCatalog(firstArtist);
  DrawEmptyArtistWindow(artistColumn, artistRow, lastUpdate, artistForm);
}

namespace {

// The catalog in memory replaced by what `file` holds, with the artist window
// drawn empty for it first (dated `date`, which lastUpdate then takes);
// `modified`: what the indicator says afterwards. False, after a box, when
// the file could not be read as it is on disk (a disk read error, or another
// program writing to it all the while): the catalog in memory, its date and
// its window stay as they were, and nothing of the file is taken.
bool ReplaceCatalog(AppState& s, dos::TextReader& file, bool modified, const platform::DateTime& date) {
  const int16_t column = s.artistColumn, row = s.artistRow;
  DrawEmptyArtistWindow(s.artistColumn, s.artistRow, date, s.artistForm);

  LoadProgress progress;
  catalog::ArtistRec* read = nullptr;
  catalog::ReadResult result;
  bool taken = false;
  {
    KeptWhileRead kept(s.firstArtist);
    for (int tries = 1;; ++tries) {
      result = catalog::ReadCatalog(file, config::Config().styleCount, read, progress);
      if (result.end != catalog::ReadEnd::kFileChanged || tries == kReadTries) break;
      catalog::FreeCatalog(read);
      file.Restart();
    }
    taken = result.end != catalog::ReadEnd::kReadError && result.end != catalog::ReadEnd::kFileChanged;
    file.Close();
    if (!taken) catalog::FreeCatalog(read);
  }
  if (!taken) {
    s.artistColumn = column;
    s.artistRow = row;
    artists::DrawArtistWindow(s.lastUpdate, s.artistForm);
    ui::DrawActiveFieldLabel(s.artistForm, s.artistColumn);
    ui::ShowFreeMemory();
    if (s.firstArtist) {
      artists::DrawArtistPage(s.firstArtist, s.artistPage, s.artistForm);
      if (s.currentArtist) artists::DrawCurrentCell(s, true);
    }
    ui::ShowStatus("");  // no artist of the file is there to name
    if (result.end == catalog::ReadEnd::kReadError)
      ui::ShowError("Disk Read Error!", "Returning to Current Database.");
    else
      ui::ShowError("File Changed While Reading!", "Returning to Current Database.");
    return false;
  }

  catalog::FreeCatalog(s.firstArtist);
  s.firstArtist = read;
  s.lastUpdate = date;
  s.pageTopArtist = nullptr;
  s.artistPage = 1;
  s.currentArtist = s.firstArtist;
  s.currentRelease = nullptr;
  s.currentSong = nullptr;
  if (result.end == catalog::ReadEnd::kFormatError)
    ui::ShowError("Error in Input File Format.", "Entire Database NOT loaded.");
  ui::ShowCatalogModified(modified);
  if (result.end == catalog::ReadEnd::kNoMemory) ui::ShowError("Entire Database NOT Loaded.", "");
  return true;
}

}  // namespace

bool LoadCatalog(AppState& s) {
  std::string name = s.catalogFileName.str();
  ui::AskFileName(config::Config().databaseDir.str(), "Enter the name of the file to open.",
                  "Open Music Database File", ".VYD", "Loading File...", name);
  return OpenCatalogNamed(s, name);
}

bool OpenCatalogNamed(AppState& s, const std::string& name) {
  const FixedString<255> previousName = s.catalogFileName;
  s.catalogFileName = name;
  std::string path = CatalogPath(name, ".VYD");

  // What saves killed half-way left in the folder goes first.
  dos::RemoveStaleTempFiles(config::Config().databaseDir.str());
  dos::TextReader file(dos::TextReader::kDosLine);
  if (file.Open(path) != dos::kOk) {
    ui::ShowError("File Not Found!", "Returning to Current Database.");
    return false;
  }
  // Marked in use while it is open here, by a mark beside it and by a lock
  // on the file itself (so a link to it from another folder is seen too); a
  // mark or lock another running program holds is told, and the catalog
  // opened only if the user goes on.
  const std::string markPath = CatalogPath(name, ".VYK");
  const bool sameMark = dos::HostPath(markPath) == s.catalogMark.HostPath();
  dos::InUseMark mark;
  bool marked = false;
  if (!sameMark || !s.catalogMark.HoldsFile(path)) {
    long heldBy = 0;
    std::string since;
    dos::InUseMark& taking = sameMark ? s.catalogMark : mark;
    bool inUseElsewhere =
        !sameMark && !mark.Take(markPath, platform::FormatDateTime(platform::clock().Now()), heldBy, since);
    if (!inUseElsewhere && !taking.TakeFile(path, heldBy)) {
      inUseElsewhere = true;
      if (!sameMark) mark.Release();  // the file is another program's: no mark of ours for it
    }
    if (inUseElsewhere && !OpenAlthoughInUse(name, heldBy, since)) {
      file.Close();
      return false;
    }
    marked = !sameMark;
  }
  s.knownFiles[dos::HostPath(path)] = dos::StampOf(path);
  platform::DateTime stamp = s.lastUpdate;
  dos::FileTime(path, stamp);
  // Unsaved changes of this catalog kept aside by a program that no longer
  // runs: offered first. Recovered, the catalog keeps its name and stays
  // modified.
  const std::string copy = recovery::OfferCatalogCopies(name, platform::UpperCase(name) + ".VYD");
  bool recovered = false;
  if (!copy.empty()) {
    file.Close();
    recovered = file.Open(copy) == dos::kOk;
    if (!recovered && file.Open(path) != dos::kOk) {
      ui::ShowError("File Not Found!", "Returning to Current Database.");
      return false;
    }
  }

  // The catalog in memory keeps its name and its mark when the file
  // could not be read.
  if (!ReplaceCatalog(s, file, recovered, stamp)) {
    s.catalogFileName = previousName;
    return false;
  }
  if (marked) s.catalogMark = std::move(mark);
  recovery::CatalogOpened(name);
  s.catalogDiskName = name;
  return true;
}

bool OpenDemoCatalog(AppState& s) {
  const std::string path = CatalogPath("DEMO", ".VYD");
  if (!dos::Exists(path)) {
    const std::string installed = platform::InstalledDataFile("DEMO.VYD");
    if (installed.empty()) {
      ui::ShowError("The example catalog DEMO.VYD", "is not installed.");
      return false;
    }
    if (dos::CopyFile(installed, path, dos::CopyMode::kNewFileOnly) != dos::kOk && !dos::Exists(path)) {
      ui::ShowError("File or Drive is Write Protected.", "DEMO.VYD NOT copied.");
      return false;
    }
  }
  if (!OpenCatalogNamed(s, "DEMO")) return false;
  if (s.firstArtist) {
    artists::DrawArtistPage(s.firstArtist, s.artistPage, s.artistForm);
    if (s.currentArtist) artists::DrawCurrentCell(s, true);
  }
  return true;
}

bool RecoverUnnamedCatalog(AppState& s) {
  if (!s.catalogFileName.empty()) return false;
  const std::string copy = recovery::OfferCatalogCopies("", "an unnamed catalog");
  if (copy.empty()) return false;
  dos::TextReader file(dos::TextReader::kDosLine);
  if (file.Open(copy) != dos::kOk) return false;
  if (!ReplaceCatalog(s, file, true, s.lastUpdate)) return false;
  recovery::CatalogOpened("");
  s.pageTopArtist = s.firstArtist;
  if (s.firstArtist) {
    artists::DrawArtistPage(s.firstArtist, s.artistPage, s.artistForm);
    artists::DrawCurrentCell(s, true);
  }
  return true;
}

void SaveCatalog(AppState& s) {
  // The name typed for a save is not kept: the next prompt offers the
  // catalog's own name again.
  std::string name = s.catalogFileName.str();
  ui::AskFileName(config::Config().databaseDir.str(), "Enter name of file to save and press enter.",
                  "Save Music Database File", ".VYD", "Saving File...", name);
  // Blanks alone, or nothing, name no file: a hidden ".VYD" is never
  // written, and the catalog stays as unsaved as it was.
  if (name.find_first_not_of(' ') == std::string::npos) {
    ui::ShowStatus("");
    return;
  }
  std::string path = CatalogPath(name, ".VYD");
  dos::RemoveStaleTempFiles(config::Config().databaseDir.str());
  if (!MayOverwrite(s, name, path) || !MayPartLinks(name, path)) return;
  // A name that may not be written (a link planted in a shared folder) is
  // refused before the backup copies anything.
  if (dos::WriteTargetCheck(path) != dos::kOk) {
    ui::ShowError("File or Drive is Write Protected.", "Database NOT Saved.");
    return;
  }

  const std::string backupPath = CatalogPath(name, ".VYB");
  const bool backedUp = config::Config().backupCatalog && dos::Exists(path);
  if (backedUp) {
    ui::ShowStatus("Saving Backup to " + name + ".VYB...");
    catalog::BackupResult backup = catalog::MakeBackupBeforeSave(path, backupPath);
    if (backup.oldBackupNotRemoved)
      ui::ShowError("Error saving Backup File.", "Old Backup Write Protected.");
    if (backup.notSaved) ui::ShowError("Can't write to Backup File!", "Backup NOT Saved.");
  }

  // The catalog in use here, saved under its own name, stays held: the new
  // file is locked before it takes the name.
  const bool heldHere = s.catalogMark.HoldsFile(path);
  SaveProgress progress;
  catalog::WriteResult result = catalog::WriteCatalogFile(
      path, s.firstArtist, progress, catalog::FileOwner::kUser, heldHere ? &s.catalogMark.FileHeld() : nullptr);
  if (backedUp && result.end != catalog::WriteEnd::kWritten) catalog::SeparateBackup(path, backupPath);
  if (result.end == catalog::WriteEnd::kNotCreated) {
    ui::ShowError("File or Drive is Write Protected.", "Database NOT Saved.");
    return;
  }
  if (result.end == catalog::WriteEnd::kWriteFailed) {
    ui::ShowError("Drive Full or Write Protected.", "Database NOT Saved.");
    return;
  }

  s.knownFiles[dos::HostPath(path)] = dos::StampOf(path);
  s.catalogDiskName = name;
  recovery::DropCatalogCopy(name);
  platform::DateTime today = platform::clock().Now();
  s.lastUpdate.year = today.year;
  s.lastUpdate.month = today.month;
  s.lastUpdate.day = today.day;
  if (s.windowMode == kArtistWindowMode) artists::ShowLastUpdate(s.lastUpdate);
  ui::ShowCatalogModified(false);
}

}  // namespace app
