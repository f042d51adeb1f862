/*
 * Runs one visit of the search window: draws it, reads keys until Escape, quit or the loss of the
 * catalog, then gives the caller's place back. The criteria and the hits stay in the program
 * state, where nested windows and menu commands can change them; the highlight, the current hit
 * and the scroll position belong to the visit. A move takes the highlight off the old place,
 * changes the visit's state and highlights the new place. Following a hit opens the release window
 * on its records, and Resume then rebuilds the screen from what is left.
 */
#include "windows/search_mode.h"

#include <string>
#include <utility>
#include <vector>

#include "catalog/records.h"
#include "catalog/swap_file.h"
#include "commands/mix_tape_commands.h"
#include "commands/print_commands.h"
#include "commands/report_commands.h"
#include "config/program_config.h"
#include "mixtape/mix_tape.h"
#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "reports/cd_label.h"
#include "search/search_match.h"
#include "search/search_result.h"
#include "state/app_state.h"
#include "ui/field_table.h"
#include "ui/help_viewer.h"
#include "ui/line_editor.h"
#include "ui/message_box.h"
#include "ui/status_line.h"
#include "ui/window_kit.h"
#include "windows/artist_window.h"
#include "windows/release_window.h"
#include "windows/search_fields.h"
#include "windows/window_menu.h"

