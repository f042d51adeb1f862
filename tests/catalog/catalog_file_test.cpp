// The catalog file's core on bytes and files, with no machine installed: no
// screen, no keyboard, only records and what the reader and writer report.
#include "catalog/catalog_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/records.h"
#include "platform/dos_file.h"
#include "platform/machine.h"
#include "platform/number_text.h"
#include "support/catalog_text.h"
#include "support/screen_test.h"

namespace {

namespace fs = std::filesystem;
namespace dos = platform::dos;
using catalog::ArtistRec;
using catalog::ReadEnd;
using catalog::ReleaseRec;
using catalog::SongRec;
using vytest::DescribeCatalog;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string Fixture(const std::string& name) { return Slurp(vytest::DataPath("catalog/" + name)); }

// Everything the reader says while it reads, in order.
class RecordingProgress : public catalog::ReadProgress {
 public:
  void ArtistStarted(const ArtistRec& a) override { events.push_back("start " + a.name.str()); }
  void StepDone() override { ++steps; }
  void FormatError(long line) override { events.push_back("format error " + std::to_string(line)); }
  void ArtistDone(ArtistRec& a) override { events.push_back("done " + a.name.str()); }
  std::vector<std::string> events;
  int steps = 0;
};

class CatalogCoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(platform::HasMachine());
    catalog::SetMemoryReport(nullptr);
    heapAtStart_ = platform::heap().Used();
  }
  void TearDown() override {
    catalog::FreeCatalog(first_);
    EXPECT_EQ(platform::heap().Used(), heapAtStart_) << "records left behind";
  }

  catalog::ReadResult Read(const std::string& bytes, int styleCount = 11) {
    catalog::FreeCatalog(first_);
    progress_ = RecordingProgress();
    dos::TextReader in(dos::TextReader::kDosLine);
    in.OpenBytes(bytes);
    return catalog::ReadCatalog(in, styleCount, first_, progress_);
  }

  ArtistRec* first_ = nullptr;
  RecordingProgress progress_;
  int64_t heapAtStart_ = 0;
};

