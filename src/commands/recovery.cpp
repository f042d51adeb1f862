#include "commands/recovery.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catalog/catalog_file.h"
#include "catalog/swap_file.h"
#include "config/program_config.h"
#include "mixtape/mix_file.h"
#include "mixtape/mix_tape.h"
#include "platform/clock.h"
#include "platform/dos_file.h"
#include "platform/file_lock.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/signals.h"
#include "platform/text.h"
#include "state/app_state.h"
#include "ui/message_box.h"
#include "ui/status_line.h"

namespace recovery {

namespace {

namespace dos = platform::dos;
using SteadyClock = std::chrono::steady_clock;

constexpr auto kLatest = std::chrono::seconds(30);
// ~NAME, then ~NAME~2 ... ~NAME~9 for the programs that come after.
constexpr int kCopyNames = 9;

// How far one document's changes have been kept aside, and where.
struct Copy {
  unsigned long changes = 0;       // the indicator's count last kept
  SteadyClock::time_point since{};  // when a change not kept yet was first seen
  bool waiting = false;             // a change not kept yet is known
  bool failureShown = false;
  std::optional<std::string> name;  // the document's file name; unset: the one in AppState
  dos::FileStamp began;             // the version of that file the changes began from
  std::string path;                 // this program's copy, empty until written
  dos::FileLock lock;               // held on it while this program runs
  std::string offeredPath;          // taken by the last offer, until the document is replaced
  dos::FileLock offered;
};

Copy g_catalog, g_mix;

// Writes the document to the path (a new file only, or over the one this
// program holds there), keeping it locked: 0 or a DOS error code.
using WriteFn = std::function<int(const std::string& path, dos::FileLock& lock, bool newOnly)>;

std::string CatalogName(const AppState& s) { return g_catalog.name ? *g_catalog.name : s.catalogFileName.str(); }
std::string MixName(const AppState& s) { return g_mix.name ? *g_mix.name : s.mixFileName.str(); }

std::string CatalogFilePath(const std::string& name) {
  return name.empty() ? std::string() : dos::PathIn(config::Config().databaseDir.str(), name + ".VYD");
}
std::string MixFilePath(const std::string& name) {
  return dos::PathIn(config::Config().mixTapeDir.str(), (name.empty() ? "UNTITLED" : name) + ".VYT");
}

std::vector<std::string> CopyNames(const std::string& first) {
  const size_t dot = first.rfind('.');
  std::vector<std::string> names{first};
  for (int n = 2; n <= kCopyNames; ++n)
    names.push_back(first.substr(0, dot) + "~" + std::to_string(n) + first.substr(dot));
  return names;
}

// What a copy notes of the file it began from: which file, its size and its
// last change; "vinylary 1" alone for a document without a file.
std::string NoteOf(const dos::FileStamp& began) {
  std::string note = "vinylary 1";
  if (!began.exists) return note;
  char buf[128];
  std::snprintf(buf, sizeof buf, " %llu %llu %lld %lld", static_cast<unsigned long long>(began.device),
                static_cast<unsigned long long>(began.inode), static_cast<long long>(began.size),
                static_cast<long long>(began.changedNs));
  return note + buf;
}

// The version a note names; false when the note names none.
bool BeganFrom(const std::string& note, dos::FileStamp& began) {
  unsigned long long device = 0, inode = 0;
  long long size = 0, changed = 0;
  if (std::sscanf(note.c_str(), "vinylary 1 %llu %llu %lld %lld", &device, &inode, &size, &changed) != 4)
    return false;
  began.exists = true;
  began.device = device;
  began.inode = inode;
  began.size = size;
  began.changedNs = changed;
  return true;
}

bool WriteCopy(Copy& c, const std::string& firstName, const WriteFn& write) {
  const std::vector<std::string> names = CopyNames(firstName);
  const bool ownName = std::find(names.begin(), names.end(), c.path) != names.end();
  if (ownName && c.lock.Held() && c.lock.IsFileAt(c.path)) {
    if (write(c.path, c.lock, false) != dos::kOk) return false;
    c.lock.SetNote(NoteOf(c.began));
    return true;
  }
  // No copy yet, or its name is no longer this program's (removed, or taken
  // by something else): the first free name, never over what is there.
  c.lock.Release();
  c.path.clear();
  for (const std::string& n : names) {
    if (dos::NameTaken(n)) continue;  // a file, a link, anything: never written over
    const int rc = write(n, c.lock, true);
    if (rc == dos::kOk) {
      c.path = n;
      c.lock.SetNote(NoteOf(c.began));
      return true;
    }
    if (rc != dos::kAccessDenied) return false;  // came meanwhile: the next name
  }
  return false;
}

int WriteCatalogCopy(AppState& s, const std::string& path, dos::FileLock& lock, bool newOnly) {
  // No box while a copy is written: what the paging layer would report is
  // only a copy that could not be made.
  const catalog::SwapReports reports = catalog::CurrentSwapReports();
  catalog::SetSwapReports({[](const std::string&, const std::string&) {},
                           [](int, const std::string&, const std::string&) {}});
  catalog::WriteProgress quiet;
  catalog::WriteResult result =
      catalog::WriteCatalogFile(path, s.firstArtist, quiet, catalog::FileOwner::kProgram, &lock, newOnly);
  catalog::SetSwapReports(reports);
  if (result.end == catalog::WriteEnd::kWritten) return dos::kOk;
  return result.error != dos::kOk ? result.error : dos::kDiskWriteError;
}

int WriteMixCopy(AppState& s, const std::string& path, dos::FileLock& lock, bool newOnly) {
  dos::TextWriter file;
  int rc = file.CreatePrivate(path);
  if (rc == dos::kOk && !file.Write(mixtape::MixTapeBytes(*s.mixTape))) rc = file.Error();
  if (rc == dos::kOk) rc = newOnly ? file.CommitNew(&lock) : file.Commit(&lock);
  if (rc != dos::kOk) file.Abandon();
  return rc;
}

void Keep(Copy& c, const ui::ModifiedState& state, KeepWhen when, const std::function<bool()>& write) {
  if (!state.on || state.changes == c.changes) {
    if (!state.on) c.changes = state.changes;
    c.waiting = false;
    return;
  }
  const auto now = SteadyClock::now();
  if (!c.waiting) {
    c.waiting = true;
    c.since = now;
  }
  if (when == KeepWhen::kKeyWait && now - c.since < kLatest) return;
  if (write()) {
    c.changes = state.changes;
    c.waiting = false;
    c.failureShown = false;
  } else if (!c.failureShown && platform::HasMachine()) {
    c.failureShown = true;
    ui::ShowStatus("Unsaved changes not kept aside; trying again.");
  }
}

// After a save: the copy goes, and with it the lock.
void Drop(Copy& c, const std::string& savedName, const std::string& savedPath, const ui::ModifiedState& state) {
  if (c.lock.Held() && !c.path.empty() && c.lock.IsFileAt(c.path)) dos::Remove(c.path);
  c.lock.Release();
  c.path.clear();
  c.name = savedName;
  c.began = dos::StampOf(savedPath);
  c.changes = state.changes;
  c.waiting = false;
  c.failureShown = false;
}

// The document replaced: the copy kept so far is left, free, for its own
// file; the one the offer took is this program's from now on.
void Replaced(Copy& c, const std::string& name, const std::string& filePath, const ui::ModifiedState& state) {
  c.lock.Release();
  c.path.clear();
  if (c.offered.Held()) {
    c.lock = std::move(c.offered);
    c.path = c.offeredPath;
  }
  c.offeredPath.clear();
  c.name = name;
  dos::FileStamp began;
  if (!filePath.empty()) began = dos::StampOf(filePath);
  // A recovered copy keeps what it began from.
  if (!c.lock.Held() || !BeganFrom(c.lock.Note(), c.began)) c.began = began;
  c.changes = state.changes;
  c.waiting = false;
  c.failureShown = false;
}

std::string Dated(const std::string& copyPath) {
  const size_t dot = copyPath.rfind('.');
  return copyPath.substr(0, dot) + platform::DatedSuffix(platform::clock().Now()) + copyPath.substr(dot);
}

// The offer of one copy held in `lock`.
bool Offer(const std::string& filePath, const std::string& copyPath, const std::string& shownName,
           const dos::FileLock& lock) {
  const std::string note = lock.Note();
  const dos::FileStamp file = filePath.empty() ? dos::FileStamp{} : dos::StampOf(filePath);
  bool changedSince = false;
  if (note.rfind("vinylary ", 0) != 0) {
    // A copy that does not say what it began from: only when newer than the file.
    dos::FileStamp copy = dos::StampOf(copyPath);
    if (file.exists && copy.changedNs <= file.changedNs) return false;
  } else if (dos::FileStamp began; BeganFrom(note, began)) {
    changedSince = !(file == began);
  }
  platform::DateTime when;
  dos::FileTime(copyPath, when);
  ui::ShowInfo("Unsaved changes of " + shownName, "from " + platform::FormatDateTime(when),
               changedSince ? "were kept aside; the file changed since." : "were kept aside.");
  if (ui::AskYesNo("Recover them?")) return true;
  dos::Rename(copyPath, Dated(copyPath));
  return false;
}

std::string OfferCopies(Copy& c, const std::string& filePath, const std::string& firstName,
                        const std::string& shownName) {
  c.offered.Release();
  c.offeredPath.clear();
  for (const std::string& n : CopyNames(firstName)) {
    dos::FileLock lock;
    if (c.lock.Held() && !c.path.empty() && c.path == n && c.lock.IsFileAt(n)) {
      // This program's own copy of the document about to be replaced is
      // offered as well: it holds what reopening would drop.
      lock = std::move(c.lock);
      c.path.clear();
    } else if (dos::TakeOwnFile(n, lock) != dos::OwnFile::kFree) {
      continue;
    }
    if (Offer(filePath, n, shownName, lock)) {
      c.offered = std::move(lock);
      c.offeredPath = n;
      return n;
    }
  }
  return {};
}

}  // namespace

std::string CatalogRecoveryPath(const std::string& catalogName) {
  const std::string base = catalogName.empty() ? "NONAME" : catalogName;
  return dos::PathIn(config::Config().databaseDir.str(), "~" + base + ".VYD");
}

std::string MixRecoveryPath(const std::string& mixName) {
  const std::string base = mixName.empty() ? "UNTITLED" : mixName;
  return dos::PathIn(config::Config().mixTapeDir.str(), "~" + base + ".VYT");
}

void KeepCatalogAside(AppState& s, KeepWhen when) {
  Keep(g_catalog, ui::CatalogModifiedState(), when, [&s] {
    return WriteCopy(g_catalog, CatalogRecoveryPath(CatalogName(s)),
                     [&s](const std::string& path, dos::FileLock& lock, bool newOnly) {
                       return WriteCatalogCopy(s, path, lock, newOnly);
                     });
  });
}

void KeepMixAside(AppState& s, KeepWhen when) {
  if (!s.mixTape) return;
  Keep(g_mix, ui::MixModifiedState(), when, [&s] {
    return WriteCopy(g_mix, MixRecoveryPath(MixName(s)),
                     [&s](const std::string& path, dos::FileLock& lock, bool newOnly) {
                       return WriteMixCopy(s, path, lock, newOnly);
                     });
  });
}

void DropCatalogCopy(const std::string& savedName) {
  Drop(g_catalog, savedName, CatalogFilePath(savedName), ui::CatalogModifiedState());
}

void DropMixCopy(const std::string& savedName) {
  Drop(g_mix, savedName, MixFilePath(savedName), ui::MixModifiedState());
}

bool OfferRecovery(const std::string& filePath, const std::string& copyPath, const std::string& shownName) {
  dos::FileLock lock;
  if (dos::TakeOwnFile(copyPath, lock) != dos::OwnFile::kFree) return false;
  return Offer(filePath, copyPath, shownName, lock);
}

std::string OfferCatalogCopies(const std::string& name, const std::string& shownName) {
  return OfferCopies(g_catalog, CatalogFilePath(name), CatalogRecoveryPath(name), shownName);
}

std::string OfferMixCopies(const std::string& name, const std::string& shownName) {
  return OfferCopies(g_mix, MixFilePath(name), MixRecoveryPath(name), shownName);
}

void CatalogOpened(const std::string& name) {
  Replaced(g_catalog, name, CatalogFilePath(name), ui::CatalogModifiedState());
}

void MixOpened(const std::string& name) { Replaced(g_mix, name, MixFilePath(name), ui::MixModifiedState()); }

void InstallRecovery(AppState& s) {
  platform::KeyWaitWork work;
  // The callbacks hold s by reference, so s must live until WithdrawRecovery has replaced them.
  work.beforeWait = [&s] {
    KeepCatalogAside(s, KeepWhen::kKeyWait);
    KeepMixAside(s, KeepWhen::kKeyWait);
  };
  work.idle = [&s] {
    KeepCatalogAside(s, KeepWhen::kIdle);
    KeepMixAside(s, KeepWhen::kIdle);
  };
  work.idleMs = 2000;
  platform::SetKeyWaitWork(std::move(work));
  platform::SetLastWork([&s] {
    KeepCatalogAside(s, KeepWhen::kNow);
    KeepMixAside(s, KeepWhen::kNow);
  });
}

void WithdrawRecovery() {
  platform::SetKeyWaitWork({});
  platform::SetLastWork({});
}

}  // namespace recovery
