// Swap files in a folder others share: a link or a file planted under a swap
// file's name is never written through or read from, and every swap file
// the program makes is the user's alone.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "catalog/records.h"
#include "catalog/swap_file.h"
#include "config/program_config.h"
#include "support/screen_test.h"
#include "support/two_users.h"

using vytest::FileText;
using vytest::TwoUsers;

namespace {

class SwapSharedTest : public vytest::ScreenTest {
 protected:
  void SetUp() override {
    if (std::string why = TwoUsers::WhyNot(); !why.empty()) GTEST_SKIP() << why;
  }

  // In the victim's process: paging on in the current folder, then
  // `records` artists paged out, each with one release, and read back.
  // Bits: 1 swap ready, 2 every release came back, 4 a failure was reported.
  static int PageThrough(int records) {
    config::SetDefaultConfig();
    config::Config().useSwapFile = true;
    config::Config().swapDir = "";
    bool reported = false;
    catalog::SetSwapReports({[&](const std::string&, const std::string&) { reported = true; },
                             [&](int, const std::string&, const std::string&) { reported = true; }});
    if (int rc = catalog::InitSwap(); rc != 0) return 100 + rc;
    bool back = true;
    for (int i = 0; i < records; ++i) {
      catalog::ArtistRec* a = catalog::NewArtist();
      a->firstRelease = catalog::NewRelease();
      a->firstRelease->title = "Private " + std::to_string(i);
      catalog::PageOut(a, true);
      catalog::PageIn(a);
      back = back && a->firstRelease && a->firstRelease->title.str() == "Private " + std::to_string(i);
      catalog::FreeArtist(a);
    }
    return 1 + 2 * back + 4 * reported;
  }

  static struct stat StatOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return st;
  }
};

// The first swap file of the series is taken by a planted link or file: the
// run uses a series of its own, private, and the planted name leads nowhere.
TEST_F(SwapSharedTest, PlantedFirstSwapFileIsNeverUsed) {
  const struct {
    const char* what;
    bool link;
  } cases[] = {{"a link to the victim's notes", true}, {"a file anyone may write", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TwoUsers users;
    const std::string notes = users.VictimFile("notes.txt", "my notes\n");
    if (c.link) {
      users.PlantLink("VYSWP0.SWP", notes);
    } else {
      users.PlantFile("VYSWP0.SWP", "", 0666);
    }
    EXPECT_EQ(users.AsVictim([] { return PageThrough(3); }), 1 + 2);
    EXPECT_EQ(FileText(notes), "my notes\n");
    if (!c.link) {
      EXPECT_EQ(FileText(users.shared() + "/VYSWP0.SWP"), "");
    }
    const struct stat own = StatOf(users.shared() + "/VYS1_0.SWP");
    EXPECT_EQ(own.st_uid, TwoUsers::kVictim);
    EXPECT_EQ(own.st_mode & 0777, 0600u);
  }
}

// A swap file an earlier run of the victim's left readable by others is
// made anew, private, before anything is written to it.
TEST_F(SwapSharedTest, OwnSwapFileOthersCouldOpenIsMadeAnew) {
  TwoUsers users;
  users.PlantFile("VYSWP0.SWP", "old\r\n", 0644, TwoUsers::kVictim);
  users.PlantFile("VYSWP1.SWP", "old\r\n", 0666, TwoUsers::kVictim);
  // Eleven records fill the first file; the twelfth goes to the second.
  EXPECT_EQ(users.AsVictim([] { return PageThrough(12); }), 1 + 2);
  for (const char* name : {"VYSWP0.SWP", "VYSWP1.SWP"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(StatOf(users.shared() + "/" + name).st_mode & 0777, 0600u);
    EXPECT_EQ(FileText(users.shared() + "/" + name).find("old"), std::string::npos);
  }
}

// A later swap file of the series is planted: the records meant for it are
// refused with the paging layer's report and never reach the link's target.
TEST_F(SwapSharedTest, PlantedLaterSwapFileIsRefused) {
  TwoUsers users;
  const std::string notes = users.VictimFile("notes.txt", "my notes\n");
  users.PlantLink("VYSWP1.SWP", notes);
  const int rc = users.AsVictim([] { return PageThrough(12); });
  EXPECT_EQ(rc & 1, 1);
  EXPECT_EQ(rc & 4, 4);
  EXPECT_EQ(FileText(notes), "my notes\n");
}

}  // namespace
