// The release window: its layout, the moves of the current field with their
// wraps and scrolling, the keys of the loop, and how it opens and closes.
#include "commands/mix_tape_commands.h"
#include "windows/release_window.h"

#include <gtest/gtest.h>

#include "app/main_loop.h"
#include "config/program_config.h"
#include "mixtape/mix_tape.h"
#include "ui/message_box.h"
#include "ui/status_line.h"
#include "ui/window_kit.h"
#include "windows/artist_window.h"
#include "windows/release_fields.h"
#include "windows/release_fixture.h"

namespace {

using namespace reltest;
using releases::SongField;

class ReleaseLayoutTest : public ReleaseWindowTest {};

// Gives each header field a value, so that every line of the table has something to find. Year is
// the field the window opens on, hence its active label and highlighted cell.
TEST_F(ReleaseLayoutTest, EveryTextAtItsCellInItsColour) {
  ArtistRec* a = AddArtist("The Copper Lanterns", 3);
  ReleaseRec* r = AddRelease(a, "Lanterns in the Fog", 1988);
  r->mediaIndex = 3;
  r->typeIndex = 2;
  r->qualityIndex = 4;
  r->producer = "Tom Ellery";
  r->company = "Bluegate";
  r->catalogNumber = "BG-1042";
  // The lengths 40:05 and 5:02 add up to the total 45:07 checked below. The single digits show
  // that minutes are padded with a blank and seconds with a zero.
  AddSong(r, "A1", "Electric and Borrowed", 40, 5, "M. Reyes");
  AddSong(r, " 2", "Garden Song", 5, 2, "J. Halvorsen");
  ShowCatalog();
  RunUntilKeysRunOut();

  using config::ColorRole;
  struct {
    int row, col;
    std::string text;
    int role;
  } cases[] = {
      {4, 4, "Artist:", config::kNormalTextColor},
      {4, 11, "The Copper Lanterns", config::kEnteredFieldInformationColor},
      {4, 61, "Style:", config::kNormalTextColor},
      {4, 67, "Hard Rock", config::kEnteredFieldInformationColor},
      {4, 49, "Year:", config::kActiveFieldColor},
      {4, 54, "1988", config::kHighlightedFieldColor},
      {6, 4, "Release:", config::kNormalTextColor},
      {6, 13, "Lanterns in the Fog", config::kNormalFieldColor},
      {6, 64, "Media:", config::kNormalTextColor},
      {6, 70, "Record  ", config::kNormalFieldColor},
      {7, 4, "Producer:", config::kNormalTextColor},
      {7, 13, "Tom Ellery", config::kNormalFieldColor},
      {7, 64, "Type:", config::kNormalTextColor},
      {7, 70, "EP", config::kNormalFieldColor},
      {8, 4, "Company:", config::kNormalTextColor},
      {8, 13, "Bluegate       ", config::kNormalFieldColor},
      {8, 37, "Catalog Number:", config::kNormalTextColor},
      {8, 53, "BG-1042   ", config::kNormalFieldColor},
      {8, 64, "Quality:", config::kNormalTextColor},
      {8, 73, "DDD", config::kNormalFieldColor},
      {10, 4, "Track", config::kNormalTextColor},
      {10, 10, "Song", config::kNormalTextColor},
      {10, 25, "Writer:", config::kNormalTextColor},
      {10, 35, "M. Reyes", config::kNormalFieldColor},
      {10, 72, "Length", config::kNormalTextColor},
      {11, 4, "A1", config::kNormalFieldColor},
      {11, 7, "--", config::kReleaseWindowColor},
      {11, 10, "Electric and Borrowed", config::kNormalFieldColor},
      {11, 72, "40", config::kNormalFieldColor},
      {11, 74, ":", config::kReleaseWindowColor},
      {11, 75, "05", config::kNormalFieldColor},
      {12, 4, " 2", config::kNormalFieldColor},
      {12, 72, " 5", config::kNormalFieldColor},
      {12, 75, "02", config::kNormalFieldColor},
      {13, 4, "  ", config::kNormalFieldColor},
      {13, 7, "--", config::kReleaseWindowColor},
      {20, 72, "  ", config::kNormalFieldColor},
      {20, 74, ":", config::kReleaseWindowColor},
      {21, 4, "\x18\x19", config::kCommandDisplayInformationColor},
      {21, 7, "- Select Field", config::kInactiveFieldColor},
      {21, 23, "\x1B\x1A", config::kCommandDisplayInformationColor},
      {21, 26, "- Toggle", config::kInactiveFieldColor},
      {21, 36, "Enter", config::kCommandDisplayInformationColor},
      {21, 41, "-Edit", config::kInactiveFieldColor},
      {21, 48, "PgUp/PgDn", config::kCommandDisplayInformationColor},
      {21, 57, "-Releases", config::kInactiveFieldColor},
      {21, 71, " 45:07", config::kEnteredFieldInformationColor},
      {11, 78, " ", config::kInactiveFieldColor},
      {20, 78, " ", config::kInactiveFieldColor},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col) + " " + c.text);
    EXPECT_EQ(TextAt(c.row, c.col, static_cast<int>(c.text.size())), c.text);
    // The colour is checked for each character, so a text coloured only in part is noticed.
    for (int i = 0; i < static_cast<int>(c.text.size()); ++i)
      EXPECT_EQ(AttrAt(c.row, c.col + i), Role(c.role));
  }

  // Frame, the two dividers across and the two short ones in the header.
  uint8_t window = Role(config::kReleaseWindowColor);
  EXPECT_EQ(TextAt(3, 2, 1), "\xC9");
  EXPECT_EQ(TextAt(22, 79, 1), "\xBC");
  // The joints must meet the short dividers of the header: the first stands 45 cells after column
  // 2, in column 47, the second 12 further on, in column 59.
  EXPECT_EQ(TextAt(5, 2, 78), "\xC7" + std::string(44, '\xC4') + "\xC1" + std::string(11, '\xC4') +
                                "\xC1" + std::string(19, '\xC4') + "\xB6");
  EXPECT_EQ(TextAt(9, 2, 78), "\xC7" + std::string(76, '\xC4') + "\xB6");
  for (int col : {47, 59}) {
    EXPECT_EQ(TextAt(3, col, 1), "\xD1");
    EXPECT_EQ(TextAt(4, col, 1), "\xB3");
    EXPECT_EQ(AttrAt(4, col), window);
  }
  EXPECT_EQ(screen().CursorRow(), 4);
  EXPECT_EQ(screen().CursorCol(), 54);
  EXPECT_EQ(Status(), "ESCape to Return to Artist Window");
  EXPECT_EQ(s.windowMode, kReleaseWindowMode);
  ExpectConsistent();
}

