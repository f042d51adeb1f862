// The walk through a music folder: its order, what it passes over, and the
// links and folders it tells of instead of following them.
#include "library/folder_walk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Builds real folder trees in a temporary directory, runs library::WalkFolder over them and
// compares what it reports. Recorder is the visitor handed to the walk: music files go to seen,
// and what is skipped or not followed goes to told as path and reason. The walked root "music"
// lies inside the fixture's base folder, so a test can also put files beside it, outside the walk.
// Whole vectors are compared, so the order of the reports counts as much as their content.
class Recorder : public library::WalkVisitor {
 public:
  explicit Recorder(std::string root) : root_(std::move(root)) {}
  void File(const std::string& path, const std::string& folder, std::string_view name) override {
    seen.push_back(Rel(path));
    // Folder and name must join to the path with exactly one slash, even when the walk was given
    // its root with a slash at the end.
    EXPECT_EQ(folder + "/" + std::string(name), path);
  }
  void FileSkipped(const std::string& path, const std::string& why) override {
    told.push_back(Rel(path) + ": skipped: " + why);
  }
  void NotFollowed(const std::string& path, const std::string& why) override {
    told.push_back(Rel(path) + ": " + why);
  }
  std::vector<std::string> seen, told;

 private:
  // Cuts the root off but keeps the slash after it: "<root>/a/z.ogg" becomes "/a/z.ogg". A path
  // that does not begin with the root stays whole.
  std::string Rel(const std::string& p) const {
    return p.compare(0, root_.size(), root_) == 0 ? p.substr(root_.size()) : p;
  }
  std::string root_;
};

class FolderWalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string t = (fs::temp_directory_path() / "vywalk-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's, so it needs a writable buffer and not a
    // literal.
    base_ = mkdtemp(t.data());
    root_ = base_ / "music";
    fs::create_directories(root_);
  }
  void TearDown() override {
    std::error_code ec;
    // A folder left without permissions could not be emptied by remove_all. The iterator enters a
    // folder only when it steps on, after the loop body has opened it up.
    for (auto& p : fs::recursive_directory_iterator(base_, ec)) fs::permissions(p.path(), fs::perms::owner_all, ec);
    fs::remove_all(base_);
  }
  void Touch(const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
  }
  fs::path base_, root_;
};

TEST_F(FolderWalkTest, FoldersInNameOrderNumbersByValueHiddenAndOtherFilesPassedOver) {
  for (const char* f : {"10.mp3", "2.mp3", "b.MP3", ".hidden.mp3", "cover.jpg", "sub/1.flac", "sub/02.flac",
                        ".git/x.mp3", "a/z.ogg"})
    Touch(root_ / f);
  Recorder r(root_.string());
  // Starts at -1 so that the 0 checked below must have come from the walk.
  int error = -1;
  ASSERT_TRUE(library::WalkFolder(root_.string() + "/", r, error));
  EXPECT_EQ(error, 0);
  // Files and folders are sorted together, digits by value: 2 before 10, and 1.flac before
  // 02.flac, which plain text order would turn round.
  EXPECT_EQ(r.seen, (std::vector<std::string>{"/2.mp3", "/10.mp3", "/a/z.ogg", "/b.MP3", "/sub/1.flac",
                                              "/sub/02.flac"}));
  // Hidden entries and files of other kinds are passed over without a word.
  EXPECT_TRUE(r.told.empty());
}

