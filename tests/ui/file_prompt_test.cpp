#include "ui/file_prompt.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "support/screen_test.h"
#include "ui/window_kit.h"

namespace {

using platform::KeysExhausted;
using vytest::TempDirTest;
namespace fs = std::filesystem;

class FilePromptTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    ui::InitWindows();
  }
  void Touch(const std::string& name) { WriteFile(dir_ / name, "x\r\n"); }

  // Every name cell of the listing, row by row, left to right; the cells
  // after the last name are left out.
  std::vector<std::string> ListedNames() {
    std::vector<std::string> names;
    // Names belong in rows 15 to 20. Row 21 is the bottom frame and is read too, so a name written
    // over the frame turns up as an extra entry; untouched frame cells hold 0xCD and are skipped.
    for (int r = 15; r <= 21; ++r)
      for (int c = 0; c < 8; ++c) {
        // A name takes 8 columns and one blank follows it: cell 0 starts at column 6, cell 7 at
        // column 69 and ends at 76, just inside the frame at 77.
        std::string cell = TextAt(r, 6 + 9 * c, 8);
        if (cell != std::string(8, ' ') && cell.find('\xCD') == std::string::npos)
          names.push_back(cell);
      }
    return names;
  }
  std::string StatusArea() { return TextAt(25, 12, 52); }
  static std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
  }
};

TEST_F(FilePromptTest, DirectoryListsBaseNamesUpperCasedAndPadded) {
  Touch("ab.vyd");
  Touch("CATALOG.VYD");
  Touch("EIGHTCHR.VYD");
  Touch("OTHER.TXT");
  Touch("NOEXT");
  ui::ShowDirectory(".", ".VYD");
  EXPECT_EQ(ui::WindowCount(), 1);  // left open for the prompt

  std::vector<std::string> names = ListedNames();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"AB      ", "CATALOG ", "EIGHTCHR"}));
  // The first three cells of row 15 hold them; the fourth is empty.
  EXPECT_EQ(TextAt(15, 33, 8), std::string(8, ' '));
  for (int c = 0; c < 3; ++c) EXPECT_EQ(AttrAt(15, 6 + 9 * c), ui::ColorAttr(0, 2)) << c;

  // Frame, divider and heading.
  EXPECT_EQ(TextAt(12, 4, 1), "\xC9");
  EXPECT_EQ(TextAt(12, 77, 1), "\xBB");
  EXPECT_EQ(TextAt(21, 4, 1), "\xC8");
  EXPECT_EQ(TextAt(21, 77, 1), "\xBC");
  EXPECT_EQ(TextAt(14, 4, 1), "\xC7");
  EXPECT_EQ(TextAt(14, 77, 1), "\xB6");
  const std::string heading = "Directory: .\\*.VYD";
  const int start = 41 - static_cast<int>(heading.size()) / 2;
  EXPECT_EQ(TextAt(13, start, static_cast<int>(heading.size())), heading);
  EXPECT_EQ(AttrAt(13, start), ui::ColorAttr(15, 2));
  // Lower-left shadow.
  EXPECT_EQ(AttrAt(13, 2), 0);
  EXPECT_EQ(AttrAt(22, 2), 0);
  ui::CloseWindow();
}

// Only what the prompt can open by its name is offered: none of the
// program's own files, no name it cannot type or that would open another
// file, no folder.
TEST_F(FilePromptTest, TheListingLeavesOutWhatThePromptCannotOpen) {
  Touch("DEMO.VYD");
  Touch("mine.vyd");
  const char* const leftOut[] = {
      "~DEMO.VYD",                  // the recovery copy of a catalog
      "~NONAME.VYD",                // of an unnamed one
      "~MYCOLL.VYD",
      ".VYTMP-4242-a1b2c3.VYD",     // a save's temporary file
      ".hidden.VYD",
      "MYCOLL-20270104-183155.VYD", // more than 8 before the dot: shown cut, never found
      "Longnames.vyd",
      "A.B.VYD",                    // shown as A, which opens A.VYD
      "TAB\tX.VYD",                 // a control character cannot be typed
      "SUB\\X.VYD",                 // a backslash is a folder to the prompt
  };
  for (const char* name : leftOut) Touch(name);
  fs::create_directory(dir_ / "FOLDER.VYD");
  ui::ShowDirectory(".", ".VYD");
  std::vector<std::string> names = ListedNames();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"DEMO    ", "MINE    "}));
  ui::CloseWindow();

  // The same for the mix tapes' recovery copies.
  Touch("ROADTRIP.VYT");
  Touch("~UNTITLED.VYT");
  Touch("~ROADTRI.VYT");
  ui::ShowDirectory(".", ".VYT");
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"ROADTRIP"}));
  ui::CloseWindow();
}

