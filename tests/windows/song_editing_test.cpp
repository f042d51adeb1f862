// Adding songs through the guided entry with its writer choice, editing song
// cells, copying writers, and deleting songs.
#include "windows/song_editing.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/menu_dispatcher.h"
#include "config/program_config.h"
#include "search/search_result.h"
#include "ui/status_line.h"
#include "ui/window_kit.h"
#include "windows/release_fixture.h"
#include "windows/release_window.h"

namespace {

using namespace reltest;
using releases::SongAt;
using releases::SongField;

// These tests queue keys first and then let RunUntilKeysRunOut play them. Expectations read the
// song records, the window state and the screen pictures taken as the keys were read. Fields are
// counted from Year as 1 to Quality as 8, then five cells a song, so column c of shown row n is
// field 8 + 5 * (n - 1) + c, and it takes 7 + 5 * (n - 1) + c Downs from Year to get there.
class SongEditingTest : public ReleaseWindowTest {
 protected:
  // Up from Year to the last cell, Down, Yes: the guided entry starts.
  void StartAddingASong() {
    // Up from the first field wraps round, so the last cell is reached without knowing how many
    // songs there are. Down from that cell runs past the list and raises the question that Yes
    // answers.
    Up();
    Down();
    Yes();
  }
  // The writer line as it stood at each read while the writer was chosen,
  // with repeats dropped.
  std::vector<std::string> WritersShownWhileChoosing() const {
    std::vector<std::string> shown;
    for (const Shot& shot : Shots()) {
      // The prompt text picks out the reads made during the choice; at other times the same screen
      // cells may show another song's writer or the editor.
      if (!shot.Shows("Select Writer(s) of Track")) continue;
      std::string w = Trim(shot.Text(10, 35, 35));
      // Only the entry just before is compared, so a writer who comes back later is listed again,
      // while a key that changes nothing at either end leaves no entry.
      if (shown.empty() || shown.back() != w) shown.push_back(w);
    }
    return shown;
  }
};

// There are six prompts for five values because the writer is first chosen and then edited. Song n
// of an unscrolled list sits on screen row 10 + n, hence row 14 for the fourth, while the writer
// is shown and edited on row 10.
TEST_F(SongEditingTest, AddingASongAsksForItsFiveValuesOnTheNextRow) {
  ReleaseRec* r = ReleaseWithSongs(AddArtist("A"), 3);
  ShowCatalog();
  StartAddingASong();
  keys().Text("4").Enter();
  keys().Text("Fourth").Enter();
  keys().Enter();  // no writer suggested
  keys().Text("Me").Enter();
  keys().Text("4").Enter();
  keys().Text("30").Enter();
  RunUntilKeysRunOut();

  const char* prompts[] = {"Enter Track Number for new song.",
                           "Enter Name of Track 4.",
                           "Select Writer(s) of Track 4 using \x18 and \x19.",
                           "Editing Writer(s) of Track 4...",
                           "Enter Length in Minutes of Track 4.",
                           "Enter Length in Seconds of Track 4."};
  const int cursorCols[] = {4, 10, 35, 35, 72, 75};
  const int cursorRows[] = {14, 14, 10, 10, 14, 14};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(prompts[i]);
    const Shot* shot = ShotShowing(prompts[i]);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->cursorRow, cursorRows[i]);
    EXPECT_EQ(shot->cursorCol, cursorCols[i]);
  }
  SongRec* added = SongAt(r, 4);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->track, "4");  // a single digit stays as typed
  EXPECT_EQ(added->title, "Fourth");
  EXPECT_EQ(added->writer, "Me");
  EXPECT_EQ(added->minutes, 4);
  EXPECT_EQ(added->seconds, 30);
  EXPECT_EQ(s.currentSong, added);
  // The marker ends on the seconds, the last value entered: row 4, column 5 is field 8 + 15 + 5 =
  // 28.
  EXPECT_EQ(s.releaseField, SongField(4, 5));
  EXPECT_EQ(Cell(SongField(4, 1)), "4 ");
  EXPECT_EQ(Total(), " 13:36");  // 3:01 + 3:02 + 3:03 + 4:30
  EXPECT_TRUE(Modified());
  ExpectConsistent();
}

