// --export-csv and --import-csv as the command line runs them: files in a
// temporary folder, the CSV and the messages caught from their streams.
#include "app/csv_commands.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "commands/config_commands.h"
#include "config/config_file.h"
#include "config/program_config.h"
#include "exchange/catalog_csv.h"
#include "platform/dos_file.h"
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

// Each count of a summary line takes its noun in the number it says, on the
// way in and out alike.
TEST_F(CsvCommandsTest, SummaryLinesSayOneAsOne) {
  const std::string header = "Artist,Style,Release,Year,Media,Type,Quality,P,C,N,Track,Title,Writer,Length\r\n";
  struct {
    std::string rows, summary;
  } cases[] = {
      {"A,Rap,T,1990,CD,LP,AAD,,,,1,S,W,3:10\r\n", "1 artist, 1 release, 1 song"},
      {"A,Rap,T,1990,CD,LP,AAD,,,,1,S,W,3:10\r\nA,Rap,T,1990,CD,LP,AAD,,,,2,U,W,2:00\r\n",
       "1 artist, 1 release, 2 songs"},
      {"A,Rap,T,1990,CD,LP,AAD,,,,,,,\r\nB,Soul,,,,,,,,,,,,\r\n", "2 artists, 1 release, 0 songs"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    const std::string name = "ONE" + std::to_string(++n);
    WriteFile(dir_ / "one.csv", header + c.rows);
    std::string err, csv;
    ASSERT_EQ(Import("one.csv", name, err), 0) << err;
    EXPECT_EQ(err, "vinylary: " + name + ".VYD written: " + c.summary + "\n");
    Captured out, e;
    ASSERT_EQ(app::ExportCsv("DEFAULT", name, kHeap, out.get(), e.get(), "back.csv"), 0) << e.Text();
    EXPECT_EQ(e.Text(), "vinylary: BACK.CSV written: " + c.summary + "\n");
  }
  // One note past those told one by one.
  std::string rows = header;
  for (int i = 0; i <= static_cast<int>(catalog::kMaxCsvNotes); ++i) rows += "A" + std::to_string(i) + ",Funk,,,,,,,,,,,,\r\n";
  WriteFile(dir_ / "funk.csv", rows);
  std::string err;
  ASSERT_EQ(Import("funk.csv", "FUNK", err), 0);
  EXPECT_NE(err.find("\nfunk.csv: 1 more note\n"), std::string::npos) << err.substr(err.size() - 200);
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
  std::filesystem::create_directory(dir_ / "folder.csv");
  EXPECT_EQ(Import("folder.csv", "NEW", err), 1);
  EXPECT_EQ(err, "vinylary: cannot read folder.csv: Is a directory\n");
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

// A catalog file in the program's grammar: `artists` artists, each with
// `releases` releases of `songs` songs.
std::string CatalogText(int artists, int releases, int songs, int firstArtist = 0) {
  std::string out;
  for (int a = firstArtist; a < firstArtist + artists; ++a) {
    if (a > firstArtist) out += "\r\n";
    out += "Artist " + std::to_string(a) + "\r\n1\r\n";
    for (int r = 0; r < releases; ++r) {
      out += "Release " + std::to_string(r) + "\r\n1990\r\n1 1 1\r\nCo\r\nCat\r\nProd\r\n" + std::to_string(songs) +
             "\r\n";
      for (int s = 0; s < songs; ++s) out += " 1\r\nSong " + std::to_string(s) + "\r\n3 5 Writer\r\n";
    }
  }
  return out;
}

// The files of a folder other than the given ones: what a command left behind.
std::vector<std::string> FilesBesides(const std::filesystem::path& dir, std::vector<std::string> known) {
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    std::string name = e.path().filename().string();
    if (std::find(known.begin(), known.end(), name) == known.end()) left.push_back(name);
  }
  return left;
}

// Far more artists than the default heap holds, one release and one song
// each: the export and the import hold one artist at a time.
TEST_F(CsvCommandsTest, ACatalogLargerThanTheHeapGoesOutAndComesBack) {
  const std::string big = CatalogText(15000, 1, 1);
  WriteFile(dir_ / "BIG.VYD", big);
  std::string csv, err;
  ASSERT_EQ(Export("BIG", csv, err), 0) << err;
  EXPECT_EQ(err, "");
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 15001);
  WriteFile(dir_ / "big.csv", csv);
  ASSERT_EQ(Import("big.csv", "AGAIN", err), 0) << err;
  EXPECT_EQ(err, "vinylary: AGAIN.VYD written: 15000 artists, 15000 releases, 15000 songs\n");
  EXPECT_TRUE(ReadFile(dir_ / "AGAIN.VYD") == big);
}

