#include "app/catalog_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/menu_dispatcher.h"
#include "catalog/catalog_file.h"
#include "catalog/records.h"
#include "config/program_config.h"
#include "platform/clock.h"
#include "platform/dos_file.h"
#include "platform/machine.h"
#include "state/app_state.h"
#include "support/screen_test.h"
#include "ui/field_table.h"
#include "ui/status_line.h"
#include "ui/window_kit.h"
#include "windows/artist_window.h"

namespace fs = std::filesystem;
using catalog::ArtistRec;
using catalog::ReleaseRec;
using catalog::SongRec;

namespace {

using Box = std::pair<std::string, std::string>;

// Strips blanks only, not tabs or line ends, which is enough for text cut from a fixed-width
// screen row.
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(' ');
  // Text of blanks alone has no first or last character to cut between; without this return,
  // substr would get npos as its start and throw.
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

// Scripted keys that also note every error box on screen when a key is read:
// the boxes close again before the load or save returns, and some come one
// after another.
class BoxWatchingKeyboard : public platform::ScriptedKeyboard {
 public:
  // The screen is looked at before the key is handed over, because that key closes the box. A box
  // is noted once per key read while it shows, so one that took two keys would appear twice.
  // Question boxes without "Error Message" at row 9, column 36 are not noted, though they use up
  // keys too.
  int ReadKey() override {
    platform::Screen& scr = platform::screen();
    if (scr.TextAt(9, 36, 13) == "Error Message")
      errors.emplace_back(Trim(scr.TextAt(12, 22, 40)), Trim(scr.TextAt(13, 22, 40)));
    // Once the script is used up the base class throws KeysExhausted, so an unexpected extra box
    // ends the command instead of hanging the test.
    return ScriptedKeyboard::ReadKey();
  }
  // Grows over the whole test; loops that run several cases clear it themselves, so that each case
  // sees its own boxes.
  std::vector<Box> errors;
};

// The catalog as text, every field of every record, for comparing whole
// catalogs with a readable difference.
std::string Describe(const ArtistRec* first) {
  // Brackets around the strings make blanks count: a padded track prints as [7 ] and an empty one
  // as [], which would look alike without them.
  std::string out;
  for (const ArtistRec* a = first; a; a = a->next) {
    out += "artist [" + a->name.str() + "] style " + std::to_string(a->styleIndex) + "\n";
    for (const ReleaseRec* r = a->firstRelease; r; r = r->next) {
      out += "  release [" + r->title.str() + "] " + std::to_string(r->year) + " type " +
             std::to_string(r->typeIndex) + " media " + std::to_string(r->mediaIndex) + " quality " +
             std::to_string(r->qualityIndex) + " [" + r->company.str() + "] [" +
             r->catalogNumber.str() + "] [" + r->producer.str() + "]\n";
      for (const SongRec* s = r->firstSong; s; s = s->next)
        out += "    song [" + s->track.str() + "] [" + s->title.str() + "] " +
               std::to_string(s->minutes) + ":" + std::to_string(s->seconds) + " [" +
               s->writer.str() + "]\n";
    }
  }
  return out;
}

// Gives null for an empty list, which AddArtist uses to tell that the new record must become the
// head.
ArtistRec* LastArtist(ArtistRec* a) {
  while (a && a->next) a = a->next;
  return a;
}

class CatalogFileTest : public vytest::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    // The same headless machine as the fixture's, with a keyboard that notes
    // the error boxes.
    auto keys = std::make_unique<BoxWatchingKeyboard>();
    auto speaker = std::make_unique<platform::RecordingSpeaker>();
    // The plain pointers must be taken before the moves below, which leave both unique_ptrs empty.
    keys_ = keys.get();
    speaker_ = speaker.get();
    platform::InstallMachine(std::make_unique<platform::Machine>(
        std::move(keys), std::move(speaker), std::make_unique<platform::FixedClock>()));
    // Tests switch backups off in the shared configuration, so the defaults come back here. The
    // colours are computed from the configuration, and the windows are set up after both.
    config::SetDefaultConfig();
    config::ComputeColorAttrs();
    ui::InitWindows();
    artists::BuildArtistFields(s_.artistForm);
    // A date well away from the fixed clock's 1995 lets a test tell whether a save has moved
    // lastUpdate or left it alone.
    s_.lastUpdate = {1990, 3, 4, 5, 6, 7};
    app::NewCatalog(s_.firstArtist, s_.artistColumn, s_.artistRow, s_.lastUpdate,
                        s_.artistForm);
  }

  void TearDown() override {
    platform::dos::InjectWriteFailureAfter(-1);
    platform::dos::InjectReadFailureAfter(-1);
    platform::dos::InjectReadEventAfter(-1, nullptr);
    catalog::FreeCatalog(s_.firstArtist);
    TempDirTest::TearDown();
  }

  BoxWatchingKeyboard& keys() { return *keys_; }
  const std::vector<Box>& Errors() const { return keys_->errors; }

  // Answers the file prompt with `name` and each box with a key.
  void Load(const std::string& name, int boxes = 0) {
    s_.catalogFileName = "";  // the prompt would offer it in front of the name typed
    // The whole script is queued before the command starts, since LoadCatalog does not return
    // until its prompt and boxes have been answered.
    keys().Text(name).Enter();
    for (int i = 0; i < boxes; ++i) keys().Enter();
    app::LoadCatalog(s_);
    // Together with KeysExhausted this pins the number of keys exactly: too few boxes leave keys
    // pending, too many run the script dry.
    EXPECT_EQ(keys().Pending(), 0u) << "fewer boxes than expected";
  }
  void Save(const std::string& name, int boxes = 0) {
    s_.catalogFileName = "";  // the prompt would offer it in front of the name typed
    keys().Text(name).Enter();
    for (int i = 0; i < boxes; ++i) keys().Enter();
    app::SaveCatalog(s_);
    EXPECT_EQ(keys().Pending(), 0u) << "fewer boxes than expected";
  }
  // Copies the data file under one fixed name and overwrites the last copy, so a loop can go
  // through many fixtures in the same directory.
  void LoadFixture(const std::string& fixture, int boxes = 0) {
    fs::copy_file(vytest::DataPath("catalog/" + fixture), dir_ / "CASE.VYD",
                  fs::copy_options::overwrite_existing);
    Load("CASE", boxes);
  }

  // Appends at the end, because the order of the list is the order in the file. The record then
  // belongs to the catalog and is freed with it, so the returned pointer must not be used after a
  // load that replaces the catalog.
  ArtistRec* AddArtist(const std::string& name, int style) {
    ArtistRec* a = catalog::NewArtist();
    a->name = name;
    a->styleIndex = static_cast<int16_t>(style);
    if (ArtistRec* last = LastArtist(s_.firstArtist))
      last->next = a;
    else
      s_.firstArtist = a;
    return a;
  }
  static ReleaseRec* AddRelease(ArtistRec* a, const std::string& title, int year, int type, int media,
                                int quality, const std::string& company, const std::string& catNo,
                                const std::string& producer) {
    ReleaseRec* r = catalog::NewRelease();
    r->title = title;
    r->year = static_cast<int16_t>(year);
    r->typeIndex = static_cast<int16_t>(type);
    r->mediaIndex = static_cast<int16_t>(media);
    r->qualityIndex = static_cast<int16_t>(quality);
    r->company = company;
    r->catalogNumber = catNo;
    r->producer = producer;
    // Walking the links rather than the records needs no special case for the first release: with
    // none yet, link still points at firstRelease and the new record lands there.
    ReleaseRec** link = &a->firstRelease;
    while (*link) link = &(*link)->next;
    *link = r;
    return r;
  }
  // Appends as AddRelease does, so songs keep the order of the calls. The numbers are narrowed to
  // 16 bits, so callers must stay within -32768 to 32767.
  static void AddSong(ReleaseRec* r, const std::string& track, const std::string& title, int minutes,
                      int seconds, const std::string& writer) {
    SongRec* s = catalog::NewSong();
    s->track = track;
    s->title = title;
    s->minutes = static_cast<int16_t>(minutes);
    s->seconds = static_cast<int16_t>(seconds);
    s->writer = writer;
    SongRec** link = &r->firstSong;
    while (*link) link = &(*link)->next;
    *link = s;
  }

  // The catalog whose file is tests/data/catalog/grammar.VYD.
  void BuildGrammarCatalog() {
    // Values and order here must match the stored file byte for byte; a change to one needs the
    // same change to the other. The middle artist has no releases and the third has no name, so
    // both shapes are covered.
    ArtistRec* band = AddArtist("The Band", 1);
    ReleaseRec* first =
        AddRelease(band, "First Album", 1995, 1, 1, 3, "Label Co", "ABC-123", "Some Producer");
    AddSong(first, "1", "Opening Song", 3, 45, "A. Writer");
    AddSong(first, "2", "Second Song", 4, 5, "A. Writer");
    AddArtist("Other Artist", 7);
    ArtistRec* unnamed = AddArtist("", 11);
    AddRelease(unnamed, "", -1, 3, 5, 5, "", "", "");
    ReleaseRec* last = AddRelease(unnamed, "Last", 0, 2, 4, 1, " ", " ", " ");
    AddSong(last, "", "", 0, 0, "");
    AddSong(last, "AB", "Lead Blank", 12, 7, " X");
  }

  // A catalog of every kind of value a file must carry back unchanged.
  void BuildRichCatalog() {
    // The repeated letters fill their fields exactly: 35 for the artist and writer, 50 for the
    // release title and producer, 15 for the company, 10 for the catalog number, 60 for the song
    // title. One character more would be cut on reading and the round trip would differ.
    ArtistRec* a = AddArtist(std::string(35, 'N'), 11);
    ReleaseRec* r = AddRelease(a, std::string(50, 'T'), 32767, 3, 5, 5, std::string(15, 'C'),
                               std::string(10, 'K'), std::string(50, 'P'));
    AddSong(r, "A1", std::string(60, 'S'), -32768, 59, std::string(35, 'W'));
    // Blanks at the start and end must come back too, so a reader that trimmed the track, title or
    // writer would fail here.
    AddSong(r, "  ", "  padded  ", 0, 0, "  two leading");
    AddSong(r, "", "", 12, 3, "");
    // Year -1 and index 0 check that numbers below the usual choices pass through the file
    // unchanged.
    AddRelease(a, "No Songs", -1, 0, 0, 0, "", "", "");
    ArtistRec* b = AddArtist("", 0);
    AddSong(AddRelease(b, "", 1, 2, 3, 4, "", "", ""), "01", "Untitled", 1, 1, "W");
    ArtistRec* c = AddArtist("Third", 4);
    ReleaseRec* t = AddRelease(c, "Third Album", 1970, 1, 3, 2, "Co", "X-1", "Prod");
    AddSong(t, "B2", "Song", 5, 30, "Writer");
  }

  // Reads the modified marker off the screen, so a test sees what the user would see and not some
  // flag in memory.
  bool MarkerOn() { return TextAt(23, 1, 17) == "Database Modified"; }

  AppState s_;
  BoxWatchingKeyboard* keys_ = nullptr;
  platform::RecordingSpeaker* speaker_ = nullptr;
};