TEST_F(FilePromptTest, TwoLetterNameIsFollowedBySixBlanks) {
  Touch("AB.VYD");
  ui::ShowDirectory(".", ".VYD");
  EXPECT_EQ(TextAt(15, 6, 8), "AB      ");
  // The literal is split because \x20 followed directly by A and B would be read as one longer hex
  // escape. It covers columns 5 to 15: one blank, the padded name, two blanks.
  EXPECT_EQ(TextAt(15, 5, 11), "\x20" "AB      \x20\x20");
  ui::CloseWindow();
}

TEST_F(FilePromptTest, ListingFillsSixRowsInsideTheFrameAndStops) {
  // Counting from 100 keeps the names distinct and equally long. Six rows of eight cells take 48
  // of the 60 files; the other 12 are left out.
  for (int i = 0; i < 60; ++i) Touch("F" + std::to_string(100 + i) + ".VYT");
  ui::ShowDirectory(".", ".VYT");
  std::vector<std::string> names = ListedNames();
  EXPECT_EQ(names.size(), 48u);
  for (int c = 0; c < 8; ++c) EXPECT_NE(TextAt(20, 6 + 9 * c, 8), std::string(8, ' ')) << c;
  // The bottom frame is whole.
  EXPECT_EQ(TextAt(21, 5, 72), std::string(72, '\xCD'));
  ui::CloseWindow();
}

TEST_F(FilePromptTest, EmptyOrMissingDirectoryListsNothing) {
  // NOWHERE is not created: a missing folder has to look like an empty one, with no names and no
  // exception.
  for (const char* path : {".", "NOWHERE"}) {
    SCOPED_TRACE(path);
    ui::ShowDirectory(path, ".VYD");
    EXPECT_TRUE(ListedNames().empty());
    ui::CloseWindow();
  }
}

TEST_F(FilePromptTest, SubdirectoryPathIsSearched) {
  fs::create_directory(dir_ / "MIXES");
  WriteFile(dir_ / "MIXES" / "SUMMER.VYT", "");
  Touch("WINTER.VYT");
  ui::ShowDirectory("MIXES", ".VYT");
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"SUMMER  "}));
  ui::CloseWindow();
}