TEST_F(ReleaseLayoutTest, ConfiguredLabelsNameTheUserFields) {
  // The index is one below the field number on the form: 3 is the Producer field, 5 Company and 6
  // Catalog Number. The new labels have the same width as the ones they replace.
  auto& fields = config::Config().releaseFields;
  fields[3].label = "Engineer:";
  fields[5].label = "Label:  ";
  fields[6].label = "Matrix:        ";
  // The labels reach the screen through the form, so it is built again after the change.
  releases::BuildReleaseFields(s.releaseForm);
  ReleaseWithSongs(AddArtist("A"), 0);
  ShowCatalog();
  RunUntilKeysRunOut();
  EXPECT_EQ(TextAt(7, 4, 9), "Engineer:");
  EXPECT_EQ(TextAt(8, 4, 8), "Label:  ");
  EXPECT_EQ(TextAt(8, 37, 15), "Matrix:        ");
  // The configuration lies outside s, so the defaults and the colours computed from them are put
  // back before the test ends.
  config::SetDefaultConfig();
  config::ComputeColorAttrs();
}

TEST_F(ReleaseLayoutTest, ValuesFromAFileStayInsideTheirCells) {
  ReleaseRec* r = AddRelease(AddArtist("A"), "T", 32767);
  // These indexes have no name to show: media 9 must come out as blanks, type 0 and quality 6 as
  // question marks.
  r->mediaIndex = 9;
  r->typeIndex = 0;
  r->qualityIndex = 6;
  // Numbers too long for their two cells lose their last digits, so 120:100 reads 12:10.
  AddSong(r, "1", "S", 120, 100, "W");
  // The true sum is 983161:10, nine characters that would run from column 71 into the frame at
  // column 79 if written whole.
  for (int i = 0; i < 30; ++i) AddSong(r, "x", "S", 32767, 59, "W");
  ShowCatalog();
  RunUntilKeysRunOut();
  EXPECT_EQ(TextAt(4, 54, 6), "3276 \xB3");  // the divider after the year survives
  EXPECT_EQ(TextAt(6, 70, 8), std::string(8, ' '));
  EXPECT_EQ(TextAt(7, 70, 2), "??");
  EXPECT_EQ(TextAt(8, 73, 3), "???");
  EXPECT_EQ(TextAt(11, 72, 6), "12:10 ");
  EXPECT_EQ(TextAt(21, 79, 1), "\xBA");  // a total of many digits stops before the frame
  EXPECT_EQ(TextAt(20, 78, 1), "\x1F");
}

