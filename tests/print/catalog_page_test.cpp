// The catalog's web page: every text escaped where it is shown, the data safe
// inside its script element, the statistics window's figures, and the same
// page whether the catalog is in memory or read as a stream.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "catalog/catalog_file.h"
#include "config/program_config.h"
#include "platform/dos_file.h"
#include "print/catalog_page.h"
#include "reports/catalog_builder.h"
#include "reports/statistics.h"
#include "support/screen_test.h"

namespace {

std::string Html(std::string_view utf8) {
  std::string out;
  print::AppendHtmlEscaped(out, utf8);
  return out;
}

// The result carries its own quotes, so the expected texts below start and end with \".
std::string Json(std::string_view cp437) {
  std::string out;
  print::AppendJsonFromCp437(out, cp437);
  return out;
}

TEST(PageEscapingTest, TextShownAsText) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"Harbor Lights", "Harbor Lights"},
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"Tom & \"Jerry\" 'n' <b>", "Tom &amp; &quot;Jerry&quot; &#39;n&#39; &lt;b&gt;"},
      {"&amp;", "&amp;amp;"},
  };
  for (const Case& c : cases) EXPECT_EQ(Html(c.in), c.out) << c.in;

  // Here the input is code page 437: 0x94 and 0x82 must come out as two-byte UTF-8 letters while
  // the angle brackets around them are still escaped.
  std::string fromDos;
  print::AppendHtmlFromCp437(fromDos, "Bj\x94rk <\x82>");
  EXPECT_EQ(fromDos, "Bj\xC3\xB6rk &lt;\xC3\xA9&gt;");
}

TEST(PageEscapingTest, DataCannotEndItsScriptElement) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"</script><script>alert(1)</script>",
       "\"\\u003c/script\\u003e\\u003cscript\\u003ealert(1)\\u003c/script\\u003e\""},
      {"<!-- x", "\"\\u003c!-- x\""},
      {"say \"hi\" \\ & bye", "\"say \\\"hi\\\" \\\\ \\u0026 bye\""},
      {"  padded  ", "\"padded\""},
      {" ", "\"\""},
      {"Stra\xE1" "e \x01", "\"Stra\xC3\x9F" "e \xE2\x98\xBA\""},  // ß, and code 1 as its PC glyph
  };
  for (const Case& c : cases) EXPECT_EQ(Json(c.in), c.out) << c.in;
  // Nothing below a blank reaches the page as a control character.
  std::string all;
  for (int c = 1; c < 256; ++c) all.push_back(static_cast<char>(c));
  // The loop variable is unsigned so that UTF-8 bytes from 0x80 up count as large values; as
  // signed chars they would be negative and fail the comparison.
  for (unsigned char c : Json(all)) EXPECT_GE(c, 0x20);
}

class CatalogPageTest : public vytest::TempDirTest {
 protected:
  // The data covers the edges the tests rely on: a song without a time, a release without a year
  // or songs, an artist without releases, and markup in both a release title and a song title.
  void SetUp() override {
    TempDirTest::SetUp();
    config::SetDefaultConfig();
    b.Artist("The Copper Lanterns", 1);
    b.Release("Lanterns <in> the Fog", 1988, 1).company = "Bluegate";
    b.Song("A1", "Electric", 4, 0, "M. Reyes");
    b.Song("A2", "Silent", 0, 0);
    b.Release("Harbor Lights", 1991, 3, 2);
    b.Song("B1", "</script><script>document.title='pwned'</script>", 61, 59);
    b.Artist("Velvet Thistle", 4);
    b.Release("Thistledown", 0, 2, 3);
    b.Artist("Nobody Yet", 2);
  }
  void TearDown() override {
    // Switches the injected write failure off again even when a test body ends early; left armed,
    // it would reach into the next test.
    platform::dos::InjectWriteFailureAfter(-1);
    TempDirTest::TearDown();
  }
  vytest::CatalogBuilder b;
};

