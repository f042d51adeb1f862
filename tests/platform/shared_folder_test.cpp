// Writing in a folder others share: links and files planted by another user
// are never followed where the kernel's own rule would refuse them, whatever
// the system's setting, and the program's own files stay private.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/dos_file.h"
#include "support/two_users.h"

namespace dos = platform::dos;
using vytest::FileText;
using vytest::TwoUsers;

namespace {

struct stat StatOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
  return st;
}

int WriteText(const std::string& dosPath, const std::string& text) {
  dos::TextWriter w;
  if (int rc = w.Create(dosPath)) return rc;
  w.Write(text);
  return w.Commit();
}

class SharedFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string why = TwoUsers::WhyNot(); !why.empty()) GTEST_SKIP() << why;
  }
};

// Which links a write follows, by who owns the link and the folder and what
// the folder allows; a refused write touches nothing.
TEST_F(SharedFolderTest, LinksAreFollowedOnlyWhereTheKernelWould) {
  const struct {
    const char* what;
    uid_t linkOwner, folderOwner;
    mode_t folderMode;
    bool followed;
  } cases[] = {
      {"another user's link in a sticky shared folder", TwoUsers::kAttacker, 0, 01777, false},
      {"the user's own link there", TwoUsers::kVictim, 0, 01777, true},
      {"a link of the folder's owner", TwoUsers::kAttacker, TwoUsers::kAttacker, 01777, true},
      {"another user's link in a folder that is not sticky", TwoUsers::kAttacker, 0, 0777, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TwoUsers users(c.folderOwner, c.folderMode);
    const std::string thesis = users.VictimFile("thesis.txt", "my thesis\n");
    for (const char* name : {"CAT.VYD", "REPORT.VYR", "LABEL.VYL", "TAPE.VYT"})
      users.PlantLink(name, thesis, c.linkOwner);
    const int rc = users.AsVictim([] {
      int worst = 0;
      for (const char* name : {"CAT.VYD", "REPORT.VYR", "LABEL.VYL", "TAPE.VYT"})
        if (int rc = WriteText(name, "written\r\n")) worst = rc;
      return worst;
    });
    if (c.followed) {
      EXPECT_EQ(rc, 0);
      EXPECT_EQ(FileText(thesis), "written\r\n");
      EXPECT_TRUE(S_ISLNK(StatOf(users.shared() + "/CAT.VYD").st_mode));
    } else {
      EXPECT_EQ(rc, dos::kAccessDenied);
      EXPECT_EQ(FileText(thesis), "my thesis\n");
      EXPECT_EQ(StatOf(thesis).st_mode & 0777, 0600u);
    }
  }
}

// A backup made through a planted link would copy the victim's file where
// the attacker reads it; a planted file would give the new one its modes.
TEST_F(SharedFolderTest, PlantedNamesAreNeitherCopiedNorReplaced) {
  TwoUsers users;
  const std::string thesis = users.VictimFile("thesis.txt", "my thesis\n");
  users.PlantLink("CAT.VYD", thesis);
  users.PlantFile("OPEN.VYD", "attacker's\r\n", 0666);
  users.PlantLink("LINKED.VYB", thesis);
  const int rc = users.AsVictim([] {
    int copy = dos::CopyFile("CAT.VYD", "CAT.VYB");
    int check = dos::WriteTargetCheck("CAT.VYD");
    int planted = WriteText("OPEN.VYD", "victim's catalog\r\n");
    // Copying the victim's own file onto a planted backup link.
    std::FILE* f = std::fopen("MINE.VYD", "w");
    std::fputs("mine\r\n", f);
    std::fclose(f);
    int ontoLink = dos::CopyFile("MINE.VYD", "LINKED.VYB");
    // The backup of a save, which may take the catalog's own file as it is.
    int kept = dos::KeepFileAs("CAT.VYD", "CAT.VYB");
    int keptOntoLink = dos::KeepFileAs("MINE.VYD", "LINKED.VYB");
    int keptOntoPlanted = dos::KeepFileAs("MINE.VYD", "OPEN.VYD");
    return (copy == dos::kAccessDenied) + 2 * (check == dos::kAccessDenied) +
           4 * (planted == dos::kAccessDenied) + 8 * (ontoLink == dos::kAccessDenied) +
           16 * (kept == dos::kAccessDenied) + 32 * (keptOntoLink == dos::kAccessDenied) +
           64 * (keptOntoPlanted == dos::kAccessDenied);
  });
  EXPECT_EQ(rc, 127);
  EXPECT_EQ(FileText(thesis), "my thesis\n");
  EXPECT_EQ(FileText(users.shared() + "/CAT.VYB"), "<missing>");
  EXPECT_EQ(FileText(users.shared() + "/OPEN.VYD"), "attacker's\r\n");
  EXPECT_EQ(StatOf(users.shared() + "/OPEN.VYD").st_uid, TwoUsers::kAttacker);
}

// The backup is as private as the catalog: its permission bits without
// set-ID or sticky bits, and its group, whatever the umask.
TEST_F(SharedFolderTest, BackupTakesTheCatalogsModesAndGroup) {
  const struct {
    mode_t catalog;
    gid_t group;
    mode_t backup;
  } cases[] = {
      {0600, TwoUsers::kVictim, 0600},
      {0640, TwoUsers::kVictimTeam, 0640},
      {04755, TwoUsers::kVictim, 0755},
      {0664, TwoUsers::kVictimTeam, 0664},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.catalog);
    TwoUsers users;
    const std::string catalog = users.VictimFile("CAT.VYD", "Artist\r\n1\r\n");
    ASSERT_EQ(chown(catalog.c_str(), TwoUsers::kVictim, c.group), 0);
    ASSERT_EQ(chmod(catalog.c_str(), c.catalog), 0);
    for (bool beforeSave : {false, true}) {
      SCOPED_TRACE(beforeSave ? "the backup of a save" : "a copy");
      EXPECT_EQ(users.AsVictim(
                    [beforeSave] {
                      return beforeSave ? dos::KeepFileAs("CAT.VYD", "CAT.VYB")
                                        : dos::CopyFile("CAT.VYD", "CAT.VYB");
                    },
                    users.home()),
                0);
      const struct stat backup = StatOf(users.home() + "/CAT.VYB");
      EXPECT_EQ(backup.st_mode & 07777, c.backup);
      EXPECT_EQ(backup.st_gid, c.group);
      EXPECT_EQ(backup.st_uid, TwoUsers::kVictim);
      EXPECT_EQ(FileText(users.home() + "/CAT.VYB"), "Artist\r\n1\r\n");
      ASSERT_EQ(unlink((users.home() + "/CAT.VYB").c_str()), 0);
    }
  }
}

