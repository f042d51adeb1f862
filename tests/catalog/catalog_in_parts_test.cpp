// A large catalog file read in parts on several processors: whatever the
// file holds and however it is cut, the records, the result, the heap and
// what is shown at the end are those of the read of one line after another.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/catalog_file.h"
#include "catalog/records.h"
#include "platform/dos_file.h"
#include "platform/machine.h"

namespace {

namespace fs = std::filesystem;
namespace dos = platform::dos;
using catalog::ArtistRec;
using catalog::ReadEnd;

// What the reader tells, in order; reading at once is allowed or not.
class Progress : public catalog::ReadProgress {
 public:
  explicit Progress(bool atOnce) : atOnce_(atOnce) {}
  void ArtistStarted(const ArtistRec& a) override { events.push_back("start " + a.name.str()); }
  void StepDone() override {
    ++steps;
    lastStepHeap = platform::heap().Used();
  }
  void FormatError(long line) override { events.push_back("format error " + std::to_string(line)); }
  void ArtistDone(ArtistRec& a) override { events.push_back("done " + a.name.str()); }
  bool MayReadAtOnce() const override { return atOnce_; }
  void LongStepStarting() override { events.push_back("long step"); }
  std::vector<std::string> events;
  int steps = 0;
  int64_t lastStepHeap = 0;

 private:
  bool atOnce_;
};

// Read in parts, only the first and the last artist are told, with the long
// step between them.
bool InParts(const Progress& p) {
  return p.events.size() == 3 && p.events[1] == "long step" && p.steps == 1;
}

// A catalog's text: `artists` artists of a few releases each, line ends
// and field contents chosen by `kind`.
enum Kind { kPlain, kEmptyFields, kLfOnly, kLongLines, kNoReleases };

std::string CatalogText(int artists, Kind kind) {
  const std::string nl = kind == kLfOnly ? "\n" : "\r\n";
  std::string t;
  unsigned seed = 11;
  auto next = [&seed](unsigned m) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % m;
  };
  for (int a = 1; a <= artists; ++a) {
    if (a > 1) t += nl;
    t += "Artist " + std::to_string(a) + nl + std::to_string(1 + next(12)) + nl;
    const unsigned releases = kind == kNoReleases && a % 3 == 0 ? 0 : 1 + next(4);
    for (unsigned r = 1; r <= releases; ++r) {
      t += "Release " + std::to_string(r) + (kind == kLongLines && r == 2 ? std::string(400, 'x') : "") + nl;
      t += std::to_string(1960 + next(60)) + nl + "1 2 3" + nl;
      // Empty company, number and producer lines: empty lines inside a
      // release, where a part could be thought to start.
      const bool empty = kind == kEmptyFields;
      t += (empty ? "" : "Company") + nl + (empty ? "" : "VY-1") + nl + (empty ? "" : "Producer") + nl;
      const unsigned songs = r == 3 ? 0 : 1 + next(9);
      t += std::to_string(songs) + nl;
      for (unsigned s = 1; s <= songs; ++s) {
        t += (s < 10 ? std::to_string(s) : "10") + nl;
        t += (empty && s == 2 ? "" : "Song " + std::to_string(s)) + nl;
        t += std::to_string(next(9)) + " " + std::to_string(next(60)) + " Writer" + nl;
      }
    }
  }
  return t;
}

class InPartsTest : public ::testing::Test {
 protected:
  struct Outcome {
    catalog::ReadResult result;
    std::string bytes;  // the records written back
    int64_t heapUsed = 0;
    Progress progress{false};
  };

  // The read of one line after another and the read in `parts`, each on a
  // heap of its own of `heapBytes`.
  static Outcome Read(const std::string& text, int parts, int64_t heapBytes = 512LL * 1024 * 1024) {
    platform::HeadlessMachine machine(heapBytes);
    Outcome o;
    o.progress = Progress(parts > 1);
    ArtistRec* first = nullptr;
    o.result = catalog::ReadCatalogBytes(text, dos::TextReader::kDosLine, 11, parts, first, o.progress);
    o.heapUsed = platform::heap().Used();
    o.bytes = catalog::CatalogBytes(first);
    catalog::FreeCatalog(first);
    EXPECT_EQ(platform::heap().Used(), 0) << "records left behind";
    return o;
  }

