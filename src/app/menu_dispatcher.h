// Maps a menu choice to its command, checks that it may run in the calling
// window, runs it and tells the window what it did.
#pragma once
#include "state/command_result.h"
#include "ui/menu.h"

struct AppState;

namespace app {

// The commands of the menu bar, in the order of their drop-downs: File, Search,
// Sort and Mix. MENU.DAT's wording is free; the order is what binds.
enum class MenuCommand {
  kNone,
  kOpen, kSave, kNew, kStatistics, kReport, kCdLabel, kSaveConfig, kShell, kQuit,
  kCdInsert, kWebPage,  // after the File menu's described commands
  kImportFolder,        // a new catalog from a folder of music files
  kSearch,
  kSortArtistsByName, kSortArtistsByStyle,
  kSortReleasesByTitle, kSortReleasesByYear, kSortReleasesByMedia, kSortReleasesByLength,
  kSortReleasesByQuality, kSortReleasesByCatalogNumber,
  kEditMix, kEraseMix, kLoadMix, kSaveMix, kPrintMixLabel,
  kAddSong, kAddSongSide1, kAddSongSide2, kAddRelease, kAddReleaseSide1, kAddReleaseSide2,
  kPrintJCard,  // after the Mix menu's described commands
};

// The command a choice names; kNone for nothing chosen or a line past the list.
MenuCommand CommandOf(ui::MenuChoice choice);

// nestedView: the caller is the release window or the search mode.
CommandResult DispatchMenuCommand(AppState& s, bool nestedView);
// The command of one choice, as run after the menu has closed.
CommandResult RunMenuCommand(AppState& s, bool nestedView, ui::MenuChoice choice);
// Hands the windows this dispatcher for their F10.
void InstallMenuDispatcher();

}  // namespace app