TEST_F(CatalogPageTest, TheSummaryShowsTheStatisticsWindowsFigures) {
  print::CatalogPage page("DEMO", "March 7, 1994", print::PageNamesOfConfig());
  std::string body;
  // Artist both appends to body and adds to the page's running figures, so Tail is asked for only
  // after the last artist.
  for (catalog::ArtistRec* a = b.first; a; a = a->next) page.Artist(*a, body);
  const std::string tail = page.Tail();

  // The expected figures come from the window's own computation over the same list, so the two
  // can't drift apart unnoticed.
  const reports::CatalogStatistics window = reports::ComputeStatistics(b.first);
  EXPECT_EQ(page.Statistics().songs, window.songs);
  EXPECT_EQ(page.Statistics().silentReleases, window.silentReleases);
  const reports::StatisticsTexts t = reports::StatisticsFigureTexts(window);
  // The window's figures may be padded on the left for alignment, and the page shows them without
  // the padding. A figure of blanks only would make substr throw.
  auto row = [](const std::string& label, const std::string& figure) {
    size_t b = figure.find_first_not_of(' ');
    return "<th scope=\"row\">" + label + "</th><td>" + figure.substr(b) + "</td>";
  };
  // The playing time is the one figure written out by hand: 4:00, 0:00 and 61:59 add up to 65:59,
  // shown as 1 hour, 5 minutes and 59 seconds.
  for (const std::string& expected :
       {row("Total Artists:", t.artists), row("Total Releases:", t.releases), row("Total Songs:", t.songs),
        row("Songs/Release:", t.songsPerRelease), row("Releases/Artist:", t.releasesPerArtist),
        row("Time/Release:", t.timePerRelease), row("Time/Song:", t.timePerSong),
        row("Year/Release:", t.yearPerRelease), row("CDs:", t.media[0]), row("Records:", t.media[2]),
        row("EP's:", t.types[1]), row("Pop/Rock:", t.styleShares[0]),
        row("Total Playing Time:", "1 hrs. 5 mins. 59 secs.")})
    EXPECT_NE(tail.find(expected), std::string::npos) << expected;
  // Literal counts as well, since a comparison with the window alone would pass if both sides were
  // wrong in the same way.
  EXPECT_NE(tail.find(row("Total Artists:", "3")), std::string::npos);
  EXPECT_NE(tail.find(row("Total Songs:", "3")), std::string::npos);

  // Releases by decade: the eighties, the nineties, and one without a year.
  std::map<int, int64_t> decades{{-1, 1}, {1980, 1}, {1990, 1}};
  // A decade's key is its first year, 1988 counting under 1980, and year 0 goes under -1.
  EXPECT_EQ(page.Decades(), decades);
  EXPECT_NE(tail.find(">1980s</text>"), std::string::npos);
  EXPECT_NE(tail.find(">no year</text>"), std::string::npos);
  EXPECT_NE(tail.find("aria-label=\"Releases by style\""), std::string::npos);
}

TEST_F(CatalogPageTest, EveryTextIsEscapedAndNothingIsFetched) {
  const auto outcome = print::WriteCatalogPageFile("PAGE.HTML", b.first, "A<B>", "March 7, 1994");
  ASSERT_EQ(outcome.error, 0);
  EXPECT_EQ(outcome.artists, 3);
  const std::string page = ReadFile(dir_ / "PAGE.HTML");
  EXPECT_EQ(page.substr(0, 15), "<!DOCTYPE html>");
  EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(page.find("<h1>A&lt;B&gt;</h1>"), std::string::npos);
  EXPECT_NE(page.find("\"Lanterns \\u003cin\\u003e the Fog\""), std::string::npos);
  EXPECT_EQ(page.find("Lanterns <in>"), std::string::npos);
  // The song's own "</script>" never closes the data.
  EXPECT_EQ(page.find("pwned'</script>"), std::string::npos);
  // The element's text is taken up to the first closing tag. If the song's title could close it,
  // that tag would come before "pwned" and the search below would find nothing.
  size_t dataStart = page.find("<script id=\"catalog-data\"");
  ASSERT_NE(dataStart, std::string::npos);
  size_t dataEnd = page.find("</script>", dataStart);
  EXPECT_NE(page.substr(dataStart, dataEnd - dataStart).find("pwned"), std::string::npos);
  // One page, nothing from a network.
  for (const char* fetch : {"https://", "src=", "<link", "@import", "url("})
    EXPECT_EQ(page.find(fetch), std::string::npos) << fetch;
  // The only address is the SVG namespace's name, which is never fetched.
  EXPECT_EQ(page.find("http://"), page.find("http://www.w3.org/2000/svg"));
}

