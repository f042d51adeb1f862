// The PDF labels and the web page through the menu, as the user meets them:
// the name asked for, the file written, and a failure told in the error box
// with no file left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/menu_dispatcher.h"
#include "config/program_config.h"
#include "mixtape/mix_tape.h"
#include "mixtape/mix_test_util.h"
#include "platform/keyboard.h"
#include "print/print_fixture.h"
#include "reports/catalog_builder.h"
#include "reports/reports_fixture.h"
#include "state/app_state.h"
#include "windows/artist_window.h"

namespace {

class PrintCommandsTest : public vytest::ReportsTest {
 protected:
  void SetUp() override {
    ReportsTest::SetUp();
    artists::BuildArtistFields(s.artistForm);
    s.lastUpdate = {1994, 3, 7, 8, 9, 10};
    vytest::CatalogBuilder b;
    b.Artist("The Copper Lanterns");
    b.Release("Lanterns in the Fog", 1988);
    b.Song("A1", "Electric", 4, 0);
    b.Release("Harbor Lights", 1991);
    b.Song("B1", "Lamplight", 3, 30);
    s.firstArtist = s.currentArtist = s.pageTopArtist = b.first;
    b.first = nullptr;
    s.mixTape = mixtape::NewMixTape();
    s.mixTape->side1Title = "Road Trip";
    mixtest::Put(*s.mixTape, 1, 3, 9, "Garden Song", "The Copper Lanterns");
  }
  void TearDown() override {
    mixtape::FreeMixTape(s.mixTape);
    catalog::FreeCatalog(s.firstArtist);
    ReportsTest::TearDown();
  }
  // Whether a text stood anywhere on the screen at some key read.
  bool Shown(const std::string& text) {
    for (const platform::Screen& shot : keys().shots)
      for (int row = 1; row <= 25; ++row)
        if (shot.TextAt(row, 1, 80).find(text) != std::string::npos) return true;
    return false;
  }
  // The name the prompt proposes, taken away.
  platform::ScriptedKeyboard& Erase() {
    keys().Ext(platform::key::kEnd);
    for (int i = 0; i < 8; ++i) keys().Char(platform::key::kBackspace);
    return keys();
  }
  bool IsPdf(const std::string& name) { return ReadFile(dir_ / name).substr(0, 5) == "%PDF-"; }
  AppState s;
};

// Ended, as the other labels end, with the box that names the file: the key
// that closes it is the box's, not the window's below.
TEST_F(PrintCommandsTest, CdInsertOfTheReleaseLastShown) {
  s.currentRelease = s.firstArtist->firstRelease->next;
  keys().Text("lbl").Enter();  // in front of the proposed blank
  keys().Enter();              // the box
  app::RunMenuCommand(s, false, {1, 11});
  EXPECT_EQ(keys().Pending(), 0u);
  EXPECT_TRUE(Shown("Print CD Insert to PDF"));
  EXPECT_TRUE(Shown("Enter filename (xxxxxxxx)[.PDF]):"));
  EXPECT_TRUE(Shown("CD Insert Output to File"));
  EXPECT_TRUE(Shown(".\\LBL.PDF"));
  EXPECT_TRUE(Shown(" Complete."));
  ASSERT_TRUE(IsPdf("LBL.PDF"));
  std::string text;
  if (printtest::Run("pdftotext LBL.PDF - 2>/dev/null", text)) {
    EXPECT_NE(text.find("Harbor Lights"), std::string::npos) << text;
    EXPECT_NE(text.find("Lamplight"), std::string::npos) << text;
  }
  EXPECT_TRUE(ErrorBoxes().empty());
}

TEST_F(PrintCommandsTest, CdInsertWithoutAReleaseSaysSo) {
  keys().Enter();
  app::RunMenuCommand(s, false, {1, 11});
  ASSERT_EQ(ErrorBoxes().size(), 1u);
  EXPECT_EQ(ErrorBoxes()[0].first, "The release to print a label for");
  EXPECT_EQ(ErrorBoxes()[0].second, "has not been defined.");
  EXPECT_EQ(Files(), std::vector<std::string>{});
}

// A folder that is not there: each command says so in the error box and
// leaves no file.
TEST_F(PrintCommandsTest, AFailedWriteIsToldAndLeavesNoFile) {
  s.currentRelease = s.firstArtist->firstRelease;
  struct Case {
    ui::MenuChoice choice;
    std::string first, second;
  } cases[] = {
      {{1, 11}, "Error Writing to file!", "CD Insert NOT written."},
      {{1, 12}, "Error Writing To File or Drive.", "Web Page NOT written."},
      {{4, 12}, "Error Writing to file!", "J-Card NOT written."},
  };
  config::Config().cdLabelDir = "NOPE";
  config::Config().databaseDir = "NOPE";
  config::Config().mixTapeDir = "NOPE";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.second);
    keys().shots.clear();
    keys().Text("out").Enter();  // the name
    keys().Enter();              // the box
    app::RunMenuCommand(s, false, c.choice);
    EXPECT_EQ(keys().Pending(), 0u);
    ASSERT_EQ(ErrorBoxes().size(), 1u);
    EXPECT_EQ(ErrorBoxes()[0].first, c.first);
    EXPECT_EQ(ErrorBoxes()[0].second, c.second);
    EXPECT_EQ(Files(), std::vector<std::string>{});
  }
}

