// The labels' layouts: what fits stays at its size, what does not is shrunk,
// flowed into two columns and only then cut with "…", and nothing ever lies
// across a cut or a fold line.
#include <gtest/gtest.h>

#include <string>

#include "config/program_config.h"
#include "mixtape/mix_tape.h"
#include "mixtape/mix_test_util.h"
#include "print/labels.h"
#include "print/paper.h"
#include "print/print_fixture.h"
#include "print/text_fit.h"
#include "reports/catalog_builder.h"
#include "support/screen_test.h"

namespace {

using print::TextItem;

class LabelLayoutTest : public vytest::ScreenTest {
 protected:
  LabelLayoutTest() { config::SetDefaultConfig(); }
  print::TextMeasure m;
};

// A tape of the records' heap, given back at the end of the scope.
struct Tape {
  Tape() : tape(mixtape::NewMixTape()) {}
  ~Tape() { mixtape::FreeMixTape(tape); }
  mixtape::MixTape* tape;
};

const TextItem* FindText(const print::LabelPage& page, const std::string& text) {
  for (const TextItem& t : page.texts)
    if (t.text == text) return &t;
  return nullptr;
}

bool HasTextStarting(const print::LabelPage& page, const std::string& head) {
  for (const TextItem& t : page.texts)
    if (t.text.rfind(head, 0) == 0) return true;
  return false;
}

TEST_F(LabelLayoutTest, TheLabelFontIsInstalled) { EXPECT_EQ(m.ResolvedFamily(), "DejaVu Sans"); }

TEST_F(LabelLayoutTest, ALineShrinksToItsFloorBeforeItIsCut) {
  const double width = m.Width("Harbor Lights", 20);
  struct Case {
    std::string text;
    double size;  // 0: below the base, above the floor
    bool cut;
  } cases[] = {
      {"Harbor Lights", 20, false},                   // fits at the base size
      {"Harbor Lights in May", 0, false},             // shrunk, whole
      {std::string(60, 'W'), 10, true},               // at the floor, cut
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    print::FittedLine line = print::FitLine(m, c.text, width, 20, 10);
    EXPECT_EQ(line.cut, c.cut);
    if (c.size > 0) {
      EXPECT_DOUBLE_EQ(line.size, c.size);
    } else {
      EXPECT_LT(line.size, 20);
      EXPECT_GT(line.size, 10);
    }
    EXPECT_LE(m.Width(line.text, line.size), width);
    if (c.cut)
      EXPECT_EQ(line.text.substr(line.text.size() - 3), print::kEllipsis);
    else
      EXPECT_EQ(line.text, c.text);
  }
}

// The CD insert of a release of 1, 12, 30, 99 and 150 songs of 60 characters,
// by an artist and with a title that fill their fields.
TEST_F(LabelLayoutTest, CdInsertFitsEveryLengthOfSongList) {
  struct Case {
    int songs;
    int columns;
    bool atBase;  // the list at its base size of 9 points
    bool more;    // a last line says how many are left out
  } cases[] = {
      {1, 1, true, false}, {12, 1, true, false}, {30, 2, true, false},
      {99, 2, false, false}, {150, 2, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.songs);
    vytest::CatalogBuilder b;
    b.Artist(std::string(35, 'M'));
    catalog::ReleaseRec& r = b.Release(std::string(50, 'W'), 1988, 1);
    r.company = "Bluegate";
    r.catalogNumber = "BG-1042";
    for (int i = 1; i <= c.songs; ++i) b.Song("A1", printtest::SixtyCharacters(i), 3, 5, "M. Reyes");

    print::LabelPage page = print::CdInsertPage(*b.first, r, print::A4Paper(), m);
    printtest::ExpectFitted(page, m, 4.5);
    ASSERT_EQ(page.lists.size(), 1u);
    const auto& list = page.lists[0];
    EXPECT_EQ(list.columns, c.columns);
    EXPECT_EQ(list.size == 9, c.atBase) << list.size;
    EXPECT_EQ(list.more > 0, c.more);
    // Nothing is dropped without a word: each song drawn or counted.
    EXPECT_EQ(list.shown + list.more, c.songs);
    EXPECT_EQ(printtest::NumberItems(page), list.shown);
    EXPECT_EQ(HasTextStarting(page, std::string(print::kEllipsis) + " " + std::to_string(list.more) +
                                        " more songs"),
              c.more);
    // The long artist and title are cut on the booklet, at their floor.
    const std::string both = std::string(35, 'M') + " \xE2\x80\x94 " + std::string(50, 'W');
    int cutHeads = 0;
    for (const TextItem& t : page.texts)
      if (t.cut && t.text.rfind("MMMM", 0) == 0) ++cutHeads;
    EXPECT_GE(cutHeads, 3) << both;  // the booklet's artist, both spines
  }
}

TEST_F(LabelLayoutTest, CdInsertPartsHaveTheirRealSizesOnEitherPaper) {
  vytest::CatalogBuilder b;
  b.Artist("The Copper Lanterns");
  catalog::ReleaseRec& r = b.Release("Lanterns in the Fog", 1988);
  b.Song("A1", "Electric", 4, 0);
  for (const print::Paper& paper : {print::A4Paper(), print::LetterPaper()}) {
    SCOPED_TRACE(paper.name);
    print::LabelPage page = print::CdInsertPage(*b.first, r, paper, m);
    EXPECT_EQ(page.paperName, paper.name);
    ASSERT_EQ(page.cuts.size(), 2u);
    EXPECT_NEAR(page.cuts[0].w, print::Mm(120), 1e-6);
    EXPECT_NEAR(page.cuts[0].h, print::Mm(120), 1e-6);
    EXPECT_NEAR(page.cuts[1].w, print::Mm(151), 1e-6);
    EXPECT_NEAR(page.cuts[1].h, print::Mm(118), 1e-6);
    // Centred on the sheet.
    EXPECT_NEAR(page.cuts[1].x + page.cuts[1].w / 2, paper.widthPt / 2, 1e-6);
    EXPECT_NEAR(page.cuts[0].y, paper.heightPt - page.cuts[1].Bottom(), 1e-6);
    // The spines are folded off 6.5 mm from each side.
    ASSERT_EQ(page.folds.size(), 2u);
    EXPECT_NEAR(page.folds[0].x1 - page.cuts[1].x, print::Mm(6.5), 1e-6);
    EXPECT_NEAR(page.cuts[1].Right() - page.folds[1].x1, print::Mm(6.5), 1e-6);
    printtest::ExpectFitted(page, m, 4.5);
  }
}

TEST_F(LabelLayoutTest, CatalogTextIsShownInItsRealCharacters) {
  vytest::CatalogBuilder b;
  b.Artist("Bj\x94rk");                      // code page 437 ö
  catalog::ReleaseRec& r = b.Release("Caf\x82 Stra\xE1" "e", 1995);  // é, ß
  b.Song(" 1", "\x9A" "ber", 3, 0);        // Ü
  print::LabelPage page = print::CdInsertPage(*b.first, r, print::A4Paper(), m);
  EXPECT_NE(FindText(page, "Bj\xC3\xB6rk"), nullptr);
  EXPECT_NE(FindText(page, "Caf\xC3\xA9 Stra\xC3\x9F" "e"), nullptr);
  EXPECT_NE(FindText(page, "\xC3\x9C" "ber"), nullptr);
  EXPECT_NE(FindText(page, "Total time 3:00"), nullptr);
}

TEST_F(LabelLayoutTest, JCardFitsEveryLengthOfSide) {
  struct Case {
    int songs;
    int columns;
    bool atBase;  // 7 points
    bool more;
  } cases[] = {
      {1, 1, true, false}, {12, 1, true, false}, {30, 2, false, false}, {99, 2, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.songs);
    Tape owned;
    mixtape::MixTape& tape = *owned.tape;
    tape.side1Title = std::string(35, 'T');
    tape.side2Title = "Home Again";
    for (int i = 1; i <= c.songs; ++i)
      mixtest::Put(tape, 1, 1, 30, printtest::SixtyCharacters(i), std::string(35, 'A'));
    mixtest::Put(tape, 2, 4, 0, "Garden Song", "The Copper Lanterns");

    print::LabelPage page = print::JCardPage(tape, "ROADTRIP", "March 7, 1994", print::LetterPaper(), m);
    printtest::ExpectFitted(page, m, 4.5);
    ASSERT_EQ(page.lists.size(), 2u);
    EXPECT_EQ(page.lists[0].columns, c.columns);
    EXPECT_EQ(page.lists[0].size == 7, c.atBase) << page.lists[0].size;
    EXPECT_EQ(page.lists[0].more > 0, c.more);
    EXPECT_EQ(page.lists[0].shown + page.lists[0].more, c.songs);
    EXPECT_EQ(page.lists[1].shown, 1);
    EXPECT_EQ(printtest::NumberItems(page), page.lists[0].shown + 1);
    // Each side's total and time left: 45-minute sides.
    const int total = c.songs * 90;
    const int left = 45 * 60 - total;
    auto time = [](int secs) {
      return mixtape::FormatPlayTime(secs / 60, secs % 60);
    };
    EXPECT_TRUE(HasTextStarting(page, "Total " + time(total) + "  \xC2\xB7  Time left " + time(left)));
  }
}

TEST_F(LabelLayoutTest, JCardPanelsAndTheirTexts) {
  Tape owned;
  mixtape::MixTape& tape = *owned.tape;
  tape.side1Title = "Road Trip";
  mixtest::Put(tape, 1, 3, 9, "Garden Song", "The Copper Lanterns");
  print::LabelPage page = print::JCardPage(tape, "ROADTRIP", "March 7, 1994", print::A4Paper(), m);
  ASSERT_EQ(page.cuts.size(), 2u);
  for (const print::Rect& card : page.cuts) {
    EXPECT_NEAR(card.w, print::Mm(101.6), 1e-6);
    EXPECT_NEAR(card.h, print::Mm(101.6), 1e-6);
  }
  // Outside: front 63.5 mm, spine 12.7 mm, flap 25.4 mm; the inside is the
  // card turned over.
  ASSERT_EQ(page.folds.size(), 4u);
  EXPECT_NEAR(page.folds[0].x1 - page.cuts[0].x, print::Mm(63.5), 1e-6);
  EXPECT_NEAR(page.folds[1].x1 - page.folds[0].x1, print::Mm(12.7), 1e-6);
  EXPECT_NEAR(page.folds[2].x1 - page.cuts[1].x, print::Mm(25.4), 1e-6);
  // One title for both sides: plain side heads, the title on the front.
  EXPECT_NE(FindText(page, "Road Trip"), nullptr);
  EXPECT_NE(FindText(page, "Side 1"), nullptr);
  EXPECT_NE(FindText(page, "Side 2"), nullptr);
  const TextItem* name = FindText(page, "ROADTRIP");
  ASSERT_NE(name, nullptr);
  EXPECT_TRUE(name->bold);
  EXPECT_NE(FindText(page, "Garden Song \xE2\x80\x94 The Copper Lanterns"), nullptr);
  EXPECT_NE(FindText(page, "Created March 7, 1994"), nullptr);
  // The spine's texts run along it.
  int turned = 0;
  for (const TextItem& t : page.texts) turned += t.turn != print::Turn::kNone;
  EXPECT_GE(turned, 4);
  printtest::ExpectFitted(page, m, 4.5);
}

TEST(PaperTest, TheSystemsNameOrAChoice) {
  struct Case {
    const char* systemName;
    double width;
    const char* paper;
  } cases[] = {
      {"a4", 595, "A4"}, {"letter", 612, "Letter"}, {"Letter", 0, "Letter"},
      {"legal", 612, "Letter"}, {"a5", 420, "A4"}, {"", 0, "A4"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(print::PaperForSystemName(c.systemName, c.width).name, c.paper) << c.systemName;

  print::Paper p;
  EXPECT_TRUE(print::PaperByName("LETTER", p));
  EXPECT_EQ(p.name, "Letter");
  EXPECT_DOUBLE_EQ(p.widthPt, 612);
  EXPECT_TRUE(print::PaperByName("a4", p));
  EXPECT_NEAR(p.heightPt, print::Mm(297), 0.01);
  EXPECT_FALSE(print::PaperByName("a5", p));
  print::ChoosePaper(print::LetterPaper());
  EXPECT_EQ(print::LabelPaper().name, "Letter");
  print::ForgetPaperChoice();
}

}  // namespace