// ---------------------------------------------------------------------------
// Moving with Down and Up

class ReleaseMoveTest : public ReleaseWindowTest {};

TEST_F(ReleaseMoveTest, DownVisitsEveryFieldThenAsksAndNoWrapsToYear) {
  ReleaseWithSongs(AddArtist("A"), 2);
  // Two songs give 8 + 2 * 5 = 18 fields. Each is reached in a run of its own that starts on Year,
  // with expected - 1 Downs.
  for (int expected = 2; expected <= 18; ++expected) {
    SCOPED_TRACE("field " + std::to_string(expected));
    Restart();
    Down(expected - 1);
    RunUntilKeysRunOut();
    EXPECT_EQ(s.releaseField, expected);
    ExpectConsistent();
  }
  Restart();
  // The 18th Down leaves the last cell, the seconds of song 2, and brings up the question.
  Down(18);
  No();
  RunUntilKeysRunOut();
  ASSERT_NE(ShotShowing("Add New Song (Y/N)?"), nullptr);
  EXPECT_EQ(s.releaseField, 1);
  EXPECT_EQ(catalog::CountSongs(s.currentRelease), 2);
  ExpectConsistent();
}

TEST_F(ReleaseMoveTest, TwelveSongsScrollDownAndWrapAfterTheLast) {
  ReleaseWithSongs(AddArtist("A"), 12);
  ShowCatalog();
  // Seven Downs lead from Year to Quality and each song takes five more, so 57 Downs end on field
  // 58.
  Down(7 + 5 * 10);  // to the seconds cell of row 10
  RunUntilKeysRunOut();
  EXPECT_EQ(s.releaseField, 58);
  EXPECT_EQ(ExpectConsistent(), 1);
  EXPECT_EQ(DownMark(), '\x1F');

  Restart();
  Down(7 + 5 * 10 + 1);  // on to song 11, which scrolls into row 10
  RunUntilKeysRunOut();
  EXPECT_EQ(s.releaseField, SongField(10, 1));
  EXPECT_EQ(Trimmed(SongField(10, 2)), "Song 11");
  // Song 11 on row 10 puts song 2 on row 1, with songs hidden both above and below.
  EXPECT_EQ(ExpectConsistent(), 2);
  EXPECT_EQ(UpMark(), '\x1E');
  EXPECT_EQ(DownMark(), '\x1F');
  EXPECT_EQ(WriterLine(), "Writer 11");

  Restart();
  Down(7 + 5 * 12);  // the seconds cell of song 12
  RunUntilKeysRunOut();
  // Song 12 is the last one, so row 1 holds song 3 and nothing is left below.
  EXPECT_EQ(ExpectConsistent(), 3);
  EXPECT_EQ(DownMark(), ' ');

  Restart();
  Down(7 + 5 * 12 + 1);
  No();
  RunUntilKeysRunOut();
  ASSERT_NE(ShotShowing("Add New Song (Y/N)?"), nullptr);
  EXPECT_EQ(s.releaseField, 1);
  // Going back to Year also has to scroll the list, which stood at song 3, to its start.
  EXPECT_EQ(ExpectConsistent(), 1);
  EXPECT_EQ(UpMark(), ' ');
  EXPECT_EQ(DownMark(), '\x1F');
}

TEST_F(ReleaseMoveTest, UpFromYearWrapsToTheLastCell) {
  // Up to ten songs the last field is 8 + 5 * songs, so 3 songs give 23. Beyond that it stays 58
  // and the list scrolls instead: 12 songs are shown from song 3.
  struct {
    int songs;
    int field;
    int firstShown;
  } cases[] = {{0, 8, 1}, {3, 23, 1}, {10, 58, 1}, {12, 58, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.songs) + " songs");
    // Each case needs a catalog with its own number of songs. Restart has to come after the new
    // artist is added, because currentArtist still points at the freed one until ShowCatalog sets
    // it again.
    catalog::FreeCatalog(s.firstArtist);
    ReleaseWithSongs(AddArtist("A"), c.songs);
    Restart();
    Up();
    RunUntilKeysRunOut();
    EXPECT_EQ(s.releaseField, c.field);
    // Without songs both sides are null.
    EXPECT_EQ(s.currentSong, releases::LastSong(s.currentRelease->firstSong));
    EXPECT_EQ(ExpectConsistent(), c.firstShown);
  }
}

