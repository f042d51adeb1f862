// The folder prompt: the file prompt's box made wide for a path, its field
// in white on black, the screen given back whole, the text typed returned.
#include "ui/folder_prompt.h"

#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "support/screen_test.h"
#include "ui/window_kit.h"

namespace {

class FolderPromptTest : public vytest::ScreenTest {
 protected:
  void SetUp() override { ui::InitWindows(); }
};

TEST_F(FolderPromptTest, TheBoxAsksForAPathAndGivesTheScreenBack) {
  PaintPattern();
  const std::vector<platform::Cell> before = Cells();
  std::string folder = "/music";
  keys().Ext(platform::key::kEnd).Text("/jazz").Enter();
  EXPECT_EQ(ui::AskFolderName("Asking.", "Catalog a Music Folder", "/home/me", "After.", folder), "/music/jazz");
  EXPECT_EQ(folder, "/music/jazz");
  EXPECT_EQ(TextAt(25, 12, 52).find("After."), 23u);
  // Above the editor's indicator row and the status row, everything is as it was.
  const std::vector<platform::Cell> after = Cells();
  for (size_t i = 0; i < 23 * 80; ++i) ASSERT_EQ(after[i], before[i]) << i;

  // Without keys the box stays open for a look: the last text typed proposed.
  EXPECT_THROW(ui::AskFolderName("Asking.", "Catalog a Music Folder", "/home/me", "", folder), platform::KeysExhausted);
  EXPECT_EQ(TextAt(4, 30, 22), "Catalog a Music Folder");
  EXPECT_EQ(TextAt(6, 22, 39), "Enter the folder (Enter alone returns):");
  EXPECT_EQ(TextAt(7, 7, 11), "/music/jazz");
  EXPECT_EQ(AttrAt(7, 7), 0x0F);
  EXPECT_EQ(AttrAt(7, 74), 0x0F);
  EXPECT_EQ(AttrAt(7, 75), ui::ColorAttr(0, 2));
  EXPECT_NE(TextAt(9, 5, 72).find("Current folder: /home/me"), std::string::npos);
  EXPECT_EQ(TextAt(3, 4, 1), "\xC9");  // the double frame's corner
  EXPECT_EQ(TextAt(10, 77, 1), "\xBC");
}

}  // namespace
