// --export-csv and --import-csv as the command line runs them: files in a
// temporary folder, the CSV and the messages caught from their streams.
#include "app/csv_commands.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "commands/config_commands.h"
#include "config/config_file.h"
#include "config/program_config.h"
#include "support/screen_test.h"

namespace {

constexpr int64_t kHeap = 640 * 1024;

// A stream to hand a command, read back afterwards.
class Captured {
 public:
  Captured() : f_(std::tmpfile()) {}
  ~Captured() { std::fclose(f_); }
  Captured(const Captured&) = delete;
  Captured& operator=(const Captured&) = delete;
  std::FILE* get() { return f_; }
  std::string Text() {
    std::fflush(f_);
    std::rewind(f_);
    std::string s;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f_)) > 0) s.append(buf, n);
    return s;
  }

 private:
  std::FILE* f_;
};

class CsvCommandsTest : public vytest::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    demo_ = ReadFile(std::string(VY_SOURCE_DATA_DIR) + "/DEMO.VYD");
    WriteFile(dir_ / "DEMO.VYD", demo_);
  }
  void TearDown() override {
    config::SetDefaultConfig();
    TempDirTest::TearDown();
  }
  int Export(const std::string& catalog, std::string& csv, std::string& err, const std::string& config = "DEFAULT",
             int64_t heap = kHeap) {
    Captured out, e;
    int rc = app::ExportCsv(config, catalog, heap, out.get(), e.get());
    csv = out.Text();
    err = e.Text();
    return rc;
  }
  int Import(const std::string& file, const std::string& catalog, std::string& err, int64_t heap = kHeap) {
    Captured e;
    int rc = app::ImportCsv("DEFAULT", file, catalog, heap, e.get());
    err = e.Text();
    return rc;
  }
  std::string demo_;
};

TEST_F(CsvCommandsTest, ExportThenImportGivesTheCatalogBack) {
  std::string csv, err;
  ASSERT_EQ(Export("demo", csv, err), 0);  // found whatever its case, .VYD added
  EXPECT_EQ(err, "");
  EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
            "Artist,Style,Release,Year,Media,Type,Quality,Producer,Company,Catalog Number,Track,Title,Writer,Length");
  WriteFile(dir_ / "demo.csv", csv);

  ASSERT_EQ(Import("demo.csv", "sub/../copy", err), 1);  // no folder "sub": nothing is written
  EXPECT_NE(err.find("cannot write"), std::string::npos) << err;
  ASSERT_EQ(Import("demo.csv", "copy", err), 0);
  EXPECT_EQ(err, "vinylary: COPY.VYD written: 34 artists, 66 releases, 552 songs\n");
  EXPECT_EQ(ReadFile(dir_ / "COPY.VYD"), demo_);

  // An existing catalog is never overwritten, whatever the case of its name.
  WriteFile(dir_ / "demo.csv", "Artist,Title,Format\r\nX,Y,CD\r\n");
  EXPECT_EQ(Import("demo.csv", "Copy.vyd", err), 1);
  EXPECT_EQ(err, "vinylary: COPY.VYD exists: a catalog is never overwritten\n");
  EXPECT_EQ(ReadFile(dir_ / "COPY.VYD"), demo_);
}

TEST_F(CsvCommandsTest, TheConfiguredNamesHeadTheColumns) {
  config::SetDefaultConfig();
  config::Config().releaseFields[3].label = config::MakeFieldLabel("Engineer", 8);
  config::Config().mediaNames[2] = "Vinyl";
  config::SaveConfig("MINE");
  std::string csv, err;
  ASSERT_EQ(Export("DEMO", csv, err, "MINE"), 0);
  EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
            "Artist,Style,Release,Year,Media,Type,Quality,Engineer,Company,Catalog Number,Track,Title,Writer,Length");
  EXPECT_NE(csv.find(",Vinyl,LP,"), std::string::npos);
  // A configuration that is not there is said so, and the built-in one used.
  ASSERT_EQ(Export("DEMO", csv, err, "NONE"), 0);
  EXPECT_EQ(err, "vinylary: NONE.VYC not found: the built-in configuration is used\n");
  EXPECT_NE(csv.find(",Record,LP,"), std::string::npos);
}

