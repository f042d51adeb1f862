/*
 * Checks the catalog report as a file on disk: its bytes, its name and folder, and what remains
 * after a failed write. The tests build a catalog with CatalogBuilder, let WriteCatalogReport
 * write into the test folder, and read the result back whole or by lines. Error boxes are
 * recognised in the screens kept at key reads. Configuration and injected write failures are
 * global, so the test that loops over cases resets them each time.
 */
#include "commands/report_commands.h"
#include "reports/catalog_report.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "config/program_config.h"
#include "platform/dos_file.h"
#include "reports/catalog_builder.h"
#include "reports/reports_fixture.h"

namespace {

using vytest::CatalogBuilder;

class CatalogReportTest : public vytest::ReportsTest {
 protected:
  static std::string Fixture(const std::string& name) {
    return ReadFile(vytest::DataPath("reports/" + name));
  }
  // The lines of a file without their CR LF.
  static std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < bytes.size()) {
      // A last line without CR LF is kept too: "a\r\nb" gives "a" and "b", and a CR LF at the very
      // end adds no empty line.
      size_t end = bytes.find("\r\n", pos);
      if (end == std::string::npos) end = bytes.size();
      lines.push_back(bytes.substr(pos, end - pos));
      pos = end + 2;
    }
    return lines;
  }
};

// Songs with and without times and writers, a release without songs, texts
// too long for the 60 columns, indexes outside their tables, and the single
// blanks of a new release, which count as set.
void ReportCatalog(CatalogBuilder& b) {
  b.Artist("The Copper Lanterns", 1);
  catalog::ReleaseRec& fog = b.Release("Lanterns in the Fog", 1988, 3, 1, 5);
  fog.company = "Bluegate";
  fog.catalogNumber = "BG-1042";
  fog.producer = "Tom Ellery";
  b.Song("A1", "Electric and Borrowed", 4, 0, "M. Reyes");
  b.Song("A2", "Garden Song", 0, 45, "");
  b.Song("3", "Silence", 0, 0, " ");
  b.Song("B1", "Quick", 3, 5, "J. Halvorsen");
  catalog::ReleaseRec& shelf = b.Release("Empty Shelf", 0, 1, 3, 4);
  shelf.company = "";
  shelf.catalogNumber = "";
  shelf.producer = "";
  b.Artist("A Band Whose Name Is Rather Long In", 11);
  // 35 characters of artist and 50 of title, together well over the 60 columns. Media 7, type 0
  // and quality 9 are the indexes outside their tables.
  catalog::ReleaseRec& edge =
      b.Release("An Album Title That Goes On And On Beyond The Edge", 2001, 7, 0, 9);
  edge.company = "Fifteen Letters";
  edge.catalogNumber = "CAT-123456";
  edge.producer = "Someone With A Name";
  b.Song("10", "Ten", 12, 34, "");
  b.Artist("Blank Fields", 0);
  b.Release(" ", 0);
  b.Song("0", " ", 0, 0);
  b.Artist("No Releases", 2);
}

TEST_F(CatalogReportTest, WholeReportMatchesTheFixtureByteForByte) {
  CatalogBuilder b;
  ReportCatalog(b);
  reports::WriteCatalogReport(b.first, "demo", {1994, 3, 7, 12, 0, 0});
  EXPECT_TRUE(ErrorBoxes().empty());
  EXPECT_EQ(Files(), (std::vector<std::string>{"DEMO.VYR"}));
  EXPECT_EQ(ReadFile(dir_ / "DEMO.VYR"), Fixture("full.VYR"));
  // No box on success; the status of the fourth artist and the progress stay.
  EXPECT_EQ(Trim(TextAt(25, 12, 52)), "Writing Report to ASCII File DEMO.VYR |");
  EXPECT_EQ(TextAt(2, 1, 9), "100% Done");

  std::vector<std::string> lines = Lines(ReadFile(dir_ / "DEMO.VYR"));
  // Counted from 0. The separator has to start at offset 60 whatever the length of the text in
  // front of it.
  for (size_t i : {6u, 7u, 26u, 27u}) EXPECT_EQ(lines[i].substr(60, 3), " | ") << i;
}

