// The figures of the statistics window: totals, media and style breakdowns,
// averages, counted in one headless pass.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "catalog/records.h"
#include "config/program_config.h"
#include "reports/catalog_pass.h"

namespace reports {

// What one pass over the catalog counts. Counters and sums are wide, so a
// catalog beyond 32,767 releases or songs still gives true figures. A
// breakdown counts a release only when its index lies inside the configured
// table; the totals count every release.
struct CatalogStatistics {
  int64_t artists = 0;
  int64_t releases = 0;
  int64_t songs = 0;
  int64_t silentSongs = 0;     // 0:00
  int64_t silentReleases = 0;  // songs adding up to no time, or no songs
  int64_t totalMinutes = 0;
  int64_t totalSeconds = 0;
  double yearSum = 0;
  std::array<int64_t, config::kMaxMedia> mediaCounts{};   // [i - 1] for media i
  std::array<int64_t, catalog::kTypeCount> typeCounts{};  // LP, EP, SP
  std::array<int64_t, config::kMaxStyles> styleCounts{};  // by the artist's style
};

// The breakdown rows the window shows: the configured media and styles.
int MediaRows();
int StyleRows();

// The pass itself, headless: every artist visited in list order.
CatalogStatistics ComputeStatistics(catalog::ArtistRec* firstArtist,
                                    const PassProgress& progress = {});
// One step of it: an artist with its releases in memory added to the figures,
// for a pass of its own (an export that reads the catalog as a stream).
void CountArtist(CatalogStatistics& stats, const catalog::ArtistRec& artist);

// The window's figures as texts, before they are placed: what the window
// shows and what a page of the catalog shows are the same numbers.
struct StatisticsTexts {
  std::string artists, releases, songs;  // right-aligned in 5
  std::string hours, minutes, seconds;   // the total playing time
  std::string songsPerRelease, releasesPerArtist, timePerRelease, timePerSong, yearPerRelease;
  std::vector<std::string> media;                   // per configured media
  std::array<std::string, catalog::kTypeCount> types;  // LP, EP, SP
  std::vector<std::string> styleShares;             // per configured style, with "%"
};
StatisticsTexts StatisticsFigureTexts(const CatalogStatistics& stats);

// One figure of the window: where it goes and its text.
struct PlacedText {
  int row = 0;
  int col = 0;
  std::string text;
  bool operator==(const PlacedText&) const = default;
};

// Every figure of the window, in the order they are written.
std::vector<PlacedText> StatisticsFigures(const CatalogStatistics& stats);

// An average time in minutes as "mmm:ss": whole minutes in 3 columns, the
// rest in rounded seconds with a leading 0; 60 seconds carry into a minute.
std::string AverageTimeText(double minutes);

}  // namespace reports