TEST_F(ReleaseMoveTest, UpFromTrackCellsStepsBackAndScrollsBack) {
  ReleaseWithSongs(AddArtist("A"), 12);
  ShowCatalog();
  // From the last cell (row 10 is song 12, list from 3) to the Track of row 1.
  Up();
  // These 49 Ups lead from field 58 to field 9. The list must not scroll on the way, since songs 3
  // to 12 are already on the screen.
  for (int i = 0; i < 5 * 9 + 4; ++i) Up();
  RunUntilKeysRunOut();
  EXPECT_EQ(s.releaseField, SongField(1, 1));
  EXPECT_EQ(ExpectConsistent(), 3);

  Restart();
  // 51 Ups in one run: one wraps to the last cell, 49 climb to the Track of row 1, and the last
  // goes past it.
  Up(1 + 5 * 9 + 4 + 1);  // once more: song 2 scrolls into row 1, its seconds current
  RunUntilKeysRunOut();
  EXPECT_EQ(s.releaseField, SongField(1, 5));
  EXPECT_EQ(Trimmed(SongField(1, 2)), "Song 2");
  EXPECT_EQ(ExpectConsistent(), 2);

  Restart();
  // Eight Downs reach field 9, the first song cell. With no song above it, Up has to step to field
  // 8 in the header.
  Down(8);  // Track of song 1, then Up to Quality
  Up();
  RunUntilKeysRunOut();
  EXPECT_EQ(s.releaseField, 8);
  EXPECT_EQ(ExpectConsistent(), 1);
}

TEST_F(ReleaseMoveTest, ReleaseWithoutSongsAsksBelowQuality) {
  ReleaseWithSongs(AddArtist("A"), 0);
  ShowCatalog();
  Down(7);
  // Quality is the last field here, so this Down finds no song cell to go to and asks.
  Down();
  No();
  RunUntilKeysRunOut();
  ASSERT_NE(ShotShowing("Add New Song (Y/N)?"), nullptr);
  EXPECT_EQ(s.releaseField, 1);
  EXPECT_EQ(s.currentSong, nullptr);
  ExpectConsistent();
}

// ---------------------------------------------------------------------------
// The keys of the loop

class ReleaseKeysTest : public ReleaseWindowTest {};

TEST_F(ReleaseKeysTest, EnterAndTypingDoNothingOnTheChoiceFields) {
  ReleaseWithSongs(AddArtist("A"), 1);
  // Media, Type and Quality, whose values are picked from a list and not typed.
  for (int field : {3, 5, 8}) {
    SCOPED_TRACE(field);
    Restart();
    Down(field - 1);
    // These three keys and the read that throws make the last four shots, so ShotBack(3) was taken
    // before the Enter could change anything.
    keys().Enter().Char('x').Char(' ');
    RunUntilKeysRunOut();
    EXPECT_EQ(s.releaseField, field);
    // The screen as the Enter was read, and as it stands after the keys.
    EXPECT_EQ(ShotBack(3).rows, ShotBack(0).rows);
    EXPECT_FALSE(Modified());
  }
}

TEST_F(ReleaseKeysTest, EscapeGivesBackTheArtistWindowCellForCell) {
  ArtistRec* a = AddArtist("First");
  ReleaseWithSongs(a, 12);
  ReleaseWithSongs(a, 1);
  ReleaseWithSongs(AddArtist("Second"), 1);
  ShowCatalog();
  // Drawn anew before both captures, so that an outdated figure in one of them cannot count as a
  // difference.
  ui::ShowFreeMemory();
  std::vector<platform::Cell> before = Cells();
  int cursorRow = screen().CursorRow(), cursorCol = screen().CursorCol();

  // HandleMainKey reads this key itself. The release window it opens reads the others, up to and
  // including Escape, within the same call.
  keys().Char(key::kCtrlEnter);
  // 60 Downs end on song 11, so the list has already scrolled when PgDn leaves the release.
  Down(60);
  keys().Ext(key::kPgDn).Ext(key::kPgUp).Ext(key::kRight).Escape();
  app::HandleMainKey(s);
  EXPECT_EQ(keys().Pending(), 0u);
  EXPECT_EQ(s.windowMode, kArtistWindowMode);
  ui::ShowFreeMemory();
  ui::ShowStatus("");
  std::vector<platform::Cell> after = Cells();
  // The window took nothing of the screen with it; only the message area and
  // the marker (Right counts as an edit) may differ.
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) {
      if (r == 25 || (r == 23 && c <= 17)) continue;
      // The cells are stored row by row from index 0, while r and c count from 1.
      size_t i = static_cast<size_t>((r - 1) * 80 + c - 1);
      EXPECT_EQ(after[i], before[i]) << r << "," << c;
    }
  EXPECT_EQ(screen().CursorRow(), cursorRow);
  EXPECT_EQ(screen().CursorCol(), cursorCol);
  EXPECT_EQ(ui::WindowCount(), 0);
  EXPECT_EQ(s.currentRelease, a->firstRelease);
}

