// The release window: one artist's releases, one at a time, with their songs.
//
// Fields are numbered 1 to 58: 1-8 the release's own fields, then five cells
// for each of the ten song rows (field 8 + 5 x (row - 1) + column; columns 1
// Track, 2 Song, 3 Writer, 4 minutes, 5 seconds). The song of row k is the
// song at list position firstShownSong + k - 1; firstShownSong lives only as
// long as the window is open.
#pragma once

#include <cstdint>
#include <vector>

#include "catalog/records.h"
#include "state/command_result.h"
#include "ui/field_table.h"
#include "ui/window_kit.h"

struct AppState;

namespace releases {

// The whole window: open, key loop, close. fromSearch: opened from the search
// results, which set currentArtist, currentRelease (none for an artist hit),
// currentSong (the song found, or none) and searchField beforehand.
//
// Afterwards windowMode is the caller's again (search mode or artist window)
// and currentRelease is the release last shown, none when the window could not
// open (no memory for an artist's first release). The result is what ended it:
// kCatalogReplaced when Open or New took the catalog away (then nothing of the
// artist is to be handed back), kCloseWindow when a failed Open closed it,
// kQuit, or kNothingChanged for Escape.
CommandResult RunReleaseWindow(AppState& s, bool fromSearch);

// One visit of the window. It owns where the song list starts and its own
// window; the release, song and field that are current are the program
// state's. Keys change that state; the drawing members only read it.
class ReleaseWindow {
 public:
  ReleaseWindow(AppState& s, bool fromSearch);
  CommandResult Run();

 private:
  using Addresses = std::vector<std::uintptr_t>;

  // False when there is nothing to show or the window kit refused it.
  bool Open();

  // Keys.
  void HandleKey(int code);
  void HandleExtended(int scan);
  // Down and Up: the current field moves through the release fields and the
  // song cells, scrolling the list and wrapping at either end.
  void MoveFieldDown();
  void MoveFieldUp();
  // PgUp and PgDn (the latter offering a new release after the last one).
  void PreviousRelease();
  void NextRelease();
  void DeleteCurrentRelease();
  void DeleteCurrentSong();
  // After Yes to "Delete Release?": refused for an artist's only release,
  // otherwise the artist's first release is shown. True when one was deleted.
  bool DeleteRelease();
  // Del on a song cell, after its question. The song that followed, or else the
  // new last song, becomes current on its row; with no song left, Quality.
  // True when a song was deleted.
  bool DeleteSong();
  // The search hits that named records a delete freed forget them.
  void ForgetHits(const Addresses& releases, const Addresses& songs);
  // Alt-T, Alt-1, Alt-2: the release or the song to the mix tape, and the box
  // with the time left on both sides.
  void AddToMixTape(int sideChoice);
  // Opened from a hit on a song: the found song's Track cell current.
  void GoToFoundSong(catalog::SongRec* found);
  // The release shown from its first song, Year current.
  void ShowFromYear();
  void ShowAfterCommand();

  // Drawing.
  void ShowCurrentField() const;
  void ShowCurrentWriter() const;
  void ShowListState() const;
  void Redraw() const;

  AppState& s_;
  const bool fromSearch_;
  // List position of the song on row 1; lives only as long as the window.
  int firstShown_ = 1;
  ui::WindowHandle window_;
  CommandResult result_ = CommandResult::kNothingChanged;
  bool leaving_ = false;  // Escape
};

enum FieldLook { kNormal, kHighlighted };

// Opens and draws the empty window; grow lets the frame grow from its centre
// (opening from a key). False when the window kit refused the window.
bool OpenReleaseWindow(const ui::FieldTable& releaseForm, ui::WindowHandle& window, bool grow);
// Everything inside the open window's frame that stays while releases change.
void DrawReleaseFrame(const ui::FieldTable& releaseForm);
// Every label normal, every value cell blank.
void DrawReleaseLabels(const ui::FieldTable& releaseForm);
// The window filled with one release, its song list from the first song.
void ShowRelease(const catalog::ArtistRec* artist, const catalog::ReleaseRec* release,
                 const ui::FieldTable& releaseForm);
// One field redrawn, the cursor on its first character. Song cells take their
// text from `song` (blank without one).
void ShowReleaseField(const catalog::ReleaseRec* release, const catalog::SongRec* song, int field,
                      FieldLook look, const ui::FieldTable& releaseForm);
// The ten song rows from list position firstShown, and the writer of the
// song in row 1 on the writer line.
void ShowSongList(const catalog::ReleaseRec* release, int firstShown,
                  const ui::FieldTable& releaseForm);
// ▲ while songs are hidden above row 1, ▼ while songs are hidden below row 10.
void ShowScrollMarks(const catalog::ReleaseRec* release, int firstShown);
void ShowReleaseTotal(const catalog::ReleaseRec* release);


// The song list.
int SongPosition(const catalog::SongRec* firstSong, const catalog::SongRec* song);  // 1 for none
catalog::SongRec* LastSong(catalog::SongRec* firstSong);
// The song before `song`; the first song itself when given the first.
catalog::SongRec* PreviousSong(catalog::SongRec* firstSong, catalog::SongRec* song);
// The song at a 1-based list position, or none.
catalog::SongRec* SongAt(const catalog::ReleaseRec* release, int position);

// Field numbers.
constexpr int kYearField = 1;
constexpr int kTitleField = 2;
constexpr int kMediaField = 3;
constexpr int kProducerField = 4;
constexpr int kTypeField = 5;
constexpr int kCompanyField = 6;
constexpr int kCatalogNumberField = 7;
constexpr int kQualityField = 8;
constexpr int kWriterLineField = 11;  // the writer cell of row 1: all rows share its line
constexpr int kLastField = 58;
// 1-5 for fields 9 to 58, 0 otherwise.
int SongColumn(int field);
// 1-10 for fields 9 to 58, 0 otherwise.
int SongRow(int field);
constexpr int kSongColumns = 5;  // Track, Song, Writer, minutes, seconds
constexpr int SongField(int row, int column) {
  return kQualityField + kSongColumns * (row - 1) + column;
}
// The seconds cell of row n of the list; for no songs that is Quality.
constexpr int LastCellOf(int songRows) { return SongField(songRows, kSongColumns); }

}  // namespace releases