namespace search {

namespace {

namespace key = platform::key;
using catalog::ArtistRec;
using catalog::ReleaseRec;
using catalog::SongRec;

// Window geometry.
constexpr int kWindowTop = 4;
constexpr int kWindowLeft = 3;
constexpr int kWindowHeight = 19;
constexpr int kWindowWidth = 76;
constexpr int kFirstListRow = 8;
constexpr int kListRows = 12;
constexpr int kNumberColumn = 5;
constexpr int kRowTextColumn = 9;
constexpr int kRowTextWidth = 68;  // columns 9-76
constexpr int kHeadingRow = 7;
// The last column of the row text (9 + 68 - 1), so a scroll mark shares its cell with the end of
// the column that starts at 71 and is six wide.
constexpr int kMarkColumn = 76;
constexpr int kHintRow = 21;
constexpr int kHelpTopic = 7;

constexpr uint8_t kUpMark = 30;
constexpr uint8_t kDownMark = 31;
constexpr char kCutMark = 16;

// The release window's labels as the configuration names them.
constexpr int kYearLabel = 1;
constexpr int kReleaseLabel = 2;
constexpr int kUserField1Label = 4;
constexpr int kSongLabel = 10;
constexpr int kWriterLabel = 11;
constexpr int kLengthLabel = 12;

// Where the highlight stands. The values are compared for equality and not combined; the moves
// take whatever is neither Key nor Field as the list.
enum Place { kOnKey = 1, kOnField = 2, kOnList = 4 };

uint8_t Attr(int role) { return config::RoleAttr(role); }

// Entries count from 1: the year label, entry 1, is releaseFields[0]. There is no range check, so
// callers pass the constants above.
std::string ReleaseLabel(int entry) {
  return config::Config().releaseFields[static_cast<size_t>(entry - 1)].label.str();
}

int EntryColumn(const AppState& s, int entry) {
  const ui::ScreenField* f = ui::FieldAt(s.searchForm, entry);
  return f ? f->column : 0;
}

// One runner for the whole program, created on first use, so it can be set at any time. While it
// is empty the real release window is used.
ReleaseWindowRunner& Runner() {
  static ReleaseWindowRunner runner;
  return runner;
}

// A runner that has been set takes the release window's place, and its visit is reported as
// kNothingChanged whatever it did.
CommandResult RunReleaseWindowFromSearch(AppState& s) {
  if (!Runner()) return releases::RunReleaseWindow(s, true);
  Runner()(s, true);
  return CommandResult::kNothingChanged;
}

// The field the listed hits were found with; the chosen field while there are none.
int ListField(const AppState& s) { return s.searchResults ? s.searchResults->field : s.searchField; }

// The release count as the artist window shows it.
int ReleaseCountOf(const ArtistRec* artist) {
  // With the swap file in use an artist's releases may be out of memory, where counting the list
  // would miss them; the stored count is taken instead. The artist must not be null.
  if (config::Config().useSwapFile) return artist->swappedReleaseCount;
  return catalog::CountReleases(artist);
}

// A number right-aligned in two places.
std::string Pad2(int n) {
  // 7 gives " 7" and 12 gives "12"; longer numbers come back whole.
  std::string t = std::to_string(n);
  return t.size() < 2 ? std::string(2 - t.size(), ' ') + t : t;
}

// Written from column 5, a three-digit number with its dot fills columns 5 to 8, right up to the
// row text at 9.
std::string NumberText(int n) { return Pad2(n) + "."; }

// Minutes right-aligned in 2, ":", seconds in 2 with a leading 0: " 3:05".
std::string LengthText(const SongRec& song) {
  std::string seconds = Pad2(song.seconds);
  if (seconds[0] == ' ') seconds[0] = '0';
  return Pad2(song.minutes) + ":" + seconds;
}

// One piece of a result row. The entry gives the starting column through the search form; the
// width is the room in this layout and may go beyond the form's own width where the next entry is
// unused. An artist hit, for example, gives the name 34 columns, 9 to 42, because nothing is
// written at 28.
struct RowCell {
  int entry;
  int width;
  std::string text;
};

// The columns of one hit, laid out by the field it was found with; a hit
// that lacks a record simply shows nothing for it.
std::vector<RowCell> RowCells(const SearchResult& hit) {
  std::string artist = hit.artist ? hit.artist->name.str() : "";
  std::string title = hit.release ? hit.release->title.str() : "";
  std::string song = hit.song ? hit.song->title.str() : "";
  switch (hit.field) {
    case kArtistName: {
      std::string style = hit.artist ? config::StyleName(hit.artist->styleIndex) : "";
      std::string count = hit.artist ? std::to_string(ReleaseCountOf(hit.artist)) : "";
      return {{4, 34, artist}, {6, 22, style}, {7, 6, count}};
    }
    case kReleaseName: return {{4, 17, artist}, {5, 45, title}};
    case kReleaseYear:
      return {{4, 17, artist}, {5, 39, title},
              {7, 6, hit.release ? std::to_string(hit.release->year) : ""}};
    case kProducer:
      return {{4, 17, artist}, {5, 17, title},
              {6, 28, hit.release ? hit.release->producer.str() : ""}};
    case kSongName: return {{4, 17, artist}, {5, 17, title}, {6, 28, song}};
    case kSongWriter:
      return {{4, 17, artist}, {5, 17, song}, {6, 28, hit.song ? hit.song->writer.str() : ""}};
    default:
      return {{4, 17, artist}, {5, 17, title}, {6, 22, song},
              {7, 6, hit.song ? LengthText(*hit.song) : ""}};
  }
}

// The cases must match those of RowCells, or a heading stands over the wrong text. The columns 28,
// 47 and 71 are fixed here, while the rows take theirs from form entries 5 to 7; the two have to
// be moved together.
void DrawHeadings(const AppState& s, int field) {
  ui::FillArea(kHeadingRow, kRowTextColumn, 1, kRowTextWidth, ' ', Attr(config::kSearchWindowColor));
  uint8_t text = Attr(config::kNormalTextColor);
  auto at = [&](int column, const std::string& heading) {
    ui::WriteAt(kHeadingRow, column, heading, text);
  };
  at(EntryColumn(s, 4), "Artist");
  switch (field) {
    case kArtistName:
      at(47, "Style");
      at(71, "Rels.");
      break;
    case kReleaseName: at(28, ReleaseLabel(kReleaseLabel)); break;
    case kReleaseYear:
      at(28, ReleaseLabel(kReleaseLabel));
      at(71, ReleaseLabel(kYearLabel));
      break;
    case kProducer:
      at(28, ReleaseLabel(kReleaseLabel));
      at(47, ReleaseLabel(kUserField1Label));
      break;
    case kSongName:
      at(28, ReleaseLabel(kReleaseLabel));
      at(47, ReleaseLabel(kSongLabel));
      break;
    case kSongWriter:
      at(28, ReleaseLabel(kSongLabel));
      at(47, ReleaseLabel(kWriterLabel));
      break;
    default:
      at(28, ReleaseLabel(kReleaseLabel));
      at(47, ReleaseLabel(kSongLabel));
      at(71, ReleaseLabel(kLengthLabel));
      break;
  }
}

// State of one visit; the criteria and the hits themselves stay in AppState.
struct Visit {
  int place = kOnKey;
  int current = 1;  // the current hit
  int row = 0;      // its screen row, 0-11
  // On the list, row is current - top: with hit 15 current and hit 4 on the first row, row is 11.
  // Moves that scroll must keep all three in step.
  int top = 1;      // the hit on the list's first row
  // The key as the Key cell shows it. After a search without case sensitivity this is the
  // upper-cased text, while searchKey keeps what was typed.
  std::string shownKey;
  bool reopened = false;  // the window had to be opened again over another screen
};

// What the visit found on entry, given back on leaving.
struct ArtistWindowPlace {
  // Plain pointers into the catalog. Release and song may be freed during the visit, so they are
  // looked up again before they are given back.
  ArtistRec* artist = nullptr;
  ReleaseRec* release = nullptr;
  SongRec* song = nullptr;
  int16_t releaseField = 1;
};

// While Run lasts, the object is registered as the program state's searchView, which is how the
// replacement of the catalog reaches it through EndWithCatalog.
class SearchWindow : public CatalogView {
 public:
  explicit SearchWindow(AppState& s) : s_(s) {}