TEST_F(FolderWalkTest, LinksAreFollowedNeverRoundALoopNorTwice) {
  Touch(root_ / "a/song.mp3");
  Touch(base_ / "outside/far.mp3");
  // The target is relative to the link's own folder, so ".." in a is the root itself.
  fs::create_directory_symlink("..", root_ / "a/up");             // a loop
  fs::create_directory_symlink(root_ / "a", root_ / "b");          // inside: read where it is
  fs::create_directory_symlink(base_ / "outside", root_ / "c");    // outside: read once
  // Same target as c. Since c comes first by name, the files are reported under c and d is told
  // of.
  fs::create_directory_symlink(base_ / "outside", root_ / "d");
  fs::create_symlink(root_ / "a/song.mp3", root_ / "e.mp3");       // a file of the folder
  fs::create_symlink(base_ / "outside/far.mp3", root_ / "f.mp3");  // a file from outside
  fs::create_symlink(base_ / "nothing.mp3", root_ / "g.mp3");      // a link to nothing
  fs::create_symlink("h.mp3", root_ / "h.mp3");                    // a link to itself
  // Opening a FIFO to read can block until a writer comes, so a walk that simply opened it would
  // hang here.
  ASSERT_EQ(mkfifo((root_ / "i.mp3").c_str(), 0600), 0);
  // A file the kernel makes up as it is read, and that never ends.
  const bool proc = fs::exists("/proc/self/pagemap");
  if (proc) fs::create_symlink("/proc/self/pagemap", root_ / "j.mp3");
  Recorder r(root_.string());
  int error = 0;
  ASSERT_TRUE(library::WalkFolder(root_.string(), r, error));
  EXPECT_EQ(r.seen, (std::vector<std::string>{"/a/song.mp3", "/c/far.mp3", "/f.mp3"}));
  const std::string root = root_.string();
  // Reasons hold full paths, since Recorder shortens just the path in front of them.
  std::vector<std::string> told = {
      "/a/up: a link back to " + root + ", a loop",
      "/b: a link to a folder of the folder, read where it is",
      "/d: a link to a folder read already through " + root + "/c",
      "/e.mp3: a link to a file of the folder, read where it is",
      "/g.mp3: skipped: cannot read it: No such file or directory",
      "/h.mp3: skipped: cannot read it: Too many levels of symbolic links",
      "/i.mp3: skipped: not an ordinary file",
  };
  if (proc) told.push_back("/j.mp3: skipped: not an ordinary file");
  EXPECT_EQ(r.told, told);
}

TEST_F(FolderWalkTest, AFolderThatCannotBeReadIsToldAndTheWalkGoesOn) {
  // Permission bits do not stop root, so the locked folder would be read after all.
  if (geteuid() == 0) GTEST_SKIP() << "root reads every folder";
  Touch(root_ / "locked/x.mp3");
  Touch(root_ / "open/y.mp3");
  fs::permissions(root_ / "locked", fs::perms::none);
  Recorder r(root_.string());
  int error = 0;
  ASSERT_TRUE(library::WalkFolder(root_.string(), r, error));
  EXPECT_EQ(r.seen, std::vector<std::string>{"/open/y.mp3"});
  // No "skipped:" in the text: a folder is told through NotFollowed, and the walk still returns
  // true.
  EXPECT_EQ(r.told, std::vector<std::string>{"/locked: cannot read the folder: Permission denied"});
}

TEST_F(FolderWalkTest, ARootThatIsNoFolderIsRefused) {
  Touch(root_ / "x.mp3");
  Recorder r(root_.string());
  int error = 0;
  // A refused root gives false, with the errno value in error.
  EXPECT_FALSE(library::WalkFolder((root_ / "x.mp3").string(), r, error));
  EXPECT_EQ(error, ENOTDIR);
  EXPECT_FALSE(library::WalkFolder((root_ / "none").string(), r, error));
  EXPECT_EQ(error, ENOENT);
}

TEST(NaturalOrderTest, NumbersCompareByValue) {
  // Each pair is tried both ways round. "1" and "01" have the same value, yet one must still come
  // first; "Z" before "a" shows that case counts.
  struct {
    const char* a;
    const char* b;
  } less[] = {{"2", "10"}, {"a2b", "a10b"}, {"track 9.mp3", "track 10.mp3"}, {"1", "01"}, {"a", "b"},
              {"a", "ab"}, {"Z", "a"},      {"x1", "x1y"}};
  for (const auto& c : less) {
    EXPECT_TRUE(library::NaturalLess(c.a, c.b)) << c.a << " < " << c.b;
    EXPECT_FALSE(library::NaturalLess(c.b, c.a)) << c.b << " !< " << c.a;
  }
  // Sorting needs a strict order, in which nothing is less than itself.
  EXPECT_FALSE(library::NaturalLess("same", "same"));
  EXPECT_EQ(library::FolderName("/m/Live 1999/"), "Live 1999");
  EXPECT_EQ(library::FolderName("Live"), "Live");
}

}  // namespace
