// The web page and the PDF labels from the command line: what the options
// ask for, and what each command writes or tells when it cannot.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/csv_commands.h"
#include "app/publish_commands.h"
#include "catalog/catalog_file.h"
#include "mixtape/mix_file.h"
#include "mixtape/mix_tape.h"
#include "mixtape/mix_test_util.h"
#include "reports/catalog_builder.h"
#include "support/screen_test.h"

namespace {

using app::CommandAction;

// The options are written without the program's own name, so it is put in front here, where a C
// argument list has it. The vector is taken by value, so the insert leaves the caller's table as
// it was.
app::CommandLine Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "vinylary");
  return app::ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(PublishOptionsTest, ActionsAndTheirOperands) {
  struct Case {
    std::vector<const char*> args;
    CommandAction action;
    // Each field holds what the parser should give back, also for options not typed: an empty
    // paper or output stays empty, and the configuration falls back to DEFAULT. In the second row
    // the bare word MINE becomes the configuration, although it stands before the option.
    std::string from, artist, release, output, paper, config;
  } cases[] = {
      {{"--export-html", "DEMO"}, CommandAction::kExportHtml, "DEMO", "", "", "", "", "DEFAULT"},
      {{"MINE", "--export-html=DEMO", "-o", "PAGE.HTML"}, CommandAction::kExportHtml, "DEMO", "", "", "PAGE.HTML", "",
       "MINE"},
      {{"--cd-insert", "DEMO", "The Copper Lanterns", "Harbor Lights", "-o", "H.PDF"}, CommandAction::kCdInsert,
       "DEMO", "The Copper Lanterns", "Harbor Lights", "H.PDF", "", "DEFAULT"},
      {{"--paper=letter", "--j-card", "TAPE"}, CommandAction::kJCard, "TAPE", "", "", "", "letter", "DEFAULT"},
      {{"--paper", "A4"}, CommandAction::kRun, "", "", "", "", "A4", "DEFAULT"},
  };
  for (const Case& c : cases) {
    app::CommandLine cl = Parse(c.args);
    SCOPED_TRACE(c.args[0]);
    EXPECT_EQ(cl.error, "");
    EXPECT_EQ(cl.action, c.action);
    EXPECT_EQ(cl.printFrom, c.from);
    EXPECT_EQ(cl.insertArtist, c.artist);
    EXPECT_EQ(cl.insertRelease, c.release);
    // The name after -o arrives in csvTo for the web page and the CD insert too.
    EXPECT_EQ(cl.csvTo, c.output);
    EXPECT_EQ(cl.paper, c.paper);
    EXPECT_EQ(cl.configName, c.config);
  }
}

// An option short of its operands is refused by a message naming what it needs: --cd-insert with
// two words of three fails like --j-card with none. Where two actions meet, the rows expect them
// named in the order typed.
TEST(PublishOptionsTest, WhatIsRefused) {
  struct Case {
    std::vector<const char*> args;
    std::string error;
  } cases[] = {
      {{"--export-html"}, "--export-html needs the catalog to write"},
      {{"--cd-insert", "DEMO", "The Copper Lanterns"}, "--cd-insert needs the catalog, the artist and the release"},
      {{"--j-card"}, "--j-card needs the mix tape to print"},
      {{"--paper=a5", "--j-card", "T"}, "--paper takes a4 or letter"},
      {{"--export-html", "A", "--export-csv", "B"}, "--export-html and --export-csv exclude each other"},
      {{"--j-card", "T", "--export-html", "A"}, "--j-card and --export-html exclude each other"},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.args).error, c.error) << c.args[0];
  // The CSV options keep their own words.
  EXPECT_EQ(Parse({"--export-csv", "A", "--import-csv", "b.csv", "C"}).error,
            "--export-csv and --import-csv exclude each other");
  std::string usage = app::UsageText();
  for (const char* part : {"--export-html", "--cd-insert", "--j-card", "--paper=P", "NAME.PDF", "NAME.HTML"})
    EXPECT_NE(usage.find(part), std::string::npos) << part;
}