  // Open or New: the hits are gone with the catalog they point into, and the
  // visit ends as soon as it has the keyboard again.
  bool EndWithCatalog() override {
    ended_ = true;
    // Beneath another window it can't be closed here; ended_ is set all the same, and Run closes
    // it when its loop stops. The result tells the caller whether the window was closed here.
    if (!window_.IsTop()) return false;
    window_.Close();
    return true;
  }

  CommandResult Run() {
    // Taken before the loop, because following a hit overwrites the current artist, release, song
    // and possibly the field.
    entry_ = {s_.currentArtist, s_.currentRelease, s_.currentSong, s_.releaseField};
    int16_t entryMode = s_.windowMode;
    s_.searchView = this;
    OpenSearchWindow(true);
    s_.windowMode = kSearchMode;

    CommandResult result = CommandResult::kNothingChanged;
    while (!s_.quitRequested && !ended_) {
      ui::ShowStatus("ESCape to exit Search Mode . . .");
      ui::ShowFreeMemory();
      int code = platform::ReadKey();
      if (code == key::kEscape) break;
      // An extended key arrives as 0 followed by its scan code, so a second read is needed to
      // learn which key it was.
      if (code == 0)
        HandleExtended(platform::ReadKey());
      else
        HandleCharacter(code);
    }

    window_.Close();
    // This object ends with the visit, so the program state must not keep a pointer to it.
    s_.searchView = nullptr;
    if (!ended_) {
      RestoreEntryPlace();
      // A window opened again over another screen doesn't bring the artist window back when it
      // closes, so that window is drawn anew.
      if (v_.reopened) artists::RedrawArtistWindow(s_);
    } else {
      // Open or New ran: whatever catalog stands now (a failed Open keeps the
      // old one), the current artist is the one at the artist window's
      // place, and the window is drawn for it again: a command run from a
      // followed hit's release window drew the cell of the hit's artist.
      s_.currentArtist = artists::SkipArtists(
          artists::SeekScreenPage(s_.firstArtist, s_.artistPage), s_.artistRow - 1);
      // Both may still point into the old catalog and are kept only if they are found under the
      // artist now current. The release goes first, because the song is looked up under it.
      if (!catalog::HoldsRelease(s_.currentArtist, s_.currentRelease)) s_.currentRelease = nullptr;
      if (!catalog::HoldsSong(s_.currentRelease, s_.currentSong)) s_.currentSong = nullptr;
      artists::RedrawArtistWindow(s_);
    }
    s_.windowMode = entryMode;
    // Quit goes before a replaced catalog: when both happened, the caller gets kQuit.
    if (s_.quitRequested) return CommandResult::kQuit;
    return replaced_ ? CommandResult::kCatalogReplaced : result;
  }

