// Everything the program knows about the current catalog, the cursor positions
// in the windows, the mix tape being planned and the search state. Created by
// the main block and handed by reference to every window loop.
#pragma once
#include <cstdint>

#include "catalog/records.h"
#include "mixtape/mix_tape.h"
#include "platform/clock.h"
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
  // Grows whenever Open or New replaces the catalog: a window loop nested
  // under another (a mix tape window over a release window) tells by it that
  // the records it was showing are gone.
  uint32_t catalogGeneration = 0;
  FixedString<255> catalogFileName;
  mixtape::MixTape* mixTape = nullptr;
  int16_t mixSide = 1;
  FixedString<255> mixFileName = "UNTITLED";
  search::SearchResult* searchResults = nullptr;
  FixedString<22> searchKey;
  int16_t searchField = 1;
  // While search mode runs: its window's place on the window stack (0 once
  // closed), and whether Open or New replaced the catalog under it.
  int16_t searchWindowLevel = 0;
  bool searchCatalogReplaced = false;
};