// The choice starts on the new song's own blank. Four Lefts give 3, 2, 1 and 1 again, four Rights
// give 2, 3, blank and blank again, and the last Left gives 3. The repeats at both ends are
// dropped from the list, so it holds eight entries.
TEST_F(SongEditingTest, TheWriterChoiceStepsThroughTheWritersAndStopsAtBothEnds) {
  ReleaseWithSongs(AddArtist("A"), 3);
  ShowCatalog();
  StartAddingASong();
  // The second Enter accepts an empty title, which brings up the writer choice.
  keys().Text("4").Enter().Enter();
  for (int i = 0; i < 4; ++i) keys().Ext(key::kLeft);
  for (int i = 0; i < 4; ++i) keys().Ext(key::kRight);
  keys().Ext(key::kLeft).Ext(key::kHome);  // another extended key does nothing
  keys().Enter();
  RunUntilKeysRunOut();
  EXPECT_EQ(WritersShownWhileChoosing(),
            (std::vector<std::string>{"", "Writer 3", "Writer 2", "Writer 1", "Writer 2",
                                      "Writer 3", "", "Writer 3"}));
  // The editor opens on the writer last shown, the cursor at its start.
  EXPECT_EQ(ShotBack(0).Shows("Editing Writer(s) of Track 4..."), true);
  EXPECT_EQ(ShotBack(0).Text(10, 35, 9), "Writer 3 ");
  EXPECT_EQ(ShotBack(0).cursorCol, 35);
}

// The key that ends the choice is not lost: Enter opens the editor with the cursor at the start,
// while a letter is also typed there. After one Left, J goes in front of the suggestion, giving
// "JWriter 3" with the cursor one column on, at 36.
TEST_F(SongEditingTest, TheWriterChoiceEndsWithItsFirstOrdinaryKey) {
  struct {
    std::vector<int> steps;  // scan codes
    int key;
    std::string editorText;
    int cursorCol;
  } cases[] = {
      {{}, key::kEnter, "", 35},
      {{}, 'J', "J", 36},
      {{key::kLeft}, 'J', "JWriter 3", 36},
      {{key::kLeft, key::kLeft}, key::kEnter, "Writer 2", 35},
      {{key::kUp, key::kUp}, key::kEnter, "Writer 2", 35},  // the arrows the prompt names
      {{key::kUp, key::kUp, key::kDown}, key::kEnter, "Writer 3", 35},
      {{key::kLeft, key::kRight}, key::kEnter, "", 35},  // back on the new song: its blank
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.editorText);
    // Each case gets a new catalog, because the song begun in the case before would otherwise be
    // among the writers offered.
    catalog::FreeCatalog(s.firstArtist);
    ReleaseWithSongs(AddArtist("A"), 3);
    Restart();
    StartAddingASong();
    keys().Text("4").Enter().Enter();
    for (int scan : c.steps) keys().Ext(scan);
    keys().Char(c.key);
    RunUntilKeysRunOut();
    EXPECT_EQ(Trim(ShotBack(0).Text(10, 35, 35)), c.editorText);
    EXPECT_EQ(ShotBack(0).cursorCol, c.cursorCol);
  }
}

// A new song's length is taken without the error box that editing an existing length brings up.
// The x counts as 0 minutes and 75 is stored as it is; only the total carries it over, 3:01 + 0:75
// = 4:16.
TEST_F(SongEditingTest, LengthsOfANewSongThatAreNoNumberAreZero) {
  ReleaseRec* r = ReleaseWithSongs(AddArtist("A"), 1);
  ShowCatalog();
  StartAddingASong();
  // The four Enters end the track, the title, the writer choice and the writer editor.
  keys().Text("2").Enter().Text("T").Enter().Enter().Enter();
  keys().Text("x").Enter();
  keys().Text("75").Enter();  // nothing limits the seconds
  RunUntilKeysRunOut();
  EXPECT_EQ(ShotShowing("Length must be an integer!"), nullptr);
  EXPECT_EQ(SongAt(r, 2)->minutes, 0);
  EXPECT_EQ(SongAt(r, 2)->seconds, 75);
  EXPECT_EQ(Total(), "  4:16");
  ExpectConsistent();
}

