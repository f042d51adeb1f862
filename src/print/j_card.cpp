/*
 * Turns a mix tape into a page plan of two equal squares, centred on the sheet one above the
 * other: the card's outer face and its inner face. JCardPage fixes the squares and folds first,
 * since the panels are measured from them, then stacks lines by passing the edge AddLine returns
 * into the next call. AddSide fills half of the inner front panel for one side of the tape.
 * Nothing is drawn here; texts are fitted as they are added, in points from the sheet's top left
 * corner.
 */
#include <string>
#include <vector>

#include "mixtape/mix_tape.h"
#include "print/label_layout.h"
#include "print/labels.h"

namespace print {

namespace {

constexpr double kGap = Mm(10);  // between the outside and the inside
constexpr double kFrontInset = Mm(4);
constexpr double kNarrowAcross = Mm(1.5), kNarrowAlong = Mm(4);
constexpr double kInsideInset = Mm(3);

std::string SideTitle(const mixtape::MixTape& tape, int side) {
  return LabelText(side == 1 ? tape.side1Title.view() : tape.side2Title.view());
}

std::string TimeText(mixtape::PlayTime t) { return mixtape::FormatPlayTime(t.minutes, t.seconds); }

// One side's list on the inside: its head, its songs, its total and time left.
void AddSide(LabelPage& page, const TextMeasure& m, int panel, const Rect& box,
             const mixtape::MixTape& tape, int side) {
  const bool twoTitles = !tape.side2Title.empty();
  std::string head = "Side " + std::to_string(side);
  // With no second title the heads stay plain "Side 1" and "Side 2"; in a tape with two, a blank
  // title leaves no dangling colon.
  if (twoTitles && !SideTitle(tape, side).empty()) head += ": " + SideTitle(tape, side);
  const LineStyle headStyle{8, 5, true, Align::kLeft};
  Rect headBox{box.x, box.y, box.w, m.LineHeight(headStyle.base, true)};
  AddLineIn(page, m, panel, headBox, head, headStyle);

  const LineStyle footStyle{6.5, 5, false, Align::kLeft};
  // The foot's height is taken at the base size, so the list above ends at the same place even if
  // the foot's text is shrunk.
  const double footHeight = m.LineHeight(footStyle.base);
  const std::string foot = "Total " + TimeText(mixtape::SideTotal(tape, side)) +
                           "  \xC2\xB7  Time left " + TimeText(mixtape::SideRemaining(tape, side));
  AddLineIn(page, m, panel, {box.x, box.Bottom() - footHeight, box.w, footHeight}, foot, footStyle);

  std::vector<ListEntry> songs;
  int n = 0;
  // The count starts at 1 again for each side.
  for (const mixtape::MixSong* s = mixtape::SideSongs(tape, side); s; s = s->next) {
    ListEntry e;
    e.number = std::to_string(++n) + ".";
    e.text = LabelText(s->songTitle.view());
    std::string artist = LabelText(s->artistName.view());
    // The dash goes in only between two texts: a song without a title shows its artist alone, with
    // no dash in front.
    if (!artist.empty()) e.text += (e.text.empty() ? "" : " \xE2\x80\x94 ") + artist;
    e.time = mixtape::FormatPlayTime(s->minutes, s->seconds);
    songs.push_back(std::move(e));
  }
  // The list gets what is left between head and foot, 1 mm clear of both, and AddList shrinks or
  // cuts it to that height.
  const double listTop = headBox.Bottom() + Mm(1);
  const double listBottom = box.Bottom() - footHeight - Mm(1);
  AddList(page, m, panel, {box.x, listTop, box.w, listBottom - listTop}, songs, 7, 4.5, "more songs");
}

}  // namespace

LabelPage JCardPage(const mixtape::MixTape& tape, const std::string& tapeName,
                    const std::string& dateText, const Paper& paper, const TextMeasure& m) {
  LabelPage page;
  page.paperName = paper.name;
  page.width = paper.widthPt;
  page.height = paper.heightPt;
  const std::string name = LabelText(tapeName);
  page.title = "Cassette J-card: " + name;

  const double x = (page.width - kJCardSide) / 2;
  // On Letter, x is (612 - 288) / 2 = 162 and y is (792 - 576 - 28.3) / 2, about 93.8.
  const Rect outside{x, (page.height - 2 * kJCardSide - kGap) / 2, kJCardSide, kJCardSide};
  const Rect inside{x, outside.Bottom() + kGap, kJCardSide, kJCardSide};
  page.cuts = {outside, inside};
  // Outside from the left: front, spine, flap; the inside is the same card
  // turned over, so its flap comes first.
  const double frontFold = x + kJCardFront, flapFold = frontFold + kJCardSpine;
  // The inner folds mirror the outer ones about the sheet's middle, so both faces fold at the same
  // places. On Letter the outer folds lie at 342 and 378, the inner ones at 270 and 234, each pair
  // equally far from 306.
  const double innerFlapFold = x + kJCardFlap, innerFrontFold = innerFlapFold + kJCardSpine;
  page.folds = {{frontFold, outside.y, frontFold, outside.Bottom()},
                {flapFold, outside.y, flapFold, outside.Bottom()},
                {innerFlapFold, inside.y, innerFlapFold, inside.Bottom()},
                {innerFrontFold, inside.y, innerFrontFold, inside.Bottom()}};

  const std::string title1 = SideTitle(tape, 1), title2 = SideTitle(tape, 2);
  // Tested after trimming, so a second title of blanks counts as none here.
  const bool twoTitles = !title2.empty();

  // The front: the tape's name, then the side titles.
  const int front = AddPanel(page, {x + kFrontInset, outside.y + kFrontInset,
                                    kJCardFront - 2 * kFrontInset, kJCardSide - 2 * kFrontInset});
  double y = page.panels[static_cast<size_t>(front)].y + Mm(6);
  // AddLine moves on by the height at the base size even when the name is shrunk or empty, so the
  // titles below do not shift with its length.
  y = AddLine(page, m, front, y, name, {20, 10, true, Align::kCentre}) + Mm(10);
  if (twoTitles) {
    for (int side : {1, 2}) {
      y = AddLine(page, m, front, y, "Side " + std::to_string(side), {7, 6, false, Align::kCentre});
      y = AddLine(page, m, front, y, side == 1 ? title1 : title2, {12, 7, false, Align::kCentre}) +
          Mm(6);
    }
  } else {
    AddLine(page, m, front, y, title1, {14, 7, false, Align::kCentre});
  }

  // The spine: the name and the titles along it.
  const int spine = AddPanel(page, {frontFold + kNarrowAcross, outside.y + kNarrowAlong,
                                    kJCardSpine - 2 * kNarrowAcross, kJCardSide - 2 * kNarrowAlong});
  // For turned lines the running position is an x, growing to the right. Text reading upwards has
  // its head to the left, so the name added first is the upper line when the spine is read.
  double across = page.panels[static_cast<size_t>(spine)].x;
  across = AddLine(page, m, spine, across, name, {9, 5, true, Align::kCentre, Turn::kUp});
  AddLine(page, m, spine, across, twoTitles ? title1 + " / " + title2 : title1,
          {7, 5, false, Align::kCentre, Turn::kUp});

  // The flap: both totals and the date.
  const int flap = AddPanel(page, {flapFold + kNarrowAcross, outside.y + kNarrowAlong,
                                   kJCardFlap - 2 * kNarrowAcross, kJCardSide - 2 * kNarrowAlong});
  across = page.panels[static_cast<size_t>(flap)].x + Mm(2);
  const LineStyle flapStyle{7, 5, false, Align::kCentre, Turn::kUp};
  across = AddLine(page, m, flap, across,
                   "Side 1  " + TimeText(mixtape::SideTotal(tape, 1)) + "   \xC2\xB7   Side 2  " +
                       TimeText(mixtape::SideTotal(tape, 2)),
                   flapStyle);
  across = AddLine(page, m, flap, across + Mm(1), "Created " + LabelText(dateText), flapStyle);
  AddLine(page, m, flap, across + Mm(1), "Vinylary! v1.00b", {6, 5, false, Align::kCentre, Turn::kUp});

  // The inside of the front: side 1 above side 2.
  const int songs = AddPanel(page, {innerFrontFold + kInsideInset, inside.y + kInsideInset,
                                    inside.Right() - innerFrontFold - 2 * kInsideInset,
                                    kJCardSide - 2 * kInsideInset});
  const Rect sp = page.panels[static_cast<size_t>(songs)];
  // The panel is 101.6 - 6 = 95.6 mm high, so each half gets 46.3 mm with 3 mm between them. Side
  // 2 is placed from the bottom edge up.
  const double half = (sp.h - Mm(3)) / 2;
  AddSide(page, m, songs, {sp.x, sp.y, sp.w, half}, tape, 1);
  AddSide(page, m, songs, {sp.x, sp.Bottom() - half, sp.w, half}, tape, 2);
  return page;
}

}  // namespace print
