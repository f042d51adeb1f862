// Nothing typed is lost: while the catalog or the mix tape is modified, a
// recovery copy of it is kept aside (an ordinary file of its kind, its owner's
// only), written when the keyboard has been idle a while after a change, at
// the latest every 30 seconds while changes keep coming, and at once at every
// end that leaves unsaved changes. Opening the file again offers it back.
#pragma once
#include <string>

struct AppState;

namespace recovery {

// ~NAME.VYD beside the catalog (~NONAME.VYD in the database directory for one
// never named); ~NAME.VYT beside the mix tape.
std::string CatalogRecoveryPath(const std::string& catalogName);
std::string MixRecoveryPath(const std::string& mixName);

enum class KeepWhen {
  kKeyWait,  // a key is awaited: only changes 30 s old or more
  kIdle,     // the keyboard has been idle: every change not kept yet
  kNow,      // an end that leaves unsaved changes
};
// Writes the copies that are due. Never shows a box and never changes the
// indicators; a failure is said once on the status row and tried again later.
void KeepCatalogAside(AppState& s, KeepWhen when);
void KeepMixAside(AppState& s, KeepWhen when);

// After a save that succeeded: the copy is no longer needed.
void DropCatalogCopy(const std::string& catalogName);
void DropMixCopy(const std::string& mixName);

// Before a file is read: a recovery copy newer than the file (or one without
// a file) is offered in a box naming its date and time. True on Yes: read the
// copy. On No the copy is kept aside under a dated name and false returned.
bool OfferRecovery(const std::string& filePath, const std::string& copyPath,
                   const std::string& shownName);

// The keyboard's idle work and the work of an end by signal or by the
// terminal going away; Withdraw takes them back.
void InstallRecovery(AppState& s);
void WithdrawRecovery();

}  // namespace recovery
