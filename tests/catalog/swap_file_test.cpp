#include "catalog/swap_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/catalog_commands.h"
#include "catalog/records.h"
#include "catalog/sort.h"
#include "config/program_config.h"
#include "platform/dos_file.h"
#include "platform/exit_cleanup.h"
#include "platform/terminal.h"
#include "state/app_state.h"
#include "support/screen_test.h"
#include "ui/status_line.h"
#include "ui/window_kit.h"
#include "windows/artist_window.h"

namespace fs = std::filesystem;
using catalog::ArtistRec;
using catalog::ReleaseRec;
using catalog::SongRec;
using catalog::SwapRead;

namespace {

using Box = std::pair<std::string, std::string>;

// Every field of a release list, for comparing lists with a readable diff.
std::string Describe(const ReleaseRec* r) {
  std::string out;
  for (; r; r = r->next) {
    out += "[" + r->title.str() + "] " + std::to_string(r->year) + " " + std::to_string(r->typeIndex) +
           "/" + std::to_string(r->mediaIndex) + "/" + std::to_string(r->qualityIndex) + " [" +
           r->company.str() + "] [" + r->catalogNumber.str() + "] [" + r->producer.str() + "]\n";
    for (const SongRec* s = r->firstSong; s; s = s->next)
      out += "  [" + s->track.str() + "] [" + s->title.str() + "] " + std::to_string(s->minutes) + ":" +
             std::to_string(s->seconds) + " [" + s->writer.str() + "]\n";
  }
  return out;
}

void FreeList(ReleaseRec* r) {
  while (r) {
    ReleaseRec* next = r->next;
    catalog::FreeRelease(r);
    r = next;
  }
}

ReleaseRec* MakeRelease(const std::string& title, int year, std::vector<SongRec> songs = {}) {
  ReleaseRec* r = catalog::NewRelease();
  r->title = title;
  r->year = static_cast<int16_t>(year);
  SongRec** link = &r->firstSong;
  for (const SongRec& s : songs) {
    *link = catalog::NewSong();
    SongRec* made = *link;
    *made = s;
    made->next = nullptr;
    link = &made->next;
  }
  return r;
}

SongRec Song(const char* track, const char* title, int m, int s, const char* writer) {
  SongRec song;
  song.track = track;
  song.title = title;
  song.minutes = static_cast<int16_t>(m);
  song.seconds = static_cast<int16_t>(s);
  song.writer = writer;
  return song;
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The record bytes alone, with no file and no screen.
class SwapRecordTest : public vytest::ScreenTest {};

TEST_F(SwapRecordTest, RecordBytesFollowTheCatalogGrammarAndEscapeDollarLines) {
  ReleaseRec* first = MakeRelease("", 1995, {Song("1 ", "$$$$$", 3, 5, "$$$$$"), Song("2", "x", 0, 0, "")});
  first->company = "$$$$";
  first->catalogNumber = "$$$$$$$$$$";
  first->producer = "$$$$$$";
  first->typeIndex = 2;
  first->mediaIndex = 3;
  first->qualityIndex = 4;
  EXPECT_EQ(catalog::SwapRecordBytes(7, first),
            "7\r\n"
            " \r\n1995\r\n2 3 4\r\n$$$$\r\n$$$$$$$$$$$\r\n$$$$$$$\r\n2\r\n"
            "1 \r\n$$$$$$\r\n3 5 $$$$$\r\n"
            "2\r\nx\r\n0 0 \r\n"
            "$$$$$\r\n");
  EXPECT_EQ(catalog::SwapRecordBytes(0, nullptr), "0\r\n$$$$$\r\n");

  // Read back: the dollar fields as they were, the empty title as a blank.
  std::string file = catalog::SwapRecordBytes(3, nullptr) + catalog::SwapRecordBytes(7, first);
  catalog::SwapRecordRead read = catalog::ReadSwapRecord(file, 7);
  EXPECT_EQ(read.status, SwapRead::kRead);
  first->title = " ";
  EXPECT_EQ(Describe(read.firstRelease), Describe(first));
  EXPECT_EQ(read.firstRelease->catalogNumber, "$$$$$$$$$$");
  EXPECT_EQ(read.firstRelease->firstSong->title, "$$$$$");
  FreeList(read.firstRelease);
  FreeList(first);
}

// Found by the fuzz target: an empty title line read back as an empty
// title, which the writer turns into a blank, so the record did not read the
// same after a page-out.
TEST_F(SwapRecordTest, AnEmptyTitleLineReadsAsABlank) {
  std::string file = ReadFileBytes(vytest::DataPath("swap/fuzz-emptytitle.bin")).substr(2);
  catalog::SwapRecordRead read = catalog::ReadSwapRecord(file, 0);
  ASSERT_NE(read.firstRelease, nullptr);
  EXPECT_EQ(read.firstRelease->title, " ");
  catalog::SwapRecordRead again =
      catalog::ReadSwapRecord(catalog::SwapRecordBytes(0, read.firstRelease), 0);
  EXPECT_EQ(Describe(again.firstRelease), Describe(read.firstRelease));
  FreeList(again.firstRelease);
  FreeList(read.firstRelease);
}

TEST_F(SwapRecordTest, FindingARecordAmongOthersAndDamagedFiles) {
  ReleaseRec* two = MakeRelease("Two", 2, {Song("1 ", "song", 1, 2, "w")});
  two->next = MakeRelease("Three", 3);
  std::string r0 = catalog::SwapRecordBytes(0, nullptr);
  std::string r1 = catalog::SwapRecordBytes(1, two);
  std::string r2 = catalog::SwapRecordBytes(2, two->next);
  std::string file = r0 + r1 + r2;
  // A title that reads like a record number must not be taken for one.
  ReleaseRec* numberTitle = MakeRelease("2", 9);
  std::string tricky = catalog::SwapRecordBytes(5, numberTitle) + r2;
  FreeList(numberTitle);

  struct {
    const char* what;
    std::string bytes;
    int record;
    SwapRead status;
    std::string titles;
  } cases[] = {
      {"first of three", file, 0, SwapRead::kRead, ""},
      {"middle", file, 1, SwapRead::kRead, "Two|Three|"},
      {"last", file, 2, SwapRead::kRead, "Three|"},
      {"a title 2 is not record 2", tricky, 2, SwapRead::kRead, "Three|"},
      {"LF line ends", "4\nA\n1\n1 1 1\nc\nn\np\n0\n$$$$$\n", 4, SwapRead::kRead, "A|"},
      {"missing record", file, 3, SwapRead::kNotFound, ""},
      {"empty file", "", 0, SwapRead::kNotFound, ""},
      {"skipped record without its end", r0.substr(0, 3) + "x\r\n", 1, SwapRead::kNotFound, ""},
      {"cut inside a release", r1.substr(0, r1.size() - 20), 1, SwapRead::kDamaged, "Two|Three|"},
      {"cut before the end line", r2.substr(0, r2.size() - 7), 2, SwapRead::kDamaged, "Three|"},
      {"number line that is none", "x\r\n$$$$$\r\n", 0, SwapRead::kDamaged, ""},
      {"year that is none", "0\r\nT\r\n19x5\r\n", 0, SwapRead::kDamaged, "T|"},
      {"end line inside a release", "0\r\nT\r\n1999\r\n$$$$$\r\n", 0, SwapRead::kDamaged, "T|"},
  };
  for (const auto& c : cases) {
    catalog::SwapRecordRead read = catalog::ReadSwapRecord(c.bytes, c.record);
    EXPECT_EQ(read.status, c.status) << c.what;
    std::string titles;
    for (const ReleaseRec* r = read.firstRelease; r; r = r->next) titles += r->title.str() + "|";
    EXPECT_EQ(titles, c.titles) << c.what;
    FreeList(read.firstRelease);
  }
  FreeList(two);
}

// Paging with files in a fresh directory, paging on unless a test says not.
class SwapFileTest : public vytest::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    config::SetDefaultConfig();
    config::Config().useSwapFile = true;
    config::Config().backupCatalog = false;
    config::ComputeColorAttrs();
    ui::InitWindows();
    artists::BuildArtistFields(s_.artistForm);
    catalog::SetSwapReports({[this](const std::string& a, const std::string& b) { errors_.emplace_back(a, b); },
                             [this](int code, const std::string& op, const std::string& file) {
                               exits_.push_back(std::to_string(code) + " " + op + " " + file);
                             }});
    ASSERT_EQ(catalog::InitSwap(), 0);
  }
  void TearDown() override {
    catalog::InjectSwapWriteFailureAfter(-1);
    catalog::FreeCatalog(s_.firstArtist);
    catalog::SetSwapReports({});
    TempDirTest::TearDown();
  }