TEST_F(FilePromptTest, PromptLayoutWhileAsking) {
  Touch("ROCK.VYD");
  keys().Text("X");
  std::string name = "CAT";
  // The script ends after X, so the prompt throws while waiting for its next key, with the listing
  // and the prompt window both still open.
  EXPECT_THROW(ui::AskFileName(".", "Enter catalog file name and press enter.", "Open Catalog",
                               ".VYD", "Loading...", name),
               KeysExhausted);
  ASSERT_EQ(ui::WindowCount(), 2);
  // The prompt window, rows 3-10, columns 20-59.
  EXPECT_EQ(TextAt(3, 20, 1), "\xC9");
  EXPECT_EQ(TextAt(3, 59, 1), "\xBB");
  EXPECT_EQ(TextAt(10, 20, 1), "\xC8");
  EXPECT_EQ(TextAt(10, 59, 1), "\xBC");
  EXPECT_EQ(TextAt(5, 20, 1), "\xC7");
  EXPECT_EQ(TextAt(5, 59, 1), "\xB6");
  EXPECT_EQ(AttrAt(4, 21), ui::ColorAttr(0, 2));
  // Centred texts between columns 20 and 60.
  EXPECT_EQ(TextAt(4, 34, 12), "Open Catalog");
  EXPECT_EQ(AttrAt(4, 34), ui::ColorAttr(15, 2));
  const std::string ask = "Enter filename (xxxxxxxx)[.VYD]):";
  // 33 characters, so the text starts at 40 - 16 = 24. The title and the path line follow the same
  // sum: 12 characters from column 34, 7 from column 37.
  EXPECT_EQ(TextAt(6, 40 - static_cast<int>(ask.size()) / 2, static_cast<int>(ask.size())), ask);
  EXPECT_EQ(AttrAt(6, 40), ui::ColorAttr(0, 2));
  EXPECT_EQ(TextAt(9, 37, 7), "Path: .");
  EXPECT_EQ(AttrAt(9, 37), ui::ColorAttr(0, 2));
  // The input field at row 7, columns 36-43, white on black, holding the
  // proposed name with the typed letter in front.
  EXPECT_EQ(TextAt(7, 36, 8), "XCAT    ");
  for (int c = 36; c <= 43; ++c) EXPECT_EQ(AttrAt(7, c), ui::ColorAttr(15, 0)) << c;
  EXPECT_EQ(AttrAt(7, 35), ui::ColorAttr(0, 2));
  EXPECT_EQ(AttrAt(7, 44), ui::ColorAttr(0, 2));
  EXPECT_EQ(screen().CursorRow(), 7);
  EXPECT_EQ(screen().CursorCol(), 37);
  EXPECT_EQ(TextAt(24, 70, 11), "INSert Mode");
  // The listing below it and the status text while asking.
  EXPECT_EQ(TextAt(15, 6, 8), "ROCK    ");
  EXPECT_EQ(Trim(StatusArea()), "Enter catalog file name and press enter.");
  ui::CloseWindow();
  ui::CloseWindow();
}

TEST_F(FilePromptTest, TypedNameIsReturnedAndTheScreenGivenBack) {
  Touch("ROCK.VYD");
  ui::FillArea(1, 1, 24, 80, 177, ui::ColorAttr(8, 0));
  const std::string before = Dump();
  std::vector<uint8_t> attrs;
  for (int r = 1; r <= 24; ++r)
    for (int c = 1; c <= 80; ++c) attrs.push_back(AttrAt(r, c));

  // Proposed name with a trailing blank: nothing is trimmed or upper-cased.
  keys().Ext(platform::key::kEnd).Text("x").Enter();
  std::string name = "cat ";
  std::string typed = ui::AskFileName(".", "Asking", "Save Catalog", ".VYD", "Saving...", name);
  EXPECT_EQ(typed, "cat x");
  EXPECT_EQ(name, "cat x");
  EXPECT_EQ(ui::WindowCount(), 0);
  EXPECT_EQ(Trim(StatusArea()), "Saving...");
  // Rows 1-24 as before, but for the insert indicator, which is cleared.
  EXPECT_EQ(Dump().substr(0, 23 * 81 + 69), before.substr(0, 23 * 81 + 69));
  EXPECT_EQ(TextAt(24, 70, 11), std::string(11, ' '));
  size_t i = 0;
  for (int r = 1; r <= 24; ++r)
    for (int c = 1; c <= 80; ++c, ++i) {
      // The index still advances on the skipped cells, since ++i stands in the loop header; attrs
      // was filled in the same row-by-row order.
      if (r == 24 && c >= 70) continue;
      ASSERT_EQ(AttrAt(r, c), attrs[i]) << r << "," << c;
    }
  EXPECT_EQ(platform::heap().Used(), 0);
}

TEST_F(FilePromptTest, LongPathStaysInsideTheWindows) {
  // Wider than the 80-column screen: a path that was not cut would run past the windows and leave
  // marks that closing them does not take back.
  const std::string path(120, 'P');
  ui::FillArea(1, 1, 24, 80, '.', 7);
  const std::string before = Dump();
  keys().Enter();
  std::string name;
  EXPECT_EQ(ui::AskFileName(path, "", "Title", ".VYD", "", name), "");
  EXPECT_EQ(Dump().substr(0, 23 * 81), before.substr(0, 23 * 81));
}

}  // namespace