 private:
  int Count() const { return CountResults(s_.searchResults); }

  // The artist window's links as the visit found them, whatever hit was
  // followed since: Del and Enter there act on the artist shown highlighted,
  // and the menu's CD label on that artist's release.
  void RestoreEntryPlace() {
    s_.currentArtist = entry_.artist;
    // A delete in a followed hit's release window may have freed the release or the song; one that
    // is no longer found becomes none.
    s_.currentRelease = catalog::HoldsRelease(entry_.artist, entry_.release) ? entry_.release : nullptr;
    s_.currentSong = catalog::HoldsSong(s_.currentRelease, entry_.song) ? entry_.song : nullptr;
    s_.releaseField = entry_.releaseField;
  }

  void OpenSearchWindow(bool grow) {
    uint8_t window = Attr(config::kSearchWindowColor);
    window_.Open(kWindowTop, kWindowLeft, kWindowHeight, kWindowWidth, window, window,
                 ui::kFrameDouble, ui::kNoShadow, grow);
    // Every visit begins on Key with hit 1. Hits left by an earlier search are still in the
    // program state, so the list shows them at once.
    v_ = Visit{};
    v_.shownKey = s_.searchKey.str();
    DrawWindow();
    DrawResultList(s_, 1);
    DrawPlace(true);
  }

  // Everything inside the frame but the list.
  void DrawWindow() {
    uint8_t window = Attr(config::kSearchWindowColor);
    config::ColorPair wc = config::RoleColors(config::kSearchWindowColor);
    ui::DrawWindowDivider(kWindowLeft, kWindowTop, kWindowWidth, wc.foreground, wc.background);
    // The two upright lines part the head in three: the title before column 26, Key from 28 and
    // Field from 58.
    for (int column : {26, 56}) {
      ui::WriteAt(4, column, "\xD1", window);
      ui::WriteAt(5, column, "\xB3", window);
      ui::WriteAt(6, column, "\xC1", window);
    }
    // The labels of entries 5 to 7 are blanks on the heading row, so the list, which writes the
    // real headings there, has to be drawn after this.
    for (int n = 1; n <= ui::CountFields(s_.searchForm); ++n) ui::DrawFieldLabel(s_.searchForm, n);

    uint8_t normalField = Attr(config::kNormalFieldColor);
    for (int r = 0; r < kListRows; ++r) {
      ui::WriteAt(kFirstListRow + r, kNumberColumn, NumberText(r + 1), window);
      ui::FillArea(kFirstListRow + r, kRowTextColumn, 1, kRowTextWidth, ' ', window);
    }
    for (int entry : {kKeyEntry, kFieldEntry}) {
      if (const ui::ScreenField* f = ui::FieldAt(s_.searchForm, entry))
        ui::FillArea(f->row, f->column, 1, f->width, ' ', normalField);
    }

    ui::SetAreaAttr(5, 5, 1, 20, normalField);
    ui::WriteAt(5, 7, " Search Results ", Attr(config::kNormalTextColor));

    uint8_t command = Attr(config::kCommandDisplayInformationColor);
    uint8_t inactive = Attr(config::kInactiveFieldColor);
    // Each key name is followed directly by its meaning in another colour, so a longer name moves
    // its neighbour: "Enter" at 23 is five long and its text starts at 28.
    ui::WriteAt(kHintRow, 5, "\x18\x19", command);
    ui::WriteAt(kHintRow, 7, "-Select Result", inactive);
    ui::WriteAt(kHintRow, 23, "Enter", command);
    ui::WriteAt(kHintRow, 28, "-Database Info", inactive);
    ui::WriteAt(kHintRow, 44, "ALT-T/1/2", command);
    ui::WriteAt(kHintRow, 53, ":Add to Mix", inactive);
    ui::WriteAt(kHintRow, 66, "ESC", command);
    ui::WriteAt(kHintRow, 69, "-Exit", inactive);

    // The Field value stands in its normal colours until it is current.
    ui::WriteFieldValue(s_.searchForm, kFieldEntry, 0, SearchFieldName(s_.searchField));
  }

  // Records the new top and draws the rows without a highlight. The caller sets current and row to
  // match and then highlights the place.
  void DrawList(int first) {
    v_.top = first;
    DrawResultList(s_, first);
  }

