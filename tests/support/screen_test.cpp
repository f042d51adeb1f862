/*
 * Gives tests a headless machine to draw on and, in TempDirTest, a directory of their own to work
 * in. The reading helpers ask platform::machine(), while PaintPattern paints machine_ through
 * screen(), so the two agree as long as machine_ is the current machine. Rows and columns count
 * from 1.
 */
#include "support/screen_test.h"

#include <fstream>
#include <sstream>
#include <unistd.h>

#include "app/menu_dispatcher.h"

namespace vytest {

ScreenTest::ScreenTest() { app::InstallMenuDispatcher(); }

std::string ScreenTest::TextAt(int row, int col, int len) const {
  return platform::machine().screen().TextAt(row, col, len);
}

uint8_t ScreenTest::AttrAt(int row, int col) const {
  return platform::machine().screen().AttrAt(row, col);
}

std::string ScreenTest::Dump() const {
  std::string out;
  for (int r = 1; r <= platform::Screen::kRows; ++r) out += TextAt(r, 1, 80) + "\n";
  return out;
}

std::vector<platform::Cell> ScreenTest::Cells() const {
  std::vector<platform::Cell> cells;
  for (int r = 1; r <= platform::Screen::kRows; ++r)
    for (int c = 1; c <= platform::Screen::kCols; ++c)
      cells.push_back(platform::machine().screen().Get(r, c));
  return cells;
}

// Cell (1,1) gets character 81 and attribute 4, its right neighbour 82 and 5, the one below 161
// and 7. The modulo 128 keeps the attribute's high bit clear.
void ScreenTest::PaintPattern() {
  for (int r = 1; r <= platform::Screen::kRows; ++r)
    for (int c = 1; c <= platform::Screen::kCols; ++c)
      screen().Put(r, c, static_cast<uint8_t>((r * 80 + c) % 256),
                   static_cast<uint8_t>((r * 3 + c) % 128));
}

void TempDirTest::SetUp() {
  // Saved before anything can fail, because googletest calls TearDown even after a failed
  // assertion in SetUp.
  oldCwd_ = std::filesystem::current_path();
  std::string tmpl = (std::filesystem::temp_directory_path() / "vytest-XXXXXX").string();
  // mkdtemp writes the final name over the X's in `tmpl` itself and returns a pointer into it,
  // hence the copy into dir_.
  char* made = mkdtemp(tmpl.data());
  ASSERT_NE(made, nullptr);
  dir_ = made;
  std::filesystem::current_path(dir_);
}

void TempDirTest::TearDown() {
  // Leaves the directory before removing it. The owner's rights are put back next, since a test
  // may have taken them away and remove_all could not empty the folder without them.
  std::filesystem::current_path(oldCwd_);
  std::error_code ec;
  std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(dir_, ec);
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string TempDirTest::ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void TempDirTest::WriteFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

std::string DataPath(const std::string& name) { return std::string(VY_TEST_DATA_DIR) + "/" + name; }

}  // namespace vytest
