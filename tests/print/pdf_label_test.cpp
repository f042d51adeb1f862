// The labels as PDF files, read back with poppler's tools: the page's size,
// every song's title in the text, the fonts embedded, and no ink outside the
// cut boxes in the rendered pixels. Written through the safe write.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "config/program_config.h"
#include "mixtape/mix_tape.h"
#include "mixtape/mix_test_util.h"
#include "platform/dos_file.h"
#include "print/labels.h"
#include "print/paper.h"
#include "print/pdf_label.h"
#include "print/print_fixture.h"
#include "reports/catalog_builder.h"
#include "support/screen_test.h"

namespace {

class PdfLabelTest : public vytest::TempDirTest {
 protected:
  // The base set-up comes first because GoogleTest still calls TearDown after a skip in SetUp,
  // while the test body is not run.
  void SetUp() override {
    TempDirTest::SetUp();
    config::SetDefaultConfig();
    if (!printtest::HaveTool("pdftoppm") || !printtest::HaveTool("pdftotext") ||
        !printtest::HaveTool("pdfinfo") || !printtest::HaveTool("pdffonts"))
      GTEST_SKIP() << "poppler-utils is not installed";
  }
  void TearDown() override {
    platform::dos::InjectWriteFailureAfter(-1);
    TempDirTest::TearDown();
  }

  // The file is written by its bare name but returned with its full path, which the poppler
  // commands are given. A failed write is reported without stopping the test.
  std::string Written(const print::LabelPage& page, const std::string& name) {
    EXPECT_EQ(print::WritePdfFile(name, print::RenderPdf(page)), 0);
    return (dir_ / name).string();
  }

  // The page rendered in grey at 72 dpi, one pixel a point: the pixels that
  // hold ink and lie outside every cut box (with a pixel to spare).
  static long InkOutsideCuts(const std::string& pdf, const print::LabelPage& page, long& inkInside) {
    std::string out;
    // With -singlefile pdftoppm adds no page number, only its suffix, so INSERT.PDF is rendered to
    // INSERT.PDF.pgm.
    EXPECT_TRUE(printtest::Run("pdftoppm -gray -r 72 -singlefile '" + pdf + "' '" + pdf + "'", out));
    std::ifstream in(pdf + ".pgm", std::ios::binary);
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    // Reading max stops before the single whitespace byte that ends a PGM header. It has to be
    // skipped, or each pixel would be shifted by one.
    in.get();
    EXPECT_EQ(magic, "P5");
    std::string pixels(static_cast<size_t>(w) * static_cast<size_t>(h), '\0');
    in.read(pixels.data(), static_cast<std::streamsize>(pixels.size()));
    long outside = 0;
    inkInside = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Grey values above 200 count as paper, so faint smoothing at the edges of letters is
        // ignored. Without the unsigned cast white, 255, could read as -1 and pass for ink.
        if (static_cast<unsigned char>(pixels[static_cast<size_t>(y) * w + x]) > 200) continue;
        // Pixel x covers x to x + 1 and each box is widened by one point: a box from 100 to 200
        // takes in pixels 98 to 201.
        bool inCut = false;
        for (const print::Rect& c : page.cuts)
          inCut = inCut || (x + 1 >= c.x - 1 && x <= c.Right() + 1 && y + 1 >= c.y - 1 && y <= c.Bottom() + 1);
        (inCut ? inkInside : outside)++;
      }
    return outside;
  }
};