  void DrawHead(int entry, bool highlighted) {
    const ui::ScreenField* f = ui::FieldAt(s_.searchForm, entry);
    if (!f) return;
    // Key comes from shownKey, not from the program state, so that it stays as it was compared in
    // the last search.
    std::string text = entry == kKeyEntry ? v_.shownKey : SearchFieldName(s_.searchField);
    config::ColorPair normal = config::RoleColors(config::kNormalFieldColor);
    ui::ClearField(*f, 0, normal.foreground, normal.background);
    if (highlighted) {
      ui::WriteFieldValueHighlighted(s_.searchForm, entry, 0, text);
      ui::DrawActiveFieldLabel(s_.searchForm, entry);
    } else {
      ui::WriteFieldValue(s_.searchForm, entry, 0, text);
      ui::DrawFieldLabel(s_.searchForm, entry);
    }
    platform::screen().SetCursorAbsolute(f->row, f->column);
  }

  // Draws from the visit's state as it stands. It must therefore be called with false before a
  // move changes that state, and with true after it; otherwise the old place stays highlighted. A
  // hit that is no longer there draws nothing.
  void DrawPlace(bool highlighted) {
    if (v_.place == kOnKey) {
      DrawHead(kKeyEntry, highlighted);
    } else if (v_.place == kOnField) {
      DrawHead(kFieldEntry, highlighted);
    } else if (SearchResult* hit = ResultAt(s_.searchResults, v_.current)) {
      DrawResultRow(s_, *hit, v_.current, v_.row, highlighted);
    }
  }

  void GoTo(int place) {
    DrawPlace(false);
    v_.place = place;
    DrawPlace(true);
  }

  // The list with the given hit current on its first row.
  void ListFrom(int hit) {
    DrawPlace(false);
    v_.place = kOnList;
    v_.current = hit;
    v_.row = 0;
    DrawList(hit);
    DrawPlace(true);
  }

  // The way down is Key, Field, the first to the last hit and back to Key; without hits, Field
  // leads straight to Key.
  void MoveDown() {
    int count = Count();
    switch (v_.place) {
      case kOnKey: GoTo(kOnField); break;
      case kOnField:
        if (count == 0) {
          GoTo(kOnKey);
        } else {
          DrawPlace(false);
          v_.place = kOnList;
          v_.row = 0;
          // The list is redrawn only if the current hit isn't already on its first row.
          if (v_.top != v_.current) DrawList(v_.current);
          DrawPlace(true);
        }
        break;
      default:
        DrawPlace(false);
        if (v_.current < count) {
          ++v_.current;
          // On the last row the highlight stays and the list scrolls instead: from hit 12 on row
          // 11, current becomes 13 and the list starts at 13 - 11 = 2.
          if (v_.row < kListRows - 1)
            ++v_.row;
          else
            DrawList(v_.current - (kListRows - 1));
        } else {
          v_.current = 1;
          v_.row = 0;
          // Twelve hits or fewer fit without scrolling, so hit 1 is already on the first row.
          if (count > kListRows) DrawList(1);
          v_.place = kOnKey;
        }
        DrawPlace(true);
        break;
    }
  }

  // The reverse of MoveDown: Key leads to the last hit, or to Field without hits, and the first
  // hit leads to Field.
  void MoveUp() {
    int count = Count();
    switch (v_.place) {
      case kOnKey:
        if (count == 0) {
          GoTo(kOnField);
          break;
        }
        DrawPlace(false);
        v_.place = kOnList;
        v_.current = count;
        // The last hit goes to the bottom row when the list is long enough: with 20 hits the list
        // starts at 9 and hit 20 is on row 11. With 5 hits it starts at 1 and row is 4.
        if (count > kListRows - 1) {
          DrawList(count - (kListRows - 1));
          v_.row = kListRows - 1;
        } else {
          if (v_.top != 1) DrawList(1);
          v_.row = count - 1;
        }
        DrawPlace(true);
        break;
      case kOnField: GoTo(kOnKey); break;
      default:
        if (v_.current > 1) {
          DrawPlace(false);
          --v_.current;
          // On the first row the list scrolls by one, with the new current hit at its top.
          if (v_.row > 0)
            --v_.row;
          else
            DrawList(v_.current);
          DrawPlace(true);
        } else {
          GoTo(kOnField);
        }
        break;
    }
  }