TEST_F(ReleaseKeysTest, PageKeysMoveBetweenReleases) {
  ArtistRec* a = AddArtist("A");
  ReleaseRec* r1 = ReleaseWithSongs(a, 2, "One");
  ReleaseRec* r2 = ReleaseWithSongs(a, 12, "Two");
  ShowCatalog();
  // There is no release before the first one, so PgUp has to stay on it.
  keys().Ext(key::kPgUp);
  RunUntilKeysRunOut();
  EXPECT_EQ(s.currentRelease, r1);

  Restart();
  // Ten Downs end on field 11, the title of song 1. The next release must still open on Year.
  Down(10);  // into the songs, then to the next release
  keys().Ext(key::kPgDn);
  RunUntilKeysRunOut();
  EXPECT_EQ(s.currentRelease, r2);
  EXPECT_EQ(Trimmed(2), "Two");
  EXPECT_EQ(s.releaseField, 1);
  EXPECT_EQ(ExpectConsistent(), 1);

  Restart();
  // The second PgDn finds no release after Two and asks whether to add one. The No must leave the
  // count and the marker alone.
  keys().Ext(key::kPgDn).Ext(key::kPgDn);
  No();
  RunUntilKeysRunOut();
  ASSERT_NE(ShotShowing("Add a new release?"), nullptr);
  EXPECT_EQ(s.currentRelease, r2);
  EXPECT_EQ(catalog::CountReleases(a), 2);
  EXPECT_FALSE(Modified());

  Restart();
  keys().Ext(key::kPgDn);
  // Up wraps to field 58 with the list at song 3. Neither may carry over to One, which has only
  // two songs.
  Up();  // to the last cell of Two
  keys().Ext(key::kPgUp);
  RunUntilKeysRunOut();
  EXPECT_EQ(s.currentRelease, r1);
  EXPECT_EQ(ExpectConsistent(), 1);
}

TEST_F(ReleaseKeysTest, QuitKeyAsksAndYesLeaves) {
  ReleaseWithSongs(AddArtist("A"), 1);
  ShowCatalog();
  keys().Ext(key::kAltQ);
  // A plain Enter answers No, while Yes has to move Left first.
  No();
  // The keys run out after the answer, which shows that the loop went on reading instead of
  // leaving.
  RunUntilKeysRunOut();
  EXPECT_FALSE(s.quitRequested);
  EXPECT_EQ(ui::WindowCount(), 1);

  Restart();
  keys().Ext(key::kAltQ);
  Yes();
  RunToEnd();
  EXPECT_TRUE(s.quitRequested);
  EXPECT_EQ(ui::WindowCount(), 0);
  EXPECT_EQ(s.windowMode, kArtistWindowMode);
}

