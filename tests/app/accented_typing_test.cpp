// An accented letter typed on an editable cell opens the editor with it, as
// any letter does; a refused character does nothing there.
#include <gtest/gtest.h>

#include "app/main_loop.h"
#include "app/startup.h"
#include "catalog/records.h"
#include "state/app_state.h"
#include "support/screen_test.h"

namespace {

class AccentedTypingTest : public vytest::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    WriteFile(dir_ / "MENU.DAT", ReadFile(std::string(VY_SOURCE_DATA_DIR) + "/MENU.DAT"));
    keys().Enter();  // the start-up box
    ASSERT_FALSE(app::StartUp(s, "DEFAULT"));
    s.firstArtist = catalog::NewArtist();
    s.firstArtist->name = "rvel";
    s.currentArtist = s.pageTopArtist = s.firstArtist;
  }
  void TearDown() override {
    app::ShutDown(s);
    TempDirTest::TearDown();
  }
  AppState s;
};

TEST_F(AccentedTypingTest, AnAccentedLetterStartsTheNameEditor) {
  keys().Char(0x83).Enter();  // â, then Enter in the editor
  app::HandleMainKey(s);
  EXPECT_EQ(s.firstArtist->name.str(), "\x83rvel");
  EXPECT_EQ(TextAt(7, 11, 5), "\x83rvel");
}

TEST_F(AccentedTypingTest, ARefusedCharacterOutsideTheEditorDoesNothing) {
  std::string before = Dump();
  keys().Ext(platform::key::kRefusedChar);
  app::HandleMainKey(s);
  EXPECT_EQ(Dump(), before);
  EXPECT_EQ(s.firstArtist->name.str(), "rvel");
  EXPECT_TRUE(machine_.speaker().Tones().empty());
}

}  // namespace