// ---------------------------------------------------------------------------
// Saving

TEST_F(CatalogFileTest, SaveWritesTheGrammarByteForByte) {
  BuildGrammarCatalog();
  Save("GRAMMAR");
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(ReadFile(dir_ / "GRAMMAR.VYD"), ReadFile(vytest::DataPath("catalog/grammar.VYD")));
  // The empty release title went out as a blank and stays one in memory.
  EXPECT_EQ(s_.firstArtist->next->next->firstRelease->title, " ");
  // No first version, so no backup.
  EXPECT_FALSE(fs::exists(dir_ / "GRAMMAR.VYB"));
}

TEST_F(CatalogFileTest, SaveThenOpenGivesTheSameCatalog) {
  BuildRichCatalog();
  Save("RICH");
  ASSERT_TRUE(Errors().empty());
  // Taken after the save, not before: saving turns an empty release title into a blank, so a
  // description from before would differ from what is read back.
  std::string saved = Describe(s_.firstArtist);
  ASSERT_NE(saved.find("release [ ]"), std::string::npos);  // the empty title, now a blank

  Load("RICH");
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(Describe(s_.firstArtist), saved);
  EXPECT_EQ(s_.catalogFileName, "RICH");
}

TEST_F(CatalogFileTest, SavingAnEmptyCatalogWritesAnEmptyFileThatOpensEmpty) {
  Save("EMPTY");
  ASSERT_TRUE(fs::exists(dir_ / "EMPTY.VYD"));
  EXPECT_EQ(fs::file_size(dir_ / "EMPTY.VYD"), 0u);

  // An old artist and a lit marker are put in place first; otherwise an empty list and a dark
  // marker would prove nothing about the load.
  AddArtist("Old", 1);
  ui::ShowCatalogModified(true);
  Load("EMPTY");
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(s_.firstArtist, nullptr);
  EXPECT_EQ(s_.currentArtist, nullptr);
  EXPECT_FALSE(MarkerOn());
}