// The memory is used up only once the twelve songs exist, so it is the new song that finds none.
TEST_F(SongEditingTest, NoMemoryForASongLeavesTheListAsItWas) {
  ReleaseRec* r = ReleaseWithSongs(AddArtist("A"), 12);
  ShowCatalog();
  ExhaustMemoryBehindTheWindow();
  StartAddingASong();
  keys().Enter();  // the memory box
  RunUntilKeysRunOut();
  ASSERT_NE(ShotShowing("Not Enough Memory!"), nullptr);
  EXPECT_EQ(catalog::CountSongs(r), 12);
  // The marker goes back to the last cell, 8 + 5 * 9 + 5 = 58. The catalog still counts as
  // modified, although no song was added.
  EXPECT_EQ(s.releaseField, 58);
  EXPECT_TRUE(Modified());
  // ExpectConsistent returns the position of the first song shown; with twelve songs and ten rows,
  // songs 3 to 12 are on screen.
  EXPECT_EQ(ExpectConsistent(), 3);
}

// The list scrolls just far enough: 9 songs and a new one fit from song 1, 10 need a start at 2,
// and 12 make 13, shown from 4. In all three cases the new song is asked for on screen row 20.
TEST_F(SongEditingTest, AFullListScrollsSoThatTheNewSongTakesRowTen) {
  struct {
    int songs;
    int firstShown;
  } cases[] = {{9, 1}, {10, 2}, {12, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.songs);
    catalog::FreeCatalog(s.firstArtist);
    ReleaseRec* r = ReleaseWithSongs(AddArtist("A"), c.songs);
    Restart();
    StartAddingASong();
    // W ends the writer choice and is the first letter in the editor, so one Enter after it is
    // enough. The last Enter leaves the seconds empty.
    keys().Text("N").Enter().Text("New").Enter().Char('W').Enter().Text("1").Enter().Enter();
    RunUntilKeysRunOut();
    // While it was asked for, the new song's row was the last one shown.
    const Shot* asking = ShotShowing("Enter Name of Track N.");
    ASSERT_NE(asking, nullptr);
    EXPECT_EQ(asking->cursorRow, 10 + (c.songs >= 10 ? 10 : c.songs + 1));
    EXPECT_EQ(catalog::CountSongs(r), c.songs + 1);
    EXPECT_EQ(s.currentSong, releases::LastSong(r->firstSong));
    EXPECT_EQ(s.currentSong->writer, "W");
    EXPECT_EQ(ExpectConsistent(), c.firstShown);
  }
}

