#include "reports/statistics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "config/program_config.h"

namespace reports {

namespace {

std::string Format(const char* fmt, long long value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, fmt, value);
  return buf;
}

// A real number with the decimals shown, halves rounded away from zero (as
// the figures are read by people, not as printf's round-to-even has it).
std::string Fixed(double x, int width, int decimals) {
  double scale = std::pow(10.0, decimals);
  double rounded = std::round(x * scale) / scale;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, rounded);
  return buf;
}

}  // namespace

int MediaRows() { return std::clamp<int>(config::Config().mediaCount, 0, config::kMaxMedia); }
int StyleRows() { return std::clamp<int>(config::Config().styleCount, 0, config::kMaxStyles); }

CatalogStatistics ComputeStatistics(catalog::ArtistRec* firstArtist, const PassProgress& progress) {
  CatalogStatistics st;
  const int mediaRows = MediaRows();
  const int styleRows = StyleRows();
  VisitCatalog(firstArtist, progress, [&](catalog::ArtistRec& artist) {
    for (const catalog::ReleaseRec* r = artist.firstRelease; r; r = r->next) {
      double releaseTime = 0;
      for (const catalog::SongRec* s = r->firstSong; s; s = s->next) {
        ++st.songs;
        if (s->minutes == 0 && s->seconds == 0) ++st.silentSongs;
        st.totalMinutes += s->minutes;
        st.totalSeconds += s->seconds;
        releaseTime += s->seconds / 60.0 + s->minutes;
      }
      // An index from a file outside its table has no row to count on.
      if (r->mediaIndex >= 1 && r->mediaIndex <= mediaRows) ++st.mediaCounts[r->mediaIndex - 1];
      if (r->typeIndex >= 1 && r->typeIndex <= catalog::kTypeCount)
        ++st.typeCounts[r->typeIndex - 1];
      if (artist.styleIndex >= 1 && artist.styleIndex <= styleRows)
        ++st.styleCounts[artist.styleIndex - 1];
      if (releaseTime == 0) ++st.silentReleases;
      ++st.releases;
      st.yearSum += r->year;
    }
    ++st.artists;
    return true;
  });
  return st;
}

std::string AverageTimeText(double minutes) {
  long long whole = static_cast<long long>(std::trunc(minutes));
  long long seconds = std::llround((minutes - std::trunc(minutes)) * 60.0);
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

std::vector<PlacedText> StatisticsFigures(const CatalogStatistics& st) {
  std::vector<PlacedText> out;
  out.push_back({10, 27, Format("%5lld", st.artists)});
  out.push_back({11, 27, Format("%5lld", st.releases)});
  out.push_back({12, 27, Format("%5lld", st.songs)});

  int64_t minutes = st.totalMinutes + st.totalSeconds / 60;
  int64_t seconds = st.totalSeconds % 60;
  int64_t hours = minutes / 60;
  minutes %= 60;
  out.push_back({14, 7, Format("%3lld", hours)});
  out.push_back({14, 16, Format("%2lld", minutes)});
  out.push_back({14, 25, Format("%2lld", seconds)});

  const double releases = static_cast<double>(st.releases);
  out.push_back({17, 27, st.releases ? Fixed(st.songs / releases, 5, 2) : "  N/A"});
  out.push_back({18, 27, st.artists ? Fixed(releases / st.artists, 5, 2) : "  N/A"});

  // The total playing time in minutes, from the carried figures.
  const double t = seconds / 60.0 + hours * 60.0 + minutes;
  int64_t timedReleases = st.releases - st.silentReleases;
  int64_t timedSongs = st.songs - st.silentSongs;
  out.push_back({19, 26, AverageTimeText(timedReleases ? t / timedReleases : 0)});
  out.push_back({20, 26, AverageTimeText(timedSongs ? t / timedSongs : 0)});
  long long year = st.releases ? static_cast<long long>(std::trunc(st.yearSum / releases)) : 0;
  out.push_back({21, 26, Format("%6lld", year)});

  for (int i = 1; i <= MediaRows(); ++i)
    out.push_back({9 + i, 48, Format("%3lld", st.mediaCounts[i - 1])});
  for (int i = 1; i <= catalog::kTypeCount; ++i)
    out.push_back({17 + i, 46, Format("%3lld", st.typeCounts[i - 1])});
  for (int i = 1; i <= StyleRows(); ++i) {
    std::string share =
        st.releases ? Fixed(st.styleCounts[i - 1] / releases * 100.0, 5, 1) : "  0.0";
    out.push_back({9 + i, 69, share + "%"});
  }
  return out;
}

}  // namespace reports