TEST_F(CatalogCoreTest, ReadingRules) {
  struct Case {
    const char* fixture;
    std::string expected;  // DescribeCatalog() of what is read
    long artists, releases, songs;
  };
  const std::string n35(35, 'N'), t50(50, 'T'), c15(15, 'C'), k10(10, 'K'), p50(50, 'P');
  const std::string s60(60, 'S'), w35(35, 'W');
  const Case cases[] = {
      // A one-character track gets a blank, longer ones are cut to two.
      {"tracks.VYD",
       "artist [Tracks] style 2\n"
       "  release [R] 1990 type 1 media 1 quality 1 [Co] [C-1] [P]\n"
       "    song [7 ] [One] 1:0 [W]\n"
       "    song [12] [Two] 2:0 [W]\n"
       "    song [AB] [Three] 3:0 [W]\n"
       "    song [] [Four] 4:0 [W]\n",
       1, 1, 4},
      // One separator after the seconds; the rest is the writer.
      {"writer.VYD",
       "artist [Writers] style 1\n"
       "  release [R] 1990 type 1 media 1 quality 1 [Co] [C-1] [P]\n"
       "    song [01] [Two blanks] 3:45 [ A. Writer]\n"
       "    song [02] [Ends after seconds] 4:5 []\n"
       "    song [03] [Leading blanks] 6:7 [Spaced Out]\n"
       "    song [04] [Tab separator] 1:2 [Tabbed]\n"
       "    song [05] [Long writer] 2:3 [" + w35 + "]\n"
       "    song [06] [Blank after seconds] 5:6 []\n",
       1, 1, 6},
      // Text lines are cut to their fields.
      {"long.VYD",
       "artist [" + n35 + "] style 1\n"
       "  release [" + t50 + "] 1990 type 1 media 1 quality 1 [" + c15 + "] [" + k10 + "] [" + p50 + "]\n"
       "    song [01] [" + s60 + "] 1:1 [x]\n",
       1, 1, 1},
      // Styles above the configured eleven are lowered to it.
      {"style.VYD",
       "artist [High] style 11\nartist [Top] style 11\nartist [Twelve] style 11\n"
       "artist [Low] style 3\n",
       4, 0, 0},
      // Numbers skip leading blanks and whatever follows the last one.
      {"numbers.VYD",
       "artist [Numbers] style 4\n"
       "  release [R] -12 type 2 media 3 quality 4 [Co] [C-1] [P]\n"
       "    song [01] [S] 1:2 [W]\n",
       1, 1, 1},
      {"solo.VYD", "artist [Solo] style 4\n", 1, 0, 0},
      // Reading stops at the end-of-file mark.
      {"eofmark.VYD", "artist [Before] style 2\n", 1, 0, 0},
      {"lfonly.VYD",
       "artist [Unix] style 5\n"
       "  release [R] 1990 type 1 media 1 quality 1 [Co] [C-1] [P]\n"
       "    song [01] [S] 1:2 [W]\n",
       1, 1, 1},
      {"noend.VYD",
       "artist [Last] style 6\n"
       "  release [R] 1990 type 1 media 1 quality 1 [Co] [C-1] [P]\n"
       "    song [01] [S] 9:8 [End Writer]\n",
       1, 1, 1},
      {"empty.VYD", "", 0, 0, 0},
      // Lines far beyond 255 characters give their first 255, cut to the
      // field; the rest of each is skipped and the next line read as usual.
      {"overlong.VYD",
       "artist [" + n35 + "] style 2\n"
       "  release [" + t50 + "] 1991 type 1 media 2 quality 3 [Co] [C-1] [P]\n"
       "    song [01] [" + s60 + "] 3:4 [" + w35 + "]\n",
       1, 1, 1},
      // Control bytes inside a field are part of it.
      {"controls.VYD",
       "artist [Tab\there\rCR \x1b" "Esc] style 1\n"
       "  release [\x01\x02 Title\r] 1990 type 1 media 1 quality 1 [Co\x7f] [C-1] [P]\n"
       "    song [\x0c ] [Form\x0c" "feed] 1:2 [W\r]\n",
       1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    catalog::ReadResult r = Read(Fixture(c.fixture));
    EXPECT_EQ(r.end, ReadEnd::kComplete);
    EXPECT_EQ(r.line, 0);
    EXPECT_EQ(DescribeCatalog(first_), c.expected);
    EXPECT_EQ(r.artists, c.artists);
    EXPECT_EQ(r.releases, c.releases);
    EXPECT_EQ(r.songs, c.songs);
    // The same file read through the file system gives the same.
    catalog::FreeCatalog(first_);
    dos::TextReader file(dos::TextReader::kDosLine);
    ASSERT_EQ(file.Open(vytest::DataPath("catalog/" + std::string(c.fixture))), 0);
    catalog::ReadCatalog(file, 11, first_, progress_);
    EXPECT_EQ(DescribeCatalog(first_), c.expected);
  }
}

TEST_F(CatalogCoreTest, FormatErrorTellsTheLineAndKeepsWhatWasRead) {
  struct Case {
    const char* fixture;
    long line;
    std::string expected;
  };
  const std::string r1 = "  release [R1] 1990 type 1 media 1 quality 1 [Co] [C-1] [P]\n";
  const Case cases[] = {
      // The second release's year is not a number: it keeps its title only,
      // and nothing after it is read.
      {"badyear.VYD", 11,
       "artist [A] style 1\n" + r1 + "  release [R2] 0 type 1 media 1 quality 1 [ ] [ ] [ ]\n"},
      {"bigyear.VYD", 4, "artist [A] style 1\n  release [R1] 0 type 1 media 1 quality 1 [ ] [ ] [ ]\n"},
      // The first style line is broken: the loop never starts.
      {"badstyle.VYD", 2, "artist [Name] style 1\n"},
      {"toobig.VYD", 2, "artist [A] style 1\n"},
      // The file ends inside a release: the song count would be line 9.
      {"truncated.VYD", 9,
       "artist [A] style 1\n  release [R1] 1990 type 1 media 2 quality 3 [Co] [C-1] [P]\n"},
      // "3:45" is not a number followed by a blank.
      {"colon.VYD", 12, "artist [A] style 1\n" + r1 + "    song [01] [Clock] 0:0 [ ]\n"},
      {"secondbad.VYD", 5, "artist [A] style 1\nartist [B] style 1\n"},
      // More songs than a count in 16 bits: the release keeps none.
      {"songcount.VYD", 9, "artist [A] style 1\n  release [R] 1999 type 1 media 2 quality 3 [Co] [C-1] [P]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    catalog::ReadResult r = Read(Fixture(c.fixture));
    EXPECT_EQ(r.end, ReadEnd::kFormatError);
    EXPECT_EQ(r.line, c.line);
    EXPECT_EQ(DescribeCatalog(first_), c.expected);
    // The error is told before the last artist is handed over, once.
    ASSERT_GE(progress_.events.size(), 2u);
    EXPECT_EQ(progress_.events[progress_.events.size() - 2], "format error " + std::to_string(c.line));
    EXPECT_EQ(progress_.events.back().rfind("done ", 0), 0u);
  }
}

// A catalog file of about a hundred kilobytes, written beside the test: more
// than one block of the reader, and records the default heap holds.
class CatalogFileReadTest : public CatalogCoreTest {
 protected:
  void SetUp() override {
    CatalogCoreTest::SetUp();
    dir_ = fs::temp_directory_path() / ("vyread-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    path_ = (dir_ / "READ.VYD").string();
    for (int a = 0; a < 200; ++a) {
      if (a > 0) bytes_ += "\r\n";
      bytes_ += "Artist " + std::to_string(a) + "\r\n3\r\n";
      for (int r = 0; r < 3; ++r) {
        bytes_ += "Release " + std::to_string(r) + "\r\n1990\r\n1 2 3\r\nCo\r\nC-1\r\nP\r\n6\r\n";
        for (int t = 1; t <= 6; ++t) bytes_ += "0" + std::to_string(t) + "\r\nSong\r\n3 4 Writer\r\n";
      }
    }
    Write(bytes_);
  }
  void TearDown() override {
    dos::InjectReadFailureAfter(-1);
    dos::InjectReadEventAfter(-1, nullptr);
    CatalogCoreTest::TearDown();
    fs::remove_all(dir_);
  }
  void Write(const std::string& bytes) const { std::ofstream(path_, std::ios::binary) << bytes; }
  catalog::ReadResult ReadFile(dos::TextReader& in) {
    catalog::FreeCatalog(first_);
    progress_ = RecordingProgress();
    return catalog::ReadCatalog(in, 11, first_, progress_);
  }
  fs::path dir_;
  std::string path_, bytes_;
};

// A read the disk fails ends as a disk read error wherever it falls (the
// first byte, inside a line, where a line begins, at a block's end, the last
// byte), never as an error in the file's format: none is told.
TEST_F(CatalogFileReadTest, ADiskReadErrorIsNoFormatError) {
  const size_t lineStart = bytes_.find("Release 1");
  for (size_t after : {size_t{0}, size_t{1}, lineStart + 3, lineStart, size_t{65536}, bytes_.size() - 1}) {
    SCOPED_TRACE(after);
    dos::TextReader in(dos::TextReader::kDosLine);
    ASSERT_EQ(in.Open(path_), 0);
    dos::InjectReadFailureAfter(static_cast<long long>(after));
    catalog::ReadResult r = ReadFile(in);
    dos::InjectReadFailureAfter(-1);
    EXPECT_EQ(r.end, ReadEnd::kReadError);
    EXPECT_GT(r.line, 0);
    EXPECT_EQ(std::count_if(progress_.events.begin(), progress_.events.end(),
                            [](const std::string& e) { return e.rfind("format error", 0) == 0; }),
              0);
  }
}

// Another program writing over the file while it is read: the read ends as
// a changed file, whatever the mix of the two versions made of it (here an
// artist cut in two, which reads as a format error). Read again, the file is
// the new version whole.
TEST_F(CatalogFileReadTest, AFileWrittenToWhileReadEndsAsChanged) {
  std::string other = bytes_;
  for (size_t at = other.find("Song"); at != std::string::npos; at = other.find("Song", at)) other.replace(at, 4, "Tune");
  other.replace(other.size() / 2, 20, "\r\n\r\nBroken\r\nstyle\r\n");
  for (bool written : {false, true}) {
    SCOPED_TRACE(written);
    Write(bytes_);
    dos::TextReader in(dos::TextReader::kDosLine);
    ASSERT_EQ(in.Open(path_), 0);
    if (written) dos::InjectReadEventAfter(static_cast<long long>(other.size() / 2) - 1000, [&] { Write(other); });
    catalog::ReadResult r = ReadFile(in);
    EXPECT_EQ(r.end, written ? ReadEnd::kFileChanged : ReadEnd::kComplete);
    const std::string read = catalog::CatalogBytes(first_);
    EXPECT_EQ(read == bytes_, !written);
    in.Restart();
    r = ReadFile(in);
    EXPECT_EQ(r.end, written ? ReadEnd::kFormatError : ReadEnd::kComplete);
    if (written) {
      EXPECT_NE(catalog::CatalogBytes(first_).find("Tune"), std::string::npos);
    } else {
      EXPECT_TRUE(catalog::CatalogBytes(first_) == bytes_);
    }
  }
}

// A number line reads as the files' one number rule says (the general
// reader, platform::ReadNumber with kLineField, is the judge here), whether it
// holds the short form nearly every file has or any other: the year, the
// three codes and a song's minutes and seconds, each form in each place.
TEST_F(CatalogCoreTest, NumberLinesReadByTheFilesRuleInEveryForm) {
  const std::string forms[] = {"7",     "0",      "0012",   "9999",  "10000", "12345",  "32767",
                               "32768", "99999",  "123456", "-1",    "+5",    " 3",     "\t4",
                               " \t 8", "-32768", "-32769", "7x",    "7-",    "x",      "",
                               "1 2",   "5\t",    "5 ",     "-",     "+",     "--1",    "0000000000000000000001"};
  // What the rule makes of a line holding `count` numbers, one after another.
  struct Oracle {
    bool ok = true;
    std::vector<int16_t> values;
    size_t pos = 0;
  };
  auto oracle = [](const std::string& line, int count) {
    Oracle o;
    for (int i = 0; i < count && o.ok; ++i) {
      int16_t v = 0;
      o.ok = platform::ReadNumber(line, o.pos, platform::kLineField, v);
      o.values.push_back(v);
    }
    return o;
  };
  auto file = [](const std::string& year, const std::string& codes, const std::string& time) {
    return "A\r\n1\r\nR\r\n" + year + "\r\n" + codes + "\r\nC\r\nK\r\nP\r\n1\r\n01\r\nS\r\n" + time + "\r\n";
  };
  for (const std::string& form : forms) {
    SCOPED_TRACE("[" + form + "]");
    {
      const Oracle o = oracle(form, 1);
      catalog::ReadResult r = Read(file(form, "1 1 1", "1 2 W"));
      EXPECT_EQ(r.end, o.ok ? ReadEnd::kComplete : ReadEnd::kFormatError);
      if (o.ok)
        EXPECT_EQ(first_->firstRelease->year, o.values[0]);
      else
        EXPECT_EQ(r.line, 4);
    }
    {
      const std::string codes = form + " " + form + " " + form;
      const Oracle o = oracle(codes, 3);
      catalog::ReadResult r = Read(file("1990", codes, "1 2 W"));
      EXPECT_EQ(r.end, o.ok ? ReadEnd::kComplete : ReadEnd::kFormatError);
      if (o.ok) {
        const ReleaseRec& rel = *first_->firstRelease;
        EXPECT_EQ((std::vector<int16_t>{rel.typeIndex, rel.mediaIndex, rel.qualityIndex}), o.values);
      } else {
        EXPECT_EQ(r.line, 5);
      }
    }
    {
      const std::string time = form + " " + form + " W";
      const Oracle o = oracle(time, 2);
      catalog::ReadResult r = Read(file("1990", "1 1 1", time));
      EXPECT_EQ(r.end, o.ok ? ReadEnd::kComplete : ReadEnd::kFormatError);
      if (o.ok) {
        const SongRec& song = *first_->firstRelease->firstSong;
        EXPECT_EQ((std::vector<int16_t>{song.minutes, song.seconds}), o.values);
        // One separator after the seconds, the writer after it.
        const size_t writerAt = std::min(o.pos + 1, time.size());
        EXPECT_EQ(song.writer.str(), time.substr(writerAt));
      } else {
        EXPECT_EQ(r.line, 12);
      }
    }
  }
}

TEST_F(CatalogCoreTest, RunningOutOfMemoryKeepsTheRecordsReadBefore) {
  using catalog::kArtistRecSize;
  using catalog::kRecordReserve;
  using catalog::kReleaseRecSize;
  using catalog::kSongRecSize;
  struct Case {
    const char* what;
    int64_t leave;  // free bytes when the read starts
    std::string expected;
    const char* message;
  };
  const Case cases[] = {
      {"no first artist", kRecordReserve - 1, "", catalog::kArtistMemoryMessage},
      {"no first release", kRecordReserve + kArtistRecSize - 1, "artist [A] style 1\n",
       catalog::kRecordMemoryMessage},
      {"no second song", kRecordReserve + kArtistRecSize + kReleaseRecSize + kSongRecSize - 1,
       "artist [A] style 1\n"
       "  release [R1] 1990 type 1 media 1 quality 1 [Co] [C-1] [P]\n"
       "    song [01] [S1] 1:1 [W]\n",
       catalog::kRecordMemoryMessage},
      {"no second artist", kRecordReserve + kArtistRecSize + kReleaseRecSize + 2 * kSongRecSize - 1,
       "artist [A] style 1\n"
       "  release [R1] 1990 type 1 media 1 quality 1 [Co] [C-1] [P]\n"
       "    song [01] [S1] 1:1 [W]\n"
       "    song [02] [S2] 2:2 [W]\n",
       catalog::kArtistMemoryMessage},
  };
  static std::vector<std::string> reported;
  catalog::SetMemoryReport([](const char* m) { reported.emplace_back(m); });
  const std::string bytes = Fixture("memory.VYD");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reported.clear();
    catalog::FreeCatalog(first_);
    platform::Heap& heap = platform::heap();
    int64_t held = heap.FreeBytes() - c.leave;
    ASSERT_TRUE(heap.Take(held));
    catalog::ReadResult r = Read(bytes);
    heap.Give(held);
    EXPECT_EQ(r.end, ReadEnd::kNoMemory);
    EXPECT_EQ(r.memoryMessage, c.message);
    EXPECT_EQ(reported, std::vector<std::string>{c.message});
    EXPECT_EQ(DescribeCatalog(first_), c.expected);
  }
  catalog::SetMemoryReport(nullptr);
}

TEST_F(CatalogCoreTest, ProgressNamesEachArtistAndHandsItOverOnceComplete) {
  Read(Fixture("grammar.VYD"));
  EXPECT_EQ(progress_.events,
            (std::vector<std::string>{"start The Band", "done The Band", "start Other Artist",
                                      "done Other Artist", "start ", "done "}));
  // One step per release and per artist after the first.
  EXPECT_EQ(progress_.steps, 1 + 2 + 2);
}

// ---------------------------------------------------------------------------
// Writing

ArtistRec* AddArtist(ArtistRec*& first, const std::string& name, int style) {
  ArtistRec* a = catalog::NewArtist();
  a->name = name;
  a->styleIndex = static_cast<int16_t>(style);
  ArtistRec** link = &first;
  while (*link) link = &(*link)->next;
  *link = a;
  return a;
}

ReleaseRec* AddRelease(ArtistRec* a, const std::string& title, int year) {
  ReleaseRec* r = catalog::NewRelease();
  r->title = title;
  r->year = static_cast<int16_t>(year);
  ReleaseRec** link = &a->firstRelease;
  while (*link) link = &(*link)->next;
  *link = r;
  return r;
}

class CatalogWriteTest : public CatalogCoreTest {
 protected:
  void SetUp() override {
    CatalogCoreTest::SetUp();
    old_ = fs::current_path();
    std::string tmpl = (fs::temp_directory_path() / "vycore-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    fs::current_path(dir_);
  }
  void TearDown() override {
    dos::InjectWriteFailureAfter(-1);
    fs::current_path(old_);
    fs::remove_all(dir_);
    CatalogCoreTest::TearDown();
  }
  fs::path dir_, old_;
};

class CountingWrite : public catalog::WriteProgress {
 public:
  void ArtistStarting(long index) override { started.push_back(index); }
  void ArtistWritten(long done, long total) override { written.push_back({done, total}); }
  std::vector<long> started;
  std::vector<std::pair<long, long>> written;
};

// What the reader reads, the writer writes back byte for byte: the example
// catalog as it is, and any file once it has been read (a one-character
// track has gained its blank then).
TEST_F(CatalogWriteTest, ReadThenWriteGivesTheSameBytes) {
  std::vector<std::string> files = {Slurp(std::string(VY_SOURCE_DATA_DIR) + "/DEMO.VYD")};
  for (const char* fixture : {"grammar.VYD", "controls.VYD"}) {
    Read(Fixture(fixture));
    files.push_back(catalog::CatalogBytes(first_));
  }
  for (const std::string& bytes : files) {
    SCOPED_TRACE(bytes.substr(0, 20));
    catalog::ReadResult r = Read(bytes);
    ASSERT_EQ(r.end, ReadEnd::kComplete);
    EXPECT_EQ(catalog::CatalogBytes(first_), bytes);

    CountingWrite progress;
    catalog::WriteResult w = catalog::WriteCatalogFile("OUT.VYD", first_, progress);
    EXPECT_EQ(w.end, catalog::WriteEnd::kWritten);
    EXPECT_EQ(w.artists, r.artists);
    EXPECT_EQ(Slurp("OUT.VYD"), bytes);
    ASSERT_EQ(static_cast<long>(progress.written.size()), r.artists);
    EXPECT_EQ(progress.started.front(), 0);
    EXPECT_EQ(progress.written.back(), (std::pair<long, long>{r.artists, r.artists}));
  }
}

// Every field at its fullest and every number at its widest is written
// whole, the song count however many songs there are.
TEST_F(CatalogWriteTest, FullFieldsAndWideNumbersAreWrittenWhole) {
  const std::string n35(35, 'N'), t50(50, 'T'), c15(15, 'C'), k10(10, 'K'), p50(50, 'P');
  const std::string s60(60, 'S'), w35(35, 'W');
  ArtistRec* a = AddArtist(first_, n35, -32768);
  ReleaseRec* full = AddRelease(a, t50, -32768);
  full->typeIndex = 32767;
  full->mediaIndex = -1;
  full->qualityIndex = 0;
  full->company = c15;
  full->catalogNumber = k10;
  full->producer = p50;
  SongRec** link = &full->firstSong;
  for (int i = 0; i < 120; ++i) {
    *link = catalog::NewSong();
    (*link)->track = "99";
    (*link)->title = s60;
    (*link)->minutes = -32768;
    (*link)->seconds = 32767;
    (*link)->writer = i % 2 ? w35 : std::string();
    link = &(*link)->next;
  }
  AddRelease(a, "No songs", 1);
  AddArtist(first_, "B", 1);

  std::string expected = n35 + "\r\n-32768\r\n" + t50 + "\r\n-32768\r\n32767 -1 0\r\n" + c15 + "\r\n" +
                         k10 + "\r\n" + p50 + "\r\n120\r\n";
  for (int i = 0; i < 120; ++i) expected += "99\r\n" + s60 + "\r\n-32768 32767 " + (i % 2 ? w35 : "") + "\r\n";
  expected += "No songs\r\n1\r\n1 1 1\r\n \r\n \r\n \r\n0\r\n\r\nB\r\n1\r\n";
  EXPECT_EQ(catalog::CatalogBytes(first_), expected);
  CountingWrite progress;
  ASSERT_EQ(catalog::WriteCatalogFile("FULL.VYD", first_, progress).end, catalog::WriteEnd::kWritten);
  EXPECT_EQ(Slurp("FULL.VYD"), expected);
}

TEST_F(CatalogWriteTest, EmptyTitlesBecomeABlankAndEmptyCatalogsAnEmptyFile) {
  CountingWrite progress;
  EXPECT_EQ(catalog::WriteCatalogFile("EMPTY.VYD", nullptr, progress).end, catalog::WriteEnd::kWritten);
  EXPECT_EQ(Slurp("EMPTY.VYD"), "");
  EXPECT_EQ(catalog::CatalogBytes(nullptr), "");

  ArtistRec* a = AddArtist(first_, "", 3);
  AddRelease(a, "", -7);
  EXPECT_EQ(catalog::CatalogBytes(first_), "\r\n3\r\n \r\n-7\r\n1 1 1\r\n \r\n \r\n \r\n0\r\n");
  EXPECT_EQ(a->firstRelease->title, " ");
}

TEST_F(CatalogWriteTest, FailuresLeaveTheOldFileAndSayWhy) {
  std::ofstream("OLD.VYD", std::ios::binary) << "old\r\n1\r\n";
  for (int i = 0; i < 50; ++i) AddRelease(AddArtist(first_, "Artist " + std::to_string(i), 1), "R", 1);
  const std::string bytes = catalog::CatalogBytes(first_);

  CountingWrite progress;
  dos::InjectWriteFailureAfter(static_cast<long long>(bytes.size() / 2));
  catalog::WriteResult w = catalog::WriteCatalogFile("OLD.VYD", first_, progress);
  dos::InjectWriteFailureAfter(-1);
  EXPECT_EQ(w.end, catalog::WriteEnd::kWriteFailed);
  EXPECT_EQ(w.error, dos::kDiskWriteError);
  EXPECT_GT(w.artists, 0);
  EXPECT_LT(w.artists, 50);
  EXPECT_EQ(static_cast<long>(progress.written.size()), w.artists);
  EXPECT_EQ(Slurp("OLD.VYD"), "old\r\n1\r\n");

  fs::create_directory("DIR.VYD");
  w = catalog::WriteCatalogFile("DIR.VYD", first_, progress);
  EXPECT_EQ(w.end, catalog::WriteEnd::kNotCreated);
  EXPECT_EQ(w.error, dos::kAccessDenied);

  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(".")) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"DIR.VYD", "OLD.VYD"}));
}

