// The in-use mark names the file itself: another name of a catalog (a hard
// link in another folder) is seen in use while a running program holds it,
// and free once that program has gone.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "platform/dos_file.h"
#include "support/screen_test.h"

namespace {

namespace fs = std::filesystem;
namespace dos = platform::dos;

class InUseMarkTest : public vytest::TempDirTest {};

TEST_F(InUseMarkTest, AnotherNameOfAFileInUseIsSeenInUse) {
  fs::create_directory(dir_ / "a");
  fs::create_directory(dir_ / "b");
  WriteFile(dir_ / "a" / "CAT.VYD", "Artist\r\n1\r\n");
  fs::create_hard_link(dir_ / "a" / "CAT.VYD", dir_ / "b" / "CAT.VYD");
  fs::create_symlink(dir_ / "a" / "CAT.VYD", dir_ / "LINKED.VYD");

  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  pid_t holder = fork();
  if (holder == 0) {
    {
      dos::InUseMark mark;
      long by = 0;
      std::string since;
      bool ok = mark.Take("a\\CAT.VYK", "now", by, since) && mark.TakeFile("a\\CAT.VYD", by);
      char c = ok ? 'y' : 'n';
      (void)!write(ready[1], &c, 1);
      (void)!read(done[0], &c, 1);
    }
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');

  for (const char* other : {"b\\CAT.VYD", "LINKED.VYD"}) {
    SCOPED_TRACE(other);
    dos::InUseMark mark;
    long by = 0;
    EXPECT_FALSE(mark.TakeFile(other, by));
    EXPECT_EQ(by, holder) << "the holder's process is told";
  }

  (void)!write(done[1], "x", 1);
  int status = 0;
  ASSERT_EQ(waitpid(holder, &status, 0), holder);
  EXPECT_FALSE(fs::exists(dir_ / "a" / "CAT.VYK")) << "the holder's end removed its mark";
  dos::InUseMark mark;
  long by = 0;
  EXPECT_TRUE(mark.TakeFile("b\\CAT.VYD", by)) << "free once its holder has gone";
  EXPECT_EQ(by, 0);
}

}  // namespace