// Gives each test a DEMO.VYD of two artists with one release each, and a temporary file in place
// of the error stream, so that a command's words can be read back.
class PublishCommandsTest : public vytest::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    err_ = std::tmpfile();
    vytest::CatalogBuilder b;
    b.Artist("The Copper Lanterns");
    b.Release("Lanterns in the Fog", 1988);
    b.Song("A1", "Electric", 4, 0);
    // The catalog holds the o with two dots as the single byte 94 hex; the web page must show it
    // as the UTF-8 pair C3 B6, and the CD insert must find it from that pair.
    b.Artist("Bj\x94rk");
    b.Release("Harbor Lights", 1991);
    b.Song("B1", "Lamplight", 3, 30);
    // The bytes are kept as well as written, so that a test can cut them into a damaged catalog.
    catalogBytes_ = catalog::CatalogBytes(b.first);
    WriteFile(dir_ / "DEMO.VYD", catalogBytes_);
  }
  void TearDown() override {
    std::fclose(err_);
    TempDirTest::TearDown();
  }
  // Returns all that was written since err_ was opened, not just the last command's words, and
  // gives the same text when called twice. Reading on to the end of the file also lets the next
  // command write to the same stream, after the old text.
  std::string Told() {
    std::rewind(err_);
    std::string s;
    char buf[512];
    while (std::fgets(buf, sizeof buf, err_)) s += buf;
    return s;
  }
  bool Exists(const std::string& name) { return std::filesystem::exists(dir_ / name); }
  std::FILE* err_ = nullptr;
  std::string catalogBytes_;
  const int64_t heap_ = 640 * 1024;
};

// With no output name the page takes the catalog's name with HTML. The second call adds the
// extension and writes elsewhere, yet must give the same bytes, so the heading follows the catalog
// and not the output file.
TEST_F(PublishCommandsTest, WebPageBesideTheCatalogOrWhereAsked) {
  EXPECT_EQ(app::ExportHtml("DEFAULT", "DEMO", "", heap_, err_), 0);
  EXPECT_EQ(Told(), "");
  const std::string page = ReadFile(dir_ / "DEMO.HTML");
  EXPECT_NE(page.find("<h1>DEMO</h1>"), std::string::npos);
  EXPECT_NE(page.find("\"Bj\xC3\xB6rk\""), std::string::npos);
  // The directory has to exist beforehand: a page sent into a missing one is a failure, as the
  // next test shows.
  std::filesystem::create_directory(dir_ / "SITE");
  EXPECT_EQ(app::ExportHtml("DEFAULT", "DEMO.VYD", "SITE/PAGE.HTML", heap_, err_), 0);
  EXPECT_EQ(ReadFile(dir_ / "SITE" / "PAGE.HTML"), page);
}

TEST_F(PublishCommandsTest, FailuresAreToldAndWriteNothing) {
  // The cut falls just before the second release's year, and letters take its place. The first
  // artist and release are therefore still good, and the error comes only after part of the
  // catalog could be read.
  WriteFile(dir_ / "BROKEN.VYD", catalogBytes_.substr(0, catalogBytes_.find("1991")) + "MCMXCI\r\n");
  struct Case {
    std::string catalog, output, said, notThere;
  } cases[] = {
      {"NONE", "", "cannot open NONE.VYD", "NONE.HTML"},
      {"DEMO", "NOPE/PAGE.HTML", "nothing was written", "NOPE"},
      {"BROKEN", "", "Error in Input File Format. Nothing was written.", "BROKEN.HTML"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.catalog);
    // A new stream for each case, or the words of an earlier failure could satisfy the search in
    // Told().
    std::fclose(err_);
    err_ = std::tmpfile();
    EXPECT_EQ(app::ExportHtml("DEFAULT", c.catalog, c.output, heap_, err_), 1);
    EXPECT_NE(Told().find(c.said), std::string::npos) << Told();
    EXPECT_FALSE(Exists(c.notThere));
  }
}