TEST_F(CsvCommandsTest, RefusedRowsWriteNothing) {
  WriteFile(dir_ / "bad.csv",
            "Artist,Style,Release,Year,Media,Type,Quality,P,C,N,Track,Title,Writer,Length\n"
            "A,Rap,T,1990,CD,LP,AAD,,,,1,S,W,3:10\n"
            "B,Rap,T,199O,CD,LP,AAD,,,,,,,\n"
            "C,Funk,,,,,,,,,,,,\n");
  std::string err;
  EXPECT_EQ(Import("bad.csv", "NEW", err), 1);
  EXPECT_EQ(err,
            "bad.csv:3: error: Year \"199O\" is not a whole number from -32768 to 32767\n"
            "vinylary: NEW.VYD not written: 1 row refused\n");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "NEW.VYD"));

  WriteFile(dir_ / "other.csv", "a,b\r\n1,2\r\n");
  EXPECT_EQ(Import("other.csv", "NEW", err), 1);
  EXPECT_NE(err.find("vinylary: NEW.VYD not written: other.csv is no catalog CSV"), std::string::npos) << err;
  EXPECT_EQ(Import("missing.csv", "NEW", err), 1);
  EXPECT_EQ(err, "vinylary: cannot read missing.csv: No such file or directory\n");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "NEW.VYD"));
}

TEST_F(CsvCommandsTest, TheCollectionSampleBecomesACatalog) {
  std::string err, csv;
  ASSERT_EQ(Import(vytest::DataPath("csv/collection.csv"), "COLL", err), 0);
  EXPECT_NE(err.find("collection.csv:8: note: Title cut to 50 characters\n"), std::string::npos) << err;
  EXPECT_NE(err.find("vinylary: COLL.VYD written: 5 artists, 8 releases, 0 songs\n"), std::string::npos) << err;
  // It opens as any catalog does.
  ASSERT_EQ(Export("COLL", csv, err), 0);
  EXPECT_NE(csv.find("\r\nMossgrave,Pop/Rock,Bog Lights,1996,Record,EP,N/A,\" \",Peat & Bone,MC-12EP,,,,\r\n"),
            std::string::npos)
      << csv;
}

TEST_F(CsvCommandsTest, WhatCannotBeDone) {
  std::string csv, err;
  EXPECT_EQ(Export("NOTHERE", csv, err), 1);
  EXPECT_EQ(err, "vinylary: cannot open NOTHERE.VYD: file not found\n");
  EXPECT_EQ(csv, "");
  // Too little memory for even one artist.
  EXPECT_EQ(Export("DEMO", csv, err, "DEFAULT", 4 * 1024), 1);
  EXPECT_NE(err.find("Not Enough Memory: give more with --heap=N"), std::string::npos) << err;
  WriteFile(dir_ / "demo.csv", "Artist,Title,Format\r\nX,Y,CD\r\n");
  EXPECT_EQ(Import("demo.csv", "NEW", err, 4 * 1024), 1);
  EXPECT_NE(err.find("NEW.VYD not written: Not Enough Memory"), std::string::npos) << err;
  EXPECT_FALSE(std::filesystem::exists(dir_ / "NEW.VYD"));
}

TEST(CsvCommandNames, ExtensionAddedOnlyWhenThereIsNone) {
  EXPECT_EQ(app::CatalogFileName("DEMO"), "DEMO.VYD");
  EXPECT_EQ(app::CatalogFileName("demo.vyd"), "demo.vyd");
  EXPECT_EQ(app::CatalogFileName("my.dir/cat"), "my.dir/cat.VYD");
  EXPECT_EQ(app::CatalogFileName("a\\b.x"), "a\\b.x");
}

}  // namespace
