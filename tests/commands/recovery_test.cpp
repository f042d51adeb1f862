// The recovery copy of unsaved work: when it is written, what it holds, how it
// is offered back and put aside.
#include "commands/recovery.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "catalog/catalog_file.h"
#include "catalog/records.h"
#include "config/program_config.h"
#include "mixtape/mix_file.h"
#include "mixtape/mix_tape.h"
#include "platform/dos_file.h"
#include "state/app_state.h"
#include "support/screen_test.h"
#include "ui/status_line.h"
#include "ui/window_kit.h"

namespace {

namespace fs = std::filesystem;
using recovery::KeepWhen;

class RecoveryTest : public vytest::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    config::SetDefaultConfig();
    config::ComputeColorAttrs();
    ui::InitWindows();
    s_.catalogFileName = "CAT";
    s_.firstArtist = catalog::NewArtist();
    s_.firstArtist->name = "Kept";
    ui::ShowCatalogModified(false);
  }
  void TearDown() override {
    ui::ShowCatalogModified(false);
    recovery::DropCatalogCopy("CAT");
    TempDirTest::TearDown();
  }
  AppState s_;
};

// Only a change not kept yet is written: at once when idle or at an end, and
// never while nothing is modified.
TEST_F(RecoveryTest, AChangeIsKeptAsideOnceAndOnlyWhileModified) {
  const fs::path copy = dir_ / "~CAT.VYD";
  recovery::KeepCatalogAside(s_, KeepWhen::kNow);
  EXPECT_FALSE(fs::exists(copy)) << "nothing modified, nothing to keep";

  ui::ShowCatalogModified(true);
  recovery::KeepCatalogAside(s_, KeepWhen::kKeyWait);
  EXPECT_FALSE(fs::exists(copy)) << "a key wait keeps only changes 30 s old";
  recovery::KeepCatalogAside(s_, KeepWhen::kIdle);
  ASSERT_TRUE(fs::exists(copy));
  EXPECT_EQ(ReadFile(copy), catalog::CatalogBytes(s_.firstArtist));
  struct stat st;
  ASSERT_EQ(stat(copy.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  fs::remove(copy);
  recovery::KeepCatalogAside(s_, KeepWhen::kNow);
  EXPECT_FALSE(fs::exists(copy)) << "the change was kept already";
  s_.firstArtist->name = "Kept again";
  ui::ShowCatalogModified(true);
  recovery::KeepCatalogAside(s_, KeepWhen::kNow);
  EXPECT_EQ(ReadFile(copy), catalog::CatalogBytes(s_.firstArtist));
  EXPECT_EQ(TextAt(23, 1, 17), "Database Modified") << "keeping a copy changes no indicator";

  recovery::DropCatalogCopy("CAT");
  EXPECT_FALSE(fs::exists(copy));
}

// A copy is offered only when it is newer than the file; No keeps it aside
// under a dated name, and nothing is deleted.
TEST_F(RecoveryTest, ACopyNewerThanItsFileIsOfferedAndNoKeepsItAside) {
  WriteFile(dir_ / "CAT.VYD", "file\r\n1\r\n");
  WriteFile(dir_ / "~CAT.VYD", "copy\r\n1\r\n");
  const auto now = fs::last_write_time(dir_ / "CAT.VYD");
  fs::last_write_time(dir_ / "~CAT.VYD", now - std::chrono::hours(1));
  EXPECT_FALSE(recovery::OfferRecovery("CAT.VYD", "~CAT.VYD", "CAT.VYD"));  // older: no box
  EXPECT_EQ(keys().Pending(), 0u);

  fs::last_write_time(dir_ / "~CAT.VYD", now + std::chrono::hours(1));
  keys().Enter().Enter();  // the box, then No as proposed
  EXPECT_FALSE(recovery::OfferRecovery("CAT.VYD", "~CAT.VYD", "CAT.VYD"));
  EXPECT_EQ(keys().Pending(), 0u);
  EXPECT_FALSE(fs::exists(dir_ / "~CAT.VYD"));
  EXPECT_EQ(ReadFile(dir_ / "~CAT-19951221-103000.VYD"), "copy\r\n1\r\n");
  EXPECT_EQ(ReadFile(dir_ / "CAT.VYD"), "file\r\n1\r\n");

  WriteFile(dir_ / "~CAT.VYD", "copy\r\n1\r\n");
  fs::last_write_time(dir_ / "~CAT.VYD", now + std::chrono::hours(1));
  keys().Enter().Ext(platform::key::kLeft).Enter();  // Yes
  EXPECT_TRUE(recovery::OfferRecovery("CAT.VYD", "~CAT.VYD", "CAT.VYD"));
  EXPECT_TRUE(fs::exists(dir_ / "~CAT.VYD")) << "taken, the copy stays until a save";
}

// A lock another running program holds on a file, as flock sees it: a
// descriptor of its own.
class HeldElsewhere {
 public:
  explicit HeldElsewhere(const fs::path& p) : fd_(open(p.c_str(), O_RDONLY)) {
    if (fd_ >= 0) locked_ = flock(fd_, LOCK_EX | LOCK_NB) == 0;
  }
  ~HeldElsewhere() {
    if (fd_ >= 0) close(fd_);
  }
  bool Locked() const { return locked_; }

 private:
  int fd_ = -1;
  bool locked_ = false;
};

// A recovery copy belongs to the program that wrote it: another running
// program's copy is never offered, renamed or written over; a copy a program
// that ended left is offered whatever the time stamps say, and says when its
// file has changed since; another user's file or a link is never taken for
// one; a save removes only this program's own copy, under any name.
class RecoveryOwnerTest : public RecoveryTest {
 protected:
  void TearDown() override {
    ui::ShowMixModified(false);
    recovery::DropMixCopy("UNTITLED");
    RecoveryTest::TearDown();
  }
  // A change kept aside at once, as the idle keyboard keeps it.
  void Change(const std::string& name) {
    s_.firstArtist->name = name;
    ui::ShowCatalogModified(true);
    recovery::KeepCatalogAside(s_, KeepWhen::kIdle);
  }
  // What a program that has ended left: its copy, written by a process of
  // its own that is gone now.
  void LeftByAnEndedProgram(const std::function<void()>& work) {
    pid_t child = fork();
    if (child == 0) {
      work();
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
  }
};

// Two programs on one catalog: the second keeps its own copy beside the
// first's, offers neither the live one nor renames it, and its save removes
// only its own.
TEST_F(RecoveryOwnerTest, TwoProgramsOnOneCatalogKeepACopyEach) {
  for (const std::string& name : {std::string("CAT"), std::string()}) {
    SCOPED_TRACE("catalog '" + name + "'");
    s_.catalogFileName = name;
    recovery::CatalogOpened(name);
    const std::string base = name.empty() ? "NONAME" : name;
    const fs::path theirs = dir_ / ("~" + base + ".VYD");
    WriteFile(theirs, "Theirs\r\n1\r\n");
    HeldElsewhere other(theirs);
    ASSERT_TRUE(other.Locked());

    EXPECT_EQ(recovery::OfferCatalogCopies(name, "it"), "");
    EXPECT_EQ(keys().Pending(), 0u);
    EXPECT_TRUE(fs::exists(theirs)) << "a live copy is never put aside";

    Change("Mine " + base);
    const fs::path mine = dir_ / ("~" + base + "~2.VYD");
    ASSERT_TRUE(fs::exists(mine)) << "no copy of its own";
    EXPECT_EQ(ReadFile(mine), catalog::CatalogBytes(s_.firstArtist));
    EXPECT_EQ(ReadFile(theirs), "Theirs\r\n1\r\n");
    HeldElsewhere again(mine);
    EXPECT_FALSE(again.Locked()) << "its own copy is held while the program runs";

    Change("Mine again " + base);
    EXPECT_EQ(ReadFile(mine), catalog::CatalogBytes(s_.firstArtist)) << "the next change goes to the same copy";
    recovery::DropCatalogCopy(name);
    EXPECT_FALSE(fs::exists(mine));
    EXPECT_EQ(ReadFile(theirs), "Theirs\r\n1\r\n") << "a save removes only its own copy";
    fs::remove(theirs);
  }
}

// A copy that notes what it began from is offered however its stamp compares
// with the file's (a clock ahead, a file restored from elsewhere), and the box
// says when the file has changed since.
TEST_F(RecoveryOwnerTest, AnEndedProgramsCopyIsOfferedWhateverTheStampsSay) {
  WriteFile(dir_ / "CAT.VYD", "File\r\n1\r\n");
  const auto future = fs::file_time_type::clock::now() + std::chrono::hours(1);
  fs::last_write_time(dir_ / "CAT.VYD", future);
  LeftByAnEndedProgram([&] {
    recovery::CatalogOpened("CAT");
    Change("Typed");
  });
  ASSERT_TRUE(fs::exists(dir_ / "~CAT.VYD"));
  ASSERT_LT(fs::last_write_time(dir_ / "~CAT.VYD"), fs::last_write_time(dir_ / "CAT.VYD"));
  keys().Enter().Ext(platform::key::kLeft).Enter();  // the box, then Yes
  EXPECT_EQ(fs::path(platform::dos::HostPath(recovery::OfferCatalogCopies("CAT", "CAT.VYD"))).filename(), "~CAT.VYD");
  EXPECT_EQ(keys().Pending(), 0u);

  // Taken, it is this program's copy: what follows goes there.
  recovery::CatalogOpened("CAT");
  Change("Typed on");
  EXPECT_EQ(ReadFile(dir_ / "~CAT.VYD"), catalog::CatalogBytes(s_.firstArtist));
  EXPECT_FALSE(fs::exists(dir_ / "~CAT~2.VYD"));
  HeldElsewhere held(dir_ / "~CAT.VYD");
  EXPECT_FALSE(held.Locked());

  // The file unchanged, the box says only that the changes were kept; once
  // another program has saved the file, it says so.
  for (const bool changed : {false, true}) {
    SCOPED_TRACE(changed ? "file changed" : "file as it was");
    recovery::DropCatalogCopy("CAT");
    LeftByAnEndedProgram([&] {
      recovery::CatalogOpened("CAT");
      Change("Typed once more");
    });
    if (changed) WriteFile(dir_ / "CAT.VYD", "Saved elsewhere\r\n1\r\n");
    EXPECT_THROW(recovery::OfferCatalogCopies("CAT", "CAT.VYD"), platform::KeysExhausted);
    EXPECT_EQ(TextAt(12, 22, 40).find("Unsaved changes of CAT.VYD") != std::string::npos, true);
    const std::string third = changed ? "were kept aside; the file changed since." : "were kept aside.";
    EXPECT_EQ(TextAt(14, 42 - (static_cast<int>(third.size()) + 1) / 2, static_cast<int>(third.size())), third);
    ui::CloseWindow();
    fs::remove(dir_ / "~CAT.VYD");
  }
}

// Only this user's own plain file is a copy: another user's file, a link to
// one of the user's files (symbolic or hard) is never offered nor renamed.
TEST_F(RecoveryOwnerTest, APlantedFileOrALinkIsNeverACopy) {
  WriteFile(dir_ / "CAT.VYD", "File\r\n1\r\n");
  WriteFile(dir_ / "private", "Private\r\n1\r\n");
  struct Case {
    const char* what;
    std::function<bool()> plant;
  };
  const fs::path copy = dir_ / "~CAT.VYD";
  const Case cases[] = {
      {"a symbolic link", [&] { fs::create_symlink(dir_ / "private", copy); return true; }},
      {"a hard link", [&] { fs::create_hard_link(dir_ / "private", copy); return true; }},
      {"another user's file",
       [&] {
         WriteFile(copy, "Planted\r\n1\r\n");
         return geteuid() == 0 && chown(copy.c_str(), 65534, 65534) == 0;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.plant()) continue;  // another user's file needs root to plant
    fs::last_write_time(copy, fs::file_time_type::clock::now() + std::chrono::hours(2));
    EXPECT_EQ(recovery::OfferCatalogCopies("CAT", "CAT.VYD"), "");
    EXPECT_FALSE(recovery::OfferRecovery("CAT.VYD", "~CAT.VYD", "CAT.VYD"));
    EXPECT_EQ(keys().Pending(), 0u);
    EXPECT_TRUE(fs::is_symlink(copy) || fs::exists(copy)) << "nothing is renamed";
    EXPECT_EQ(ReadFile(dir_ / "private"), "Private\r\n1\r\n");
    // Nor is it written over: the program's copy takes the next free name.
    Change(std::string("Mine ") + c.what);
    EXPECT_TRUE(fs::exists(dir_ / "~CAT~2.VYD"));
    EXPECT_EQ(ReadFile(dir_ / "private"), "Private\r\n1\r\n");
    recovery::DropCatalogCopy("CAT");
    fs::remove(copy);
  }
}

// After New the new catalog is kept as an unnamed one's, never over the copy
// of the catalog it replaced; a mix tape saved under another name leaves no
// copy under its old one.
TEST_F(RecoveryOwnerTest, ACopyNeverGoesOverTheCopyOfWhatItReplaced) {
  recovery::CatalogOpened("CAT");
  Change("Old catalog");
  const std::string old = ReadFile(dir_ / "~CAT.VYD");
  recovery::CatalogOpened("");  // New: the name CAT stays in the prompt
  Change("New catalog");
  EXPECT_EQ(ReadFile(dir_ / "~CAT.VYD"), old);
  EXPECT_EQ(ReadFile(dir_ / "~NONAME.VYD"), catalog::CatalogBytes(s_.firstArtist));
  recovery::DropCatalogCopy("SAVED");  // saved as SAVED
  EXPECT_FALSE(fs::exists(dir_ / "~NONAME.VYD"));
  EXPECT_EQ(ReadFile(dir_ / "~CAT.VYD"), old) << "the other catalog's unsaved changes stay";
  Change("Saved, then changed");
  EXPECT_TRUE(fs::exists(dir_ / "~SAVED.VYD")) << "the next changes are the saved file's";
  recovery::DropCatalogCopy("SAVED");

  s_.mixTape = mixtape::NewMixTape();
  s_.mixFileName = "UNTITLED";
  ui::ShowMixModified(true);
  recovery::KeepMixAside(s_, KeepWhen::kIdle);
  ASSERT_TRUE(fs::exists(dir_ / "~UNTITLED.VYT"));
  s_.mixFileName = "NORDIC";  // the name typed at the save prompt
  recovery::DropMixCopy("NORDIC");
  EXPECT_FALSE(fs::exists(dir_ / "~UNTITLED.VYT"));
  EXPECT_FALSE(fs::exists(dir_ / "~NORDIC.VYT"));
  mixtape::FreeMixTape(s_.mixTape);
}

}  // namespace
