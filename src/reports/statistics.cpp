/*
 * Counts the catalog in one pass and turns the counts into the aligned texts of the statistics
 * window. ComputeStatistics hands each artist to CountArtist, which only adds to the figures.
 * StatisticsFigureTexts then derives the averages and shares from the finished counts, and
 * StatisticsFigures gives each text its place. Counting and formatting both take their table sizes
 * from MediaRows and StyleRows, so the configuration has to stay the same between them.
 */
#include "reports/statistics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "config/program_config.h"

namespace reports {

namespace {

// The format must hold exactly one long long conversion; 32 bytes are enough for any 64-bit number
// at the narrow widths used here.
std::string Format(const char* fmt, long long value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, fmt, value);
  return buf;
}

// A real number with the decimals shown, halves rounded away from zero (as
// the figures are read by people, not as printf's round-to-even has it).
std::string Fixed(double x, int width, int decimals) {
  double scale = std::pow(10.0, decimals);
  // Rounding first leaves printf no half to decide: 2.125 with two decimals becomes 212.5, then
  // 213, and prints as 2.13.
  double rounded = std::round(x * scale) / scale;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, rounded);
  return buf;
}

}  // namespace

// The clamp keeps a configured count within the fixed arrays of CatalogStatistics, which are
// indexed up to it.
int MediaRows() { return std::clamp<int>(config::Config().mediaCount, 0, config::kMaxMedia); }
int StyleRows() { return std::clamp<int>(config::Config().styleCount, 0, config::kMaxStyles); }

// Adds to st without clearing it, so each artist must be passed once. An artist without releases
// still counts as an artist.
void CountArtist(CatalogStatistics& st, const catalog::ArtistRec& artist) {
  const int mediaRows = MediaRows();
  const int styleRows = StyleRows();
  for (const catalog::ReleaseRec* r = artist.firstRelease; r; r = r->next) {
    double releaseTime = 0;
    for (const catalog::SongRec* s = r->firstSong; s; s = s->next) {
      ++st.songs;
      if (s->minutes == 0 && s->seconds == 0) ++st.silentSongs;
      // Minutes and seconds are summed apart as whole numbers, and the carry is left to
      // StatisticsFigureTexts, so no rounding builds up.
      st.totalMinutes += s->minutes;
      st.totalSeconds += s->seconds;
      releaseTime += s->seconds / 60.0 + s->minutes;
    }
    // An index from a file outside its table has no row to count on.
    if (r->mediaIndex >= 1 && r->mediaIndex <= mediaRows) ++st.mediaCounts[r->mediaIndex - 1];
    if (r->typeIndex >= 1 && r->typeIndex <= catalog::kTypeCount)
      ++st.typeCounts[r->typeIndex - 1];
    // The style belongs to the artist but is counted once per release, which makes the shares
    // below shares of releases.
    if (artist.styleIndex >= 1 && artist.styleIndex <= styleRows)
      ++st.styleCounts[artist.styleIndex - 1];
    if (releaseTime == 0) ++st.silentReleases;
    ++st.releases;
    st.yearSum += r->year;
  }
  ++st.artists;
}

CatalogStatistics ComputeStatistics(catalog::ArtistRec* firstArtist, const PassProgress& progress) {
  CatalogStatistics st;
  // The step returns true every time, so no artist ends the pass early.
  VisitCatalog(firstArtist, progress, [&](catalog::ArtistRec& artist) {
    CountArtist(st, artist);
    return true;
  });
  return st;
}

std::string AverageTimeText(double minutes) {
  long long whole = static_cast<long long>(std::trunc(minutes));
  long long seconds = std::llround((minutes - std::trunc(minutes)) * 60.0);
  // Rounding can reach a full minute: 3.999 minutes leave 59.94 seconds, which round to 60 and
  // become 4:00 instead of 3:60.
  if (seconds >= 60) {
    ++whole;
    seconds = 0;
  } else if (seconds <= -60) {
    --whole;
    seconds = 0;
  }
  std::string secs = Format("%2lld", seconds);
  if (secs[0] == ' ') secs[0] = '0';
  return Format("%3lld", whole) + ":" + secs;
}