// A catalog that cannot be read to its end: the CSV ends with the last artist
// read whole, and with -o nothing is written at all.
TEST_F(CsvCommandsTest, AnExportNeverEndsInsideAnArtist) {
  const std::string whole = CatalogText(2, 2, 3);
  struct {
    const char* name;
    std::string catalog;
    int64_t heap;
    std::string said;
  } cases[] = {
      {"cut in a song", whole + "\r\n" + CatalogText(1, 2, 120, 2).substr(0, 900), kHeap,
       "CUT.VYD line 183: Error in Input File Format."},
      {"an artist larger than the heap", whole + "\r\n" + CatalogText(1, 1, 10000, 2), kHeap,
       "CUT.VYD: Not Enough Memory: give more with --heap=N."},
  };
  WriteFile(dir_ / "WHOLE.VYD", whole);
  std::string expected, csv, err;
  ASSERT_EQ(Export("WHOLE", expected, err), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(dir_ / "CUT.VYD", c.catalog);
    EXPECT_EQ(Export("CUT", csv, err, "DEFAULT", c.heap), 1);
    EXPECT_EQ(err, "vinylary: " + c.said + " The CSV holds the artists before it.\n");
    EXPECT_TRUE(csv == expected);
    // An older file of the name stays as it was.
    WriteFile(dir_ / "OLD.CSV", "old\r\n");
    Captured out, e;
    EXPECT_EQ(app::ExportCsv("DEFAULT", "CUT", c.heap, out.get(), e.get(), "old.csv"), 1);
    EXPECT_EQ(e.Text(), "vinylary: " + c.said + " OLD.CSV not written.\n");
    EXPECT_EQ(out.Text(), "");
    EXPECT_EQ(ReadFile(dir_ / "OLD.CSV"), "old\r\n");
    Captured out2, e2;
    EXPECT_EQ(app::ExportCsv("DEFAULT", "CUT", c.heap, out2.get(), e2.get(), "new.csv"), 1);
    EXPECT_EQ(FilesBesides(dir_, {"DEMO.VYD", "WHOLE.VYD", "CUT.VYD", "OLD.CSV"}), std::vector<std::string>{});
  }
}

