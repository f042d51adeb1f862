// A save killed at any moment leaves the catalog whole, old or new, and a
// backup beside it; what the killed save had half written is cleared away by
// the next one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>

#include "catalog/catalog_file.h"
#include "catalog/records.h"
#include "config/program_config.h"
#include "platform/dos_file.h"
#include "platform/machine.h"

namespace {

namespace fs = std::filesystem;
namespace dos = platform::dos;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Some thousands of artists: a save long enough to be caught half-way.
catalog::ArtistRec* LargeCatalog(const std::string& tag) {
  catalog::ArtistRec* first = nullptr;
  catalog::ArtistRec** link = &first;
  for (int a = 0; a < 3000; ++a) {
    catalog::ArtistRec* artist = catalog::NewArtist();
    artist->name = tag + " artist " + std::to_string(a);
    artist->styleIndex = 1;
    catalog::ReleaseRec** rlink = &artist->firstRelease;
    for (int r = 0; r < 4; ++r) {
      catalog::ReleaseRec* release = catalog::NewRelease();
      release->title = "Release " + std::to_string(r);
      release->year = 1990;
      catalog::SongRec** slink = &release->firstSong;
      for (int g = 0; g < 10; ++g) {
        catalog::SongRec* song = catalog::NewSong();
        song->title = "Song " + std::to_string(g);
        song->minutes = 3;
        *slink = song;
        slink = &song->next;
      }
      *rlink = release;
      rlink = &release->next;
    }
    *link = artist;
    link = &artist->next;
  }
  return first;
}

class SaveKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    std::string tmpl = (fs::temp_directory_path() / "vykill-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    fs::current_path(dir_);
    config::SetDefaultConfig();
  }
  void TearDown() override {
    fs::current_path(old_);
    fs::remove_all(dir_);
  }

  // What the save command does: the backup, then the catalog.
  static void Save(catalog::ArtistRec* first) {
    catalog::MakeBackup("CAT.VYD", "CAT.VYB");
    catalog::WriteProgress quiet;
    catalog::WriteCatalogFile("CAT.VYD", first, quiet);
  }

  platform::HeadlessMachine machine_{512LL << 20};
  fs::path dir_, old_;
};

TEST_F(SaveKillTest, AKilledSaveLeavesTheCatalogWholeAndABackup) {
  catalog::ArtistRec* before = LargeCatalog("Old");
  catalog::ArtistRec* after = LargeCatalog("New");
  Save(before);
  Save(before);  // a backup from the start
  const std::string oldBytes = Slurp("CAT.VYD");
  catalog::WriteProgress quiet;
  catalog::WriteCatalogFile("NEW.VYD", after, quiet);
  const std::string newBytes = Slurp("NEW.VYD");
  fs::remove("NEW.VYD");
  ASSERT_NE(oldBytes, newBytes);

  // How long one whole save takes here, so the kills fall inside it.
  const auto start = std::chrono::steady_clock::now();
  Save(before);
  const auto whole = std::chrono::steady_clock::now() - start;
  const long span = std::max<long>(
      1000, static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(whole).count()));

  std::mt19937 random(20261225);
  for (int run = 0; run < 50; ++run) {
    SCOPED_TRACE(run);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      Save(after);
      _exit(0);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % span));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);

    const std::string catalogNow = Slurp("CAT.VYD");
    EXPECT_TRUE(catalogNow == oldBytes || catalogNow == newBytes) << "the catalog is torn";
    ASSERT_TRUE(fs::is_regular_file("CAT.VYB")) << "no backup";
    const std::string backupNow = Slurp("CAT.VYB");
    EXPECT_TRUE(backupNow == oldBytes || backupNow == newBytes) << "the backup is torn";
    if (run % 2 == 1) Save(before);  // both ways round: old over new as well
  }

  dos::RemoveStaleTempFiles("");
  for (const auto& e : fs::directory_iterator("."))
    EXPECT_NE(e.path().filename().string().rfind(dos::kTempPrefix, 0), 0u) << e.path();
  catalog::FreeCatalog(before);
  catalog::FreeCatalog(after);
}

}  // namespace
