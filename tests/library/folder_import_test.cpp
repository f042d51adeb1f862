// The folder import's core: a folder of music files made by the test itself
// (sox, lame, opusenc, MP4 and ASF written byte by byte, every file tagged
// through TagLib) becomes the catalog expected, byte for byte, with the notes
// expected; the sort gives the same catalog however small its runs.
#include "library/folder_import.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "catalog/records.h"
#include "config/program_config.h"
#include "library/folder_walk.h"
#include "library/track_sort.h"
#include "library/track_tags.h"
#include "platform/machine.h"
#include "support/music_fixtures.h"
#include "support/screen_test.h"

namespace {

namespace fs = std::filesystem;

library::ImportNames DefaultNames() {
  config::SetDefaultConfig();
  const config::ProgramConfig& c = config::Config();
  library::ImportNames n;
  for (int i = 0; i < c.styleCount; ++i) n.styles.push_back(c.styleNames[i].str());
  for (int i = 0; i < c.mediaCount; ++i) n.media.push_back(c.mediaNames[i].str());
  return n;
}

class StringOutput : public library::CatalogOutput {
 public:
  bool Write(std::string_view bytes) override {
    bytes_.append(bytes);
    return true;
  }
  std::string bytes_;
};

// The notes as lines, and the heap's peak while the catalog is written.
class Recorder : public library::ImportProgress {
 public:
  void Note(const library::ImportNote& n) override {
    lines.push_back(n.path + ": " + library::NoteKindText(n.kind) + ": " + n.text);
  }
  void Writing(long, long) override { peak = std::max<int64_t>(peak, platform::heap().Used()); }
  std::vector<std::string> lines;
  int64_t peak = 0;
};

// The fixture folder is made once for all the tests of this file.
class MusicFolderTest : public vytest::TempDirTest {
 protected:
  static void SetUpTestSuite() {
    folder_ = new fs::path(fs::temp_directory_path() / ("vymusic-" + std::to_string(getpid())));
    fs::remove_all(*folder_);
    made_ = vytest::MakeMusicFolder(*folder_, why_);
  }
  static void TearDownTestSuite() {
    fs::remove_all(*folder_);
    delete folder_;
  }
  void SetUp() override {
    TempDirTest::SetUp();
    if (!made_) GTEST_SKIP() << "no music folder: " << why_;
  }
  library::ImportResult Import(const fs::path& dir, std::string& bytes, Recorder& notes,
                               library::ImportOptions options = {}) {
    StringOutput out;
    library::ImportResult r = library::ImportFolder(dir.string(), DefaultNames(), out, notes, options);
    bytes = out.bytes_;
    return r;
  }
  static fs::path* folder_;
  static bool made_;
  static std::string why_;
};

fs::path* MusicFolderTest::folder_ = nullptr;
bool MusicFolderTest::made_ = false;
std::string MusicFolderTest::why_;

// The catalog the fixture folder makes, line by line (code page 437: ö is
// \x94, é \x82): artists by name, each with the style most of its songs'
// genres name; the discs of one album one release; "Various Artists" above
// the compilation's artists; Field Recordings from the files without tags.
const char* const kExpectedLines[] = {
    "Bj\x94rk", "7",
    "D\x82" "but", "1993", "2 1 5", " ", " ", " ", "3",
    "1", "Human Behaviour", "0 2 Bj\x94rk",
    "2", "Crying", "0 3 Bj\x94rk",
    "3", "Venus as a Boy", "0 4  ",
    "",
    "The Doubles", "2",
    "Twice", "0", "2 1 5", " ", " ", " ", "4",
    "1", "First of One", "0 1  ",
    "2", "Second of One", "0 2  ",
    "3", "First of Two", "0 3  ",
    "4", "A Title Far Too Long For The Sixty Characters A Song Title H", "0 4  ",
    "",
    "Unknown Artist", "1",
    "Field Recordings", "0", "3 1 5", " ", " ", " ", "2",
    "1", "2 rain", "0 1  ",
    "2", "10 wind", "0 3  ",
    "",
    "Various Artists", "11",
    "Caf\x82 del Mar", "2001", "2 1 5", " ", " ", " ", "3",
    "1", "Sous le soleil", "0 2 Tellier",
    "2", "Sunset", "0 5  ",
    "3", "Cinq ?", "3 5 Dupont",
};

std::string ExpectedCatalog() {
  std::string bytes;
  for (const char* line : kExpectedLines) bytes += std::string(line) + "\r\n";
  return bytes;
}

TEST_F(MusicFolderTest, TheFolderBecomesTheExpectedCatalogWithItsNotes) {
  std::string bytes;
  Recorder notes;
  library::ImportResult r = Import(*folder_, bytes, notes);
  ASSERT_EQ(r.end, library::ImportEnd::kWritten);
  EXPECT_EQ(bytes, ExpectedCatalog());
  const std::string f = folder_->string();
  const std::vector<std::string> expected = {
      f + "/Broken/broken.flac: skipped: damaged: not a readable FLAC file",
      f + "/Compilations/Caf\xC3\xA9 del Mar/3 Cinq euros.wma: note: Title: characters code page 437 lacks became ?",
      f + "/Field Recordings/2 rain.wav: note: no tags: a song of the release \"Field Recordings\"",
      f + "/Field Recordings/10 wind.wav: note: no tags: a song of the release \"Field Recordings\"",
      f + "/The Doubles/Twice/CD2/b.mp3: note: Title cut to 60 characters",
  };
  EXPECT_EQ(notes.lines, expected);
  // The hidden file and the text file are no files of the folder's music.
  EXPECT_EQ(r.files, 13);
  EXPECT_EQ(r.skipped, 1);
  EXPECT_EQ(r.untagged, 2);
  EXPECT_EQ(r.notes, 5);
  EXPECT_EQ(r.artists, 4);
  EXPECT_EQ(r.releases, 4);
  EXPECT_EQ(r.songs, 12);
  EXPECT_EQ(r.unmappedGenres, 1);
  EXPECT_EQ(r.unmappedExamples, std::vector<std::string>{"Chill-out"});
  // The records went back to the heap.
  EXPECT_EQ(platform::heap().Used(), 0);
}

// A folder whose genres no default style is named by: each artist takes the
// style its genre belongs to, and only the genre of no style's family is
// counted as one that found none (its artist then takes the first style).
TEST_F(MusicFolderTest, GenresTakeTheStylesTheyBelongTo) {
  const fs::path genres = dir_ / "genres";
  std::string why;
  ASSERT_TRUE(vytest::MakeGenreFolder(genres, why)) << why;
  std::string bytes;
  Recorder notes;
  library::ImportResult r = Import(genres, bytes, notes);
  ASSERT_EQ(r.end, library::ImportEnd::kWritten);
  // Heavy Metal twice, Jazz twice, Classical, Clssc. Rock, Alternative, Jazz
  // and, for Trip-Hop, Pop/Rock.
  const int expected[9] = {2, 2, 11, 11, 8, 4, 7, 11, 1};
  for (int i = 0; i < 9; ++i) {
    const std::string head = "Artist " + std::to_string(i + 1) + "\r\n";
    const size_t at = bytes.find(head);
    ASSERT_NE(at, std::string::npos) << head;
    EXPECT_EQ(bytes.substr(at + head.size(), bytes.find("\r\n", at + head.size()) - at - head.size()),
              std::to_string(expected[i]))
        << vytest::kFolderGenres[i];
  }
  EXPECT_EQ(r.unmappedGenres, 1);
  EXPECT_EQ(r.unmappedExamples, std::vector<std::string>{"Trip-Hop"});
}

// However small the sort's runs and however few it merges at a time, the
// catalog is the same; and only one release's records are ever held.
TEST_F(MusicFolderTest, SmallRunsMakeTheSameCatalogInTheRecordsOfOneRelease) {
  for (size_t runEntries : {1, 2, 5}) {
    SCOPED_TRACE(runEntries);
    library::ImportOptions options;
    options.sort.runEntries = runEntries;
    options.sort.fanIn = 2;
    options.sort.spoolDir = dir_.string();
    std::string bytes;
    Recorder notes;
    ASSERT_EQ(Import(*folder_, bytes, notes, options).end, library::ImportEnd::kWritten);
    EXPECT_EQ(bytes, ExpectedCatalog());
    EXPECT_LE(notes.peak, catalog::kReleaseRecSize + 4 * catalog::kSongRecSize);
    EXPECT_GT(notes.peak, 0);
  }
  // The spool is gone with the import.
  EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(MusicFolderTest, WhatCannotBeDoneIsToldAndNothingIsWritten) {
  std::string bytes;
  Recorder notes;
  // A heap without room for a release.
  {
    platform::HeadlessMachine small(catalog::kRecordReserve + 100);
    library::ImportResult r = Import(*folder_, bytes, notes);
    EXPECT_EQ(r.end, library::ImportEnd::kNoMemory);
  }
  // A sort that must spool to a folder that is not there.
  library::ImportOptions options;
  options.sort.runEntries = 2;
  options.sort.spoolDir = (dir_ / "gone").string();
  library::ImportResult r = Import(*folder_, bytes, notes, options);
  EXPECT_EQ(r.end, library::ImportEnd::kSpoolFailed);
  EXPECT_EQ(r.error, ENOENT);
  EXPECT_EQ(bytes, "");
  // No folder, and a folder of no music.
  r = Import(dir_ / "nowhere", bytes, notes);
  EXPECT_EQ(r.end, library::ImportEnd::kNoFolder);
  EXPECT_EQ(r.error, ENOENT);
  r = Import(*folder_ / "Broken", bytes, notes);
  EXPECT_EQ(r.end, library::ImportEnd::kNoAudio);
  EXPECT_EQ(r.files, 1);
  EXPECT_EQ(bytes, "");
}

// Every kind of file is read with its tags and its audio's length.
TEST_F(MusicFolderTest, EveryKindOfFileIsRead) {
  struct {
    const char* file;
    const char* title;
    long seconds;
  } cases[] = {
      {"Björk/Début/01 Human Behaviour.flac", "Human Behaviour", 2},
      {"Björk/Début/02 Crying.mp3", "Crying", 3},
      {"Björk/Début/03 Venus as a Boy.ogg", "Venus as a Boy", 4},
      {"Compilations/Café del Mar/1 Sous le soleil.opus", "Sous le soleil", 2},
      {"Compilations/Café del Mar/2 Sunset.m4a", "Sunset", 5},
      {"Compilations/Café del Mar/3 Cinq euros.wma", "Cinq \xE2\x82\xAC", 185},
      {"The Doubles/Twice/CD1/b.wav", "Second of One", 2},
      {"The Doubles/Twice/CD2/a.aiff", "First of Two", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    library::TrackTags tags;
    ASSERT_EQ(library::ReadTrackFile((*folder_ / fs::u8path(c.file)).string(), tags).outcome, library::TagRead::kRead);
    EXPECT_TRUE(tags.hasTags);
    EXPECT_EQ(tags.title, c.title);
    EXPECT_EQ((tags.lengthMs + 500) / 1000, c.seconds);
  }
  library::TrackTags tags;
  ASSERT_EQ(library::ReadTrackFile((*folder_ / "The Doubles/Twice/CD2/a.aiff").string(), tags).outcome,
            library::TagRead::kRead);
  EXPECT_EQ(tags.disc, 2u);
  EXPECT_EQ(tags.track, 1u);
  ASSERT_EQ(library::ReadTrackFile((*folder_ / fs::u8path("Compilations/Café del Mar/2 Sunset.m4a")).string(), tags)
                .outcome,
            library::TagRead::kRead);
  EXPECT_EQ(tags.albumArtist, "Various Artists");
  EXPECT_EQ(tags.artist, "Zo\xC3\xAB");
  EXPECT_TRUE(tags.compilation);
  ASSERT_EQ(library::ReadTrackFile((*folder_ / "Field Recordings/2 rain.wav").string(), tags).outcome,
            library::TagRead::kRead);
  EXPECT_FALSE(tags.hasTags);
}

// Bytes that are no file of their kind, and files that cannot be opened.
TEST(TrackTagsTest, DamagedAndUnreadableFilesSayWhy) {
  std::string junk;
  for (int i = 0; i < 4000; ++i) junk.push_back(static_cast<char>((i * 131) % 256));
  struct {
    std::string bytes, name;
    library::TagRead outcome;
    const char* text;
  } cases[] = {
      {"fLaC" + junk, "x.flac", library::TagRead::kDamaged, "damaged: not a readable FLAC file"},
      {"", "x.ogg", library::TagRead::kDamaged, "damaged: not a readable OGG file"},
      {junk, "x.mp3", library::TagRead::kNoAudio, "damaged: no audio found in it"},
      {junk, "x.wav", library::TagRead::kNoAudio, "damaged: no audio found in it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    library::TrackTags tags;
    EXPECT_EQ(library::ReadTrackBytes(c.bytes, c.name, tags).outcome, c.outcome);
    EXPECT_EQ(library::TagReadText({c.outcome, 0}, c.name), c.text);
  }
  library::TrackTags tags;
  library::TagReadResult r = library::ReadTrackFile("/nonexistent/x.mp3", tags);
  EXPECT_EQ(r.outcome, library::TagRead::kCannotOpen);
  EXPECT_EQ(library::TagReadText(r, "x.mp3"), "cannot read it: No such file or directory");
  EXPECT_EQ(library::ReadTrackFile("/tmp", tags).outcome, library::TagRead::kCannotOpen);
}

// A file TagLib would read without end (20 GiB of zeros under an MP3's
// name, a sparse file that takes no disk) is read no further than the bound
// and skipped as damaged; a file the kernel makes up is not read at all. In
// a child the alarm ends, so a read without end fails the test.
TEST(TrackTagsTest, AFileTooLargeToReadIsSkippedAfterTheBound) {
  const fs::path dir = fs::temp_directory_path() / ("vytags-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path big = dir / "big.mp3";
  { std::ofstream(big, std::ios::binary) << ""; }
  ASSERT_EQ(truncate(big.c_str(), 20LL << 30), 0);
  EXPECT_EXIT(
      {
        alarm(60);
        library::TrackTags tags;
        const library::TagReadResult r = library::ReadTrackFile(big.string(), tags);
        const library::TagReadResult made = library::ReadTrackFile("/proc/self/pagemap", tags);
        std::exit(r.outcome == library::TagRead::kTooMuch &&
                          library::TagReadText(r, "big.mp3") == "damaged: not readable within 32 MiB" &&
                          made.outcome == library::TagRead::kCannotOpen
                      ? 0
                      : 1);
      },
      ::testing::ExitedWithCode(0), "");
  fs::remove_all(dir);
}

TEST(TrackTagsTest, NamesAndNumbers) {
  for (const char* yes : {"a.mp3", "B.FLAC", "c.Ogg", "d.opus", "e.m4a", "f.wma", "g.wav", "h.aiff", "dir.x/i.aif"})
    EXPECT_TRUE(library::IsAudioFileName(yes)) << yes;
  for (const char* no : {"a.txt", "mp3", "a.mp3.part", "cover.jpg", "a.mod", "dir.mp3/x", ""})
    EXPECT_FALSE(library::IsAudioFileName(no)) << no;
  struct {
    const char* text;
    unsigned value;
  } numbers[] = {{"2/3", 2}, {" 12", 12}, {"", 0}, {"A", 0}, {"007", 7}, {"99999999999", 999999999}};
  for (const auto& n : numbers) EXPECT_EQ(library::LeadingNumber(n.text), n.value) << n.text;
}

library::TrackTags Tags(const char* title, const char* artist, const char* albumArtist, const char* album) {
  library::TrackTags t;
  t.hasTags = true;
  t.title = title;
  t.artist = artist;
  t.albumArtist = albumArtist;
  t.album = album;
  return t;
}

// How one file's tags map onto the catalog's fields.
TEST(TrackEntryTest, ArtistReleaseAndTitleFallBackInTurn) {
  library::StyleMatcher styles(DefaultNames().styles);
  std::vector<std::string> notes;
  auto note = [&](const std::string& t) { notes.push_back(t); };
  struct {
    library::TrackTags tags;
    const char* artist;
    const char* album;
    const char* title;
    bool byFolder;
  } cases[] = {
      {Tags("T", "A", "AA", "Al"), "AA", "Al", "T", false},
      {Tags("T", "A", "", "Al"), "A", "Al", "T", false},
      {Tags("T", "", "", "Al"), "Unknown Artist", "Al", "T", false},
      {library::TrackTags(), "Unknown Artist", "Live 1999", "01 Intro", true},
  };
  for (const auto& c : cases) {
    library::TrackEntry e = library::MakeTrackEntry(c.tags, "/m/Live 1999/01 Intro.mp3", "/m/Live 1999",
                                                    "01 Intro.mp3", styles, note);
    EXPECT_EQ(e.artist, c.artist);
    EXPECT_EQ(e.album, c.album);
    EXPECT_EQ(e.title, c.title);
    EXPECT_EQ(e.folderKey.empty(), !c.byFolder);
  }
  library::TrackTags compilation = Tags("T", "Someone", "", "Hits");
  compilation.compilation = true;
  compilation.year = 40000;  // no year a 16-bit field holds
  compilation.lengthMs = 61499;
  library::TrackEntry e = library::MakeTrackEntry(compilation, "/m/x.mp3", "/m", "x.mp3", styles, note);
  EXPECT_EQ(e.artist, "Various Artists");
  EXPECT_EQ(e.artistKey, "VARIOUS ARTISTS");
  EXPECT_EQ(e.year, 0);
  EXPECT_EQ(e.seconds, 61);
  EXPECT_TRUE(notes.empty());
  library::TrackTags long_ = Tags("", "", "", "Al");
  long_.title = std::string(70, 'x');
  long_.artist = std::string(40, 'y');
  e = library::MakeTrackEntry(long_, "/m/x.mp3", "/m", "x.mp3", styles, note);
  EXPECT_EQ(e.title, std::string(60, 'x'));
  EXPECT_EQ(e.artist, std::string(35, 'y'));
  EXPECT_EQ(notes, (std::vector<std::string>{"Artist cut to 35 characters", "Title cut to 60 characters"}));
}

}  // namespace
