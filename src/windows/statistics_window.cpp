/*
 * Shows the catalog's figures in a fixed frame: DrawStatisticsWindow lays out the lines, headings
 * and labels, then ShowStatistics runs ComputeStatistics over the artists and writes the results
 * beside them. Each figure brings its own screen position, so a label moved here does not take its
 * figure along. While the pass runs, two callbacks keep the progress display current. The flag
 * from opening the window is held until the end, so that only a window really opened is closed.
 */
#include "windows/statistics_window.h"

#include <string>

#include "catalog/records.h"
#include "commands/report_commands.h"
#include "config/program_config.h"
#include "reports/statistics.h"
#include "ui/message_box.h"
#include "ui/status_line.h"
#include "ui/window_kit.h"

namespace reports {

namespace {

// The frame spans rows 6 to 22 and columns 5 to 76. The texts below use absolute screen positions
// and would not follow a change here.
constexpr int kTop = 6, kLeft = 5, kHeight = 17, kWidth = 72;

std::string Ch(int code) { return std::string(1, static_cast<char>(code)); }

}  // namespace

bool DrawStatisticsWindow() {
  using config::RoleAttr;
  const uint8_t window = RoleAttr(config::kStatisticsWindowColor);
  const uint8_t normalText = RoleAttr(config::kNormalTextColor);
  const uint8_t heading = RoleAttr(config::kActiveFieldColor);
  const bool opened = ui::OpenWindow(kTop, kLeft, kHeight, kWidth, window, window,
                                     ui::kFrameDouble, ui::kNoShadow, true);
  ui::DrawDivider(2, kWidth);

  ui::WriteAt(7, 27, "Current Database Statistics", normalText);
  const uint8_t bar = RoleAttr(config::kNormalFieldColor);
  // The bars cover columns 7 to 25 and 55 to 74, leaving one column free on either side of the
  // title in 27 to 53.
  ui::FillArea(7, 7, 1, 19, ' ', bar);
  ui::FillArea(7, 55, 1, 20, ' ', bar);

  // Three columns, the left two cut by row 15.
  ui::FillArea(15, 6, 1, 48, 196, window);
  ui::FillArea(9, 33, 13, 1, 179, window);
  ui::FillArea(9, 54, 13, 1, 179, window);
  // The joints come after the lines because they replace line characters where these meet, as at
  // row 15, column 33.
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
  // Rows count from 1 and names from 0: i = 1 puts mediaNames[0] on screen row 10.
  for (int i = 1; i <= MediaRows(); ++i)
    ui::WriteAt(9 + i, 37, c.mediaNames[i - 1].str() + "s:", normalText);
  for (int i = 1; i <= StyleRows(); ++i)
    ui::WriteAt(9 + i, 57, c.styleNames[i - 1].str() + ":", normalText);
  for (int i = 1; i <= catalog::kTypeCount; ++i)
    ui::WriteAt(17 + i, 39, std::string(catalog::TypeText(i)) + "'s:", normalText);

  ui::WriteAt(14, 11, "hrs.    mins.    secs.", window);
  return opened;
}

void ShowStatistics(catalog::ArtistRec* firstArtist) {
  const bool opened = DrawStatisticsWindow();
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
  if (opened) ui::CloseWindow();
}

}  // namespace reports
