// The external sort: entries come back in the catalog's order whether they
// stayed in memory or went through runs on disk and several merge passes.
#include "library/track_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "library/folder_walk.h"

namespace {

// The fixed seed gives the same entries on each run. Keys come from small ranges, 20 artists with
// 5 albums each, so many entries tie on them and the later fields must decide. The path holds the
// index, so no two entries are wholly equal, which matters as std::sort does not keep the order of
// equals.
std::vector<library::TrackEntry> RandomEntries(int n) {
  std::mt19937 rng(7);
  std::vector<library::TrackEntry> v;
  for (int i = 0; i < n; ++i) {
    library::TrackEntry e;
    e.artistKey = "ARTIST " + std::to_string(rng() % 20);
    e.albumKey = "ALBUM " + std::to_string(rng() % 5);
    e.folderKey = rng() % 4 == 0 ? "/f" + std::to_string(rng() % 3) : "";
    e.disc = static_cast<int32_t>(rng() % 3);
    e.track = static_cast<int32_t>(rng() % 15);
    e.path = "/music/" + std::to_string(i) + (i % 2 ? ".mp3" : std::string(300, 'p'));  // long and short records
    e.title = std::string(rng() % 61, 't');
    e.year = static_cast<int32_t>(1950 + rng() % 70);
    e.seconds = static_cast<int32_t>(rng() % 600);
    e.style = static_cast<int32_t>(rng() % 12);
    v.push_back(e);
  }
  return v;
}

// Joins all ten fields that RandomEntries fills, so a field lost or changed on the way through the
// disk shows up as well as a wrong order.
std::string Describe(const library::TrackEntry& e) {
  return e.artistKey + "|" + e.albumKey + "|" + e.folderKey + "|" + std::to_string(e.disc) + "|" +
         std::to_string(e.track) + "|" + e.path + "|" + e.title + "|" + std::to_string(e.year) + "|" +
         std::to_string(e.seconds) + "|" + std::to_string(e.style);
}

TEST(TrackSorterTest, RunsOnDiskAndMergePassesKeepTheOrder) {
  const std::vector<library::TrackEntry> entries = RandomEntries(1000);
  std::vector<std::string> expected;
  std::vector<library::TrackEntry> sorted = entries;
  std::sort(sorted.begin(), sorted.end(), library::EntryLess);
  for (const auto& e : sorted) expected.push_back(Describe(e));

  // A run is written only when an entry arrives and memory is already full, and the last entries
  // stay in memory. That makes (1000 - 1) / runEntries runs, rounded down: none for 1000, one for
  // 999, and 142 for 7 with six entries left over. The last two cases make far more runs than
  // their fan-in.
  struct {
    size_t runEntries, fanIn, runs;
  } cases[] = {{5000, 16, 0}, {1000, 16, 0}, {999, 16, 1}, {7, 3, 142}, {1, 2, 999}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.runEntries);
    library::TrackSorter sorter({c.runEntries, c.fanIn, std::filesystem::temp_directory_path().string()});
    for (const auto& e : entries) ASSERT_TRUE(sorter.Add(e));
    EXPECT_EQ(sorter.Count(), 1000);
    // Read before Drain, so it counts the runs that adding made.
    EXPECT_EQ(sorter.Runs(), c.runs);
    std::vector<std::string> got;
    ASSERT_TRUE(sorter.Drain([&](library::TrackEntry& e) {
      got.push_back(Describe(e));
      return true;
    }));
    EXPECT_EQ(got, expected);
  }
}

TEST(TrackSorterTest, TheOrderIsArtistReleaseDiscTrackThenFile) {
  // Leaves folderKey and the rest at their defaults, so they cannot decide the order.
  auto entry = [](const char* artist, const char* album, int disc, int track, const char* path) {
    library::TrackEntry e;
    e.artistKey = artist;
    e.albumKey = album;
    e.disc = disc;
    e.track = track;
    e.path = path;
    return e;
  };
  std::vector<library::TrackEntry> v = {
      entry("B", "X", 0, 1, "/b"),  entry("A", "Y", 0, 1, "/a"),   entry("A", "X", 2, 1, "/c"),
      entry("A", "X", 1, 0, "/10"), entry("A", "X", 1, 0, "/9"),  entry("A", "X", 1, 2, "/d"),
      entry("A", "X", 1, 1, "/e"),
  };
  std::sort(v.begin(), v.end(), library::EntryLess);
  std::vector<std::string> paths;
  // Artist A with album X leads. On disc 1 tracks 1 and 2 give /e and /d, then track 0, meaning no
  // number, gives /9 and /10. Disc 2 follows with /c, then album Y, then artist B.
  for (const auto& e : v) paths.push_back(e.path);
  // Numbered tracks first, then the rest by name, numbers by value.
  EXPECT_EQ(paths, (std::vector<std::string>{"/e", "/d", "/9", "/10", "/c", "/a", "/b"}));
}

TEST(TrackSorterTest, ASpoolThatCannotBeMadeStopsTheSort) {
  // Two entries fit in memory, so the missing folder is not noticed until the third has to push
  // them out to disk.
  library::TrackSorter sorter({2, 2, "/nonexistent-folder"});
  EXPECT_TRUE(sorter.Add({}));
  EXPECT_TRUE(sorter.Add({}));
  EXPECT_FALSE(sorter.Add({}));
  EXPECT_EQ(sorter.Error(), ENOENT);
  // After a failed Add, Drain must fail too, so that a partial list is not taken for a full one.
  EXPECT_FALSE(sorter.Drain([](library::TrackEntry&) { return true; }));
}

}  // namespace