  void PageDown() {
    int count = Count();
    if (count <= kListRows) return;
    int target = v_.current + kListRows;
    // Past the end the last full page is shown: with 30 hits, 25 + 12 = 37 becomes 30 - 11 = 19,
    // and the list holds 19 to 30. Short of the end, hit 5 leads to 17 on the first row.
    if (target > count) target = count - (kListRows - 1);
    ListFrom(target);
  }

  void PageUp() {
    if (Count() <= kListRows || v_.current == 1) return;
    // Hit 15 leads to 3 and hit 13 to 1; from hits 2 to 12 there is no full page above, so the
    // list goes to 1.
    ListFrom(v_.current >= kListRows + 1 ? v_.current - kListRows : 1);
  }

  void NewSearch() {
    // The highlight is removed while the old hits still exist, since a row is drawn from its hit
    // and the search clears them.
    DrawPlace(false);
    // If the key is refused, the old hits remain and the list just returns to its first row.
    v_.shownKey = RunSearch(s_);
    v_.place = kOnKey;
    v_.current = 1;
    v_.row = 0;
    DrawList(1);
    DrawPlace(true);
  }

  // After a nested window or a menu command: the hits may have been cleared
  // and the window covered or closed under us; the visit goes on from what
  // is still there.
  void Resume() {
    s_.windowMode = kSearchMode;
    // With the catalog gone there is nothing to draw; Run sees the flag and ends the visit.
    if (ended_) return;
    if (!window_.IsOpen()) {
      uint8_t window = Attr(config::kSearchWindowColor);
      // Unlike OpenSearchWindow, this keeps the visit's state, so the highlight and the scroll
      // position survive.
      window_.Open(kWindowTop, kWindowLeft, kWindowHeight, kWindowWidth, window, window,
                   ui::kFrameDouble, ui::kNoShadow, false);
      v_.reopened = true;
    } else {
      uint8_t window = Attr(config::kSearchWindowColor);
      ui::DrawFrame(kWindowTop, kWindowLeft, kWindowHeight, kWindowWidth, window, window,
                    ui::kFrameDouble, ui::kNoShadow, 0);
    }
    int count = Count();
    // Fewer hits than before, or none, can leave the current one beyond the end; the list then
    // starts over and a highlight on it moves to Key.
    if (v_.current > count || v_.top > v_.current) {
      v_.current = 1;
      v_.row = 0;
      v_.top = 1;
      if (v_.place == kOnList) v_.place = kOnKey;
    }
    DrawWindow();
    // DrawWindow has blanked the Key cell and written Field without a highlight; both heads are
    // drawn in full before the highlight goes on top.
    DrawHead(kKeyEntry, false);
    DrawHead(kFieldEntry, false);
    DrawResultList(s_, v_.top);
    DrawPlace(true);
  }

  void FollowHit() {
    SearchResult* hit = ResultAt(s_.searchResults, v_.current);
    if (!hit || !hit->artist) return;
    // The hit itself may be freed by what the user does in the release
    // window; only the artist is kept from it.
    ArtistRec* artist = hit->artist;
    // The artist has to be in memory before LocateHit, which looks for the hit's release and song
    // among the artist's own records.
    catalog::PageIn(artist);
    HitPlace place = LocateHit(*hit);
    s_.currentArtist = artist;
    s_.currentRelease = place.release;
    s_.currentSong = place.song;
    int16_t chosenField = s_.searchField;
    // The release window reads searchField, and the user may have stepped Field since the search.
    // The field of the hit stands in for the visit, and the chosen one is put back afterwards.
    s_.searchField = hit->field;
    Note(RunReleaseWindowFromSearch(s_));
    s_.searchField = chosenField;
    // After a replaced catalog the artist pointer is no longer valid, so it is neither paged out
    // nor followed; Run finds the new place.
    if (!ended_) {
      catalog::PageOutAfterWindow(artist, s_.currentRelease, s_.currentSong);
      RestoreEntryPlace();
    }
    Resume();
  }