// A name of blanks alone, or none, names no file: the command ends at the
// prompt, as the folder import does, without a file " .PDF", ".PDF" or
// ".HTML" and without a box.
TEST_F(PrintCommandsTest, ABlankOrEmptyNameWritesNothing) {
  s.currentRelease = s.firstArtist->firstRelease;
  s.mixFileName = "roadtrip";
  s.catalogFileName = "demo";
  struct Case {
    const char* what;
    ui::MenuChoice choice;
    std::function<void()> type;
  } cases[] = {
      {"CD insert, the proposed blank", {1, 11}, [&] { keys().Enter(); }},
      {"CD insert, blanks", {1, 11}, [&] { keys().Text("   ").Enter(); }},
      {"CD insert, emptied", {1, 11}, [&] { keys().Ext(platform::key::kDel).Enter(); }},
      {"J-card, emptied", {4, 12}, [&] { Erase().Enter(); }},
      {"J-card, blanks", {4, 12}, [&] { Erase().Text(" ").Enter(); }},
      {"web page, emptied", {1, 12}, [&] { Erase().Enter(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    keys().shots.clear();
    c.type();
    app::RunMenuCommand(s, false, c.choice);
    EXPECT_EQ(keys().Pending(), 0u);
    EXPECT_TRUE(ErrorBoxes().empty());
    EXPECT_FALSE(Shown("Complete."));
    EXPECT_EQ(Files(), std::vector<std::string>{});
    EXPECT_EQ(TextAt(25, 12, 52), std::string(52, ' '));  // no "Printing ..." left standing
  }
}

TEST_F(PrintCommandsTest, JCardNamedAfterTheTape) {
  s.mixFileName = "roadtrip";
  keys().Enter();  // the tape's name as proposed
  keys().Enter();  // the box
  app::RunMenuCommand(s, false, {4, 12});
  EXPECT_EQ(keys().Pending(), 0u);
  EXPECT_TRUE(Shown("Print Mix Tape J-Card to PDF"));
  EXPECT_TRUE(Shown("Mix Tape J-Card Output to File"));
  EXPECT_TRUE(Shown(".\\ROADTRIP.PDF"));
  EXPECT_TRUE(IsPdf("ROADTRIP.PDF"));
}

TEST_F(PrintCommandsTest, WebPageOfTheWholeCatalog) {
  s.catalogFileName = "demo";
  keys().Enter();  // DEMO as proposed
  keys().Enter();  // the box
  app::RunMenuCommand(s, false, {1, 12});
  EXPECT_EQ(keys().Pending(), 0u);
  EXPECT_TRUE(Shown("Write Catalog as Web Page"));
  EXPECT_TRUE(Shown("Catalog Output to Web Page"));
  const std::string page = ReadFile(dir_ / "DEMO.HTML");
  EXPECT_NE(page.find("<h1>DEMO</h1>"), std::string::npos);
  EXPECT_NE(page.find("Database last updated March 7, 1994"), std::string::npos);
  EXPECT_NE(page.find("\"Lamplight\""), std::string::npos);
  EXPECT_NE(page.find("<th scope=\"row\">Total Songs:</th><td>2</td>"), std::string::npos);
}

// The page is titled by the name the catalog was saved or opened under,
// whatever its file is called; a catalog never saved takes the name typed.
TEST_F(PrintCommandsTest, WebPageTakesTheNameTheCatalogWasSavedUnder) {
  struct Case {
    const char* what;
    std::function<void()> before;
    std::string typed, file, title;
  } cases[] = {
      {"built new, saved as MYCOLL",
       [&] {
         keys().Text("mycoll").Enter();
         app::RunMenuCommand(s, false, {1, 3});
       },
       "", "MYCOLL.HTML", "MYCOLL"},
      {"saved as MYCOLL, a page of another name", [&] {}, "page", "PAGE.HTML", "MYCOLL"},
      {"opened as MYCOLL",
       [&] {
         keys().Text("mycoll").Enter();
         app::RunMenuCommand(s, false, {1, 2});
       },
       "", "MYCOLL.HTML", "MYCOLL"},
      {"built new since, never saved",
       [&] { app::RunMenuCommand(s, false, {1, 4}); }, "mine", "MINE.HTML", "MINE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.before();
    ASSERT_EQ(keys().Pending(), 0u);
    std::filesystem::remove(dir_ / c.file);
    if (!c.typed.empty()) Erase().Text(c.typed);
    keys().Enter();  // the name
    keys().Enter();  // the box
    app::RunMenuCommand(s, false, {1, 12});
    EXPECT_EQ(keys().Pending(), 0u);
    const std::string page = ReadFile(dir_ / c.file);
    EXPECT_NE(page.find("<h1>" + c.title + "</h1>"), std::string::npos) << page.substr(0, 600);
    EXPECT_NE(page.find("<title>" + c.title), std::string::npos);
  }
}

}  // namespace