TEST_F(CatalogPageTest, AStreamedCatalogGivesTheSamePageAsOneInMemory) {
  ASSERT_EQ(print::WriteCatalogPageFile("MEMORY.HTML", b.first, "DEMO", "March 7, 1994").error, 0);
  // The same records go to disk and come back through the reader. Title and date must match those
  // of the first page too, as the two files are compared byte for byte.
  WriteFile(dir_ / "DEMO.VYD", catalog::CatalogBytes(b.first));
  platform::dos::TextReader in(platform::dos::TextReader::kDosLine);
  ASSERT_EQ(in.Open("DEMO.VYD"), 0);
  print::StreamOutcome r = print::ExportCatalogPage(in, config::Config().styleCount, "STREAM.HTML", "DEMO",
                                                   "March 7, 1994");
  // Reading and writing report separately: a page counts as exported only if the write had no
  // error and the catalog was read to its proper end.
  EXPECT_EQ(r.writeError, 0);
  EXPECT_EQ(r.read.end, catalog::ReadEnd::kComplete);
  EXPECT_EQ(ReadFile(dir_ / "STREAM.HTML"), ReadFile(dir_ / "MEMORY.HTML"));
}

// A catalog file that breaks off, or a disk that fills: no page, and an
// older one stays as it was.
TEST_F(CatalogPageTest, AFailedExportLeavesNoPartOfAPage) {
  // The first case keeps the catalog up to the second release's title, puts the title back and
  // follows it with words where the year belongs, so reading stops partway with no write failure
  // armed. The second has a whole catalog and fails in the writing.
  std::string bytes = catalog::CatalogBytes(b.first);
  WriteFile(dir_ / "PAGE.HTML", "older");
  struct Case {
    std::string catalog;
    long failAfter;
  } cases[] = {
      {bytes.substr(0, bytes.find("Harbor Lights")) + "Harbor Lights\r\nnot a year\r\n", -1},
      {bytes, 200},
  };
  for (const Case& c : cases) {
    WriteFile(dir_ / "DEMO.VYD", c.catalog);
    platform::dos::TextReader in(platform::dos::TextReader::kDosLine);
    ASSERT_EQ(in.Open("DEMO.VYD"), 0);
    // Armed only once the catalog is written and open, and disarmed before the results are read,
    // so that the export alone runs into it.
    platform::dos::InjectWriteFailureAfter(c.failAfter);
    print::StreamOutcome r = print::ExportCatalogPage(in, config::Config().styleCount, "PAGE.HTML", "DEMO", "");
    platform::dos::InjectWriteFailureAfter(-1);
    // Either kind of failure will do here, because the two cases stop on different sides.
    EXPECT_TRUE(r.read.end != catalog::ReadEnd::kComplete || r.writeError != 0) << c.failAfter;
    EXPECT_EQ(ReadFile(dir_ / "PAGE.HTML"), "older") << c.failAfter;
    // Counting the files shows that no temporary or half-written one is left beside the two
    // expected.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) files += e.is_regular_file();
    EXPECT_EQ(files, 2) << c.failAfter;  // the catalog and the older page
  }
  // The in-memory export has to keep the older page under the same failure.
  platform::dos::InjectWriteFailureAfter(200);
  EXPECT_NE(print::WriteCatalogPageFile("PAGE.HTML", b.first, "DEMO", "").error, 0);
  platform::dos::InjectWriteFailureAfter(-1);
  EXPECT_EQ(ReadFile(dir_ / "PAGE.HTML"), "older");
}

}  // namespace