TEST_F(CatalogFileTest, SuccessfulSaveSetsTodayClearsTheMarkerAndShowsProgress) {
  AddArtist("One", 1);
  AddArtist("Two", 2);
  AddArtist("Three", 3);
  ui::ShowCatalogModified(true);
  s_.catalogFileName = "KEEP";
  keys().Text("X").Enter();  // the prompt offers KEEP: the file is XKEEP
  // Called directly because the Save helper clears catalogFileName, and this test needs the prompt
  // to offer it.
  app::SaveCatalog(s_);

  EXPECT_TRUE(fs::exists(dir_ / "XKEEP.VYD"));
  EXPECT_EQ(s_.catalogFileName, "KEEP");  // the name typed for a save is not kept
  platform::DateTime expected{1995, 12, 21, 5, 6, 7};  // today's date, the time as it was
  EXPECT_EQ(s_.lastUpdate, expected);
  std::string date = platform::FormatDate(s_.lastUpdate);
  EXPECT_EQ(TextAt(4, 53, static_cast<int>(date.size())), date);
  EXPECT_FALSE(MarkerOn());
  std::string progress = ui::ProgressText(3, 3);
  EXPECT_EQ(TextAt(2, 1, static_cast<int>(progress.size())), progress);
  // Three artists turned the spinner to its third character.
  EXPECT_EQ(TextAt(25, 30, 16), std::string("Saving File... ") + ui::SpinnerChar(3));
}

// A name of blanks, or none, writes no hidden ".VYD": nothing is saved and
// the catalog stays marked as unsaved.
TEST_F(CatalogFileTest, ABlankNameSavesNothing) {
  AddArtist("One", 1);
  for (const std::string typed : {"", "   "}) {
    SCOPED_TRACE("'" + typed + "'");
    ui::ShowCatalogModified(true);
    Save(typed);
    EXPECT_TRUE(fs::is_empty(dir_)) << "a file was written";
    EXPECT_TRUE(MarkerOn());
    EXPECT_TRUE(Errors().empty());
  }
}

TEST_F(CatalogFileTest, SaveFromTheReleaseWindowLeavesTheArtistHeaderAlone) {
  AddArtist("One", 1);
  // In this mode the 17 columns where the artist window shows its date belong to another window.
  // The save must still move lastUpdate to 1995, but may not draw the date there.
  s_.windowMode = kReleaseWindowMode;
  std::string before = TextAt(4, 53, 17);
  Save("REL");
  EXPECT_EQ(s_.lastUpdate.year, 1995);
  EXPECT_EQ(TextAt(4, 53, 17), before);
}

TEST_F(CatalogFileTest, BackupKeepsThePreviousVersion) {
  AddArtist("First", 1);
  Save("DEMO");
  std::string v1 = ReadFile(dir_ / "DEMO.VYD");
  EXPECT_FALSE(fs::exists(dir_ / "DEMO.VYB"));

  // Each save turns the file it replaces into the backup, so after the second save the backup
  // holds version one, and after the third it holds version two.
  AddArtist("Second", 2);
  Save("DEMO");
  std::string v2 = ReadFile(dir_ / "DEMO.VYD");
  EXPECT_NE(v1, v2);
  EXPECT_EQ(ReadFile(dir_ / "DEMO.VYB"), v1);

  AddArtist("Third", 3);
  Save("DEMO");
  EXPECT_EQ(ReadFile(dir_ / "DEMO.VYB"), v2);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(CatalogFileTest, WithBackupsOffNoBackupIsMadeOrRemoved) {
  config::Config().backupCatalog = false;
  AddArtist("First", 1);
  Save("DEMO");
  AddArtist("Second", 2);
  Save("DEMO");
  EXPECT_FALSE(fs::exists(dir_ / "DEMO.VYB"));

  // Planting a backup with known text shows that the setting means hands off: the save neither
  // refreshes the existing file nor deletes it.
  WriteFile(dir_ / "DEMO.VYB", "old backup\r\n");
  Save("DEMO");
  EXPECT_EQ(ReadFile(dir_ / "DEMO.VYB"), "old backup\r\n");
  EXPECT_TRUE(Errors().empty());
}

TEST_F(CatalogFileTest, WriteFailureHalfWayLeavesThePreviousFileWhole) {
  for (bool backups : {true, false}) {
    SCOPED_TRACE(backups ? "backups on" : "backups off");
    fs::remove(dir_ / "DEMO.VYD");
    fs::remove(dir_ / "DEMO.VYB");
    keys_->errors.clear();
    config::Config().backupCatalog = backups;
    // AddArtist walks from firstArtist, so freeing has to leave that pointer null before the
    // catalog is built again.
    catalog::FreeCatalog(s_.firstArtist);
    BuildRichCatalog();
    Save("DEMO");
    const std::string old = ReadFile(dir_ / "DEMO.VYD");

    BuildGrammarCatalog();  // appended: the new file is longer than the old one
    ui::ShowCatalogModified(true);
    s_.lastUpdate = {1990, 3, 4, 5, 6, 7};
    // A backup that has to be copied writes the old file first; either way
    // the catalog fails past its half.
    long long copy = backups ? static_cast<long long>(old.size()) : 0;
    // With an old file of 400 bytes and backups on, the limit is 600: 400 go into the backup and
    // the catalog breaks off after 200. With backups off it is 200. The new catalog is longer than
    // the old, so the limit is sure to be reached.
    platform::dos::InjectWriteFailureAfter(copy + static_cast<long long>(old.size()) / 2);
    Save("DEMO", 1);
    // Must be off again before the next round, whose first save has to succeed.
    platform::dos::InjectWriteFailureAfter(-1);

    EXPECT_EQ(Errors(), (std::vector<Box>{{"Drive Full or Write Protected.", "Database NOT Saved."}}));
    EXPECT_EQ(ReadFile(dir_ / "DEMO.VYD"), old);
    if (backups)
      EXPECT_EQ(ReadFile(dir_ / "DEMO.VYB"), old);
    else
      EXPECT_FALSE(fs::exists(dir_ / "DEMO.VYB"));
    // The changes exist in memory only, so the marker stays lit and the date of the last update
    // stays as it was.
    EXPECT_TRUE(MarkerOn());
    EXPECT_EQ(s_.lastUpdate, (platform::DateTime{1990, 3, 4, 5, 6, 7}));
    // Nothing half-written is left beside the catalog.
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename().string());
    std::set<std::string> expected = {"DEMO.VYD"};
    if (backups) expected.insert("DEMO.VYB");
    EXPECT_EQ(names, expected);
  }
}