TEST_F(CatalogReportTest, EmptyCatalogWithoutANameIsNonameWithTheHeaderOnly) {
  // A null head is the empty catalog, and the empty name falls back to NONAME.
  reports::WriteCatalogReport(nullptr, "", {1995, 12, 21, 0, 0, 0});
  EXPECT_EQ(Files(), (std::vector<std::string>{"NONAME.VYR"}));
  EXPECT_EQ(ReadFile(dir_ / "NONAME.VYR"), Fixture("noname.VYR"));
}

TEST_F(CatalogReportTest, NameCutToEightAndUpperCasedInTheConfiguredFolder) {
  std::filesystem::create_directory(dir_ / "reports");
  config::Config().databaseDir = "reports";
  config::Config().releaseFields[3].label = "Prod.:   ";  // a renamed producer field
  // The target exists beforehand, so the checks below also show that a new report replaces an
  // older one.
  WriteFile(dir_ / "reports" / "LONGCATA.VYR", "an older report\r\n");
  CatalogBuilder b;
  b.Artist("A", 1);
  b.Release("R", 1990).producer = "P";
  reports::WriteCatalogReport(b.first, "longcatalog", {1995, 12, 21, 0, 0, 0});
  EXPECT_TRUE(ErrorBoxes().empty());
  std::vector<std::string> lines = Lines(ReadFile(dir_ / "reports" / "LONGCATA.VYR"));
  ASSERT_GE(lines.size(), 8u);
  // The heading names the catalog file, .VYD, with the same cut name as the report: "longcatalog"
  // becomes LONGCATA.
  EXPECT_EQ(lines[1], "Full Catalog Listing of LONGCATA.VYD");
  // The blank, the label and the value take 12 columns, and 48 blanks fill them up to 60 before
  // the separator.
  EXPECT_EQ(lines[7], " Prod.:    P" + std::string(48, ' ') + " | Format: CD");
  EXPECT_EQ(reports::ReportBaseName("Mixed"), "MIXED");
}

TEST_F(CatalogReportTest, FailureShowsTheBoxAndLeavesNoPartialFile) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::vector<std::string> files;
  };
  // A report that is already there must survive a failed write unchanged.
  const std::string old = "the report of yesterday\r\n";
  const std::vector<Case> cases = {
      {"missing folder", [] { config::Config().databaseDir = "nowhere"; }, {}},
      {"disk full after the header",
       [&] {
         WriteFile(dir_ / "DEMO.VYR", old);
         // Lets the first 300 bytes through, so the failure comes when part of the new report has
         // been written.
         platform::dos::InjectWriteFailureAfter(300);
       },
       {"DEMO.VYR"}},
      {"disk full at once", [] { platform::dos::InjectWriteFailureAfter(0); }, {}},
  };
  for (const Case& c : cases) {
    // The cases share the folder, the configuration and the kept screens; leftovers of one would
    // count in the checks of the next.
    std::filesystem::remove(dir_ / "DEMO.VYR");
    config::SetDefaultConfig();
    keys().shots.clear();
    CatalogBuilder b;
    ReportCatalog(b);
    // After SetDefaultConfig, which would undo the folder set by the first case.
    c.arrange();
    // Queued in advance, because the error box waits for a key inside the call; nothing pending
    // afterwards shows that the box took it.
    keys().Enter();
    reports::WriteCatalogReport(b.first, "demo", {1994, 3, 7, 0, 0, 0});
    // Switches the injected failure off, so that it does not reach into the next case.
    platform::dos::InjectWriteFailureAfter(-1);
    EXPECT_EQ(keys().Pending(), 0u) << c.what;
    EXPECT_EQ(ErrorBoxes(), (std::vector<std::pair<std::string, std::string>>{
                                {"Error Writing To File or Drive.", "Complete Report NOT Generated."}}))
        << c.what;
    EXPECT_EQ(Files(), c.files) << c.what;
    if (!c.files.empty()) {
      EXPECT_EQ(ReadFile(dir_ / "DEMO.VYR"), old) << c.what;
    }
    EXPECT_EQ(ui::WindowCount(), 0) << c.what;
  }
}

}  // namespace