  // The catalog's own release of a hit that holds a copy, found while its
  // artist is paged in; the copy when it cannot be told apart for sure.
  static const ReleaseRec* RealRelease(const SearchResult& hit) {
    // A hit without copies already points into the catalog. For a copy, the caller must be between
    // BeginVisit and EndVisit, and must be done with the result before EndVisit, as the artist may
    // then leave memory.
    if (!hit.ownsCopies) return hit.release;
    HitPlace place = LocateHit(hit);
    return place.exact ? place.release : hit.release;
  }

  void AddToMix(int sideChoice) {
    SearchResult* hit = ResultAt(s_.searchResults, v_.current);
    // Acts on the current hit wherever the highlight is, so it also works from Key or Field.
    if (!hit || !s_.mixTape) return;
    // A release hit adds the whole release, which needs the artist's own records in memory. A song
    // hit goes by the release and song it holds and isn't paged in; an artist hit adds nothing.
    if (IsReleaseField(hit->field) && hit->release) {
      bool pagedIn = catalog::BeginVisit(hit->artist);
      mixtape::AddReleaseToMix(*s_.mixTape, hit->artist, RealRelease(*hit), sideChoice);
      catalog::EndVisit(hit->artist, pagedIn);
    } else if (hit->field != kArtistName && hit->release && hit->song) {
      if (mixtape::AddSongToMix(*s_.mixTape, hit->artist, hit->release, hit->song, sideChoice))
        ui::StatusAndWait("Song Added to Mix Tape.  Strike a key...");
    }
  }

  // Alt-P and Alt-I: the CD label or the CD insert of a release or year hit.
  template <typename Print>
  void PrintForHit(Print printLabel) {
    SearchResult* hit = ResultAt(s_.searchResults, v_.current);
    if (!hit || (hit->field != kReleaseName && hit->field != kReleaseYear) || !hit->artist ||
        !hit->release)
      return;
    // The release is looked up and printed inside the visit. EndVisit gets the answer of
    // BeginVisit, so the two must stay paired on the same artist.
    bool pagedIn = catalog::BeginVisit(hit->artist);
    printLabel(hit->artist, RealRelease(*hit));
    catalog::EndVisit(hit->artist, pagedIn);
  }
  void PrintCdLabel() {
    PrintForHit([this](const catalog::ArtistRec* a, const ReleaseRec* r) {
      reports::WriteCdLabel(a, r, platform::FormatDate(s_.lastUpdate));
    });
  }
  void PrintCdInsert() {
    PrintForHit([](const catalog::ArtistRec* a, const ReleaseRec* r) { print::WriteCdInsert(a, r); });
  }

  void HandleCharacter(int code) {
    if (code == key::kEnter) {
      // Enter does nothing on Field; a printable key counts only on Key, where it starts the edit
      // as its first input.
      if (v_.place == kOnKey)
        EditKey(0);
      else if (v_.place == kOnList)
        FollowHit();
    } else if (ui::IsTypedChar(code) && v_.place == kOnKey) {
      EditKey(code);
    }
  }

  void EditKey(int typed) {
    EditSearchKey(s_, typed);
    // Editing changes neither the hits nor the list; they stay those of the last search until
    // Alt-S.
    v_.shownKey = s_.searchKey.str();
  }

  void HandleExtended(int scan) {
    switch (scan) {
      case key::kDown: MoveDown(); break;
      case key::kUp: MoveUp(); break;
      case key::kPgDn: PageDown(); break;
      case key::kPgUp: PageUp(); break;
      case key::kLeft:
        if (v_.place == kOnField) PreviousSearchField(s_);
        break;
      case key::kRight:
        if (v_.place == kOnField) NextSearchField(s_);
        break;
      case key::kAltS: NewSearch(); break;
      case key::kAltT: AddToMix(0); break;
      case key::kAlt1: AddToMix(1); break;
      case key::kAlt2: AddToMix(2); break;
      case key::kAltP: PrintCdLabel(); break;
      case key::kAltI: PrintCdInsert(); break;
      case key::kF1: ui::ShowHelp(kHelpTopic); break;
      case key::kF10:
        // The command may have covered or closed this window or cleared the hits, so its result is
        // noted before Resume draws.
        Note(windows::RunWindowMenu(s_, true));
        Resume();
        break;
      // Yes ends the loop at its next test; No stores false and the visit goes on.
      case key::kAltQ: s_.quitRequested = ui::AskYesNo("Are you sure?"); break;
      default: break;
    }
  }