TEST_F(CatalogFileTest, CatalogFileThatCannotBeCreatedIsReported) {
  // A directory under the catalog's name makes creating the file fail whatever rights the test
  // runs with, which a read-only file would not do for root.
  fs::create_directory(dir_ / "DEMO.VYD");
  AddArtist("One", 1);
  ui::ShowCatalogModified(true);
  Save("DEMO", 1);
  EXPECT_EQ(Errors(),
            (std::vector<Box>{{"File or Drive is Write Protected.", "Database NOT Saved."}}));
  EXPECT_TRUE(MarkerOn());
  EXPECT_EQ(s_.lastUpdate.year, 1990);
  EXPECT_FALSE(fs::exists(dir_ / "DEMO.VYB"));
}

TEST_F(CatalogFileTest, BackupThatCannotBeWrittenIsReportedAndTheSaveGoesOn) {
  AddArtist("One", 1);
  Save("DEMO");
  fs::create_directory(dir_ / "DEMO.VYB");  // no file can take the backup's name
  AddArtist("Two", 2);
  ui::ShowCatalogModified(true);
  Save("DEMO", 1);
  EXPECT_EQ(Errors(), (std::vector<Box>{{"Can't write to Backup File!", "Backup NOT Saved."}}));
  // Also shows the layout: name, style number, then an empty line between artists but none after
  // the last.
  EXPECT_EQ(ReadFile(dir_ / "DEMO.VYD"), "One\r\n1\r\n\r\nTwo\r\n2\r\n");
  EXPECT_FALSE(MarkerOn());
}

// ---------------------------------------------------------------------------
// Opening

TEST_F(CatalogFileTest, MissingFileKeepsTheCurrentCatalogAndWindow) {
  ArtistRec* a = AddArtist("Kept", 1);
  AddRelease(a, "Kept Album", 1990, 1, 1, 1, "Co", "K-1", "P");
  s_.currentArtist = a;
  s_.currentRelease = a->firstRelease;
  s_.artistColumn = 2;
  ui::ShowCatalogModified(true);
  std::string catalogBefore = Describe(s_.firstArtist);
  std::string screenBefore = Dump();

  Load("NOPE", 1);
  EXPECT_EQ(Errors(), (std::vector<Box>{{"File Not Found!", "Returning to Current Database."}}));
  // Compares addresses, not contents: the very same records must survive, since the current artist
  // and release still point into them.
  EXPECT_EQ(s_.firstArtist, a);
  EXPECT_EQ(s_.currentArtist, a);
  EXPECT_EQ(s_.currentRelease, a->firstRelease);
  EXPECT_EQ(s_.artistColumn, 2);
  EXPECT_EQ(Describe(s_.firstArtist), catalogBefore);
  EXPECT_EQ(s_.lastUpdate, (platform::DateTime{1990, 3, 4, 5, 6, 7}));
  // The prompt has gone; only the message area and the file name differ.
  std::string screenAfter = Dump();
  for (int row : {25}) {
    // A dumped row takes 81 characters, 80 columns and a line end, so row 25 starts at 24 * 81 =
    // 1944. Blanking the same 80 characters in both dumps leaves the rest to be compared exactly.
    screenBefore.replace(static_cast<size_t>(row - 1) * 81, 80, std::string(80, ' '));
    screenAfter.replace(static_cast<size_t>(row - 1) * 81, 80, std::string(80, ' '));
  }
  EXPECT_EQ(screenAfter, screenBefore);
  EXPECT_TRUE(MarkerOn());
}

// A name that is no ordinary file is refused like a missing one: nothing
// waits for a FIFO's writer, and saving over one is refused.
TEST_F(CatalogFileTest, FifoIsRefusedLikeAMissingFile) {
  ASSERT_EQ(mkfifo((dir_ / "PIPE.VYD").c_str(), 0644), 0);
  ArtistRec* a = AddArtist("Kept", 1);
  Load("PIPE", 1);
  EXPECT_EQ(Errors(), (std::vector<Box>{{"File Not Found!", "Returning to Current Database."}}));
  EXPECT_EQ(s_.firstArtist, a);
  keys_->errors.clear();
  Save("PIPE", 1);
  EXPECT_EQ(Errors(),
            (std::vector<Box>{{"File or Drive is Write Protected.", "Database NOT Saved."}}));
}