// The old backup is never removed before the new one is whole: a copy that
// fails part-way leaves it as it was, and no temporary file behind.
TEST_F(CatalogWriteTest, ABackupThatFailsPartWayKeepsTheOldBackup) {
  std::string big;
  for (int i = 0; i < 5000; ++i) big += "line " + std::to_string(i) + "\r\n";
  std::ofstream("CAT.VYD", std::ios::binary) << big;
  std::ofstream("CAT.VYB", std::ios::binary) << "v0\r\n1\r\n";
  dos::InjectWriteFailureAfter(1000);
  catalog::BackupResult b = catalog::MakeBackup("CAT.VYD", "CAT.VYB");
  dos::InjectWriteFailureAfter(-1);
  EXPECT_TRUE(b.notSaved);
  EXPECT_FALSE(b.oldBackupNotRemoved);
  EXPECT_EQ(Slurp("CAT.VYB"), "v0\r\n1\r\n");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(".")) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"CAT.VYB", "CAT.VYD"}));
}

// The backup of a save may be the old catalog file itself; a save that then
// fails leaves the two names to two files again.
TEST_F(CatalogWriteTest, ABackupBeforeASaveIsKeptApartWhenTheSaveFails) {
  std::ofstream("CAT.VYD", std::ios::binary) << "v1\r\n1\r\n";
  std::ofstream("CAT.VYB", std::ios::binary) << "v0\r\n1\r\n";
  catalog::BackupResult b = catalog::MakeBackupBeforeSave("CAT.VYD", "CAT.VYB");
  EXPECT_FALSE(b.notSaved);
  EXPECT_FALSE(b.oldBackupNotRemoved);
  EXPECT_EQ(Slurp("CAT.VYB"), "v1\r\n1\r\n");
  EXPECT_TRUE(fs::equivalent("CAT.VYD", "CAT.VYB"));
  catalog::SeparateBackup("CAT.VYD", "CAT.VYB");
  EXPECT_FALSE(fs::equivalent("CAT.VYD", "CAT.VYB"));
  EXPECT_EQ(Slurp("CAT.VYB"), "v1\r\n1\r\n");
  EXPECT_EQ(Slurp("CAT.VYD"), "v1\r\n1\r\n");
}

// Both ways of keeping a backup: a copy, and the one before a save.
TEST_F(CatalogWriteTest, BackupCopiesTheCatalogAndReportsEachFailure) {
  for (auto backUp : {&catalog::MakeBackup, &catalog::MakeBackupBeforeSave}) {
    fs::remove_all("CAT.VYB");
    std::ofstream("CAT.VYD", std::ios::binary) << "v1\r\n1\r\n";
    std::ofstream("CAT.VYB", std::ios::binary) << "v0\r\n1\r\n";
    catalog::BackupResult b = backUp("CAT.VYD", "CAT.VYB");
    EXPECT_FALSE(b.oldBackupNotRemoved);
    EXPECT_FALSE(b.notSaved);
    EXPECT_EQ(Slurp("CAT.VYB"), "v1\r\n1\r\n");
    EXPECT_EQ(Slurp("CAT.VYD"), "v1\r\n1\r\n");

    fs::remove("CAT.VYB");
    fs::create_directory("CAT.VYB");
    b = backUp("CAT.VYD", "CAT.VYB");
    EXPECT_TRUE(b.notSaved);
  }
}

}  // namespace
