// The Mix menu's commands as the dispatcher runs them: their window rules,
// confirmations and what they leave behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/menu_dispatcher.h"
#include "catalog/records.h"
#include "config/program_config.h"
#include "mixtape/mix_tape.h"
#include "mixtape/mix_test_util.h"
#include "state/app_state.h"
#include "support/screen_test.h"
#include "ui/window_kit.h"
#include "windows/mix_fields.h"
#include "windows/mix_window.h"

namespace {

namespace key = platform::key;
using mixtest::Titles;

// Drives the Mix menu through app::RunMenuCommand against an AppState wired by hand: an artist, a
// release with a 4:00 and a 5:00 song, and a tape. windowMode must be set before Run, since it
// decides whether the add commands act and is what the edit window gives back when it ends. Keys
// are queued first too; a command that asks for more than were queued throws KeysExhausted, so an
// empty queue afterwards shows that just the expected prompts came up.
class MixMenuTest : public vytest::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    ui::InitWindows();
    config::SetDefaultConfig();
    config::ComputeColorAttrs();
    mixtape::BuildMixFields(s_.mixForm);
    s_.mixTape = mixtape::NewMixTape();
    // One artist with one release of two songs, the first current.
    s_.firstArtist = s_.currentArtist = catalog::NewArtist();
    s_.currentArtist->name = "The Band";
    s_.currentRelease = s_.currentArtist->firstRelease = catalog::NewRelease();
    s_.currentRelease->title = "First Album";
    s_.currentSong = s_.currentRelease->firstSong = catalog::NewSong();
    s_.currentSong->title = "Opener";
    s_.currentSong->minutes = 4;
    s_.currentSong->next = catalog::NewSong();
    s_.currentSong->next->title = "Closer";
    s_.currentSong->next->minutes = 5;
  }
  // A test may leave windows open, either by drawing one itself or by stopping at a prompt.
  void TearDown() override {
    while (ui::WindowCount() > 0) ui::CloseWindow();
    TempDirTest::TearDown();
  }
  void Run(int item) {
    // Menu 4 is the Mix menu, and its items count from 1. The flag is worked out from the mode at
    // each call.
    app::RunMenuCommand(s_, s_.windowMode == kReleaseWindowMode, {4, static_cast<int16_t>(item)});
  }
  int SongsOnTape() const {
    return mixtape::CountMixSongs(*s_.mixTape, 1) + mixtape::CountMixSongs(*s_.mixTape, 2);
  }

  AppState s_;
};

// No key is queued, so even a message that waited for one would make the test fail.
TEST_F(MixMenuTest, AddCommandsRunOnlyInTheReleaseWindow) {
  for (int16_t mode : {kArtistWindowMode, kMixWindowMode, kSearchMode}) {
    s_.windowMode = mode;
    for (int item = 6; item <= 11; ++item) Run(item);
  }
  EXPECT_EQ(SongsOnTape(), 0);
  EXPECT_EQ(keys().Pending(), 0u);
}

TEST_F(MixMenuTest, AddingASongConfirmsAndWaits) {
  s_.windowMode = kReleaseWindowMode;
  struct Case {
    int item;
    const char* side1;
    const char* side2;
  } cases[] = {{6, "Opener", ""}, {7, "Opener,Opener", ""}, {8, "Opener,Opener", "Opener"}};
  // The tape is not reset between cases: item 6 picks side 1 by itself, 7 names side 1 and 8 names
  // side 2, so the titles add up.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    keys().Enter();  // the confirmation waits for a key
    Run(c.item);
    EXPECT_EQ(keys().Pending(), 0u);
    EXPECT_EQ(Titles(*s_.mixTape, 1), c.side1);
    EXPECT_EQ(Titles(*s_.mixTape, 2), c.side2);
  }
  EXPECT_EQ(s_.mixTape->side2Songs->artistName.str(), "The Band");
  EXPECT_EQ(s_.mixTape->side2Songs->releaseTitle.str(), "First Album");
  EXPECT_EQ(TextAt(23, 69, 12), "Mix Modified");

  EXPECT_THROW(Run(6), platform::KeysExhausted);
  EXPECT_EQ(TextAt(25, 18, 40), "Song Added to Mix Tape.  Strike a key...");
}

TEST_F(MixMenuTest, ASongRefusedBringsNoConfirmation) {
  s_.windowMode = kReleaseWindowMode;
  // The 4:00 song cannot fit a one-minute side. The single key is used up by the error box; a
  // confirmation after it would find none.
  s_.mixTape->sideMinutes = 1;
  keys().Enter();  // the error box only
  Run(6);
  EXPECT_EQ(keys().Pending(), 0u);
  EXPECT_EQ(SongsOnTape(), 0);
  EXPECT_EQ(TextAt(25, 12, 52), std::string(52, ' '));

  // No current song: nothing at all.
  s_.currentSong = nullptr;
  Run(6);
  EXPECT_EQ(SongsOnTape(), 0);
}