  // What a command or the followed hit's release window did: a catalog
  // replaced is handed on to the caller when the visit ends.
  void Note(CommandResult result) {
    // Set and not cleared during the visit, so a later command that changes nothing can't hide an
    // earlier replacement.
    if (result == CommandResult::kCatalogReplaced) replaced_ = true;
  }

  AppState& s_;
  Visit v_;
  ArtistWindowPlace entry_{};
  ui::WindowHandle window_;
  // Apart from replaced_: this one stops the loop when EndWithCatalog is called, while replaced_
  // decides the result handed to the caller. A failed Open can end the visit with the old catalog
  // still in place.
  bool ended_ = false;
  bool replaced_ = false;
};

}  // namespace

CommandResult RunSearchMode(AppState& s) { return SearchWindow(s).Run(); }

void DrawResultList(const AppState& s, int first) {
  uint8_t window = Attr(config::kSearchWindowColor);
  for (int r = 0; r < kListRows; ++r) {
    // All twelve rows get a number, also those past the last hit.
    ui::WriteAt(kFirstListRow + r, kNumberColumn, NumberText(first + r), window);
    ui::FillArea(kFirstListRow + r, kRowTextColumn, 1, kRowTextWidth, ' ', window);
  }
  // Headings follow the field the hits were found with, so stepping Field doesn't relabel a list
  // that is already shown.
  DrawHeadings(s, ListField(s));
  if (!s.searchResults) return;

  uint8_t inactive = Attr(config::kInactiveFieldColor);
  ui::FillArea(kFirstListRow, kMarkColumn, 1, 1, first > 1 ? kUpMark : ' ', inactive);
  const SearchResult* last = nullptr;
  int lastRow = 0;
  const SearchResult* hit = ResultAt(s.searchResults, first);
  for (int r = 0; hit && r < kListRows; ++r, hit = hit->next) {
    DrawResultRow(s, *hit, first + r, r, false);
    last = hit;
    lastRow = r;
  }
  // The mark goes on the last row drawn: with 20 hits from hit 1, row 11 shows hit 12, which has a
  // successor, so the mark appears there.
  if (last)
    ui::FillArea(kFirstListRow + lastRow, kMarkColumn, 1, 1, last->next ? kDownMark : ' ',
                 inactive);
}

void DrawResultRow(const AppState& s, const SearchResult& hit, int number, int screenRow,
                   bool highlighted) {
  int row = kFirstListRow + screenRow;
  ui::WriteAt(row, kNumberColumn, NumberText(number),
              Attr(highlighted ? config::kActiveFieldColor : config::kSearchWindowColor));
  uint8_t text = Attr(highlighted ? config::kActiveFieldColor : config::kEnteredFieldInformationColor);
  uint8_t mark = highlighted ? ui::ColorAttr(4, 1) : Attr(config::kInactiveFieldColor);
  for (const RowCell& cell : RowCells(hit)) {
    int column = EntryColumn(s, cell.entry);
    // A text that is too long gives up its last place to the cut mark: 20 characters in a width of
    // 17 show the first 16 and the mark.
    if (static_cast<int>(cell.text.size()) > cell.width) {
      ui::WriteAt(row, column, cell.text.substr(0, static_cast<size_t>(cell.width - 1)), text);
      ui::WriteAt(row, column + cell.width - 1, std::string(1, kCutMark), mark);
    } else {
      // Nothing is blanked after a shorter text, so the row must be clear already or hold the same
      // hit, as when only the highlight changes.
      ui::WriteAt(row, column, cell.text, text);
    }
  }
  platform::screen().SetCursorAbsolute(row, kRowTextColumn);
}

// An empty runner brings the real release window back.
void SetReleaseWindowRunner(ReleaseWindowRunner runner) { Runner() = std::move(runner); }

}  // namespace search