TEST_F(ReleaseKeysTest, MixTapeKeysOnAReleaseFieldTellTheTimeLeft) {
  // A release without songs takes no time from the tape, so both sides show 45:00 in all three
  // cases.
  ReleaseWithSongs(AddArtist("A"), 0);
  ShowCatalog();
  struct {
    int scan;
    const char* message;
  } cases[] = {{key::kAltT, "Release Added to Mix Tape."},
               {key::kAlt1, "Release Added to Mix Tape, Side 1."},
               {key::kAlt2, "Release Added to Mix Tape, Side 2."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    Restart();
    // Down moves to the Release field. The Enter closes the box, which is why it is looked up in
    // the shots and not on the final screen.
    keys().Ext(key::kDown).Ext(c.scan).Enter();
    RunUntilKeysRunOut();
    const Shot* box = ShotShowing("Information");
    ASSERT_NE(box, nullptr);
    std::string m = c.message;
    // The message is centred around column 42: 26 characters start at 42 - 27 / 2 = 29, and 34
    // characters at 42 - 35 / 2 = 25.
    EXPECT_EQ(box->Text(12, 42 - static_cast<int>(m.size() + 1) / 2, static_cast<int>(m.size())), m);
    EXPECT_EQ(box->Text(13, 28, 28), "Side 1 Time Remaining: 45:00");
    EXPECT_EQ(box->Text(14, 28, 28), "Side 2 Time Remaining: 45:00");
    ExpectConsistent();
  }
}

TEST_F(ReleaseKeysTest, MixTapeKeysOnASongCellBoxOnlyWhatWasAdded) {
  ArtistRec* a = AddArtist("A");
  ReleaseWithSongs(a, 2);
  ShowCatalog();
  // What the mix tape rules make of the song, tried on a tape of its own.
  mixtape::MixTape* scratch = mixtape::NewMixTape();
  // The expected result and the time left come from the mix tape code itself, so the test holds
  // whichever way its rules decide for this song.
  bool added = mixtape::AddSongToMix(*scratch, a, a->firstRelease, a->firstRelease->firstSong, 1);
  mixtape::PlayTime side1, side2;
  mixtape::RemainingPerSide(*scratch, side1, side2);
  mixtape::FreeMixTape(scratch);
  // Cleared so that the marker checked at the end comes from the key pressed in this run.
  ui::ShowMixModified(false);

  Down(8);
  keys().Ext(key::kAlt1);
  // Only the box needs a key to close it. Without a box, this Enter would go on to the window loop
  // as a key for the Track cell.
  if (added) keys().Enter();
  RunUntilKeysRunOut();
  const Shot* box = ShotShowing("Information");
  EXPECT_EQ(box != nullptr, added);
  if (box) {
    EXPECT_NE(box->Text(12, 22, 40).find("Song Added to Mix Tape, Side 1."), std::string::npos);
    EXPECT_NE(box->Text(13, 22, 40).find("Side 1 Time Remaining: " +
                                         mixtape::FormatPlayTime(side1.minutes, side1.seconds)),
              std::string::npos);
  }
  // The marker is expected whether or not the song was added.
  EXPECT_EQ(TextAt(23, 69, 12), "Mix Modified");
  ExpectConsistent();
}

// ---------------------------------------------------------------------------
// Opening and leaving

class ReleaseOpeningTest : public ReleaseWindowTest {};

TEST_F(ReleaseOpeningTest, AnArtistWithoutReleasesGetsOneAndItsEntry) {
  ArtistRec* a = AddArtist("A");
  ShowCatalog();
  // No key starts the entry: the window makes the first release as it opens and asks for its
  // fields one after the other, up to Catalog Number.
  keys().Text("1999").Enter();        // Year
  keys().Text("Debut").Enter();       // Release
  keys().Ext(key::kRight).Enter();    // Media: the second medium
  keys().Text("Prod").Enter();        // Producer
  keys().Ext(key::kLeft).Enter();     // Type: back to SP
  keys().Text("Co").Enter();          // Company
  keys().Text("C-1").Enter();         // Catalog Number
  RunUntilKeysRunOut();
  ASSERT_NE(a->firstRelease, nullptr);
  ReleaseRec* r = a->firstRelease;
  EXPECT_EQ(s.currentRelease, r);
  EXPECT_EQ(r->year, 1999);
  EXPECT_EQ(r->title, "Debut ");  // typed in front of the blank a new release starts with
  EXPECT_EQ(r->mediaIndex, 2);
  EXPECT_EQ(r->typeIndex, 3);
  EXPECT_EQ(r->company, "Co ");
  EXPECT_EQ(r->catalogNumber, "C-1 ");
  // Quality is not part of the entry. The keys run out with it as the current field and its index
  // at 1.
  EXPECT_EQ(r->qualityIndex, 1);
  EXPECT_TRUE(Modified());
  EXPECT_EQ(s.releaseField, 8);
  EXPECT_EQ(Trimmed(3), "Cassette");
  EXPECT_EQ(Trimmed(5), "SP");
  ExpectConsistent();
}

TEST_F(ReleaseOpeningTest, NoMemoryForTheFirstReleaseKeepsTheArtistWindow) {
  ArtistRec* a = AddArtist("A");
  ShowCatalog();
  std::vector<platform::Cell> before = Cells();
  // Memory is taken only after the artist window has been drawn and captured, so that the shortage
  // first meets the attempt to add a release.
  ExhaustMemory();
  keys().Char(key::kCtrlEnter).Enter();  // the key for the box
  app::HandleMainKey(s);
  ASSERT_NE(ShotShowing("Not Enough Memory!"), nullptr);
  EXPECT_EQ(a->firstRelease, nullptr);
  EXPECT_EQ(s.currentRelease, nullptr);
  EXPECT_EQ(s.windowMode, kArtistWindowMode);
  EXPECT_EQ(ui::WindowCount(), 0);
  std::vector<platform::Cell> after = Cells();
  // Only rows 1 to 22 are compared. The modified marker and the message area lie in the rows
  // below.
  for (size_t i = 0; i < 22 * 80; ++i) EXPECT_EQ(after[i], before[i]) << i;
}

TEST_F(ReleaseOpeningTest, FromTheSearchOnTheHitAndBackToTheSearchMode) {
  ArtistRec* a = AddArtist("A");
  ReleaseRec* first = ReleaseWithSongs(a, 2, "First");
  ReleaseRec* second = ReleaseWithSongs(a, 12, "Second");
  // searchField decides whether the found song counts: with 5 and 6 the window starts on its Track
  // cell, with 3 it starts on Year although a song is set. Song 4 fits on row 4, field 8 + 3 * 5 +
  // 1 = 24, while song 12 on row 10 puts song 3 on row 1.
  struct {
    ReleaseRec* release;
    int song;  // position of the found song, 0 for none
    int searchField;
    ReleaseRec* shown;
    int field;
    int firstShown;
  } cases[] = {
      {nullptr, 0, 1, first, 1, 1},                        // an artist hit
      {second, 0, 2, second, 1, 1},                        // a release hit
      {second, 12, 5, second, SongField(10, 1), 3},        // a song hit, scrolled into row 10
      {second, 4, 6, second, SongField(4, 1), 1},          // a writer hit
      {second, 4, 3, second, 1, 1},                        // a year hit names no song
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("field " + std::to_string(c.searchField) + " song " + std::to_string(c.song));
    Restart();
    // The hit is set after Restart, which sets only the artist and leaves currentRelease and
    // currentSong from the case before.
    s.windowMode = kSearchMode;
    s.currentRelease = c.release;
    s.currentSong = c.song ? releases::SongAt(c.release, c.song) : nullptr;
    s.searchField = static_cast<int16_t>(c.searchField);
    RunUntilKeysRunOut(true);
    EXPECT_EQ(s.currentRelease, c.shown);
    EXPECT_EQ(s.releaseField, c.field);
    EXPECT_EQ(ExpectConsistent(), c.firstShown);
  }
  Restart();
  s.currentRelease = nullptr;
  s.currentSong = nullptr;
  keys().Escape();
  // windowMode is not set again for this run. With fromSearch the window must end in kSearchMode,
  // where the runs without it end in kArtistWindowMode.
  RunToEnd(true);
  EXPECT_EQ(s.windowMode, kSearchMode);
  // With no release given, the window falls back on the first one of the current artist.
  EXPECT_EQ(s.currentRelease, first);
}

TEST_F(ReleaseOpeningTest, AddingAnArtistEndsInItsReleaseWindow) {
  // One call of HandleMainKey uses up all the keys: Ins is the one it reads itself, and the
  // prompts, the release entry and the window take the rest.
  keys().Ext(key::kIns);
  keys().Text("New Band").Enter();            // the name
  keys().Ext(key::kRight).Enter();            // the style
  keys().Enter().Enter();                     // Year 0, Release
  keys().Enter();                             // Media
  keys().Enter().Enter().Enter().Enter();     // Producer, Type, Company, Catalog Number
  keys().Escape();
  app::HandleMainKey(s);
  EXPECT_EQ(keys().Pending(), 0u);
  ASSERT_NE(s.firstArtist, nullptr);
  EXPECT_EQ(catalog::CountReleases(s.firstArtist), 1);
  EXPECT_EQ(s.currentRelease, s.firstArtist->firstRelease);
  EXPECT_EQ(s.windowMode, kArtistWindowMode);
  EXPECT_EQ(ui::WindowCount(), 0);
  EXPECT_EQ(TextAt(7, 11, 8), "New Band");
  // Column 61 holds the number of releases, so the artist window must have been redrawn after the
  // new one was added.
  EXPECT_EQ(TextAt(7, 61, 1), "1");
  EXPECT_TRUE(Modified());
}

// ---------------------------------------------------------------------------
// Menu commands from the window

class ReleaseMenuTest : public ReleaseWindowTest {
 protected:
  // F10, then the File menu's n-th command.
  void FileCommand(int n) {
    keys().Ext(key::kF10);
    // n counts from 1, so the first command needs no Down.
    for (int i = 1; i < n; ++i) keys().Ext(key::kDown);
    keys().Enter();
  }
};

TEST_F(ReleaseMenuTest, NewCatalogClosesTheWindowAndEndsIt) {
  ReleaseWithSongs(AddArtist("A"), 3);
  ShowCatalog();
  keys().Char(key::kCtrlEnter);
  // The release on the screen goes away with the catalog, so the window has to end without an
  // Escape.
  FileCommand(4);
  app::HandleMainKey(s);
  EXPECT_EQ(keys().Pending(), 0u);
  EXPECT_EQ(s.firstArtist, nullptr);
  EXPECT_EQ(s.currentRelease, nullptr);
  EXPECT_EQ(ui::WindowCount(), 0);
  EXPECT_EQ(s.windowMode, kArtistWindowMode);
  EXPECT_EQ(TextAt(4, 11, 23), "Artist Selection Window");
  EXPECT_EQ(TextAt(7, 11, 35), std::string(35, ' '));
}

TEST_F(ReleaseMenuTest, OpenCatalogReplacesItAndEndsTheWindow) {
  // A catalog of one artist without releases, which the artist window must list with a count of 0.
  WriteFile(dir_ / "OTHER.VYD", "Solo\r\n4\r\n");
  ReleaseWithSongs(AddArtist("A"), 3);
  ShowCatalog();
  // Set beforehand, so that the check below shows the marker being cleared when another catalog is
  // opened.
  ui::ShowCatalogModified(true);
  keys().Char(key::kCtrlEnter);
  FileCommand(2);
  // The name is typed without its extension, and OTHER.VYD is the file that must be opened.
  keys().Text("OTHER").Enter();
  app::HandleMainKey(s);
  EXPECT_EQ(keys().Pending(), 0u);
  ASSERT_NE(s.firstArtist, nullptr);
  EXPECT_EQ(s.firstArtist->name, "Solo");
  EXPECT_EQ(s.currentRelease, nullptr);
  EXPECT_EQ(ui::WindowCount(), 0);
  EXPECT_FALSE(Modified());
  EXPECT_EQ(TextAt(7, 11, 4), "Solo");
  EXPECT_EQ(TextAt(7, 61, 1), "0");
}

TEST_F(ReleaseMenuTest, OpeningAnEmptyCatalogLeavesTheWindow) {
  WriteFile(dir_ / "EMPTY.VYD", "");
  ReleaseWithSongs(AddArtist("A"), 1);
  ShowCatalog();
  FileCommand(2);
  keys().Text("EMPTY").Enter();
  // No Escape is queued: with no artist left, the window has to end by itself, and RunToEnd fails
  // if it asks for another key.
  RunToEnd();
  EXPECT_EQ(s.firstArtist, nullptr);
  EXPECT_EQ(ui::WindowCount(), 0);
}

TEST_F(ReleaseMenuTest, SavingKeepsTheWindowAndItsScreen) {
  ReleaseWithSongs(AddArtist("A"), 12);
  ShowCatalog();
  ui::ShowCatalogModified(true);
  Down(60);  // a scrolled list
  // The first run only records the picture. The second repeats the same Downs and then saves, so
  // the two dumps differ only by what saving does.
  RunUntilKeysRunOut();
  std::string before = Dump();
  Restart();
  Down(60);
  FileCommand(3);
  keys().Text("SAVED").Enter();
  RunUntilKeysRunOut();
  EXPECT_TRUE(std::filesystem::exists(dir_ / "SAVED.VYD"));
  EXPECT_EQ(ui::WindowCount(), 1);
  EXPECT_FALSE(Modified());
  // Rows 3 to 22, the window, are as they were: no last-update date in it.
  EXPECT_EQ(Dump().substr(2 * 81, 20 * 81), before.substr(2 * 81, 20 * 81));
  ExpectConsistent();
}

TEST_F(ReleaseMenuTest, ACommandRefusedHereLeavesTheScrolledListAsItWas) {
  ReleaseWithSongs(AddArtist("A"), 15);
  ShowCatalog();
  // With song 13 of 15 on row 10, song 4 is on row 1, and songs are hidden both above and below.
  Down(7 + 5 * 12 + 2);  // song 13, Song cell, list from 4
  // Sort menu, artists by name: refused in this window.
  keys().Ext(key::kF10).Ext(key::kRight).Ext(key::kRight).Enter().Enter();
  RunUntilKeysRunOut();
  ASSERT_NE(ShotShowing("You must be in the Artist Window."), nullptr);
  EXPECT_EQ(s.windowMode, kReleaseWindowMode);
  EXPECT_EQ(s.releaseField, SongField(10, 2));
  // The expected position is worked out from s and compared with the rows on the screen, so a list
  // redrawn from song 1 after the refusal would fail here.
  EXPECT_EQ(ExpectConsistent(), 4);
}

}  // namespace