TEST_F(MixMenuTest, AddingAReleaseJudgesEachSong) {
  s_.windowMode = kReleaseWindowMode;
  // Adding a release waits for no key here: 4:00 + 5:00 both fit on side 1.
  Run(9);
  EXPECT_EQ(Titles(*s_.mixTape, 1), "Opener,Closer");
  Run(11);
  EXPECT_EQ(Titles(*s_.mixTape, 2), "Opener,Closer");
  s_.mixTape->sideMinutes = 9;  // side 1 is full now: two questions, No and Yes
  keys().Enter().Ext(key::kLeft).Enter();
  Run(10);
  // No was given for Opener and Yes for Closer, so only Closer appears again, past the side's nine
  // minutes.
  EXPECT_EQ(Titles(*s_.mixTape, 1), "Opener,Closer,Closer");
  EXPECT_EQ(keys().Pending(), 0u);
}

TEST_F(MixMenuTest, SaveInTheMixWindowShowsTheNewName) {
  s_.windowMode = kMixWindowMode;
  s_.mixFileName = "LONGNAME";
  mixtape::DrawMixWindow(s_.mixForm, false);
  mixtape::ShowMixHeader(s_.mixForm, *s_.mixTape, 1, s_.mixFileName.str());
  // The prompt proposes LONGNAME: delete it and type ab.
  for (int i = 0; i < 8; ++i) keys().Ext(key::kDel);
  keys().Text("ab").Enter();
  Run(4);
  EXPECT_EQ(keys().Pending(), 0u);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "AB.VYT"));
  // The name is padded to eight cells, which wipes the rest of LONGNAME.
  EXPECT_EQ(TextAt(4, 20, 8), "AB      ");
  EXPECT_EQ(AttrAt(4, 27), config::RoleAttr(config::kEnteredFieldInformationColor));

  // Elsewhere the save touches no window.
  s_.windowMode = kArtistWindowMode;
  ui::CloseWindow();
  PaintPattern();
  keys().Enter();
  Run(4);
  // Rebuilds the characters of the painted pattern: column 20 gives (320 + 20) % 256 = 84, a T.
  // Finding them unchanged shows that the header was not redrawn.
  EXPECT_EQ(TextAt(4, 20, 8), [] {
    std::string t;
    for (int c = 20; c < 28; ++c) t += static_cast<char>((4 * 80 + c) % 256);
    return t;
  }());
}

TEST_F(MixMenuTest, LabelCarriesTodaysDate) {
  s_.mixFileName = "today";
  keys().Enter().Enter().Enter();
  Run(5);
  std::string label = ReadFile(dir_ / "TODAY.VYL");
  // The expected date is fixed text, so this holds only while the command's clock is set to that
  // day.
  EXPECT_NE(label.find("|  Created December 21, 1995            |"), std::string::npos);
}

TEST_F(MixMenuTest, OpenStartsTheWindowEvenAfterAFailure) {
  s_.windowMode = kArtistWindowMode;
  mixtest::PutMany(*s_.mixTape, 1, 2);
  keys().Enter();   // the name proposed
  keys().Enter();   // the error box
  keys().Escape();  // the window
  Run(3);
  EXPECT_EQ(keys().Pending(), 0u);
  // The failed open leaves the songs in memory alone.
  EXPECT_EQ(Titles(*s_.mixTape, 1), "S1,S2");
  EXPECT_EQ(s_.mixSide, 0);
  EXPECT_EQ(s_.windowMode, kArtistWindowMode);
  EXPECT_EQ(ui::WindowCount(), 0);
}

TEST_F(MixMenuTest, NewTapeAsksFirst) {
  mixtest::PutMany(*s_.mixTape, 1, 2);
  keys().Enter();  // No
  Run(2);
  EXPECT_EQ(Titles(*s_.mixTape, 1), "S1,S2");
  EXPECT_EQ(keys().Pending(), 0u);

  s_.windowMode = kReleaseWindowMode;
  keys().Ext(key::kLeft).Enter();  // Yes
  // Length and two titles for the dialog; the Escape below then closes the edit window that opens
  // on the new tape.
  keys().Text("60").Enter().Text("A").Enter().Text("B").Enter();
  keys().Escape();
  Run(2);
  EXPECT_EQ(keys().Pending(), 0u);
  EXPECT_EQ(SongsOnTape(), 0);
  EXPECT_EQ(s_.mixTape->sideMinutes, 60);
  EXPECT_EQ(s_.windowMode, kReleaseWindowMode);
  EXPECT_EQ(TextAt(23, 69, 12), "Mix Modified");
}

TEST_F(MixMenuTest, EditFromTheReleaseWindowGivesItsModeBack) {
  s_.windowMode = kReleaseWindowMode;
  keys().Escape();
  Run(1);
  EXPECT_EQ(s_.windowMode, kReleaseWindowMode);
  EXPECT_EQ(s_.mixSide, 0);
  EXPECT_EQ(ui::WindowCount(), 0);
}

}  // namespace
