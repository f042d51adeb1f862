// Editing the release fields, the choice fields, the guided entry of a new
// release, and deleting releases.
#include "windows/release_editing.h"

#include <gtest/gtest.h>

#include <cstring>

#include "config/program_config.h"
#include "search/search_result.h"
#include "ui/status_line.h"
#include "ui/window_kit.h"
#include "windows/release_fixture.h"
#include "windows/release_window.h"

namespace {

using namespace reltest;

// Leading blanks are allowed, but a sign must stand directly before the digits and nothing may
// follow them. Both ends of the 16-bit range are accepted, and the next number beyond each is
// refused.
TEST(ParseWholeNumberTest, DecimalNumbersOfSixteenBitsOnly) {
  struct {
    const char* text;
    bool ok;
    int value;
  } cases[] = {
      {"0", true, 0},          {"1995", true, 1995},    {"  42", true, 42},
      {"-7", true, -7},        {"+7", true, 7},         {" -0", true, 0},
      {"32767", true, 32767},  {"-32768", true, -32768}, {"32768", false, 0},
      {"-32769", false, 0},    {"99999999999", false, 0}, {"19x5", false, 0},
      {"$1F", false, 0},       {"0x1F", false, 0},      {"12 ", false, 0},
      {"1 2", false, 0},       {"", false, 0},          {"   ", false, 0},
      {"-", false, 0},         {"+-1", false, 0},       {"- 1", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("'") + c.text + "'");
    // Starts from a value that no case yields, to show that a refused text leaves the output as it
    // was.
    int16_t value = 1234;
    EXPECT_EQ(releases::ParseWholeNumber(c.text, value), c.ok);
    EXPECT_EQ(value, c.ok ? c.value : 1234);
  }
}

class ReleaseEditingTest : public ReleaseWindowTest {
 protected:
  // Builds one release with two songs and known field values. The window is shown only after the
  // fields are set, so that it starts with them. Year 0 matters to the tests below: a 7 typed in
  // front of it makes 70.
  ReleaseRec* MakeRelease() {
    ArtistRec* a = AddArtist("A");
    ReleaseRec* r = ReleaseWithSongs(a, 2, "Title");
    r->year = 0;
    r->company = "Label Company 15";  // cut to 15 on assignment
    r->catalogNumber = "X-1";
    r->producer = "Prod";
    ShowCatalog();
    return r;
  }
};

TEST_F(ReleaseEditingTest, TypingStartsTheEditorWithTheKeyInFront) {
  ReleaseRec* r = MakeRelease();
  keys().Char('7');
  RunUntilKeysRunOut();
  // The editor is open on Year with 70, the cursor after the 7.
  EXPECT_EQ(ShotBack(0).Text(4, 54, 4), "70  ");
  EXPECT_EQ(AttrAt(4, 54), Role(config::kFieldEditingColor));
  EXPECT_EQ(ShotBack(0).cursorCol, 55);
  EXPECT_TRUE(Modified());
  EXPECT_EQ(Status(), "");

  // The first run ended with the editor still open, so the year is still 0 and the same key can be
  // tried again, this time confirmed with Enter.
  Restart();
  keys().Char('7').Enter();
  RunUntilKeysRunOut();
  EXPECT_EQ(r->year, 70);
  EXPECT_EQ(Cell(1), "  70");
  ExpectConsistent();

  Restart();
  keys().Enter();  // Enter starts from the number as it is, not from blanks
  RunUntilKeysRunOut();
  EXPECT_EQ(ShotBack(0).Text(4, 54, 4), "70  ");
  EXPECT_EQ(ShotBack(0).cursorCol, 54);
}

TEST_F(ReleaseEditingTest, AYearThatIsNoNumberIsAskedForAgain) {
  ReleaseRec* r = MakeRelease();
  for (const char* bad : {"19x5", "$7C", "1 2"}) {
    SCOPED_TRACE(bad);
    Restart();
    // Over the old text: Del four times, then the bad text.
    keys().Enter();
    // The year field is four characters wide, so four deletions empty it whatever it holds.
    for (int i = 0; i < 4; ++i) keys().Ext(key::kDel);
    keys().Text(bad).Enter();
    keys().Enter();  // the error box
    RunUntilKeysRunOut();
    // The box is already closed when the run ends, so it has to be looked for among the earlier
    // screens.
    const Shot* box = ShotShowing("Year must be an integer!");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Text(9, 36, 13), "Error Message");
    // The editor again, with the rejected text and the cursor at its start.
    EXPECT_EQ(ShotBack(0).Text(4, 54, 4), std::string(bad) + std::string(4 - strlen(bad), ' '));
    EXPECT_EQ(ShotBack(0).cursorCol, 54);
    // A refused text must not reach the record, not even its leading digits.
    EXPECT_EQ(r->year, 0);
  }
  Restart();
  keys().Enter().Text("19x5").Enter().Enter();
  // The rejected text is still in the editor, so it has to be deleted before the new year is
  // typed.
  keys().Ext(key::kDel).Ext(key::kDel).Ext(key::kDel).Ext(key::kDel).Text("1975").Enter();
  RunUntilKeysRunOut();
  EXPECT_EQ(r->year, 1975);
  EXPECT_EQ(Cell(1), "1975");
  ExpectConsistent();
}