TEST_F(PublishCommandsTest, CdInsertOfTheReleaseNamed) {
  // The artist as typed on a terminal (UTF-8), in any case of a-z.
  EXPECT_EQ(app::PrintCdInsert("DEFAULT", "DEMO", "BJ\xC3\xB6RK", "harbor lights", "", heap_, err_), 0);
  EXPECT_EQ(Told(), "");
  EXPECT_EQ(ReadFile(dir_ / "DEMO.PDF").substr(0, 5), "%PDF-");

  // Only case is forgiven: a plain o does not match the dotted one, so the release counts as not
  // found.
  EXPECT_EQ(app::PrintCdInsert("DEFAULT", "DEMO", "Bjork", "Harbor Lights", "OTHER.PDF", heap_, err_), 1);
  EXPECT_NE(Told().find("DEMO.VYD holds no release \"Harbor Lights\" of \"Bjork\"; nothing was written"),
            std::string::npos)
      << Told();
  EXPECT_FALSE(Exists("OTHER.PDF"));
}

// A song count the catalog file cannot hold (more than 32767) is a field
// that cannot be read: every reader refuses the file by its line and writes
// nothing, whether or not the release asked for was met before it.
TEST_F(PublishCommandsTest, ASongCountTheFileCannotHoldIsRefusedByEveryReader) {
  std::filesystem::copy_file(vytest::DataPath("catalog/songcount.VYD"), dir_ / "SONGS.VYD");
  // The lambdas reach err_ through the fixture when they run, so each writes to the stream opened
  // just before it in the loop, not to the one open when the table was built.
  const struct {
    const char* what;
    std::function<int()> run;
    const char* notThere;
  } cases[] = {
      {"CSV", [&] { return app::ExportCsv("DEFAULT", "SONGS", heap_, err_, err_, "SONGS.CSV"); }, "SONGS.CSV"},
      {"web page", [&] { return app::ExportHtml("DEFAULT", "SONGS", "", heap_, err_); }, "SONGS.HTML"},
      {"CD insert", [&] { return app::PrintCdInsert("DEFAULT", "SONGS", "A", "R", "", heap_, err_); }, "SONGS.PDF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::fclose(err_);
    err_ = std::tmpfile();
    EXPECT_EQ(c.run(), 1);
    EXPECT_NE(Told().find("SONGS.VYD line 9: Error in Input File Format."), std::string::npos) << Told();
    EXPECT_FALSE(Exists(c.notThere));
  }
}

TEST_F(PublishCommandsTest, JCardOfATapeFile) {
  mixtape::MixTape* tape = mixtape::NewMixTape();
  tape->side1Title = "Road Trip";
  mixtest::Put(*tape, 1, 3, 9, "Garden Song", "The Copper Lanterns");
  WriteFile(dir_ / "ROAD.VYT", mixtape::MixTapeBytes(*tape));
  // The tape can go before printing, since the command is given only the file's name.
  mixtape::FreeMixTape(tape);
  EXPECT_EQ(app::PrintJCard("DEFAULT", "ROAD", "", heap_, err_), 0);
  EXPECT_EQ(ReadFile(dir_ / "ROAD.PDF").substr(0, 5), "%PDF-");

  WriteFile(dir_ / "BAD.VYT", "Road Trip\r\n\r\nforty-five 1 0\r\n");
  EXPECT_EQ(app::PrintJCard("DEFAULT", "BAD", "", heap_, err_), 1);
  EXPECT_NE(Told().find("BAD.VYT line 3: not a mix tape file"), std::string::npos) << Told();
  EXPECT_FALSE(Exists("BAD.PDF"));
}

}  // namespace
