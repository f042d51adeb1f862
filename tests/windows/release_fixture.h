// The release window on a headless machine after a real start-up: catalog
// builders, key helpers, and checks that read the window back from the screen.
#pragma once
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "catalog/records.h"
#include "platform/keyboard.h"
#include "state/app_state.h"
#include "support/screen_test.h"

namespace reltest {

namespace key = platform::key;
using catalog::ArtistRec;
using catalog::ReleaseRec;
using catalog::SongRec;

// The screen as it stood whenever a key was read: boxes and prompts that are
// gone again before the window loop returns can still be looked at.
struct Shot {
  std::vector<std::string> rows;  // rows[1] .. rows[25]
  int cursorRow = 0, cursorCol = 0;
  std::string Text(int row, int col, int len) const { return rows[row].substr(col - 1, len); }
  bool Shows(const std::string& text) const;
};

class WatchingKeyboard : public platform::ScriptedKeyboard {
 public:
  int ReadKey() override;
  std::vector<Shot> shots;
};

class ReleaseWindowTest : public vytest::TempDirTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  WatchingKeyboard& keys() { return *keys_; }
  const std::vector<Shot>& Shots() const { return keys_->shots; }
  // The first shot that shows the text, or nullptr.
  const Shot* ShotShowing(const std::string& text) const;

  // Catalog builders; each appends at the end of its list.
  ArtistRec* AddArtist(const std::string& name, int style = 1);
  ReleaseRec* AddRelease(ArtistRec* artist, const std::string& title, int year = 1990);
  SongRec* AddSong(ReleaseRec* release, const std::string& track, const std::string& title,
                   int minutes, int seconds, const std::string& writer);
  // n songs: track Tk, title "Song k", writer "Writer k", length 3:0k % 60.
  ReleaseRec* ReleaseWithSongs(ArtistRec* artist, int n, const std::string& title = "Album");
  // The artist window drawn with the first artist current.
  void ShowCatalog();

  // The window opened on the current artist; the keys run out while it is
  // open, so the test looks at it as it stands.
  void RunUntilKeysRunOut(bool fromSearch = false);
  // The window run to its end (the keys must leave it).
  void RunToEnd(bool fromSearch = false);
  // A fresh start for the next run: no keys, no shots, no window open, the
  // artist window drawn.
  void Restart();
  // The k-th shot from the last (0: the read the keys ran out on).
  const Shot& ShotBack(int k) const { return Shots()[Shots().size() - 1 - static_cast<size_t>(k)]; }

  // Key helpers.
  void Down(int n = 1);
  void Up(int n = 1);
  void Yes() { keys().Ext(key::kLeft).Enter(); }
  void No() { keys().Enter(); }
  // The free memory taken until less than the record reserve is left.
  void ExhaustMemory();
  // The same, counting on the release window being open: what is left once
  // it has opened is one byte short of the reserve.
  void ExhaustMemoryBehindTheWindow();

  // Reading the window back.
  std::string Cell(int field) const;         // the whole cell of a field
  std::string Trimmed(int field) const;      // without trailing blanks
  uint8_t CellAttr(int field) const;         // attribute of the cell's first character
  std::string WriterLine() const;            // trimmed
  char UpMark() const { return TextAt(11, 78, 1)[0]; }
  char DownMark() const { return TextAt(20, 78, 1)[0]; }
  std::string Total() const { return TextAt(21, 71, 6); }
  std::string Status() const;  // the message area, trimmed
  bool Modified() const { return TextAt(23, 1, 17) == "Database Modified"; }
  uint8_t Role(int role) const;

  // The window agrees with the state: the rows show the songs from the list
  // position that puts currentSong on releaseField's row, the marks and the
  // writer line follow, exactly one cell is highlighted and one label active,
  // both the current field's. Returns the list position of row 1.
  int ExpectConsistent();

  AppState s;
  WatchingKeyboard* keys_ = nullptr;
};

std::string Trim(const std::string& s);

}  // namespace reltest