// The cases build on one another: the same song is edited throughout and Restart does not undo the
// edits, so each row expects what the earlier rows left. That is why the later prompts name track
// " A", and why a new row in the middle changes the expectations below it. Texts are edited in
// insert mode, lengths in overtype mode.
TEST_F(SongEditingTest, EditingCellsWithTheirPromptsAndModes) {
  ReleaseRec* r = ReleaseWithSongs(AddArtist("A"), 2);
  SongRec* g = r->firstSong;
  // A one-digit track is kept with a blank in front, so in the second case Del removes that blank
  // before the 5 and the text is lined up again on storing.
  g->track = " 3";
  struct {
    int column;
    std::vector<int> keys;  // character codes; negative: extended scan codes
    const char* prompt;
    bool insert;
    std::string track, title, writer;
    int minutes, seconds;
  } cases[] = {
      // Typing 5 in front of " 3": the 3 falls off, "5 " is stored as " 5".
      {1, {'5', 13}, "Enter New Track Number.", true, " 5", "Song 1", "Writer 1", 3, 1},
      {1, {13, -key::kDel, 13}, "Enter New Track Number.", true, " 5", "Song 1", "Writer 1", 3, 1},
      {1, {13, -key::kEnd, 8, 8, 'A', 'B', 13}, "Enter New Track Number.", true, "AB", "Song 1",
       "Writer 1", 3, 1},
      {1, {13, -key::kEnd, 8, 13}, "Enter New Track Number.", true, " A", "Song 1", "Writer 1",
       3, 1},
      {2, {'X', 13}, "Enter New name of Track  A.", true, " A", "XSong 1", "Writer 1", 3, 1},
      {3, {13, -key::kEnd, 's', 13}, "Enter New Writer(s) of Track  A.", true, " A", "XSong 1",
       "Writer 1s", 3, 1},
      // A starting key goes in front of the number, whatever the mode.
      {4, {'1', 13}, "Enter new Length in Minutes of Track  A.", false, " A", "XSong 1",
       "Writer 1s", 13, 1},
      {4, {13, '2', 13}, "Enter new Length in Minutes of Track  A.", false, " A", "XSong 1",
       "Writer 1s", 23, 1},
      {5, {13, '5', '9', 13}, "Enter new Length in Seconds of Track  A.", false, " A", "XSong 1",
       "Writer 1s", 23, 59},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prompt + std::string(" ") + std::to_string(c.keys.size()));
    Restart();
    Down(7 + c.column);
    for (int k : c.keys) {
      // The sign tells the two kinds of key apart: -key::kDel is sent as an extended key, 13 as
      // the plain Enter.
      if (k < 0)
        keys().Ext(-k);
      else
        keys().Char(k);
    }
    RunUntilKeysRunOut();
    const Shot* editing = ShotShowing(c.prompt);
    ASSERT_NE(editing, nullptr);
    EXPECT_EQ(editing->Text(24, 70, 11), c.insert ? "INSert Mode" : std::string(11, ' '));
    EXPECT_EQ(g->track, c.track);
    EXPECT_EQ(g->title, c.title);
    EXPECT_EQ(g->writer, c.writer);
    EXPECT_EQ(g->minutes, c.minutes);
    EXPECT_EQ(g->seconds, c.seconds);
    EXPECT_EQ(s.releaseField, SongField(1, c.column));
    EXPECT_EQ(CellAttr(SongField(1, c.column)), Role(config::kHighlightedFieldColor));
    ExpectConsistent();
  }
  EXPECT_EQ(Total(), " 27:01");  // 23:59 + 3:02
}

// A refused length puts the editor back with the text as typed and the cursor at its start, and
// the stored minutes stay at 3 until a number is entered.
TEST_F(SongEditingTest, ALengthThatIsNoNumberIsAskedForAgain) {
  ReleaseRec* r = ReleaseWithSongs(AddArtist("A"), 2);
  ShowCatalog();
  Down(7 + 4);  // minutes of song 1
  keys().Enter().Text("x").Enter();
  keys().Enter();  // the error box
  RunUntilKeysRunOut();
  const Shot* box = ShotShowing("Length must be an integer!");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Text(9, 36, 13), "Error Message");
  EXPECT_EQ(ShotBack(0).Text(11, 72, 2), "x ");
  EXPECT_EQ(ShotBack(0).cursorCol, 72);
  EXPECT_EQ(r->firstSong->minutes, 3);

  Restart();
  Down(7 + 4);
  // The Enters in turn open the editor, offer the x, close the error box and accept the 7, which
  // overtypes the x. The total becomes 7:01 + 3:02 = 10:03.
  keys().Enter().Text("x").Enter().Enter().Text("7").Enter();
  RunUntilKeysRunOut();
  EXPECT_EQ(r->firstSong->minutes, 7);
  EXPECT_EQ(Total(), " 10:03");
  ExpectConsistent();
}

