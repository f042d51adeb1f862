/*
 * Keeps recovery copies of the modified catalog and mix tape and offers them back. InstallRecovery
 * hooks both Keep functions into the keyboard wait and the program's last work; each call compares
 * the indicator's change count with the count last kept and writes only when they differ. That
 * bookkeeping lives in g_catalog and g_mix, which the Drop functions also bring up to date.
 * OfferRecovery goes by file times and does not use it.
 */
#include "commands/recovery.h"

#include <unistd.h>

#include <chrono>
#include <string>

#include "catalog/catalog_file.h"
#include "catalog/swap_file.h"
#include "config/program_config.h"
#include "mixtape/mix_file.h"
#include "mixtape/mix_tape.h"
#include "platform/clock.h"
#include "platform/dos_file.h"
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

// How far one document's changes have been kept aside.
struct Kept {
  unsigned long changes = 0;       // the indicator's count last kept
  SteadyClock::time_point since{};  // when a change not kept yet was first seen
  bool waiting = false;             // a change not kept yet is known
  bool failureShown = false;
};

Kept g_catalog, g_mix;

bool WriteCatalogCopy(AppState& s) {
  const std::string path = CatalogRecoveryPath(s.catalogFileName.str());
  // No box while a copy is written: what the paging layer would report is
  // only a copy that could not be made.
  const catalog::SwapReports reports = catalog::CurrentSwapReports();
  // The reports are program-wide, so they are silenced for this write and put back before
  // returning. The empty ioErrorExit matters most, since the installed one ends the program.
  catalog::SetSwapReports({[](const std::string&, const std::string&) {},
                           [](int, const std::string&, const std::string&) {}});
  catalog::WriteProgress quiet;
  catalog::WriteResult result = catalog::WriteCatalogFile(path, s.firstArtist, quiet, catalog::FileOwner::kProgram);
  catalog::SetSwapReports(reports);
  return result.end == catalog::WriteEnd::kWritten;
}

bool WriteMixCopy(AppState& s) {
  // Without a tape there is nothing to write, and true lets Keep mark the changes as kept.
  if (!s.mixTape) return true;
  const std::string path = MixRecoveryPath(s.mixFileName.str());
  dos::TextWriter file;
  bool written = file.CreatePrivate(path) == dos::kOk && file.Write(mixtape::MixTapeBytes(*s.mixTape)) &&
                 file.Commit() == dos::kOk;
  if (!written) file.Abandon();
  return written;
}

// The time in since is set when the first unkept change is seen and is not moved by later ones, so
// steady typing cannot put the copy off. With a change seen at 0 s, a kKeyWait call at 12 s
// returns and one at 30 s writes. A failed write leaves waiting and since alone, so a later call
// tries again.
void Keep(Kept& kept, const ui::ModifiedState& state, KeepWhen when, AppState& s,
          bool (*write)(AppState&)) {
  if (!state.on || state.changes == kept.changes) {
    // With the indicator off the present count becomes the base line, so that only later changes
    // make a copy due.
    if (!state.on) kept.changes = state.changes;
    kept.waiting = false;
    return;
  }
  const auto now = SteadyClock::now();
  if (!kept.waiting) {
    kept.waiting = true;
    kept.since = now;
  }
  if (when == KeepWhen::kKeyWait && now - kept.since < kLatest) return;
  if (write(s)) {
    kept.changes = state.changes;
    kept.waiting = false;
    kept.failureShown = false;
  } else if (!kept.failureShown && platform::HasMachine()) {
    kept.failureShown = true;
    ui::ShowStatus("Unsaved changes could not be kept aside; trying again.");
  }
}

// Puts the suffix before the last dot, so that the copy keeps its extension. The path must contain
// a dot, since the second substr throws on npos.
std::string Dated(const std::string& copyPath) {
  const size_t dot = copyPath.rfind('.');
  return copyPath.substr(0, dot) + platform::DatedSuffix(platform::clock().Now()) +
         copyPath.substr(dot);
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
  Keep(g_catalog, ui::CatalogModifiedState(), when, s, WriteCatalogCopy);
}

void KeepMixAside(AppState& s, KeepWhen when) {
  Keep(g_mix, ui::MixModifiedState(), when, s, WriteMixCopy);
}

void DropCatalogCopy(const std::string& catalogName) {
  const std::string path = CatalogRecoveryPath(catalogName);
  if (dos::Exists(path)) dos::Remove(path);
  // Counted as kept, so that no new copy is written for changes the saved file already holds.
  g_catalog.changes = ui::CatalogModifiedState().changes;
  g_catalog.waiting = false;
}

void DropMixCopy(const std::string& mixName) {
  const std::string path = MixRecoveryPath(mixName);
  if (dos::Exists(path)) dos::Remove(path);
  g_mix.changes = ui::MixModifiedState().changes;
  g_mix.waiting = false;
}

bool OfferRecovery(const std::string& filePath, const std::string& copyPath,
                   const std::string& shownName) {
  dos::FileStamp copy = dos::StampOf(copyPath);
  if (!copy.exists) return false;
  dos::FileStamp file = filePath.empty() ? dos::FileStamp{} : dos::StampOf(filePath);
  // Equal times count as not newer: with the file at 500, a copy at 500 is passed over and one at
  // 501 is offered.
  if (file.exists && copy.changedNs <= file.changedNs) return false;
  platform::DateTime when;
  dos::FileTime(copyPath, when);
  ui::ShowInfo("Unsaved changes of " + shownName, "from " + platform::FormatDateTime(when),
               "were kept aside.");
  if (ui::AskYesNo("Recover them?")) return true;
  // Under the dated name the refused copy is not found here again, and the next recovery copy does
  // not overwrite it.
  dos::Rename(copyPath, Dated(copyPath));
  return false;
}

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