  void Load(const std::string& fixture) {
    fs::copy_file(vytest::DataPath(fixture), dir_ / "CASE.VYD", fs::copy_options::overwrite_existing);
    s_.catalogFileName = "";
    keys().Text("CASE").Enter();
    app::LoadCatalog(s_);
  }
  std::string Save(const std::string& name) {
    s_.catalogFileName = "";
    keys().Text(name).Enter();
    app::SaveCatalog(s_);
    return ReadFile(dir_ / (name + ".VYD"));
  }
  std::string Swap(int n) { return ReadFile(dir_ / ("VYSWP" + std::to_string(n) + ".SWP")); }
  std::vector<std::string> SwapFilesLeft() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().extension() == ".SWP") out.push_back(e.path().filename().string());
    return out;
  }
  ArtistRec* Nth(int n) {
    ArtistRec* a = s_.firstArtist;
    for (int i = 1; i < n && a; ++i) a = a->next;
    return a;
  }
  // The release window's visit, done by hand: in, a change, out.
  void Visit(ArtistRec* a, const std::string& newTitle) {
    catalog::PageIn(a);
    ASSERT_NE(a->firstRelease, nullptr);
    a->firstRelease->title = newTitle;
    s_.currentRelease = a->firstRelease;
    s_.currentSong = a->firstRelease->firstSong;
    catalog::PageOutAfterWindow(a, s_.currentRelease, s_.currentSong);
  }

  AppState s_;
  std::vector<Box> errors_;
  std::vector<std::string> exits_;
};