  static void ExpectSame(const Outcome& one, const Outcome& parts) {
    EXPECT_EQ(parts.result.end, one.result.end);
    EXPECT_EQ(parts.result.line, one.result.line);
    EXPECT_EQ(parts.result.memoryMessage, one.result.memoryMessage);
    EXPECT_EQ(parts.result.artists, one.result.artists);
    EXPECT_EQ(parts.result.releases, one.result.releases);
    EXPECT_EQ(parts.result.songs, one.result.songs);
    EXPECT_EQ(parts.heapUsed, one.heapUsed);
    EXPECT_TRUE(parts.bytes == one.bytes) << "the records differ";
  }
};

TEST_F(InPartsTest, EveryFileAndEveryCutGiveTheRecordsOfTheWholeRead) {
  const std::string plain = CatalogText(300, kPlain);
  std::string withMark = plain;
  withMark.insert(withMark.size() / 2, 1, dos::kEndOfFileMark);
  std::string badStyle = plain;
  badStyle.replace(badStyle.find("Artist 250\r\n") + 12, 1, "x");
  // Whether the parts stand (only the first and the last artist told) or
  // the whole read is done one line after another; -1: either.
  const struct {
    const char* name;
    std::string text;
    int inParts;
  } cases[] = {
      {"plain", plain, 1},
      {"empty fields where a part could start", CatalogText(300, kEmptyFields), 1},
      {"LF line ends", CatalogText(300, kLfOnly), 1},
      {"lines longer than the reader holds", CatalogText(300, kLongLines), 1},
      {"artists without releases", CatalogText(300, kNoReleases), 1},
      {"an end-of-file mark half-way", withMark, -1},
      {"a style that is no number late in the file", badStyle, 0},
      {"an empty line at the end", plain + "\r\n", 0},
      {"cut off inside a release", plain.substr(0, plain.size() - 30), 0},
      // Too short to be cut anywhere: read whole.
      {"empty", "", 0},
      {"one artist's name", "A", 0},
      {"one artist", "A\r\n1\r\n", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome one = Read(c.text, 1);
    for (int parts : {2, 3, 7, 16}) {
      SCOPED_TRACE(parts);
      const Outcome inParts = Read(c.text, parts);
      ExpectSame(one, inParts);
      if (c.inParts >= 0) {
        EXPECT_EQ(InParts(inParts.progress), c.inParts == 1);
      }
    }
  }
}

TEST_F(InPartsTest, ReadAtOnceTheFirstAndTheLastArtistAreShownAndTheFreeMemoryAfterAll) {
  const std::string text = CatalogText(200, kPlain);
  const Outcome o = Read(text, 4);
  ASSERT_EQ(o.result.end, ReadEnd::kComplete);
  const std::vector<std::string> shown = {"start Artist 1", "long step", "start Artist 200"};
  EXPECT_EQ(o.progress.events, shown);
  EXPECT_EQ(o.progress.steps, 1);
  EXPECT_EQ(o.progress.lastStepHeap, o.heapUsed);

  // A read that may not go at once (paging) tells every artist.
  const Outcome one = Read(text, 1);
  EXPECT_EQ(one.progress.events.front(), "start Artist 1");
  EXPECT_EQ(one.progress.events.back(), "done Artist 200");
  EXPECT_EQ(one.progress.lastStepHeap, one.heapUsed);
}

TEST_F(InPartsTest, AHeapTooSmallForTheWholeFileRunsOutWhereTheWholeReadDoes) {
  const std::string text = CatalogText(300, kPlain);
  const int64_t needed = Read(text, 1).heapUsed;
  for (int64_t heap : {needed / 2, needed + 3000, needed + catalog::kRecordReserve + 200}) {
    SCOPED_TRACE(heap);
    const Outcome one = Read(text, 1, heap);
    ExpectSame(one, Read(text, 5, heap));
  }
  EXPECT_EQ(Read(text, 1, needed / 2).result.end, ReadEnd::kNoMemory);
}

// From a file on disk: one large enough is read in parts through readers
// of its own, and the reader it was opened with is still at the start when
// the parts give up.
TEST_F(InPartsTest, ALargeFileIsReadInPartsAndASmallOneAsBefore) {
  const fs::path dir = fs::temp_directory_path() / ("vyparts-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::string large = CatalogText(24000, kEmptyFields);
  ASSERT_GT(large.size(), 4u * 1024 * 1024);
  std::string broken = large;
  broken.replace(broken.find("Artist 20000\r\n") + 14, 1, "?");
  const struct {
    const char* name;
    std::string text;
    bool atOnce;
  } cases[] = {{"large", large, true}, {"large, broken late", broken, false}, {"small", CatalogText(50, kPlain), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir / "BIG.VYD";
    std::ofstream(file, std::ios::binary) << c.text;
    const Outcome one = Read(c.text, 1);
    platform::HeadlessMachine machine(512LL * 1024 * 1024);
    dos::TextReader in(dos::TextReader::kDosLine);
    ASSERT_EQ(in.Open(file.string()), dos::kOk);
    Progress progress(true);
    ArtistRec* first = nullptr;
    catalog::ReadResult r = catalog::ReadCatalog(in, 11, first, progress);
    EXPECT_EQ(r.end, one.result.end);
    EXPECT_EQ(r.line, one.result.line);
    EXPECT_EQ(r.songs, one.result.songs);
    EXPECT_EQ(platform::heap().Used(), one.heapUsed);
    EXPECT_TRUE(catalog::CatalogBytes(first) == one.bytes);
    EXPECT_EQ(InParts(progress), c.atOnce);
    catalog::FreeCatalog(first);
  }
  fs::remove_all(dir);
}


// The resident memory the process has at its peak, in KiB, from /proc.
long PeakKib(const char* field = "VmHWM:") {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  return -1;
}

// Starts the peak anew from what is resident now; false where that cannot be done.
bool ResetPeak() {
  const int fd = open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool done = write(fd, "5", 1) == 1;
  close(fd);
  return done;
}

// On a heap too small for it, the parts of a large file stop as soon as
// their records would not fit, and the file goes to the read of one artist
// after another, which runs out of memory where it always does: the process
// never holds far more than the heap allows (the records of this file would
// take some 80 MB).
TEST_F(InPartsTest, AHeapTooSmallForALargeFileNeverHoldsItsRecords) {
  const fs::path dir = fs::temp_directory_path() / ("vyheap-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path file = dir / "HUGE.VYD";
  {
    std::string text = CatalogText(60000, kPlain);
    ASSERT_GT(text.size(), 16u * 1024 * 1024);
    std::ofstream(file, std::ios::binary) << text;
  }
  if (!ResetPeak()) GTEST_SKIP() << "the peak of resident memory cannot be started anew here";
  const long before = PeakKib("VmRSS:");
  {
    platform::HeadlessMachine machine;  // the default heap
    dos::TextReader in(dos::TextReader::kDosLine);
    ASSERT_EQ(in.Open(file.string()), 0);
    Progress progress(true);
    ArtistRec* first = nullptr;
    catalog::ReadResult r = catalog::ReadCatalog(in, 11, first, progress);
    EXPECT_EQ(r.end, ReadEnd::kNoMemory);
    EXPECT_FALSE(InParts(progress));
    catalog::FreeCatalog(first);
  }
  const long grew = PeakKib() - before;
  EXPECT_LT(grew, 24 * 1024) << "KiB more at the peak";
  fs::remove_all(dir);
}

// A large file the disk fails in, or that another program writes over while
// its parts are read, is told as such, as the read of one artist after
// another tells it: never a catalog made of what the parts read.
TEST_F(InPartsTest, ALargeFileThatFailsOrChangesWhileReadIsToldAsSuch) {
  const fs::path dir = fs::temp_directory_path() / ("vyfault-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path file = dir / "BIG.VYD";
  const std::string text = CatalogText(30000, kPlain);
  ASSERT_GT(text.size(), 4u * 1024 * 1024);
  std::string other = text;
  for (size_t at = other.find("Writer"); at != std::string::npos; at = other.find("Writer", at)) other[at] = 'w';
  const struct {
    const char* name;
    bool fails;
    ReadEnd end;
  } cases[] = {{"a disk read error", true, ReadEnd::kReadError}, {"written over meanwhile", false, ReadEnd::kFileChanged}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(file, std::ios::binary) << text;
    platform::HeadlessMachine machine(512LL * 1024 * 1024);
    dos::TextReader in(dos::TextReader::kDosLine);
    ASSERT_EQ(in.Open(file.string()), 0);
    if (c.fails)
      dos::InjectReadFailureAfter(static_cast<long long>(text.size() / 3));
    else
      dos::InjectReadEventAfter(static_cast<long long>(text.size() / 3),
                                [&] { std::ofstream(file, std::ios::binary) << other; });
    Progress progress(true);
    ArtistRec* first = nullptr;
    catalog::ReadResult r = catalog::ReadCatalog(in, 11, first, progress);
    dos::InjectReadFailureAfter(-1);
    dos::InjectReadEventAfter(-1, nullptr);
    EXPECT_EQ(r.end, c.end);
    catalog::FreeCatalog(first);
  }
  fs::remove_all(dir);
}

}  // namespace