TEST_F(ReleaseEditingTest, TextFieldsAreEditedInPlaceAndCut) {
  ReleaseRec* r = MakeRelease();
  Down(1);
  // The first key opens the editor and lands in front of the old text, and the following ones are
  // inserted after it, so "New " ends up before "Title".
  keys().Char('N').Text("ew ").Enter();  // Release: "New Title"
  Down(2);
  keys().Char('Z').Enter();  // Producer: "ZProd"
  Down(2);
  keys().Char('Q').Enter();  // Company: Q in front of 15 characters, the last falls off
  Down(1);
  // End puts the cursor behind "X-1". Seven of the eight digits fit into the ten places and the 9
  // is dropped. When text is inserted in front, as in Company, it is the old text's last character
  // that goes.
  keys().Enter().Ext(key::kEnd).Text("23456789").Enter();  // Catalog Number: full at 10
  RunUntilKeysRunOut();
  EXPECT_EQ(r->title, "New Title");
  EXPECT_EQ(r->producer, "ZProd");
  EXPECT_EQ(r->company, "QLabel Company ");
  EXPECT_EQ(r->catalogNumber, "X-12345678");
  EXPECT_EQ(Cell(6), "QLabel Company ");
  EXPECT_EQ(Cell(7), "X-12345678");
  // Confirming an edit doesn't move on to the next field: the Down steps lead from 1 to 2, 4, 6
  // and 7, and 7 stays current.
  EXPECT_EQ(s.releaseField, 7);
  EXPECT_TRUE(Modified());
  ExpectConsistent();
}

