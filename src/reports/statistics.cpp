#include "reports/statistics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "config/program_config.h"
#include "ui/message_box.h"
#include "ui/status_line.h"
#include "ui/window_kit.h"

namespace reports {

namespace {

constexpr int kTop = 6, kLeft = 5, kHeight = 17, kWidth = 72;

int MediaRows() { return std::clamp<int>(config::Config().mediaCount, 0, config::kMaxMedia); }
int StyleRows() { return std::clamp<int>(config::Config().styleCount, 0, config::kMaxStyles); }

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

std::string Ch(int code) { return std::string(1, static_cast<char>(code)); }

}  // namespace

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

void DrawStatisticsWindow() {
  using config::RoleAttr;
  const uint8_t window = RoleAttr(config::kStatisticsWindowColor);
  const uint8_t normalText = RoleAttr(config::kNormalTextColor);
  const uint8_t heading = RoleAttr(config::kActiveFieldColor);
  ui::OpenWindow(kTop, kLeft, kHeight, kWidth, window, window, ui::kFrameDouble, ui::kNoShadow, 1);
  ui::DrawDivider(2, kWidth);

  ui::WriteAt(7, 27, "Current Database Statistics", normalText);
  const uint8_t bar = RoleAttr(config::kNormalFieldColor);
  ui::FillArea(7, 7, 1, 19, ' ', bar);
  ui::FillArea(7, 55, 1, 20, ' ', bar);

  // Three columns, the left two cut by row 15.
  ui::FillArea(15, 6, 1, 48, 196, window);
  ui::FillArea(9, 33, 13, 1, 179, window);
  ui::FillArea(9, 54, 13, 1, 179, window);
  ui::WriteAt(8, 33, Ch(194), window);
  ui::WriteAt(8, 54, Ch(194), window);
  ui::WriteAt(15, 5, Ch(199), window);
  ui::WriteAt(15, 33, Ch(197), window);
  ui::WriteAt(15, 54, Ch(180), window);
  ui::WriteAt(22, 33, Ch(207), window);
  ui::WriteAt(22, 54, Ch(207), window);

  ui::WriteAt(9, 17, "Totals:", heading);
  ui::WriteAt(9, 36, "Media Breakdown:", heading);
  ui::WriteAt(9, 58, "Style Breakdown:", heading);
  ui::WriteAt(16, 15, "Averages:", heading);
  ui::WriteAt(16, 38, "Album Length", heading);
  ui::WriteAt(17, 39, "Breakdown:", heading);

  ui::WriteAt(10, 7, "Total Artists:", normalText);
  ui::WriteAt(11, 7, "Total Releases:", normalText);
  ui::WriteAt(12, 7, "Total Songs:", normalText);
  ui::WriteAt(13, 7, "Total Playing Time:", normalText);
  ui::WriteAt(17, 9, "Songs/Release:", normalText);
  ui::WriteAt(18, 9, "Releases/Artist:", normalText);
  ui::WriteAt(19, 9, "Time/Release:", normalText);
  ui::WriteAt(20, 9, "Time/Song:", normalText);
  ui::WriteAt(21, 9, "Year/Release:", normalText);
  const config::ProgramConfig& c = config::Config();
  for (int i = 1; i <= MediaRows(); ++i)
    ui::WriteAt(9 + i, 37, c.mediaNames[i - 1].str() + "s:", normalText);
  for (int i = 1; i <= StyleRows(); ++i)
    ui::WriteAt(9 + i, 57, c.styleNames[i - 1].str() + ":", normalText);
  for (int i = 1; i <= catalog::kTypeCount; ++i)
    ui::WriteAt(17 + i, 39, std::string(catalog::TypeText(i)) + "'s:", normalText);

  ui::WriteAt(14, 11, "hrs.    mins.    secs.", window);
}

void ShowStatistics(catalog::ArtistRec* firstArtist) {
  const int windowsBefore = ui::WindowCount();
  DrawStatisticsWindow();
  PassProgress progress;
  progress.artistStarting = [](long done, long total) {
    ui::ShowProgress(done, total);
    ui::ShowStatus(PassStatus("Calculating Statistics... ", done));
  };
  progress.artistDone = [](long done, long total) {
    ui::ShowProgress(done, total);
    ui::ShowFreeMemory();
  };
  CatalogStatistics stats = ComputeStatistics(firstArtist, progress);
  const uint8_t figure = config::RoleAttr(config::kEnteredFieldInformationColor);
  for (const PlacedText& f : StatisticsFigures(stats)) ui::WriteAt(f.row, f.col, f.text, figure);
  ui::WaitAnyKey();
  // A window stack already full opens nothing; the caller's window stays.
  if (ui::WindowCount() > windowsBefore) ui::CloseWindow();
}

}  // namespace reports