// A file the disk fails to give, or that another program writes to all the
// while it is read, is told in a box and nothing of it is taken: the catalog
// in memory, its name, its date, its mark, its window and the heap stay as
// they were, and a save afterwards writes that catalog under its own name,
// never over the file. A file written to once meanwhile is read again and
// taken whole, as its new version.
TEST_F(CatalogFileTest, AFileThatCannotBeReadAsItIsOnDiskLeavesTheCatalogAsItWas) {
  BuildRichCatalog();
  Save("KEPT");
  catalog::FreeCatalog(s_.firstArtist);
  Load("KEPT");
  ASSERT_TRUE(Errors().empty());
  const std::string kept = Describe(s_.firstArtist);
  const std::string keptBytes = ReadFile(dir_ / "KEPT.VYD");
  // As the menu leaves it: the first page drawn, a cell of the third column current.
  s_.artistColumn = 3;
  ui::DrawActiveFieldLabel(s_.artistForm, s_.artistColumn);
  artists::DrawArtistPage(s_.firstArtist, s_.artistPage, s_.artistForm);
  artists::DrawCurrentCell(s_, true);
  ui::ShowCatalogModified(true);
  const platform::DateTime keptDate = s_.lastUpdate;

  // Another catalog, of more than one block and within the heap, and a
  // second version of it.
  std::string other, newer;
  for (int a = 0; a < 300; ++a) {
    const std::string artist = (a ? "\r\n" : "") + std::string("Artist ") + std::to_string(a) + "\r\n2\r\n";
    const std::string release = "Album\r\n1999\r\n1 1 1\r\nCo\r\nC-1\r\nP\r\n12\r\n";
    std::string songs, tunes;
    for (int t = 10; t < 22; ++t) {
      songs += std::to_string(t) + "\r\nSong\r\n3 4 W\r\n";
      tunes += std::to_string(t) + "\r\nTune\r\n3 4 W\r\n";
    }
    other += artist + release + songs;
    newer += artist + release + tunes;
  }
  WriteFile(dir_ / "OTHER.VYD", other);
  auto rewrite = [this](const std::string& bytes) {
    FILE* f = fopen((dir_ / "OTHER.VYD").c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
  };
  std::function<void()> always = [&] {
    rewrite(other);
    platform::dos::InjectReadEventAfter(static_cast<long long>(other.size() / 2), always);
  };

  const struct {
    const char* what;
    std::function<void()> fault;
    Box box;
  } cases[] = {
      {"the disk fails at the first byte", [] { platform::dos::InjectReadFailureAfter(0); },
       {"Disk Read Error!", "Returning to Current Database."}},
      {"the disk fails half-way",
       [&] { platform::dos::InjectReadFailureAfter(static_cast<long long>(other.size() / 2)); },
       {"Disk Read Error!", "Returning to Current Database."}},
      {"written to all the while",
       [&] { platform::dos::InjectReadEventAfter(static_cast<long long>(other.size() / 2), always); },
       {"File Changed While Reading!", "Returning to Current Database."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    keys_->errors.clear();
    const std::string screenBefore = Dump();
    const int64_t heapBefore = platform::heap().Used();
    c.fault();
    keys().Enter();
    EXPECT_FALSE(app::OpenCatalogNamed(s_, "OTHER"));
    platform::dos::InjectReadFailureAfter(-1);
    platform::dos::InjectReadEventAfter(-1, nullptr);
    EXPECT_EQ(keys().Pending(), 0u);
    EXPECT_EQ(Errors(), (std::vector<Box>{c.box}));
    EXPECT_EQ(Describe(s_.firstArtist), kept);
    EXPECT_EQ(s_.catalogFileName, "KEPT");
    EXPECT_EQ(s_.lastUpdate, keptDate);
    EXPECT_EQ(s_.artistColumn, 3);
    EXPECT_EQ(platform::heap().Used(), heapBefore);
    EXPECT_TRUE(MarkerOn());
    EXPECT_TRUE(fs::exists(dir_ / "KEPT.VYK"));
    EXPECT_FALSE(fs::exists(dir_ / "OTHER.VYK"));
    // Only the status row differs.
    std::string screenAfter = Dump();
    screenAfter.replace(24 * 81, 80, std::string(80, ' '));
    std::string expected = screenBefore;
    expected.replace(24 * 81, 80, std::string(80, ' '));
    EXPECT_EQ(screenAfter, expected);
    rewrite(other);
  }
  // Saved, the catalog goes under its own name; the file that could not be
  // read is as it was.
  keys().Enter();
  app::SaveCatalog(s_);
  EXPECT_EQ(ReadFile(dir_ / "KEPT.VYD"), keptBytes);
  EXPECT_EQ(ReadFile(dir_ / "OTHER.VYD"), other);

  // Written to once while it is read: read again, the new version whole.
  keys_->errors.clear();
  platform::dos::InjectReadEventAfter(static_cast<long long>(other.size() / 2), [&] { rewrite(newer); });
  EXPECT_TRUE(app::OpenCatalogNamed(s_, "OTHER"));
  platform::dos::InjectReadEventAfter(-1, nullptr);
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(s_.catalogFileName, "OTHER");
  EXPECT_TRUE(catalog::CatalogBytes(s_.firstArtist) == newer);
  EXPECT_TRUE(fs::exists(dir_ / "OTHER.VYK"));
}

TEST_F(CatalogFileTest, LoadReplacesTheCatalogAndLeavesNoLinkIntoTheOldOne) {
  BuildGrammarCatalog();
  Save("GRAMMAR");
  catalog::FreeCatalog(s_.firstArtist);

  ArtistRec* old = AddArtist("Old", 1);
  ReleaseRec* oldRelease = AddRelease(old, "Old Album", 1980, 1, 1, 1, "Co", "O-1", "P");
  AddSong(oldRelease, "01", "Old Song", 1, 2, "W");
  // These positions are all set away from their starting values, so each check after the load
  // proves a reset. A pointer left over would refer to a freed record.
  s_.pageTopArtist = old;
  s_.currentArtist = old;
  s_.currentRelease = oldRelease;
  s_.currentSong = oldRelease->firstSong;
  s_.artistPage = 3;
  s_.artistRow = 5;
  s_.artistColumn = 2;
  ui::ShowCatalogModified(true);

  // A known time stamp for the file.
  struct timeval times[2] = {{820000000, 0}, {820000000, 0}};
  // The date of a loaded catalog comes from the file's modification time, so that time has to be
  // fixed for the comparison with FromUnixTime.
  ASSERT_EQ(utimes((dir_ / "GRAMMAR.VYD").c_str(), times), 0);

  Load("GRAMMAR");
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(s_.pageTopArtist, nullptr);
  EXPECT_EQ(s_.currentArtist, s_.firstArtist);
  EXPECT_EQ(s_.currentRelease, nullptr);
  EXPECT_EQ(s_.currentSong, nullptr);
  EXPECT_EQ(s_.artistPage, 1);
  EXPECT_EQ(s_.artistRow, 1);
  EXPECT_EQ(s_.artistColumn, 1);
  EXPECT_EQ(s_.lastUpdate, platform::FromUnixTime(820000000));
  EXPECT_FALSE(MarkerOn());
  EXPECT_EQ(s_.catalogFileName, "GRAMMAR");
  ASSERT_EQ(catalog::CountArtists(s_.firstArtist), 3);
  EXPECT_EQ(s_.firstArtist->name, "The Band");
  // The grammar catalog was built with track "1"; reading pads it to two characters.
  EXPECT_EQ(s_.firstArtist->firstRelease->firstSong->track, "1 ");
  EXPECT_EQ(s_.firstArtist->next->firstRelease, nullptr);
  EXPECT_EQ(s_.firstArtist->next->next->name, "");
  EXPECT_EQ(s_.firstArtist->next->next->firstRelease->title, " ");
}

TEST_F(CatalogFileTest, ReadingRules) {
  struct Case {
    const char* fixture;
    std::string expected;  // Describe() of what is read
  };
  const std::string n35(35, 'N'), t50(50, 'T'), c15(15, 'C'), k10(10, 'K'), p50(50, 'P');
  const std::string s60(60, 'S'), w35(35, 'W');
  // The expected text is the whole catalog, so a stray extra record fails as well. In the writer
  // cases, "3:45" followed by two blanks gives [ A. Writer]: the first blank separates and the
  // second stays in the name.
  const Case cases[] = {
      // A one-character track gets a blank, longer ones are cut to two.
      {"tracks.VYD",
       "artist [Tracks] style 2\n"
       "  release [R] 1990 type 1 media 1 quality 1 [Co] [C-1] [P]\n"
       "    song [7 ] [One] 1:0 [W]\n"
       "    song [12] [Two] 2:0 [W]\n"
       "    song [AB] [Three] 3:0 [W]\n"
       "    song [] [Four] 4:0 [W]\n"},
      // One separator after the seconds; the rest is the writer.
      {"writer.VYD",
       "artist [Writers] style 1\n"
       "  release [R] 1990 type 1 media 1 quality 1 [Co] [C-1] [P]\n"
       "    song [01] [Two blanks] 3:45 [ A. Writer]\n"
       "    song [02] [Ends after seconds] 4:5 []\n"
       "    song [03] [Leading blanks] 6:7 [Spaced Out]\n"
       "    song [04] [Tab separator] 1:2 [Tabbed]\n"
       "    song [05] [Long writer] 2:3 [" + w35 + "]\n"
       "    song [06] [Blank after seconds] 5:6 []\n"},
      // Text lines are cut to their fields.
      {"long.VYD",
       "artist [" + n35 + "] style 1\n"
       "  release [" + t50 + "] 1990 type 1 media 1 quality 1 [" + c15 + "] [" + k10 + "] [" + p50 + "]\n"
       "    song [01] [" + s60 + "] 1:1 [x]\n"},
      // Styles above the configured eleven are lowered to it.
      {"style.VYD",
       "artist [High] style 11\nartist [Top] style 11\nartist [Twelve] style 11\n"
       "artist [Low] style 3\n"},
      // Numbers skip leading blanks and whatever follows the last one.
      {"numbers.VYD",
       "artist [Numbers] style 4\n"
       "  release [R] -12 type 2 media 3 quality 4 [Co] [C-1] [P]\n"
       "    song [01] [S] 1:2 [W]\n"},
      {"solo.VYD", "artist [Solo] style 4\n"},
      // Reading stops at the end-of-file mark.
      {"eofmark.VYD", "artist [Before] style 2\n"},
      {"lfonly.VYD",
       "artist [Unix] style 5\n"
       "  release [R] 1990 type 1 media 1 quality 1 [Co] [C-1] [P]\n"
       "    song [01] [S] 1:2 [W]\n"},
      {"noend.VYD",
       "artist [Last] style 6\n"
       "  release [R] 1990 type 1 media 1 quality 1 [Co] [C-1] [P]\n"
       "    song [01] [S] 9:8 [End Writer]\n"},
      {"empty.VYD", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    keys_->errors.clear();
    // Expects no box, and needs no freeing between cases because each load replaces the catalog of
    // the case before.
    LoadFixture(c.fixture);
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(Describe(s_.firstArtist), c.expected);
    EXPECT_EQ(s_.currentArtist, s_.firstArtist);
  }
  EXPECT_TRUE(speaker_->Tones().empty());
}

TEST_F(CatalogFileTest, FormatErrorKeepsWhatWasReadBefore) {
  struct Case {
    const char* fixture;
    std::string expected;
  };
  const std::string r1 = "  release [R1] 1990 type 1 media 1 quality 1 [Co] [C-1] [P]\n";
  // A record broken off half way keeps its starting values for what was not read: style 1 for an
  // artist; year 0, indexes 1 and single blanks for a release; 0:0 and a blank writer for a song.
  const Case cases[] = {
      // The second release's year is not a number: it keeps its title only,
      // and nothing after it is read.
      {"badyear.VYD",
       "artist [A] style 1\n" + r1 +
           "  release [R2] 0 type 1 media 1 quality 1 [ ] [ ] [ ]\n"},
      {"bigyear.VYD", "artist [A] style 1\n  release [R1] 0 type 1 media 1 quality 1 [ ] [ ] [ ]\n"},
      // The first style line is broken: the loop never starts.
      {"badstyle.VYD", "artist [Name] style 1\n"},
      {"toobig.VYD", "artist [A] style 1\n"},
      // The file ends inside a release.
      {"truncated.VYD",
       "artist [A] style 1\n  release [R1] 1990 type 1 media 2 quality 3 [Co] [C-1] [P]\n"},
      // "3:45" is not a number followed by a blank.
      {"colon.VYD",
       "artist [A] style 1\n" + r1 + "    song [01] [Clock] 0:0 [ ]\n"},
      {"secondbad.VYD", "artist [A] style 1\nartist [B] style 1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    keys_->errors.clear();
    // Lit again for each case, since even a partly read catalog counts as unmodified and must put
    // the marker out.
    ui::ShowCatalogModified(true);
    LoadFixture(c.fixture, 1);
    EXPECT_EQ(Errors(),
              (std::vector<Box>{{"Error in Input File Format.", "Entire Database NOT loaded."}}));
    EXPECT_EQ(Describe(s_.firstArtist), c.expected);
    EXPECT_EQ(s_.currentArtist, s_.firstArtist);
    EXPECT_FALSE(MarkerOn());
  }
}

TEST_F(CatalogFileTest, MemoryRunningOutKeepsTheRecordsReadBefore) {
  using catalog::kArtistRecSize;
  using catalog::kRecordReserve;
  using catalog::kReleaseRecSize;
  using catalog::kSongRecSize;
  struct Case {
    const char* what;
    // Each figure is the reserve plus the records that should still fit, less one byte. For "no
    // first release", the artist is taken from reserve + artist - 1, which leaves reserve - 1, and
    // the next record is refused.
    int64_t leave;  // free bytes when the load starts
    std::string expected;
    // The wording depends on the record refused: for an artist it ends without an exclamation
    // mark, for a release or song with one.
    const char* allocationMessage;
  };
  const Case cases[] = {
      {"no first artist", kRecordReserve - 1, "", "Not Enough Memory"},
      {"no first release", kRecordReserve + kArtistRecSize - 1, "artist [A] style 1\n",
       "Not Enough Memory!"},
      {"no second song", kRecordReserve + kArtistRecSize + kReleaseRecSize + kSongRecSize - 1,
       "artist [A] style 1\n"
       "  release [R1] 1990 type 1 media 1 quality 1 [Co] [C-1] [P]\n"
       "    song [01] [S1] 1:1 [W]\n",
       "Not Enough Memory!"},
      {"no second artist",
       kRecordReserve + kArtistRecSize + kReleaseRecSize + 2 * kSongRecSize - 1,
       "artist [A] style 1\n"
       "  release [R1] 1990 type 1 media 1 quality 1 [Co] [C-1] [P]\n"
       "    song [01] [S1] 1:1 [W]\n"
       "    song [02] [S2] 2:2 [W]\n",
       "Not Enough Memory"},
  };
  fs::copy_file(vytest::DataPath("catalog/memory.VYD"), dir_ / "MEMORY.VYD");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    keys_->errors.clear();
    // Records from the previous case are freed before the free bytes are measured; released later,
    // during the load, they would add to the amount left.
    catalog::FreeCatalog(s_.firstArtist);
    platform::Heap& heap = platform::heap();
    // Takes everything but the wanted rest, so the load starts with exactly c.leave bytes free.
    int64_t held = heap.FreeBytes() - c.leave;
    ASSERT_TRUE(heap.Take(held));
    ui::ShowCatalogModified(true);
    Load("MEMORY", 2);
    // Given back before the checks, so the next case measures the full heap again.
    heap.Give(held);
    EXPECT_EQ(Errors(), (std::vector<Box>{{c.allocationMessage, ""},
                                          {"Entire Database NOT Loaded.", ""}}));
    EXPECT_EQ(Describe(s_.firstArtist), c.expected);
    EXPECT_EQ(s_.currentArtist, s_.firstArtist);
    EXPECT_FALSE(MarkerOn());
  }
}

// ---------------------------------------------------------------------------
// The example catalog

TEST_F(CatalogFileTest, DemoCatalogLoadsWithoutErrorAndSavesBackUnchanged) {
  const std::string demo = std::string(VY_SOURCE_DATA_DIR) + "/DEMO.VYD";
  fs::copy_file(demo, dir_ / "DEMO.VYD");
  Load("DEMO");
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(speaker_->Tones().empty());
  EXPECT_GE(catalog::CountArtists(s_.firstArtist), 30);

  // Sets gather the distinct values in use, to show that the example catalog covers the whole
  // range of each choice and not just that it stays within it.
  std::set<int> styles, media, types, qualities;
  for (const ArtistRec* a = s_.firstArtist; a; a = a->next) {
    SCOPED_TRACE(a->name.str());
    EXPECT_GE(a->styleIndex, 1);
    EXPECT_LE(a->styleIndex, 11);
    styles.insert(a->styleIndex);
    EXPECT_GE(catalog::CountReleases(a), 1);
    for (const ReleaseRec* r = a->firstRelease; r; r = r->next) {
      media.insert(r->mediaIndex);
      types.insert(r->typeIndex);
      qualities.insert(r->qualityIndex);
      EXPECT_GE(catalog::CountSongs(r), 1);
      for (const SongRec* s = r->firstSong; s; s = s->next) {
        EXPECT_EQ(s->track.size(), 2);
        EXPECT_GE(s->seconds, 0);
        EXPECT_LE(s->seconds, 59);
      }
    }
  }
  // Each style was checked to lie from 1 to 11, so eleven different values mean that none is
  // missing.
  EXPECT_EQ(styles.size(), 11u);
  EXPECT_EQ(media, (std::set<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(types, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(qualities, (std::set<int>{1, 2, 3, 4, 5}));

  // Written by the program's own grammar, the file comes back byte for byte.
  fs::remove(dir_ / "DEMO.VYD");
  Save("DEMO");
  EXPECT_EQ(ReadFile(dir_ / "DEMO.VYD"), ReadFile(demo));
}

// ---------------------------------------------------------------------------
// New catalog

class NewCatalogTest : public vytest::ScreenTest {
 protected:
  void SetUp() override {
    config::SetDefaultConfig();
    config::ComputeColorAttrs();
    ui::InitWindows();
  }
  // An artist with `releases` releases of `songs` songs each.
  static ArtistRec* MakeArtist(int releases, int songs) {
    ArtistRec* a = catalog::NewArtist();
    // rl and sl point at the link to be filled next, which keeps the records in order without
    // walking the list. With zero releases the artist is returned bare.
    ReleaseRec** rl = &a->firstRelease;
    for (int r = 0; r < releases; ++r) {
      *rl = catalog::NewRelease();
      SongRec** sl = &(*rl)->firstSong;
      for (int s = 0; s < songs; ++s) {
        *sl = catalog::NewSong();
        sl = &(*sl)->next;
      }
      rl = &(*rl)->next;
    }
    return a;
  }
};

TEST_F(NewCatalogTest, DropsTheOldOneAndDrawsAnEmptyWindow) {
  ui::FieldTable form;
  artists::BuildArtistFields(form);
  // Measured before the first record exists. The 20 artists with one release and two songs each
  // make 80 records, and NewCatalog must give back the memory of every one to reach this figure
  // again.
  const int64_t start = platform::heap().Used();

  ArtistRec* first = nullptr;
  ArtistRec** link = &first;
  for (int i = 0; i < 20; ++i) {
    *link = MakeArtist(1, 2);
    (*link)->name = "Artist " + std::to_string(i);
    link = &(*link)->next;
  }
  // Neither position starts at 1, so the checks below show that both were really reset.
  int16_t column = 2, row = 9;
  platform::DateTime lastUpdate{1994, 7, 3, 0, 0, 0};
  artists::DrawArtistWindow(lastUpdate, form);
  artists::DrawArtistPage(first, 1, form);
  // Makes sure the old names are on screen first; otherwise the blank rows 7 to 20 below would
  // prove nothing.
  ASSERT_EQ(TextAt(7, 11, 8), "Artist 0");

  app::NewCatalog(first, column, row, lastUpdate, form);
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(column, 1);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(platform::heap().Used(), start);
  for (int r = 7; r <= 20; ++r) EXPECT_EQ(TextAt(r, 11, 35), std::string(35, ' ')) << r;
  EXPECT_EQ(TextAt(4, 53, 12), "July 3, 1994");
  // The first field's label in the active colour and the second's in the normal one show that the
  // input position is back at the start of the form.
  const ui::ScreenField* name = ui::FieldAt(form, 1);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(AttrAt(name->labelRow, name->labelColumn),
            config::RoleAttr(config::kActiveFieldColor));
  const ui::ScreenField* style = ui::FieldAt(form, 2);
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(AttrAt(style->labelRow, style->labelColumn), config::RoleAttr(config::kNormalTextColor));
}

// A catalog open here is marked in use: a second program (another mark on
// it) is told in a box which process has it and since when, and opens it only
// on Yes; a mark nobody holds any more is taken over, and New gives it up.
TEST_F(CatalogFileTest, ACatalogInUseElsewhereIsOpenedOnlyOnYes) {
  AddArtist("One", 1);
  Save("DEMO");
  // A second mark object plays the other program. It lives in this same process, which is why the
  // box must show our own process number.
  platform::dos::InUseMark other;
  long pid = 0;
  std::string since;
  ASSERT_TRUE(other.Take("DEMO.VYK", "December 24, 2026 18:00", pid, since));

  s_.catalogFileName = "";
  keys().Text("DEMO").Enter();
  // The script holds just the name, so the box finds no key and the exception leaves it on screen,
  // where its text can be read.
  EXPECT_THROW(app::LoadCatalog(s_), platform::KeysExhausted);  // the box waits for a key
  const std::string shown = Dump();
  EXPECT_NE(shown.find("DEMO.VYD is open in another"), std::string::npos) << shown;
  EXPECT_NE(shown.find("(process " + std::to_string(getpid()) + ")"), std::string::npos);
  EXPECT_NE(shown.find("since December 24, 2026 18:00."), std::string::npos);
  // The exception skipped the closing of the box, so the windows are set up anew before the next
  // load.
  ui::InitWindows();

  Load("DEMO", 2);  // the box, then No as proposed
  ASSERT_NE(s_.firstArtist, nullptr);
  EXPECT_EQ(s_.firstArtist->name, "One");
  EXPECT_FALSE(s_.catalogMark.Held());

  // The keys in order: the name, Enter for the prompt, Enter for the box, Left to move from No to
  // Yes, and Enter to choose.
  keys().Text("DEMO").Enter().Enter().Ext(platform::key::kLeft).Enter();  // Yes
  s_.catalogFileName = "";
  EXPECT_TRUE(app::LoadCatalog(s_));
  EXPECT_EQ(keys().Pending(), 0u);
  EXPECT_FALSE(s_.catalogMark.Held()) << "the other program keeps its mark";
  other.Release();
  EXPECT_FALSE(fs::exists(dir_ / "DEMO.VYK"));

  WriteFile(dir_ / "DEMO.VYK", "99999999\r\nlong ago\r\n");  // left by a program that ended
  Load("DEMO");
  EXPECT_TRUE(s_.catalogMark.Held());
  // rfind with position 0 tests only the start of the text: our process number must have replaced
  // the old one on the first line.
  EXPECT_EQ(ReadFile(dir_ / "DEMO.VYK").rfind(std::to_string(getpid()) + "\r\n", 0), 0u);
  // Goes through the dispatcher because the mark belongs to the application state, which
  // app::NewCatalog is not given.
  app::RunMenuCommand(s_, false, {1, 4});  // New
  EXPECT_FALSE(fs::exists(dir_ / "DEMO.VYK"));
}

// A save over a catalog file something else changed since this program read
// or wrote it asks first, No proposed; on Yes the other version is kept under
// a dated name.
TEST_F(CatalogFileTest, ASaveOverAFileChangedOnDiskAsksAndKeepsTheOtherVersion) {
  AddArtist("One", 1);
  Save("DEMO");
  WriteFile(dir_ / "DEMO.VYD", "Other\r\n1\r\n");
  ui::ShowCatalogModified(true);

  Save("DEMO", 3);  // the box, No as proposed, then "Database NOT Saved."
  EXPECT_EQ(Errors(), (std::vector<Box>{{"File changed on disk.", "Database NOT Saved."}}));
  EXPECT_EQ(ReadFile(dir_ / "DEMO.VYD"), "Other\r\n1\r\n");
  EXPECT_TRUE(MarkerOn());

  s_.catalogFileName = "";
  keys().Text("DEMO").Enter().Enter().Ext(platform::key::kLeft).Enter();  // Yes
  app::SaveCatalog(s_);
  EXPECT_EQ(keys().Pending(), 0u);
  EXPECT_EQ(ReadFile(dir_ / "DEMO.VYD"), "One\r\n1\r\n");
  EXPECT_EQ(ReadFile(dir_ / "DEMO~1.VYD"), "Other\r\n1\r\n") << "a name the Open prompt takes";
  EXPECT_FALSE(MarkerOn());

  Save("DEMO");  // written by this program: nothing to ask
  EXPECT_EQ(Errors().size(), 1u);
}

}  // namespace