TEST_F(ReleaseEditingTest, ChoiceFieldsStepAndWrap) {
  ReleaseRec* r = MakeRelease();
  // index is a pointer to member, so one loop can set and check the type, quality and media
  // numbers. These count from 1 and wrap at both ends: Left from 1 gives the last entry, Right
  // from the last gives 1.
  struct {
    int field;
    int16_t ReleaseRec::*index;
    int start;
    int scan;
    int expected;
    const char* text;
  } cases[] = {
      {5, &ReleaseRec::typeIndex, 3, key::kRight, 1, "LP"},
      {5, &ReleaseRec::typeIndex, 1, key::kLeft, 3, "SP"},
      {5, &ReleaseRec::typeIndex, 1, key::kRight, 2, "EP"},
      {8, &ReleaseRec::qualityIndex, 1, key::kLeft, 5, "N/A"},
      {8, &ReleaseRec::qualityIndex, 5, key::kRight, 1, "AAD"},
      {8, &ReleaseRec::qualityIndex, 2, key::kRight, 3, "DAD"},
      {3, &ReleaseRec::mediaIndex, 1, key::kLeft, 5, "45"},
      {3, &ReleaseRec::mediaIndex, 5, key::kRight, 1, "CD"},
      {3, &ReleaseRec::mediaIndex, 9, key::kRight, 1, "CD"},  // from a file, past the table
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.field) + " from " + std::to_string(c.start));
    r->*c.index = static_cast<int16_t>(c.start);
    Restart();
    // Clears the marker left by the previous case, so each step has to set it again.
    ui::ShowCatalogModified(false);
    Down(c.field - 1);
    keys().Ext(c.scan);
    RunUntilKeysRunOut();
    EXPECT_EQ(r->*c.index, c.expected);
    EXPECT_EQ(Trimmed(c.field), c.text);
    EXPECT_EQ(CellAttr(c.field), Role(config::kHighlightedFieldColor));
    EXPECT_TRUE(Modified());
    ExpectConsistent();
  }
}

TEST_F(ReleaseEditingTest, RightOnATextFieldChangesNothingButTheMarker) {
  ReleaseRec* r = MakeRelease();
  // Tries both directions, Right on Year and Left on the title below it. Neither field has choices
  // to step through, so the values stay, yet the catalog is marked as modified.
  keys().Ext(key::kRight).Ext(key::kDown).Ext(key::kLeft);
  RunUntilKeysRunOut();
  EXPECT_EQ(r->year, 0);
  EXPECT_EQ(r->title, "Title");
  EXPECT_TRUE(Modified());
  ExpectConsistent();
}

TEST_F(ReleaseEditingTest, PageDownOnTheLastReleaseAddsOneThroughItsEntry) {
  ReleaseRec* r = MakeRelease();
  keys().Ext(key::kPgDn);
  Yes();
  keys().Text("2001").Enter();
  keys().Text("Second").Enter();
  // A new release starts with media 1, so the first Left wraps to 5 and the second gives 4, shown
  // as "Video".
  keys().Ext(key::kLeft).Ext(key::kLeft).Enter();  // Media: 5, then 4
  keys().Enter();                                  // Producer as it is
  keys().Ext(key::kRight).Enter();                 // Type EP
  keys().Text("Co").Enter();
  keys().Enter();
  RunUntilKeysRunOut();
  ReleaseRec* added = r->next;
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->next, nullptr);
  EXPECT_EQ(s.currentRelease, added);
  EXPECT_EQ(s.currentSong, nullptr);
  EXPECT_EQ(added->year, 2001);
  // A new text field holds a single blank and typing goes in front of it, so the blank stays at
  // the end. Fields confirmed without typing keep just that blank.
  EXPECT_EQ(added->title, "Second ");
  EXPECT_EQ(added->mediaIndex, 4);
  EXPECT_EQ(added->producer, " ");
  EXPECT_EQ(added->typeIndex, 2);
  EXPECT_EQ(added->company, "Co ");
  EXPECT_EQ(added->catalogNumber, " ");
  EXPECT_EQ(added->qualityIndex, 1);
  // The entry ends on the quality field, which was never confirmed, with its starting value 1.
  EXPECT_EQ(s.releaseField, 8);
  EXPECT_EQ(Status(), "ESCape to Return to Artist Window");
  EXPECT_EQ(Trimmed(3), "Video");
  EXPECT_EQ(Total(), "  0:00");
  EXPECT_TRUE(Modified());
  ExpectConsistent();
}

