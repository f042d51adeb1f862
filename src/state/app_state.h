// Everything the program knows about the current catalog, the cursor positions
// in the windows, the mix tape being planned and the search state. Created by
// the main block and handed by reference to every window loop.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "catalog/records.h"
#include "mixtape/mix_tape.h"
#include "platform/clock.h"
#include "platform/dos_file.h"
#include "platform/fixed_string.h"
#include "search/search_result.h"
#include "ui/field_table.h"
#include "ui/menu.h"

// Which loop owns the keyboard.
enum WindowMode : int16_t {
  kReleaseWindowMode = 1,
  kArtistWindowMode = 2,
  kMixWindowMode = 4,
  kSearchMode = 5,
};

constexpr int kArtistsPerPage = 14;

// A window that shows the catalog's records and ends with them: Open and New
// tell it before the catalog goes.
class CatalogView {
 public:
  // Closes the window when it is the top one (true then); the view's loop ends
  // as soon as it has the keyboard again.
  virtual bool EndWithCatalog() = 0;

 protected:
  ~CatalogView() = default;
};

struct AppState {
  // Also makes the catalog's records report a lack of memory in the box.
  AppState();
  // Releases whatever the run still holds: the catalog and the mix tape.
  ~AppState();
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  ui::MenuTree menuTree;
  catalog::ArtistRec* firstArtist = nullptr;
  catalog::ArtistRec* pageTopArtist = nullptr;
  catalog::ArtistRec* currentArtist = nullptr;
  int16_t artistColumn = 1;
  int16_t artistRow = 1;
  int16_t artistPage = 1;
  platform::DateTime lastUpdate;
  ui::FieldTable artistForm;
  ui::FieldTable releaseForm;
  ui::FieldTable mixForm;
  ui::FieldTable searchForm;
  catalog::ReleaseRec* currentRelease = nullptr;
  catalog::SongRec* currentSong = nullptr;
  int16_t releaseField = 1;
  int16_t windowMode = kArtistWindowMode;
  bool quitRequested = false;
  FixedString<255> catalogFileName;
  // The name the catalog in memory was last opened or saved under, empty for
  // one never read or written since it was made (the prompts still offer
  // catalogFileName): the web page is titled by it.
  FixedString<255> catalogDiskName;
  mixtape::MixTape* mixTape = nullptr;
  int16_t mixSide = 1;
  FixedString<255> mixFileName = "UNTITLED";
  search::SearchResult* searchResults = nullptr;
  FixedString<22> searchKey;
  int16_t searchField = 1;
  // Search mode while it runs.
  CatalogView* searchView = nullptr;
  // The catalog open here is marked in use while it is.
  platform::dos::InUseMark catalogMark;
  // How each catalog file this program read or wrote looked then (by host
  // path): a save never overwrites silently one that changed since.
  std::map<std::string, platform::dos::FileStamp> knownFiles;
};

// Makes a record that cannot be made show the error box ("Not Enough
// Memory!", for an artist "Not Enough Memory") and hands the window kit the
// configured field colours. Done by every AppState.
void InstallStateReports();

namespace search {

// The hits of AppState freed: called wherever the records they point at can
// go or move (Open, New, a sort, deleting an artist, release or song).
void ClearSearchResults(AppState& s);

}  // namespace search
