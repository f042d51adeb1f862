// Nothing typed is lost: while the catalog or the mix tape is modified, a
// recovery copy of it is kept aside (an ordinary file of its kind, its owner's
// only), written when the keyboard has been idle a while after a change, at
// the latest every 30 seconds while changes keep coming, and at once at every
// end that leaves unsaved changes. Opening the file again offers it back.
//
// A copy belongs to the program that writes it: held locked while it runs, so
// no other program offers it, renames it or writes over it. The first program
// on a catalog writes ~NAME.VYD; a second one on the same catalog (or a
// second unnamed catalog in the folder) takes the next free name, ~NAME~2.VYD
// up to ~NAME~9.VYD. Each copy notes which version of the file it began from,
// so the offer can tell that the file has changed since.
#pragma once
#include <string>

struct AppState;

namespace recovery {

// The first name of a copy: ~NAME.VYD beside the catalog (~NONAME.VYD in the
// database directory for one never named); ~NAME.VYT beside the mix tape.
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

// After a save under `savedName` that succeeded: this program's own copy is
// no longer needed, whatever name it has; the changes that follow are kept as
// the saved file's.
void DropCatalogCopy(const std::string& savedName);
void DropMixCopy(const std::string& savedName);

// The copy at copyPath offered before its file is read, in a box naming its
// date and time, when it is this user's own plain file that no running
// program holds. A copy that notes what it began from is offered whatever the
// time stamps say (and the box tells when the file changed since); one
// without that note only when it is newer than the file (or has none). True
// on Yes: read the copy. On No the copy is kept aside under a dated name and
// false returned.
bool OfferRecovery(const std::string& filePath, const std::string& copyPath,
                   const std::string& shownName);

// Every copy of the catalog `name` ("" for an unnamed one) offered in turn as
// above; the path of the one taken, else empty. The one taken becomes this
// program's own copy once CatalogOpened follows.
std::string OfferCatalogCopies(const std::string& name, const std::string& shownName);
std::string OfferMixCopies(const std::string& name, const std::string& shownName);

// The catalog in memory has been replaced: by the file `name` (Open), by the
// copy the last offer took, or by a new empty catalog ("", kept as an unnamed
// one's). The copy kept so far stays, free, for the file it belongs to.
void CatalogOpened(const std::string& name);
void MixOpened(const std::string& name);

// The keyboard's idle work and the work of an end by signal or by the
// terminal going away; Withdraw takes them back.
void InstallRecovery(AppState& s);
void WithdrawRecovery();

}  // namespace recovery