TEST_F(ReleaseEditingTest, NoMemoryForANewReleaseKeepsTheCurrentOne) {
  ReleaseRec* r = MakeRelease();
  Down(9);
  RunUntilKeysRunOut();
  // This run without the memory failure supplies the screen to compare with. The second run makes
  // the same moves, so only the failed addition could cause a difference.
  std::string before = Dump();
  Restart();
  Down(9);
  ExhaustMemoryBehindTheWindow();
  keys().Ext(key::kPgDn);
  Yes();
  keys().Enter();  // the memory box
  RunUntilKeysRunOut();
  ASSERT_NE(ShotShowing("Not Enough Memory!"), nullptr);
  EXPECT_EQ(r->next, nullptr);
  EXPECT_EQ(s.currentRelease, r);
  // The marker is set although no release was added.
  EXPECT_TRUE(Modified());
  // The offsets count 81 characters to a screen row, so this compares 20 rows from row 3 on and
  // leaves the rows above and below out.
  EXPECT_EQ(Dump().substr(2 * 81, 20 * 81), before.substr(2 * 81, 20 * 81));
  ExpectConsistent();
}

TEST_F(ReleaseEditingTest, DeletingReleases) {
  ArtistRec* a = AddArtist("A");
  ReleaseRec* r1 = ReleaseWithSongs(a, 1, "One");
  ReleaseRec* r2 = ReleaseWithSongs(a, 3, "Two");
  ReleaseRec* r3 = ReleaseWithSongs(a, 2, "Three");
  // A search hit on the release that goes, one on a song of it, one elsewhere.
  search::SearchResult hits[3];
  hits[0] = {a, r2, nullptr, &hits[1]};
  hits[1] = {a, r2, r2->firstSong->next, &hits[2]};
  hits[2] = {a, r3, r3->firstSong, nullptr};
  s.searchResults = &hits[0];
  ShowCatalog();

  // No leaves everything as it was.
  keys().Ext(key::kPgDn).Ext(key::kDel);
  No();
  RunUntilKeysRunOut();
  EXPECT_EQ(catalog::CountReleases(a), 3);
  EXPECT_FALSE(Modified());

  // The second of three goes: the first is shown, not the third.
  Restart();
  keys().Ext(key::kPgDn);
  // Moves off the first field so that the return to field 1 after the deletion can be seen.
  Down(3);
  keys().Ext(key::kDel);
  Yes();
  RunUntilKeysRunOut();
  EXPECT_EQ(catalog::CountReleases(a), 2);
  EXPECT_EQ(a->firstRelease, r1);
  EXPECT_EQ(r1->next, r3);
  EXPECT_EQ(s.currentRelease, r1);
  EXPECT_EQ(s.releaseField, 1);
  EXPECT_EQ(Trimmed(2), "One");
  EXPECT_TRUE(Modified());
  ExpectConsistent();
  // Results that pointed into the deleted release stay in the chain but have their release and
  // song pointers cleared, so none is left pointing at freed records. The result for the other
  // release is untouched.
  EXPECT_EQ(hits[0].release, nullptr);
  EXPECT_EQ(hits[1].release, nullptr);
  EXPECT_EQ(hits[1].song, nullptr);
  EXPECT_EQ(hits[2].release, r3);
  EXPECT_EQ(hits[2].song, r3->firstSong);

  // The first goes too; then the last one left is refused.
  Restart();
  keys().Ext(key::kDel);
  Yes();
  // Only one release is left by now. The question still comes first and is answered with Yes; the
  // refusal follows it.
  keys().Ext(key::kDel);
  Yes();
  keys().Enter();  // the information box
  RunUntilKeysRunOut();
  const Shot* box = ShotShowing("You can't delete the last release");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Text(9, 36, 11), "Information");
  EXPECT_EQ(box->Text(13, 34, 16), "under an Artist.");
  EXPECT_EQ(box->Text(14, 26, 31), "Try deleting the entire artist.");
  EXPECT_EQ(a->firstRelease, r3);
  EXPECT_EQ(r3->next, nullptr);
  EXPECT_EQ(s.currentRelease, r3);
  EXPECT_EQ(Trimmed(2), "Three");
  ExpectConsistent();
  // Detaches the results before the array goes out of scope, so the state isn't left with a
  // pointer into a dead stack frame.
  s.searchResults = nullptr;
}

}  // namespace