// A catalog that fails in its first artist, in its head or in a song, gives
// the header alone.
TEST_F(CsvCommandsTest, AnExportThatFailsInItsFirstArtistIsTheHeader) {
  const struct {
    std::string catalog;
    const char* said;
  } cases[] = {
      {"Artist 0\r\nx\r\n", "CUT.VYD line 2: Error in Input File Format."},
      {CatalogText(1, 2, 120).substr(0, 900), "CUT.VYD line 113: Error in Input File Format."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    WriteFile(dir_ / "CUT.VYD", c.catalog);
    std::string csv, err;
    EXPECT_EQ(Export("CUT", csv, err), 1);
    EXPECT_EQ(err, std::string("vinylary: ") + c.said + " The CSV holds the artists before it.\n");
    EXPECT_EQ(csv, "Artist,Style,Release,Year,Media,Type,Quality,Producer,Company,Catalog Number,Track,Title,Writer,"
                   "Length\r\n");
  }
}

TEST_F(CsvCommandsTest, ExportToAFileWrittenSafely) {
  std::string csv, err;
  ASSERT_EQ(Export("DEMO", csv, err), 0);
  Captured out, e;
  ASSERT_EQ(app::ExportCsv("DEFAULT", "DEMO", kHeap, out.get(), e.get(), "demo.csv"), 0);
  // A new file gets its name in capitals, as every file the program writes,
  // and the import finds it by either.
  const std::string file = "DEMO.CSV";
  EXPECT_EQ(e.Text(), "vinylary: DEMO.CSV written: 34 artists, 66 releases, 552 songs\n");
  EXPECT_EQ(out.Text(), "");
  EXPECT_TRUE(ReadFile(file) == csv);
  ASSERT_EQ(Import("demo.csv", "COPY", err), 0) << err;
  EXPECT_EQ(ReadFile(dir_ / "COPY.VYD"), demo_);

  // "-" is the output stream.
  Captured out2, e2;
  ASSERT_EQ(app::ExportCsv("DEFAULT", "DEMO", kHeap, out2.get(), e2.get(), "-"), 0);
  EXPECT_TRUE(out2.Text() == csv);

  // A full disk: the old file stays, no other is left.
  platform::dos::InjectWriteFailureAfter(1000);
  Captured out3, e3;
  EXPECT_EQ(app::ExportCsv("DEFAULT", "DEMO", kHeap, out3.get(), e3.get(), "demo.csv"), 1);
  platform::dos::InjectWriteFailureAfter(-1);
  EXPECT_EQ(e3.Text(), "vinylary: cannot write " + file + ": disk write error\n");
  EXPECT_TRUE(ReadFile(file) == csv);
  Captured out4, e4;
  EXPECT_EQ(app::ExportCsv("DEFAULT", "DEMO", kHeap, out4.get(), e4.get(), "nodir/x.csv"), 1);
  EXPECT_EQ(e4.Text(), "vinylary: cannot write nodir/X.CSV: path not found\n");
  // Never over the catalog being read.
  Captured out5, e5;
  EXPECT_EQ(app::ExportCsv("DEFAULT", "DEMO", kHeap, out5.get(), e5.get(), "demo.vyd"), 1);
  EXPECT_EQ(e5.Text(), "vinylary: DEMO.VYD is the catalog itself: the CSV goes to another file\n");
  EXPECT_TRUE(ReadFile(dir_ / "DEMO.VYD") == demo_);
  EXPECT_EQ(FilesBesides(dir_, {"DEMO.VYD", "DEMO.CSV", "COPY.VYD"}), std::vector<std::string>{});
}

// The catalog file holds a release's song count in 16 bits: a release of
// more songs would make a file the program cannot read.
TEST_F(CsvCommandsTest, ASongCountTheFileCannotHoldIsRefused) {
  std::string csv = "Artist,Style,Release,Year,Media,Type,Quality,P,C,N,Track,Title,Writer,Length\r\n";
  for (int i = 0; i < 40000; ++i) csv += "Big,Rap,All,1999,CD,LP,AAD,,,,,S,,0:01\r\n";
  WriteFile(dir_ / "big.csv", csv);
  std::string err;
  EXPECT_EQ(Import("big.csv", "NEW", err, 16 << 20), 1);
  EXPECT_EQ(err,
            "big.csv:32769: error: song 32768 of one release: a release holds at most 32767 songs\n"
            "vinylary: NEW.VYD not written: 1 row refused\n");
  EXPECT_EQ(FilesBesides(dir_, {"DEMO.VYD", "big.csv"}), std::vector<std::string>{});
}

TEST_F(CsvCommandsTest, AFullDiskLeavesNoCatalog) {
  std::string csv, err;
  ASSERT_EQ(Export("DEMO", csv, err), 0);
  WriteFile(dir_ / "demo.csv", csv);
  platform::dos::InjectWriteFailureAfter(5000);
  EXPECT_EQ(Import("demo.csv", "COPY", err), 1);
  platform::dos::InjectWriteFailureAfter(-1);
  EXPECT_EQ(err, "vinylary: cannot write COPY.VYD: disk write error\n");
  EXPECT_EQ(FilesBesides(dir_, {"DEMO.VYD", "demo.csv"}), std::vector<std::string>{});
}

// Standard input as a pipe, written by a thread: it cannot be read twice, so
// the import keeps a copy of its own.
class StdinPipe {
 public:
  // `written` is called after each piece with the bytes written so far.
  explicit StdinPipe(std::string bytes, std::function<void(size_t)> written = {}) {
    oldPipeSignal_ = std::signal(SIGPIPE, SIG_IGN);
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    savedStdin_ = dup(STDIN_FILENO);
    dup2(fds[0], STDIN_FILENO);
    close(fds[0]);
    writer_ = std::thread([fd = fds[1], bytes = std::move(bytes), written] {
      size_t done = 0;
      while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, std::min<size_t>(4096, bytes.size() - done));
        if (n <= 0) break;
        done += static_cast<size_t>(n);
        if (written) written(done);
      }
      close(fd);
    });
  }
  ~StdinPipe() {
    // The reading end goes first, so a writer nobody reads gives up.
    dup2(savedStdin_, STDIN_FILENO);
    close(savedStdin_);
    writer_.join();
    std::signal(SIGPIPE, oldPipeSignal_);
  }

 private:
  int savedStdin_ = -1;
  std::thread writer_;
  void (*oldPipeSignal_)(int) = nullptr;
};

