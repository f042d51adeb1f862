/*
 * Checks the statistics at three stages: the totals that ComputeStatistics gathers, the figures
 * that StatisticsFigures turns into text with a row and column, and the window that ShowStatistics
 * draws. Show runs the command and leaves the open window in the last kept screen, where
 * ExpectFigure reads text and colour. FigureAt looks a figure up straight from the totals, without
 * a window or keys. Rows and columns count from 1, and the expected values are worked out by hand
 * from the small catalogs each test builds.
 */
#include "commands/report_commands.h"
#include "reports/statistics.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "config/program_config.h"
#include "reports/catalog_builder.h"
#include "reports/reports_fixture.h"
#include "ui/window_kit.h"
#include "windows/statistics_window.h"

namespace {

using reports::CatalogStatistics;
using reports::PlacedText;
using vytest::CatalogBuilder;

class StatisticsTest : public vytest::ReportsTest {
 protected:
  // The statistics command with one key to close it; true when the window
  // was on screen at that key.
  void Show(catalog::ArtistRec* first) {
    // Queued beforehand, because the command waits for a key before it closes the window.
    keys().Enter();
    reports::ShowStatistics(first);
    ASSERT_EQ(keys().Pending(), 0u);
    // The kept screens add up over a test, so Show can run once in each unless they are cleared.
    // The single screen is the one LastShot returns.
    ASSERT_EQ(keys().shots.size(), 1u);
    ASSERT_EQ(ui::WindowCount(), 0);
  }
  // The text the figure at (row, col) would show in the window: as many
  // characters as `expected` has.
  void ExpectFigure(const platform::Screen& s, int row, int col, const std::string& expected) {
    EXPECT_EQ(s.TextAt(row, col, static_cast<int>(expected.size())), expected)
        << "at " << row << "," << col;
    uint8_t entered = config::RoleAttr(config::kEnteredFieldInformationColor);
    // Every cell of the figure must have the colour, the blanks that pad it on the left included.
    for (int i = 0; i < static_cast<int>(expected.size()); ++i)
      EXPECT_EQ(s.AttrAt(row, col + i), entered) << "at " << row << "," << col + i;
  }
  static std::string FigureAt(const CatalogStatistics& st, int row, int col) {
    // The position must be the exact start of a figure. The text returned when there is none makes
    // a failed comparison show that the figure is missing, not wrong.
    for (const PlacedText& f : reports::StatisticsFigures(st))
      if (f.row == row && f.col == col) return f.text;
    return "(none)";
  }
};

// Alpha (style 1): 1990 CD LP with 3:00 and 0:00; 1985 Cassette EP with 4:30
// and 5:45. Beta (style 3): year 0 CD SP without songs; 2001 Record LP with
// one 0:00 song. Gamma (style 3) has no releases.
void SmallCatalog(CatalogBuilder& b) {
  b.Artist("Alpha", 1);
  b.Release("One", 1990, 1, 1);
  b.Song("1", "a", 3, 0);
  b.Song("2", "b", 0, 0);
  b.Release("Two", 1985, 2, 2);
  b.Song("1", "c", 4, 30);
  b.Song("2", "d", 5, 45);
  b.Artist("Beta", 3);
  b.Release("Three", 0, 1, 3);
  b.Release("Four", 2001, 3, 1);
  b.Song("1", "e", 0, 0);
  b.Artist("Gamma", 3);
}

TEST_F(StatisticsTest, FiguresOfASmallCatalogAreWorkedOutPlacedAndColoured) {
  CatalogBuilder b;
  SmallCatalog(b);
  // Gives the covered cells contents of their own, so the comparison at the end can tell restoring
  // from clearing.
  PaintPattern();
  std::vector<platform::Cell> before = Cells();
  Show(b.first);
  const platform::Screen& s = LastShot();

  // 12 minutes and 75 seconds: 13 minutes 15 seconds in all. Two releases and
  // two songs are silent, so T = 13.25 is shared by 2 releases and 3 songs.
  const std::vector<PlacedText> expected = {
      {10, 27, "    3"},  {11, 27, "    4"},  {12, 27, "    5"},
      {14, 7, "  0"},     {14, 16, "13"},     {14, 25, "15"},
      {17, 27, " 1.25"},  {18, 27, " 1.33"},  {19, 26, "  6:38"},  // 6.625: 37.5 s rounds up
      {20, 26, "  4:25"}, {21, 26, "  1494"},                      // 5976 / 4
      {10, 48, "  2"},    {11, 48, "  1"},    {12, 48, "  1"},     {13, 48, "  0"},
      {14, 48, "  0"},    {18, 46, "  2"},    {19, 46, "  1"},     {20, 46, "  1"},
      {10, 69, " 50.0%"}, {11, 69, "  0.0%"}, {12, 69, " 50.0%"},  {20, 69, "  0.0%"},
  };
  // The other averages: 5 songs / 4 releases = 1.25, 4 releases / 3 artists = 1.33 and 13.25
  // minutes / 3 songs = 4:25. Style shares count releases, not artists: style 3 has two artists,
  // but its 50.0% comes from Beta's two releases out of four.
  for (const PlacedText& f : expected) ExpectFigure(s, f.row, f.col, f.text);
  // The 28 characters of the message are centred in 52 columns, 12 blanks on either side.
  EXPECT_EQ(s.TextAt(25, 12, 52), std::string(12, ' ') + "Hit any key to continue. . ." +
                                       std::string(12, ' '));
  EXPECT_EQ(s.TextAt(2, 1, 9), "100% Done");

  // Everything the window covered comes back.
  std::vector<platform::Cell> after = Cells();
  // Rows 3 to 24. Row 2 keeps the progress text and row 25 the status line, so neither is
  // compared.
  for (int i = 2 * 80; i < 24 * 80; ++i) ASSERT_EQ(after[i], before[i]) << "cell " << i;
}

TEST_F(StatisticsTest, WindowRulingHeadingsAndLabelsFollowTheConfiguration) {
  config::ProgramConfig& c = config::Config();
  // One style more than the default eleven. Names are stored from 0, so the twelfth is entry 11,
  // and it is shown in row 21.
  c.styleCount = 12;
  c.styleNames[11] = "Blues";
  // One less than the window would need for a figure in row 12, which must then stay blank.
  c.mediaCount = 2;
  // No catalog is needed: ruling, headings and labels come from the program and its configuration.
  Show(nullptr);
  const platform::Screen& s = LastShot();
  using config::RoleAttr;
  const uint8_t window = RoleAttr(config::kStatisticsWindowColor);
  const uint8_t text = RoleAttr(config::kNormalTextColor);
  const uint8_t heading = RoleAttr(config::kActiveFieldColor);
  const uint8_t bar = RoleAttr(config::kNormalFieldColor);
  struct Expect {
    int row, col;
    std::string text;
    uint8_t attr;
  };
  // Row 15: the junctions at both ends and where column 33 crosses it.
  const std::string row15 = "\xC7" + std::string(27, '\xC4') + "\xC5" + std::string(20, '\xC4') + "\xB4";
  // The text for row 15 is 1 + 27 + 1 + 20 + 1 = 50 characters, from column 5 to column 54, which
  // puts its middle junction at column 33.
  const std::vector<Expect> table = {
      {6, 5, "\xC9", window},         {6, 76, "\xBB", window},      {22, 5, "\xC8", window},
      {8, 5, "\xC7", window},         {8, 6, "\xC4", window},       {8, 76, "\xB6", window},
      {7, 7, std::string(19, ' '), bar}, {7, 27, "Current Database Statistics", text},
      {7, 55, std::string(20, ' '), bar}, {15, 5, row15, window},
      {8, 33, "\xC2", window},        {8, 54, "\xC2", window},      {15, 33, "\xC5", window},
      {22, 33, "\xCF", window},       {22, 54, "\xCF", window},     {9, 33, "\xB3", window},
      {21, 54, "\xB3", window},       {9, 17, "Totals:", heading},  {9, 36, "Media Breakdown:", heading},
      {9, 58, "Style Breakdown:", heading}, {16, 15, "Averages:", heading},
      {16, 38, "Album Length", heading}, {17, 39, "Breakdown:", heading},
      {10, 7, "Total Artists:", text}, {11, 7, "Total Releases:", text},
      {12, 7, "Total Songs:", text},  {13, 7, "Total Playing Time:", text},
      {17, 9, "Songs/Release:", text}, {18, 9, "Releases/Artist:", text},
      {19, 9, "Time/Release:", text}, {20, 9, "Time/Song:", text},
      {21, 9, "Year/Release:", text}, {10, 37, "CDs:", text},       {11, 37, "Cassettes:", text},
      {12, 37, "          ", window},  // no third media configured: blank, no figure
      {10, 57, "Pop/Rock:", text},    {20, 57, "Jazz:", text},      {21, 57, "Blues:", text},
      {18, 39, "LP's:", text},        {19, 39, "EP's:", text},      {20, 39, "SP's:", text},
      {14, 11, "hrs.", window},       {14, 19, "mins.", window},    {14, 28, "secs.", window},
  };
  for (const Expect& e : table) {
    EXPECT_EQ(s.TextAt(e.row, e.col, static_cast<int>(e.text.size())), e.text)
        << e.row << "," << e.col;
    // The text is compared in full, the colour at its first cell.
    EXPECT_EQ(s.AttrAt(e.row, e.col), e.attr) << e.row << "," << e.col;
  }
  for (int row = 9; row <= 21; ++row) {
    // The column lines meet the ruling in this row, which the table has already checked.
    if (row == 15) continue;
    EXPECT_EQ(s.TextAt(row, 33, 1), "\xB3") << row;
    EXPECT_EQ(s.TextAt(row, 54, 1), "\xB3") << row;
  }
  // The twelfth style has its share; the third media has no count.
  ExpectFigure(s, 21, 69, "  0.0%");
  EXPECT_EQ(s.TextAt(12, 48, 3), "   ");
}

TEST_F(StatisticsTest, EmptyCatalogShowsZerosAndNotAvailable) {
  Show(nullptr);
  const platform::Screen& s = LastShot();
  for (int row : {10, 11, 12}) ExpectFigure(s, row, 27, "    0");
  ExpectFigure(s, 14, 7, "  0");
  ExpectFigure(s, 14, 16, " 0");
  ExpectFigure(s, 14, 25, " 0");
  // With nothing to divide by, the two averages of counts read N/A, while the times and the year
  // below read zero.
  ExpectFigure(s, 17, 27, "  N/A");
  ExpectFigure(s, 18, 27, "  N/A");
  ExpectFigure(s, 19, 26, "  0:00");
  ExpectFigure(s, 20, 26, "  0:00");
  ExpectFigure(s, 21, 26, "     0");
  // The default configuration has five media, three types and eleven styles, in rows 10 to 14, 18
  // to 20 and 10 to 20.
  for (int i = 1; i <= 5; ++i) ExpectFigure(s, 9 + i, 48, "  0");
  for (int i = 1; i <= 3; ++i) ExpectFigure(s, 17 + i, 46, "  0");
  for (int i = 1; i <= 11; ++i) ExpectFigure(s, 9 + i, 69, "  0.0%");
}

TEST_F(StatisticsTest, AveragesRoundAndCarryAsShown) {
  struct Case {
    const char* what;
    std::function<void(CatalogBuilder&)> build;
    // Just the figures the case is about; the others are not compared.
    std::vector<PlacedText> figures;
  };
  const std::vector<Case> cases = {
      {"a silent song is left out of the song divisor",
       [](CatalogBuilder& b) {
         b.Artist("A");
         b.Release("R", 1999);
         b.Song("1", "x", 3, 0);
         // Three minutes are divided by one song, giving 3:00 and not 1:30, while songs per
         // release still counts both.
         b.Song("2", "y", 0, 0);
       },
       {{17, 27, " 2.00"}, {18, 27, " 1.00"}, {19, 26, "  3:00"}, {20, 26, "  3:00"}}},
      {"185:59 over three releases is 62:00, not 61:60",
       [](CatalogBuilder& b) {
         b.Artist("A");
         b.Release("R1", 1990);
         b.Song("1", "x", 60, 0);
         b.Release("R2", 1990);
         b.Song("1", "x", 60, 0);
         b.Release("R3", 1990);
         // 185:59 / 3 is 61 minutes and 59.67 seconds. The seconds round up to 60 and must carry
         // into the minutes. The total reads 3 hours, 5 minutes, 59 seconds.
         b.Song("1", "x", 65, 59);
       },
       {{19, 26, " 62:00"}, {14, 7, "  3"}, {14, 16, " 5"}, {14, 25, "59"}}},
      {"seconds carry into minutes and minutes into hours",
       [](CatalogBuilder& b) {
         b.Artist("A");
         b.Release("R", 1990);
         b.Song("1", "x", 100, 45);
         // 124 minutes and 90 seconds make 125:30, shown as 2 hours, 5 minutes, 30 seconds; half
         // of it is 62:45 a song.
         b.Song("2", "y", 24, 45);
       },
       {{14, 7, "  2"}, {14, 16, " 5"}, {14, 25, "30"}, {20, 26, " 62:45"}}},
      {"a silent release counts for everything but the time divisor; year 0 pulls down",
       [](CatalogBuilder& b) {
         b.Artist("A", 2);
         b.Release("R1", 2000, 4, 2);
         b.Song("1", "x", 10, 0);
         // Year 0 takes part in the average: 2000 / 2 = 1000. All three songs count, 3 / 2 = 1.50,
         // but the ten minutes belong to one release alone, so its time stays 10:00.
         b.Release("R2", 0, 4, 2);
         b.Song("1", "x", 0, 0);
         b.Song("2", "x", 0, 0);
       },
       {{17, 27, " 1.50"}, {19, 26, " 10:00"}, {21, 26, "  1000"}, {13, 48, "  2"},
        {19, 46, "  2"}, {11, 69, "100.0%"}}},
      {"shares are rounded to one decimal, halves up",
       [](CatalogBuilder& b) {
         b.Artist("A", 1);
         // Seven of eight releases are 87.5%, and eight releases over two artists are 4.00. No
         // songs over eight releases is 0.00, not N/A, because there is something to divide by.
         for (int i = 0; i < 7; ++i) b.Release("R", 1990);
         b.Artist("B", 2);
         b.Release("R", 1990);
       },
       {{10, 69, " 87.5%"}, {11, 69, " 12.5%"}, {18, 27, " 4.00"}, {17, 27, " 0.00"}}},
      {"halves of the two-decimal figures round up: 1/8 is 0.13",
       [](CatalogBuilder& b) {
         b.Artist("A");
         // Seven of the eight releases have no time and drop out of that divisor, so the average
         // is 1:00; with all eight it would be 7.5 seconds.
         for (int i = 0; i < 8; ++i) b.Release("R", 1990);
         b.Song("1", "x", 1, 0);
       },
       {{17, 27, " 0.13"}, {19, 26, "  1:00"}, {21, 26, "  1990"}}},
  };
  for (const Case& c : cases) {
    CatalogBuilder b;
    c.build(b);
    // Works on the records alone, so no key is queued and no window opens.
    CatalogStatistics st = reports::ComputeStatistics(b.first);
    for (const PlacedText& f : c.figures)
      EXPECT_EQ(FigureAt(st, f.row, f.col), f.text) << c.what << " at " << f.row << "," << f.col;
  }
}

TEST_F(StatisticsTest, AverageTimeText) {
  // The argument is in minutes and is rounded to whole seconds: half a second goes up to 0:01,
  // 0.49 goes down to 0:00. Minutes are not turned into hours, and 1234:30 may be wider than the
  // usual six columns.
  const std::vector<std::pair<double, std::string>> cases = {
      {0, "  0:00"},          {3, "  3:00"},          {45 + 7 / 60.0, " 45:07"},
      {61 + 59.67 / 60, " 62:00"}, {0.5 / 60, "  0:01"}, {0.49 / 60, "  0:00"},
      {1234 + 0.5, "1234:30"},
  };
  for (const auto& [x, text] : cases) EXPECT_EQ(reports::AverageTimeText(x), text) << x;
}

TEST_F(StatisticsTest, IndexesOutsideTheirTablesChangeNoTotal) {
  CatalogBuilder b;
  b.Artist("In range", 1);
  b.Release("R", 1990, 1, 1);
  b.Song("1", "x", 2, 0);
  b.Artist("Style 0", 0);
  b.Release("R", 2000, 9, 4, 7);  // media 9, type 4, quality 7
  b.Song("1", "x", 4, 0);
  // Indexes count from 1 up to the configured number, so both 0 and 12 are outside the default
  // eleven styles.
  b.Artist("Style 12 of 11", 12);
  b.Release("R", 2010, 0, 0, 0);
  b.Artist("Negative", -3);
  b.Release("R", 2020, -1, -1, -1);
  CatalogStatistics st = reports::ComputeStatistics(b.first);

  // Records with such indexes still count in full: four artists, four releases, 2 + 4 minutes, and
  // 1990 + 2000 + 2010 + 2020 = 8020 for the years.
  EXPECT_EQ(st.artists, 4);
  EXPECT_EQ(st.releases, 4);
  EXPECT_EQ(st.songs, 2);
  EXPECT_EQ(st.totalMinutes, 6);
  EXPECT_DOUBLE_EQ(st.yearSum, 8020);
  // Each breakdown holds only the release inside its tables.
  int64_t media = 0, types = 0, styles = 0;
  for (int64_t n : st.mediaCounts) media += n;
  for (int64_t n : st.typeCounts) types += n;
  for (int64_t n : st.styleCounts) styles += n;
  EXPECT_EQ(media, 1);
  EXPECT_EQ(types, 1);
  EXPECT_EQ(styles, 1);
  EXPECT_EQ(st.mediaCounts[0], 1);
  // The share is taken of all four releases, not of those with a known style, so the shares need
  // not add up to 100%.
  EXPECT_EQ(FigureAt(st, 10, 69), " 25.0%");
  EXPECT_EQ(FigureAt(st, 21, 26), "  2005");
  EXPECT_EQ(FigureAt(st, 17, 27), " 0.50");
}

TEST_F(StatisticsTest, CountsBeyondSixteenBitsStayTrue) {
  // 33,000 releases of one 1:01 song each need a larger heap than the DOS one.
  platform::HeadlessMachine big(int64_t{64} << 20);
  // Done again for the machine just installed, as SetUp does after installing its own.
  config::ComputeColorAttrs();
  {
    // The inner block frees the records while the machine with the large heap still exists.
    CatalogBuilder b;
    b.Artist("Prolific", 1);
    // 33,000 is just over 32,767, the largest signed 16-bit number, so releases, songs, minutes
    // and seconds each pass it.
    for (int i = 0; i < 33000; ++i) {
      b.Release("R", 2000, 1, 1);
      b.Song("1", "x", 1, 1);
    }
    CatalogStatistics st = reports::ComputeStatistics(b.first);
    EXPECT_EQ(FigureAt(st, 11, 27), "33000");
    EXPECT_EQ(FigureAt(st, 12, 27), "33000");
    // 33,000 minutes and 33,000 seconds: 33,550 minutes = 559 h 10 min.
    EXPECT_EQ(FigureAt(st, 14, 7), "559");
    EXPECT_EQ(FigureAt(st, 14, 16), "10");
    EXPECT_EQ(FigureAt(st, 14, 25), " 0");
    // Figures too large for their usual three columns are written whole, not cut.
    EXPECT_EQ(FigureAt(st, 10, 48), "33000");
    EXPECT_EQ(FigureAt(st, 18, 46), "33000");
    EXPECT_EQ(FigureAt(st, 10, 69), "100.0%");
    EXPECT_EQ(FigureAt(st, 21, 26), "  2000");
    EXPECT_EQ(FigureAt(st, 19, 26), "  1:01");
    // Likewise wider than the usual five columns: 33,000 releases over one artist.
    EXPECT_EQ(FigureAt(st, 18, 27), "33000.00");
  }
}

TEST_F(StatisticsTest, PassReportsEachArtistBeforeAndAfterItsStep) {
  CatalogBuilder b;
  SmallCatalog(b);
  std::vector<std::string> calls;
  reports::PassProgress progress;
  progress.artistStarting = [&](long done, long total) {
    calls.push_back("start " + std::to_string(done) + "/" + std::to_string(total));
  };
  progress.artistDone = [&](long done, long total) {
    calls.push_back("done " + std::to_string(done) + "/" + std::to_string(total));
  };
  reports::ComputeStatistics(b.first, progress);
  // The start call carries the number of artists finished so far, the done call one more. The
  // total is 3 from the first call on, so the artists are counted before the pass.
  EXPECT_EQ(calls, (std::vector<std::string>{"start 0/3", "done 1/3", "start 1/3", "done 2/3",
                                             "start 2/3", "done 3/3"}));
  // The turning mark: "/" for the first artist, one step per artist.
  std::string marks;
  // The mark repeats after four steps: 0, 4 and 8 artists done all give "/".
  for (long done = 0; done < 9; ++done) marks += reports::PassStatus("", done);
  EXPECT_EQ(marks, "/-\\|/-\\|/");
  EXPECT_EQ(reports::PassStatus("Calculating Statistics... ", 0), "Calculating Statistics... /");
}

}  // namespace