// The program's own files (a recovery copy) are never reached through a
// link, never written over another user's file, and private.
TEST_F(SharedFolderTest, OwnFilesArePrivateAndNeverPlanted) {
  TwoUsers users;
  const std::string notes = users.VictimFile("notes.txt", "notes\n");
  users.PlantLink("~LINK.VYD", notes);
  users.PlantFile("~PLANT.VYD", "planted\r\n", 0666);
  users.PlantLink("~MINE.VYD", notes, TwoUsers::kVictim);  // even the user's own link
  const int rc = users.AsVictim([] {
    auto writePrivate = [](const char* name) {
      dos::TextWriter w;
      if (int rc = w.CreatePrivate(name)) return rc;
      w.Write("copy\r\n");
      return w.Commit();
    };
    // An old copy of ours that others could read is replaced by a private one.
    std::FILE* f = std::fopen("~OLD.VYD", "w");
    std::fputs("old\r\n", f);
    std::fclose(f);
    chmod("~OLD.VYD", 0644);
    int denied = (writePrivate("~LINK.VYD") == dos::kAccessDenied) +
                 2 * (writePrivate("~PLANT.VYD") == dos::kAccessDenied) +
                 4 * (writePrivate("~MINE.VYD") == dos::kAccessDenied);
    return denied + 8 * (writePrivate("~OLD.VYD") == 0) + 16 * (writePrivate("~NEW.VYD") == 0);
  });
  EXPECT_EQ(rc, 31);
  EXPECT_EQ(FileText(notes), "notes\n");
  EXPECT_EQ(FileText(users.shared() + "/~PLANT.VYD"), "planted\r\n");
  for (const char* name : {"~OLD.VYD", "~NEW.VYD"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(FileText(users.shared() + "/" + name), "copy\r\n");
    EXPECT_EQ(StatOf(users.shared() + "/" + name).st_mode & 0777, 0600u);
  }
}

// An in-use mark planted under the name is never used; one of ours that
// others could write is made anew, private.
TEST_F(SharedFolderTest, InUseMarksAreNeverPlanted) {
  TwoUsers users;
  const std::string notes = users.VictimFile("notes.txt", "notes\n");
  users.PlantLink("LINK.VYK", notes);
  users.PlantFile("PLANT.VYK", "1\r\nplanted\r\n", 0666);
  const int rc = users.AsVictim([] {
    long by = 0;
    std::string since;
    dos::InUseMark link, plant, old;
    bool l = link.Take("LINK.VYK", "now", by, since) && !link.Held();
    bool p = plant.Take("PLANT.VYK", "now", by, since) && !plant.Held();
    std::FILE* f = std::fopen("OLD.VYK", "w");
    std::fputs("old\r\n", f);
    std::fclose(f);
    chmod("OLD.VYK", 0666);
    bool o = old.Take("OLD.VYK", "now", by, since) && old.Held();
    struct stat after {};
    lstat("OLD.VYK", &after);
    bool fresh = (after.st_mode & 0777) == 0600;
    return l + 2 * p + 4 * o + 8 * fresh;
  });
  EXPECT_EQ(rc, 15);
  EXPECT_EQ(FileText(notes), "notes\n");
  EXPECT_EQ(FileText(users.shared() + "/PLANT.VYK"), "1\r\nplanted\r\n");
}

}  // namespace