TEST_F(CsvCommandsTest, StandardInputIsReadOnceAndKeptAside) {
  // Latin-1, which only a pass over the whole input can tell.
  std::string csv = "Artist,Style,Release,Year,Media,Type,Quality,P,C,N,Track,Title,Writer,Length\n";
  for (int i = 0; i < 8000; ++i) csv += "Artist " + std::to_string(i) + ",Rap,R,1990,CD,LP,AAD,,,,1,S,W,3:00\n";
  csv += "Mot\xf6rhead,Heavy Metal,,,,,,,,,,,,\n";
  WriteFile(dir_ / "latin.csv", csv);
  std::string err;
  ASSERT_EQ(Import("latin.csv", "FROMFILE", err), 0) << err;
  {
    StdinPipe in(csv);
    ASSERT_EQ(Import("-", "PIPED", err), 0) << err;
  }
  EXPECT_EQ(err,
            "vinylary: standard input is not UTF-8: read as Latin-1\n"
            "vinylary: PIPED.VYD written: 8001 artists, 8000 releases, 8000 songs\n");
  EXPECT_TRUE(ReadFile(dir_ / "PIPED.VYD") == ReadFile(dir_ / "FROMFILE.VYD"));

  // A catalog that comes under the name while the CSV is read is never
  // replaced: the pipe's reader is past the first check once the pipe has
  // taken more than it holds.
  const std::string other = "Other\r\n1\r\n";
  {
    StdinPipe in(csv, [&](size_t done) {
      if (done >= 200 * 1024 && !std::filesystem::exists(dir_ / "LATE.VYD")) WriteFile(dir_ / "LATE.VYD", other);
    });
    EXPECT_EQ(Import("-", "LATE", err), 1);
  }
  EXPECT_EQ(err,
            "vinylary: standard input is not UTF-8: read as Latin-1\n"
            "vinylary: LATE.VYD exists: a catalog is never overwritten\n");
  EXPECT_TRUE(ReadFile(dir_ / "LATE.VYD") == other);
}

TEST(CsvCommandNames, ExtensionAddedOnlyWhenThereIsNone) {
  EXPECT_EQ(app::CatalogFileName("DEMO"), "DEMO.VYD");
  EXPECT_EQ(app::CatalogFileName("demo.vyd"), "demo.vyd");
  EXPECT_EQ(app::CatalogFileName("my.dir/cat"), "my.dir/cat.VYD");
  EXPECT_EQ(app::CatalogFileName("a\\b.x"), "a\\b.x");
}

}  // namespace