TEST_F(PdfLabelTest, CdInsertOnItsPaperWithEverySongAndTheFontEmbedded) {
  vytest::CatalogBuilder b;
  b.Artist("Bj\x94rk and the Caf\x82 Band");
  catalog::ReleaseRec& r = b.Release("Stra\xE1" "enmusik", 1988);
  // One title starts with a code page 437 letter, to follow it from the catalog into the PDF's
  // text.
  const char* titles[] = {"Electric and Borrowed", "Garden Song", "\x9A" "ber den Berg", "Paper Staircase Blues",
                          "Iron and Hollow", "Down by the Suitcase", "The Northern Carousel",
                          "Down by the Parade", "Highway of Hollow Hearts", "Waiting for the Compass",
                          "Lamplight", "Harbor Lights"};
  for (const char* t : titles) b.Song("A1", t, 3, 35, "M. Reyes");
  struct Case {
    print::Paper paper;
    const char* size;
  } cases[] = {{print::A4Paper(), "595.276 x 841.89 pts (A4)"}, {print::LetterPaper(), "612 x 792 pts (letter)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paper.name);
    print::TextMeasure m;
    print::LabelPage page = print::CdInsertPage(*b.first, r, c.paper, m);
    // Both papers use the same name, so the second round replaces the first one's PDF and its
    // rendering.
    const std::string pdf = Written(page, "INSERT.PDF");

    std::string info, text, fonts;
    ASSERT_TRUE(printtest::Run("pdfinfo '" + pdf + "'", info));
    size_t pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info;
    // The 6 is the length of "Pages:"; stoi skips the blanks before the number.
    EXPECT_EQ(std::stoi(info.substr(pages + 6)), 1) << info;
    EXPECT_NE(info.find(c.size), std::string::npos) << info;
    ASSERT_TRUE(printtest::Run("pdftotext -layout '" + pdf + "' -", text));
    for (const char* t : titles) {
      // pdftotext answers in UTF-8, so the title beginning with 0x9A is looked for in its
      // converted form.
      std::string shown = t[0] == '\x9A' ? std::string("\xC3\x9C" "ber den Berg") : std::string(t);
      EXPECT_NE(text.find(shown), std::string::npos) << shown;
    }
    EXPECT_NE(text.find("Bj\xC3\xB6rk and the Caf\xC3\xA9 Band"), std::string::npos) << text;
    EXPECT_NE(text.find("Stra\xC3\x9F" "enmusik"), std::string::npos);
    // Twelve songs of 3:35 are 12 * 215 = 2580 seconds, which is 43:00.
    EXPECT_NE(text.find("Total time 43:00"), std::string::npos);
    ASSERT_TRUE(printtest::Run("pdffonts '" + pdf + "'", fonts));
    EXPECT_NE(fonts.find("DejaVuSans"), std::string::npos) << fonts;
    // pdffonts prints yes or no for embedded, subset and Unicode map, so a "no" in any of these
    // columns fails here.
    EXPECT_EQ(fonts.find(" no "), std::string::npos) << "a font not embedded:\n" << fonts;

    long inside = 0;
    EXPECT_EQ(InkOutsideCuts(pdf, page, inside), 0);
    // Keeps a blank or unreadable rendering from passing, since that would have no ink outside the
    // cuts either.
    EXPECT_GT(inside, 1000);
  }
}

TEST_F(PdfLabelTest, JCardOfLongSidesKeepsItsInkInsideTheCards) {
  mixtape::MixTape* tape = mixtape::NewMixTape();
  tape->side1Title = std::string(35, 'T');
  tape->side2Title = std::string(35, 'S');
  // Side 1 is there to crowd the card with long lines; the text check below looks only for side
  // 2's short titles, which must come through whole.
  for (int i = 1; i <= 40; ++i) mixtest::Put(*tape, 1, 1, 0, printtest::SixtyCharacters(i), std::string(35, 'A'));
  for (int i = 1; i <= 8; ++i) mixtest::Put(*tape, 2, 5, 0, "Side two song " + std::to_string(i), "Velvet Thistle");
  print::TextMeasure m;
  print::LabelPage page = print::JCardPage(*tape, "ROADTRIP", "March 7, 1994", print::A4Paper(), m);
  // The tape is freed before the page is rendered, so nothing in the page may point back into it.
  mixtape::FreeMixTape(tape);
  const std::string pdf = Written(page, "JCARD.PDF");

  std::string text;
  ASSERT_TRUE(printtest::Run("pdftotext '" + pdf + "' -", text));
  for (int i = 1; i <= 8; ++i) EXPECT_NE(text.find("Side two song " + std::to_string(i)), std::string::npos) << i;
  EXPECT_NE(text.find("ROADTRIP"), std::string::npos);
  long inside = 0;
  EXPECT_EQ(InkOutsideCuts(pdf, page, inside), 0);
  EXPECT_GT(inside, 1000);
}

// A full disk or a missing folder: an error, and no part of a file.
TEST_F(PdfLabelTest, AFailedWriteLeavesNoFileAndKeepsAnOlderOne) {
  vytest::CatalogBuilder b;
  b.Artist("The Copper Lanterns");
  catalog::ReleaseRec& r = b.Release("Harbor Lights", 1991);
  b.Song("A1", "Electric", 4, 0);
  print::TextMeasure m;
  const std::string pdf = print::RenderPdf(print::CdInsertPage(*b.first, r, print::A4Paper(), m));
  // The PDF must be well over the 100 at which the failure is set below, or the write could finish
  // before it strikes.
  ASSERT_GT(pdf.size(), 1000u);
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");

  // The folder does not exist, so the write can't begin; any error code is accepted, unlike the
  // full disk below, which must report kDiskWriteError.
  EXPECT_NE(print::WritePdfFile("NOPE\\LBL.PDF", pdf), 0);
  WriteFile(dir_ / "LBL.PDF", "older");
  platform::dos::InjectWriteFailureAfter(100);
  EXPECT_EQ(print::WritePdfFile("LBL.PDF", pdf), platform::dos::kDiskWriteError);
  platform::dos::InjectWriteFailureAfter(-1);
  EXPECT_EQ(ReadFile(dir_ / "LBL.PDF"), "older");
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir_)) files += e.is_regular_file();
  // Only the older file may be left: neither failed write leaves a temporary one behind.
  EXPECT_EQ(files, 1);
}

}  // namespace
