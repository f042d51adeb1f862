// The recovery copy of unsaved work: when it is written, what it holds, how it
// is offered back and put aside.
#include "commands/recovery.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "catalog/catalog_file.h"
#include "catalog/records.h"
#include "config/program_config.h"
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

}  // namespace