TEST_F(SwapFileTest, LoadingTwelveArtistsFillsOneFileAndStartsTheNext) {
  EXPECT_EQ(Swap(0), "");  // created empty at start-up
  Load("swap/twelve.VYD");
  EXPECT_EQ(Swap(0), ReadFile(vytest::DataPath("swap/VYSWP0.SWP")));
  EXPECT_EQ(Swap(1), ReadFile(vytest::DataPath("swap/VYSWP1.SWP")));
  EXPECT_EQ(catalog::SwapState().currentSwapFile, 1);
  EXPECT_EQ(catalog::SwapState().nextSwapRecord, 1);
  for (ArtistRec* a = s_.firstArtist; a; a = a->next) EXPECT_EQ(a->firstRelease, nullptr) << a->name.str();
  EXPECT_EQ(Nth(2)->swappedReleaseCount, 2);
  EXPECT_EQ(Nth(12)->swapFileNo, 1);
  EXPECT_EQ(Nth(12)->swapRecordNo, 0);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(SwapFileTest, EveryVisitAppendsARecordAndTheNewestIsReadBack) {
  Load("swap/twelve.VYD");
  ArtistRec* a = Nth(3);
  for (const char* title : {"one", "two", "three"}) Visit(a, title);
  EXPECT_EQ(a->swapFileNo, 1);
  EXPECT_EQ(a->swapRecordNo, 3);
  std::string file1 = Swap(1);
  EXPECT_NE(file1.find("1\r\none\r\n"), std::string::npos);
  EXPECT_NE(file1.find("2\r\ntwo\r\n"), std::string::npos);
  const std::string third =
      "3\r\nthree\r\n1993\r\n1 4 4\r\nCo\r\nCAT-3\r\nProd\r\n1\r\n7 \r\nOnly Song\r\n2 0  Two Blanks\r\n$$$$$\r\n";
  ASSERT_GE(file1.size(), third.size());
  EXPECT_EQ(file1.substr(file1.size() - third.size()), third);
  EXPECT_EQ(catalog::PageIn(a), SwapRead::kRead);
  EXPECT_EQ(a->firstRelease->title, "three");
  EXPECT_EQ(a->firstRelease->firstSong->writer, " Two Blanks");
  EXPECT_EQ(a->firstRelease->firstSong->track, "7 ");
  // Paging in again while the releases are in memory keeps them.
  ReleaseRec* inMemory = a->firstRelease;
  catalog::PageIn(a);
  EXPECT_EQ(a->firstRelease, inMemory);
  catalog::PageOut(a, false);
  EXPECT_EQ(a->firstRelease, nullptr);
  EXPECT_EQ(a->swapRecordNo, 3);  // nothing written, the newest record still holds them
}

TEST_F(SwapFileTest, AFailedWriteKeepsTheReleasesAndTheOlderRecord) {
  Load("swap/twelve.VYD");
  ArtistRec* a = Nth(4);
  catalog::PageIn(a);
  a->firstRelease->title = "edited";
  std::string before = Swap(1);
  catalog::InjectSwapWriteFailureAfter(10);  // the record is cut short on disk
  EXPECT_FALSE(catalog::PageOut(a, true));
  EXPECT_EQ(errors_, (std::vector<Box>{{"Error writing to swap file.", "Changes NOT saved."}}));
  EXPECT_TRUE(exits_.empty());
  EXPECT_EQ(Swap(1), before);  // no part of the record stays behind
  ASSERT_NE(a->firstRelease, nullptr);
  EXPECT_EQ(a->firstRelease->title, "edited");
  EXPECT_EQ(a->swapFileNo, 0);
  EXPECT_EQ(a->swapRecordNo, 3);
  // A pass reads it from memory and leaves it there.
  EXPECT_FALSE(catalog::BeginVisit(a));
  // The next page-out writes the edits after all, and they come back.
  catalog::InjectSwapWriteFailureAfter(-1);
  EXPECT_TRUE(catalog::PageOut(a, true));
  EXPECT_EQ(a->firstRelease, nullptr);
  catalog::PageIn(a);
  EXPECT_EQ(a->firstRelease->title, "edited");
  EXPECT_EQ(errors_.size(), 1u);
}

TEST_F(SwapFileTest, AFailedReservationLeavesTheArtistWithoutARecord) {
  ArtistRec* fresh = catalog::NewArtist();
  catalog::InjectSwapWriteFailureAfter(0);
  catalog::ReserveSwapRecord(fresh);
  catalog::InjectSwapWriteFailureAfter(-1);
  EXPECT_EQ(errors_, (std::vector<Box>{{"Error Writing To Swap File", "Errors may occur."}}));
  EXPECT_FALSE(fresh->hasSwapRecord);
  EXPECT_EQ(catalog::SwapState().nextSwapRecord, 0);  // the slot is not advanced
  // Another artist's record takes that slot; the new artist never reads it.
  ArtistRec* other = catalog::NewArtist();
  other->firstRelease = MakeRelease("not yours", 1);
  catalog::PageOut(other, true);
  EXPECT_EQ(other->swapRecordNo, 0);
  EXPECT_EQ(catalog::PageIn(fresh), SwapRead::kRead);
  EXPECT_EQ(fresh->firstRelease, nullptr);
  EXPECT_FALSE(catalog::BeginVisit(fresh));
  // Its releases, once made, are the only copy: a page-out without writing
  // keeps them.
  fresh->firstRelease = MakeRelease("only copy", 1);
  catalog::PageOut(fresh, false);
  ASSERT_NE(fresh->firstRelease, nullptr);
  catalog::FreeRelease(fresh->firstRelease);

  // A reservation that works: an empty record, read back as no releases.
  ArtistRec* added = catalog::NewArtist();
  catalog::ReserveSwapRecord(added);
  EXPECT_TRUE(added->hasSwapRecord);
  EXPECT_EQ(added->swapRecordNo, 1);
  EXPECT_EQ(Swap(0).substr(Swap(0).size() - 10), "1\r\n$$$$$\r\n");
  EXPECT_EQ(catalog::PageIn(added), SwapRead::kRead);
  EXPECT_EQ(added->firstRelease, nullptr);
  for (ArtistRec* a : {fresh, other, added}) catalog::FreeArtist(a);
}

TEST_F(SwapFileTest, ARecordThatCannotBeFoundLeavesTheListEmpty) {
  Load("swap/twelve.VYD");
  ArtistRec* a = Nth(5);
  WriteFile(dir_ / "VYSWP0.SWP", Swap(0).substr(0, 200));  // damaged from outside
  EXPECT_EQ(catalog::PageIn(a), SwapRead::kNotFound);
  EXPECT_EQ(a->firstRelease, nullptr);
  EXPECT_EQ(errors_, (std::vector<Box>{{"Swap File Corrupted.", "Errors may occur."}}));

  fs::remove(dir_ / "VYSWP1.SWP");
  EXPECT_EQ(catalog::PageIn(Nth(12)), SwapRead::kNotFound);
  EXPECT_EQ(exits_, (std::vector<std::string>{"2 opening .\\VYSWP1.SWP"}));
}

TEST_F(SwapFileTest, AMissingSwapFolderStopsTheStart) {
  config::Config().swapDir = "NOSUCH";
  EXPECT_EQ(catalog::InitSwap(), platform::dos::kPathNotFound);
  config::Config().swapDir = "SUB";
  fs::create_directory(dir_ / "sub");
  EXPECT_EQ(catalog::InitSwap(), 0);  // found whatever the case of its name
  EXPECT_TRUE(fs::exists(dir_ / "sub" / "VYSWP0.SWP"));
  EXPECT_EQ(catalog::SwapFileName(3), "SUB\\VYSWP3.SWP");
  // An empty swap line is the current folder, never the root.
  config::Config().swapDir = "";
  fs::remove(dir_ / "VYSWP0.SWP");
  EXPECT_EQ(catalog::InitSwap(), 0);
  EXPECT_TRUE(fs::exists(dir_ / "VYSWP0.SWP"));
  EXPECT_EQ(catalog::SwapFileName(3), "VYSWP3.SWP");
}

TEST_F(SwapFileTest, WithPagingOffNothingMovesAndTheFirstFileStays) {
  config::Config().useSwapFile = false;
  ASSERT_EQ(catalog::InitSwap(), 0);
  Load("swap/twelve.VYD");
  EXPECT_EQ(Swap(0), "");
  EXPECT_EQ(SwapFilesLeft(), (std::vector<std::string>{"VYSWP0.SWP"}));
  ArtistRec* a = Nth(2);
  ASSERT_NE(a->firstRelease, nullptr);
  ReleaseRec* first = a->firstRelease;
  EXPECT_TRUE(catalog::PageOut(a, true));
  catalog::PageIn(a);
  EXPECT_EQ(a->firstRelease, first);
  EXPECT_FALSE(catalog::BeginVisit(a));
  catalog::ReserveSwapRecord(a);
  EXPECT_EQ(Swap(0), "");
  catalog::RemoveSwapFiles();
  EXPECT_EQ(SwapFilesLeft(), (std::vector<std::string>{"VYSWP0.SWP"}));
}

TEST_F(SwapFileTest, SavesWithPagingOnAndOffAreTheSame) {
  auto editAndSave = [&](bool paging, const std::string& name) -> std::string {
    config::Config().useSwapFile = paging;
    EXPECT_EQ(catalog::InitSwap(), 0);
    Load("swap/twelve.VYD");
    Visit(Nth(2), "$$$$$");
    Visit(Nth(9), "");
    // A save with one artist open, its releases in memory and edited.
    ArtistRec* open = Nth(11);
    catalog::PageIn(open);
    open->firstRelease->next = MakeRelease("Added", 2001, {Song("3 ", "New", 1, 1, "Me")});
    std::string saved = Save(name);
    EXPECT_NE(open->firstRelease, nullptr);
    catalog::PageOutAfterWindow(open, s_.currentRelease, s_.currentSong);
    EXPECT_EQ(Save(name + "2"), saved);
    catalog::RemoveSwapFiles();
    return saved;
  };
  std::string on = editAndSave(true, "ON");
  std::string off = editAndSave(false, "OFF");
  EXPECT_EQ(on, off);
  EXPECT_NE(on.find("\r\nAdded\r\n2001\r\n"), std::string::npos);
  EXPECT_NE(on.find("Artist 2\r\n3\r\n$$$$$\r\n"), std::string::npos);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(SwapFileTest, TheWindowsReleaseIsFoundAgainByItsPlace) {
  Load("swap/twelve.VYD");
  ArtistRec* a = Nth(1);
  catalog::PageIn(a);
  s_.currentRelease = a->firstRelease;
  s_.currentSong = a->firstRelease->firstSong->next;
  catalog::PageOutAfterWindow(a, s_.currentRelease, s_.currentSong);
  EXPECT_EQ(s_.currentRelease, nullptr);  // nothing names the freed records
  EXPECT_EQ(s_.currentSong, nullptr);
  EXPECT_EQ(catalog::RememberedPlace().artist, a);

  // An artist sort moves the artist's contents; the place follows them.
  catalog::SortArtists(s_.firstArtist, catalog::kSortArtistsByName, nullptr);
  ArtistRec* now = catalog::RememberedPlace().artist;
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->name, "Artist 1");
  bool pagedIn = catalog::BeginVisit(now);
  ReleaseRec* r = nullptr;
  SongRec* song = nullptr;
  ASSERT_TRUE(catalog::FindRememberedRelease(r, song));
  EXPECT_EQ(r->title, "Album 1");
  ASSERT_NE(song, nullptr);
  EXPECT_EQ(song->title, "Second Song");
  catalog::EndVisit(now, pagedIn);
  EXPECT_EQ(now->firstRelease, nullptr);

  // What the CD label command does: brought in, used, sent out again.
  std::string used;
  EXPECT_TRUE(catalog::UseRememberedRelease([&](ArtistRec* artist, ReleaseRec* release, SongRec* s) {
    used = artist->name.str() + "/" + release->title.str() + "/" + s->title.str();
  }));
  EXPECT_EQ(used, "Artist 1/Album 1/Second Song");
  EXPECT_EQ(now->firstRelease, nullptr);

  // Freeing the artist forgets the place.
  catalog::FreeCatalog(s_.firstArtist);
  EXPECT_EQ(catalog::RememberedPlace().artist, nullptr);
  EXPECT_FALSE(catalog::FindRememberedRelease(r, song));
  EXPECT_FALSE(catalog::UseRememberedRelease([](ArtistRec*, ReleaseRec*, SongRec*) { FAIL(); }));
}

TEST_F(SwapFileTest, NoSwapFileIsLeftAtAnyEnd) {
  Load("swap/twelve.VYD");
  catalog::ReserveSwapRecord(s_.firstArtist);
  ASSERT_EQ(SwapFilesLeft().size(), 2u);
  // A fatal signal's path and the I/O error exit, each in a child process.
  EXPECT_EXIT(
      {
        platform::RunExitCleanups();
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_TRUE(SwapFilesLeft().empty());

  ASSERT_EQ(catalog::InitSwap(), 0);
  Load("swap/twelve.VYD");
  ASSERT_EQ(SwapFilesLeft().size(), 2u);
  EXPECT_EXIT(platform::IoErrorExit(2, "opening", "MENU.DAT"), ::testing::ExitedWithCode(2), "");
  EXPECT_TRUE(SwapFilesLeft().empty());

  ASSERT_EQ(catalog::InitSwap(), 0);
  Load("swap/twelve.VYD");
  catalog::RemoveSwapFiles();
  EXPECT_TRUE(SwapFilesLeft().empty());
}

TEST_F(SwapFileTest, NoMemoryWhilePagingInKeepsWhatWasRead) {
  Load("swap/twelve.VYD");
  ArtistRec* a = Nth(2);  // two releases
  // Room for the first release only, then the reserve is gone.
  platform::Heap& heap = platform::heap();
  ASSERT_TRUE(heap.Take(heap.FreeBytes() - catalog::kRecordReserve - catalog::kReleaseRecSize + 1));
  keys().Enter();  // the "Not Enough Memory!" box
  EXPECT_EQ(catalog::PageIn(a), SwapRead::kNoMemory);
  EXPECT_EQ(keys().Pending(), 0u);
  ASSERT_NE(a->firstRelease, nullptr);
  EXPECT_EQ(a->firstRelease->title, "Album 2");
  EXPECT_EQ(a->firstRelease->next, nullptr);
  EXPECT_EQ(errors_, (std::vector<Box>{{"Swap File Corrupted.", "Errors may occur."}}));
}

}  // namespace

namespace {

// A save whose pass cannot read an artist's releases back writes nothing: the
// file on disk keeps the whole catalog and "Database Modified" stays on.
TEST_F(SwapFileTest, ASaveThatCannotReadEveryArtistsReleasesWritesNothing) {
  Load("swap/twelve.VYD");
  const std::string whole = Save("KEEP");
  ASSERT_FALSE(whole.empty());
  ASSERT_TRUE(errors_.empty());
  ui::ShowCatalogModified(true);

  WriteFile(dir_ / "VYSWP0.SWP", Swap(0).substr(0, 200));  // damaged from outside
  // No key for the box: it is still up when the keyboard runs dry.
  EXPECT_THROW(Save("KEEP"), platform::KeysExhausted);
  EXPECT_NE(Dump().find("Database NOT Saved."), std::string::npos);
  EXPECT_EQ(TextAt(23, 1, 17), "Database Modified");
  ui::InitWindows();
  ASSERT_GE(errors_.size(), 1u);
  EXPECT_EQ(errors_.front(), (Box{"Swap File Corrupted.", "Errors may occur."}));
  EXPECT_EQ(ReadFile(dir_ / "KEEP.VYD"), whole);
}

}  // namespace

namespace {

// Two instances in one swap folder: the one that comes second finds the first
// series held and takes one of its own; the other's files are never touched.
TEST_F(SwapFileTest, AnotherInstancesSwapFilesAreNeverTouched) {
  catalog::RemoveSwapFiles();
  WriteFile(dir_ / "VYSWP0.SWP", "the other instance's records\r\n");
  int other = open((dir_ / "VYSWP0.SWP").c_str(), O_RDWR);
  ASSERT_GE(other, 0);
  ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);  // as the running instance holds it

  ASSERT_EQ(catalog::InitSwap(), 0);
  EXPECT_EQ(catalog::SwapFileName(0), ".\\VYS1_0.SWP");
  Load("swap/twelve.VYD");
  EXPECT_EQ(ReadFile(dir_ / "VYSWP0.SWP"), "the other instance's records\r\n");
  EXPECT_EQ(SwapFilesLeft().size(), 3u);  // the other's and two of this one's
  EXPECT_NE(ReadFile(dir_ / "VYS1_0.SWP"), "");

  catalog::RemoveSwapFiles();
  EXPECT_EQ(SwapFilesLeft(), (std::vector<std::string>{"VYSWP0.SWP"}));
  close(other);

  // Left behind by an instance that has ended, the first series is taken over.
  ASSERT_EQ(catalog::InitSwap(), 0);
  EXPECT_EQ(catalog::SwapFileName(0), ".\\VYSWP0.SWP");
  EXPECT_EQ(ReadFile(dir_ / "VYSWP0.SWP"), "");
}

}  // namespace

namespace {

// With paging off the first instance's empty VYSWP0.SWP stays at the end, as
// it always has; a later instance's file of its own does not.
TEST_F(SwapFileTest, WithPagingOffALaterInstancesFileGoesAtTheEnd) {
  catalog::RemoveSwapFiles();
  config::Config().useSwapFile = false;
  int other = open((dir_ / "VYSWP0.SWP").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(other, 0);
  ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  ASSERT_EQ(catalog::InitSwap(), 0);
  EXPECT_EQ(SwapFilesLeft().size(), 2u);
  catalog::RemoveSwapFiles();
  EXPECT_EQ(SwapFilesLeft(), (std::vector<std::string>{"VYSWP0.SWP"}));
  close(other);
}

}  // namespace