StatisticsTexts StatisticsFigureTexts(const CatalogStatistics& st) {
  StatisticsTexts t;
  t.artists = Format("%5lld", st.artists);
  t.releases = Format("%5lld", st.releases);
  t.songs = Format("%5lld", st.songs);

  // Carries the raw sums upward: 70 minutes and 125 seconds become 72 minutes and 5 seconds, then
  // 1 hour, 12 minutes and 5 seconds.
  int64_t minutes = st.totalMinutes + st.totalSeconds / 60;
  int64_t seconds = st.totalSeconds % 60;
  int64_t hours = minutes / 60;
  minutes %= 60;
  t.hours = Format("%3lld", hours);
  t.minutes = Format("%2lld", minutes);
  t.seconds = Format("%2lld", seconds);

  const double releases = static_cast<double>(st.releases);
  t.songsPerRelease = st.releases ? Fixed(st.songs / releases, 5, 2) : "  N/A";
  t.releasesPerArtist = st.artists ? Fixed(releases / st.artists, 5, 2) : "  N/A";

  // The total playing time in minutes, from the carried figures.
  const double total = seconds / 60.0 + hours * 60.0 + minutes;
  // Releases and songs without a time are left out of the divisor, as they would pull the average
  // down: 400 minutes over 10 releases, 2 of them silent, give 50 and not 40.
  int64_t timedReleases = st.releases - st.silentReleases;
  int64_t timedSongs = st.songs - st.silentSongs;
  t.timePerRelease = AverageTimeText(timedReleases ? total / timedReleases : 0);
  t.timePerSong = AverageTimeText(timedSongs ? total / timedSongs : 0);
  // The average year is cut, not rounded: 1985.9 shows as 1985.
  long long year = st.releases ? static_cast<long long>(std::trunc(st.yearSum / releases)) : 0;
  t.yearPerRelease = Format("%6lld", year);

  for (int i = 1; i <= MediaRows(); ++i) t.media.push_back(Format("%3lld", st.mediaCounts[i - 1]));
  for (int i = 1; i <= catalog::kTypeCount; ++i) t.types[i - 1] = Format("%3lld", st.typeCounts[i - 1]);
  for (int i = 1; i <= StyleRows(); ++i) {
    // One release of 8 gives 12.5. The shares can add up to less than 100, since a release whose
    // style index lies outside the table is in the divisor but in no row.
    std::string share =
        st.releases ? Fixed(st.styleCounts[i - 1] / releases * 100.0, 5, 1) : "  0.0";
    t.styleShares.push_back(share + "%");
  }
  return t;
}

std::vector<PlacedText> StatisticsFigures(const CatalogStatistics& st) {
  const StatisticsTexts t = StatisticsFigureTexts(st);
  std::vector<PlacedText> out;
  out.push_back({10, 27, t.artists});
  out.push_back({11, 27, t.releases});
  out.push_back({12, 27, t.songs});
  out.push_back({14, 7, t.hours});
  out.push_back({14, 16, t.minutes});
  out.push_back({14, 25, t.seconds});
  out.push_back({17, 27, t.songsPerRelease});
  out.push_back({18, 27, t.releasesPerArtist});
  out.push_back({19, 26, t.timePerRelease});
  out.push_back({20, 26, t.timePerSong});
  out.push_back({21, 26, t.yearPerRelease});
  for (size_t i = 0; i < t.media.size(); ++i) out.push_back({10 + static_cast<int>(i), 48, t.media[i]});
  // The index starts at 1, so the first type stands in row 18.
  for (int i = 1; i <= catalog::kTypeCount; ++i) out.push_back({17 + i, 46, t.types[i - 1]});
  for (size_t i = 0; i < t.styleShares.size(); ++i)
    out.push_back({10 + static_cast<int>(i), 69, t.styleShares[i]});
  return out;
}

}  // namespace reports