TEST_F(SongEditingTest, LeftAndRightOnAWriterCopyANeighboursWriter) {
  ReleaseRec* r = ReleaseWithSongs(AddArtist("A"), 3);
  struct {
    int row;
    int scan;
    std::vector<std::string> writers;
  } cases[] = {
      {3, key::kRight, {"Writer 1", "Writer 2", "Writer 3"}},  // the last has none after it
      {1, key::kLeft, {"Writer 1", "Writer 2", "Writer 3"}},   // the first none before it
      {2, key::kRight, {"Writer 1", "Writer 3", "Writer 3"}},
      {2, key::kLeft, {"Writer 1", "Writer 1", "Writer 3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + " " + std::to_string(c.scan));
    // A copied writer stays in the record, so the three names are put back before each case.
    for (int k = 1; k <= 3; ++k) SongAt(r, k)->writer = "Writer " + std::to_string(k);
    Restart();
    // The marker is cleared after the restart, so only the arrow key can set it again. It does so
    // even in the first two cases, where there is no neighbour to copy from.
    ui::ShowCatalogModified(false);
    Down(7 + 5 * (c.row - 1) + 3);
    keys().Ext(c.scan);
    RunUntilKeysRunOut();
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(SongAt(r, k)->writer, c.writers[k - 1]) << k;
    EXPECT_EQ(WriterLine(), c.writers[c.row - 1]);
    EXPECT_EQ(AttrAt(10, 35), Role(config::kHighlightedFieldColor));
    EXPECT_TRUE(Modified());
    ExpectConsistent();
  }
  // On the other cells the arrows change nothing but the marker.
  Restart();
  ui::ShowCatalogModified(false);
  // Eight Downs reach the track of song 1. The keys then try an arrow on track, title, minutes and
  // seconds, and pass over the writer with two Downs in a row.
  Down(8);
  keys().Ext(key::kRight).Ext(key::kDown).Ext(key::kLeft).Ext(key::kDown).Ext(key::kDown);
  keys().Ext(key::kRight).Ext(key::kDown).Ext(key::kLeft);
  RunUntilKeysRunOut();
  EXPECT_EQ(r->firstSong->track, "T1");
  EXPECT_EQ(r->firstSong->title, "Song 1");
  EXPECT_EQ(r->firstSong->minutes, 3);
  EXPECT_EQ(r->firstSong->seconds, 1);
  EXPECT_TRUE(Modified());
}

// ---------------------------------------------------------------------------
// Deleting songs

class DeleteSongTest : public SongEditingTest {};

// With no song left there is no song cell to stand on, so the marker falls back to field 8, the
// last one before the list.
TEST_F(DeleteSongTest, TheOnlySongLeavesQualityCurrent) {
  ReleaseRec* r = ReleaseWithSongs(AddArtist("A"), 1);
  ShowCatalog();
  Down(9);
  keys().Ext(key::kDel);
  Yes();
  RunUntilKeysRunOut();
  ASSERT_NE(ShotShowing("Delete Song?"), nullptr);
  EXPECT_EQ(r->firstSong, nullptr);
  EXPECT_EQ(s.currentSong, nullptr);
  EXPECT_EQ(s.releaseField, 8);
  EXPECT_EQ(Total(), "  0:00");
  EXPECT_TRUE(Modified());
  ExpectConsistent();
}

// The marker keeps its column, and its row follows the song that becomes current. With song 11 of
// 12 deleted from row 9, the old song 12 becomes song 11; the list then starts at 2 instead of 3,
// so that song stands on row 10.
TEST_F(DeleteSongTest, TheSongThatFollowsOrElseTheNewLastBecomesCurrent) {
  struct {
    const char* what;
    int songs;
    std::vector<int> moves;  // +n Down, -n Up
    int deleted;             // position of the song deleted
    int current;             // position of the song current afterwards
    int field;
    int firstShown;
  } cases[] = {
      {"second of five", 5, {7 + 5 + 2}, 2, 2, SongField(2, 2), 1},
      {"first of three", 3, {8 + 3}, 1, 1, SongField(1, 4), 1},
      {"last of three", 3, {7 + 10 + 3}, 3, 2, SongField(2, 3), 1},
      {"last of a scrolled list", 12, {-1}, 12, 11, SongField(10, 5), 2},
      {"inside a scrolled list", 12, {-1, -5}, 11, 11, SongField(10, 5), 2},
      // The list scrolls back a song rather than leave row 10 blank.
      {"row 1 of a scrolled list", 12, {-1, -49}, 3, 3, SongField(2, 1), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    catalog::FreeCatalog(s.firstArtist);
    ReleaseRec* r = ReleaseWithSongs(AddArtist("A"), c.songs);
    std::string deletedTitle = SongAt(r, c.deleted)->title.str();
    // The title is looked up before the deletion, when songs behind the deleted one still stand
    // one place further on. With song 2 deleted and position 2 current afterwards, it is the old
    // song 3; with 12 deleted and 11 current, it is song 11 itself.
    std::string currentTitle = SongAt(r, c.current + (c.current >= c.deleted ? 1 : 0))->title.str();
    Restart();
    for (int m : c.moves) {
      if (m > 0)
        Down(m);
      else
        Up(-m);
    }
    keys().Ext(key::kDel);
    Yes();
    RunUntilKeysRunOut();
    EXPECT_EQ(catalog::CountSongs(r), c.songs - 1);
    for (SongRec* g = r->firstSong; g; g = g->next) EXPECT_NE(g->title, deletedTitle);
    ASSERT_NE(s.currentSong, nullptr);
    EXPECT_EQ(s.currentSong->title, currentTitle);
    EXPECT_EQ(s.releaseField, c.field);
    EXPECT_EQ(ExpectConsistent(), c.firstShown);
  }
}

// Search hits point at song records, so a deletion has to clear the song in a hit on that record.
// The hit keeps its release, and the hit on the next song still points at the same record, now the
// second in the list.
TEST_F(DeleteSongTest, NoKeepsTheSongAndAHitOnADeletedSongForgetsIt) {
  ArtistRec* a = AddArtist("A");
  ReleaseRec* r = ReleaseWithSongs(a, 3);
  SongRec* second = SongAt(r, 2);
  search::SearchResult hits[2];
  hits[0] = {a, r, second, &hits[1]};
  hits[1] = {a, r, SongAt(r, 3), nullptr};
  s.searchResults = &hits[0];
  ShowCatalog();
  Down(7 + 5 + 1);
  keys().Ext(key::kDel);
  No();
  RunUntilKeysRunOut();
  EXPECT_EQ(catalog::CountSongs(r), 3);
  EXPECT_FALSE(Modified());
  EXPECT_EQ(hits[0].song, second);

  Restart();
  Down(7 + 5 + 1);
  keys().Ext(key::kDel);
  Yes();
  RunUntilKeysRunOut();
  EXPECT_EQ(catalog::CountSongs(r), 2);
  EXPECT_EQ(hits[0].song, nullptr);
  EXPECT_EQ(hits[0].release, r);
  EXPECT_EQ(hits[1].song, SongAt(r, 2));
  // The hits are local to this test, so the state must not go on pointing at them when it returns.
  s.searchResults = nullptr;
}

// ---------------------------------------------------------------------------
// What the window edited, saved

TEST_F(SongEditingTest, EditsMadeInTheWindowAreSavedByteForByte) {
  ArtistRec* a = AddArtist("Band", 2);
  ReleaseRec* r = AddRelease(a, "Old", 1990);
  AddSong(r, "A1", "First", 3, 5, "W1");
  ShowCatalog();
  keys().Enter().Ext(key::kDel).Ext(key::kDel).Ext(key::kDel).Ext(key::kDel).Text("1988").Enter();
  Down();
  keys().Enter().Ext(key::kEnd).Text(" Album").Enter();
  Down();
  keys().Ext(key::kRight);  // Media: Cassette
  Down();
  keys().Enter().Ext(key::kDel).Text("Pat").Enter();
  Down();
  keys().Ext(key::kRight);  // Type: EP
  Down(3);
  keys().Ext(key::kLeft);  // Quality: N/A
  Down(6);                 // to the seconds of the last song, and on
  Yes();
  keys().Text("A2").Enter().Text("Second").Enter();
  // Left offers W1, the first Enter ends the choice and the second accepts the text in the editor.
  keys().Ext(key::kLeft).Enter().Enter();  // the first song's writer
  keys().Text("4").Enter().Text("7").Enter();
  keys().Escape();
  RunToEnd();

  // The name is queued before the command runs, because the command asks for it. It is typed
  // without an extension; the file read back has .VYD.
  keys().Text("EDITED").Enter();
  app::RunMenuCommand(s, false, {1, 3});
  EXPECT_EQ(ReadFile(dir_ / "EDITED.VYD"), ReadFile(vytest::DataPath("releases/edited.VYD")));
}

}  // namespace
