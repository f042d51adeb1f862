/*
 * Lays out the paper insert of a CD case on one page: a square booklet front above a tray card
 * with a spine at either side. Nothing is drawn here; the result is a LabelPage holding cut
 * outlines, fold lines and panels with their text. Positions run downwards from the top of the
 * page, and each panel is added before the text that refers to it by index. On the tray the head
 * and foot lines are placed first, since the song list gets the height left between them.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "catalog/records.h"
#include "config/program_config.h"
#include "mixtape/mix_tape.h"
#include "print/label_layout.h"
#include "print/labels.h"

namespace print {

namespace {

constexpr double kGap = Mm(10);  // between the booklet and the tray card
// The insets are taken off at both sides of a panel, so a width or height shrinks by twice the
// value.
constexpr double kBookletInset = Mm(7);
constexpr double kTrayInset = Mm(5);
constexpr double kSpineAcross = Mm(1), kSpineAlong = Mm(4);

// Puts the separator in only when both sides have text, so a song without a writer prints as its
// title alone, with no dash left hanging.
std::string Join(const std::string& a, const std::string& sep, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + sep + b;
}

}  // namespace

LabelPage CdInsertPage(const catalog::ArtistRec& artist, const catalog::ReleaseRec& release,
                       const Paper& paper, const TextMeasure& m) {
  LabelPage page;
  page.paperName = paper.name;
  page.width = paper.widthPt;
  page.height = paper.heightPt;

  const std::string artistName = LabelText(artist.name.view());
  const std::string title = LabelText(release.title.view());
  const std::string both = Join(artistName, " \xE2\x80\x94 ", title);  // an em dash
  page.title = "CD insert: " + both;

  // Booklet, gap and tray card are centred on the page as one block. The paper must be at least as
  // high as the three together, or top becomes negative.
  const double top = (page.height - kBookletSide - kGap - kTrayHeight) / 2;
  const Rect booklet{(page.width - kBookletSide) / 2, top, kBookletSide, kBookletSide};
  const Rect tray{(page.width - kTrayWidth) / 2, booklet.Bottom() + kGap, kTrayWidth, kTrayHeight};
  page.cuts = {booklet, tray};
  // The tray card's width includes both spines, so the folds lie one spine width in from its left
  // and right edges.
  const double leftFold = tray.x + kTraySpine, rightFold = tray.Right() - kTraySpine;
  page.folds = {{leftFold, tray.y, leftFold, tray.Bottom()},
                {rightFold, tray.y, rightFold, tray.Bottom()}};

  // The booklet front: artist and title in the upper part, the details below.
  const int front = AddPanel(page, {booklet.x + kBookletInset, booklet.y + kBookletInset,
                                    booklet.w - 2 * kBookletInset, booklet.h - 2 * kBookletInset});
  // This refers into page.panels, so it is last read before the next AddPanel, which may move the
  // elements. The tray's centre panel below is copied instead.
  const Rect& fp = page.panels[static_cast<size_t>(front)];
  double y = fp.y + Mm(16);
  // AddLine returns the position under the line it placed, so the title follows the artist however
  // high that line turns out.
  y = AddLine(page, m, front, y, artistName, {22, 11, true, Align::kCentre});
  y += Mm(4);
  AddLine(page, m, front, y, title, {16, 9, false, Align::kCentre});

  std::vector<std::string> details;
  // A year of 0 means none is known and takes no line. The other three entries are added even when
  // empty and still take up their line's height.
  if (release.year != 0) details.push_back(std::to_string(release.year));
  details.push_back(LabelText(config::MediaName(release.mediaIndex)));
  details.push_back(LabelText(release.company.view()));
  details.push_back(LabelText(release.catalogNumber.view()));
  const LineStyle detail{10, 7, false, Align::kCentre};
  const double detailHeight = m.LineHeight(detail.base) + Mm(1);
  // The details are stacked up from the panel's bottom edge: with a year there are four, so the
  // first starts four line heights above it, without one three.
  y = fp.Bottom() - detailHeight * static_cast<double>(details.size());
  for (const std::string& d : details) {
    AddLine(page, m, front, y, d, detail);
    y += detailHeight;
  }

  // The spines: artist and title along each, read from the outside.
  const int leftSpine = AddPanel(page, {tray.x + kSpineAcross, tray.y + kSpineAlong,
                                        kTraySpine - 2 * kSpineAcross, tray.h - 2 * kSpineAlong});
  const int rightSpine = AddPanel(page, {rightFold + kSpineAcross, tray.y + kSpineAlong,
                                         kTraySpine - 2 * kSpineAcross, tray.h - 2 * kSpineAlong});
  for (auto [spine, turn] : {std::pair{leftSpine, Turn::kUp}, std::pair{rightSpine, Turn::kDown}})
    AddLineIn(page, m, spine, page.panels[static_cast<size_t>(spine)], both,
              {9, 5, true, Align::kCentre, turn});

  // The tray's centre: the head line, the songs, the foot line with the total.
  const int centre = AddPanel(page, {leftFold + kTrayInset, tray.y + kTrayInset,
                                     rightFold - leftFold - 2 * kTrayInset, tray.h - 2 * kTrayInset});
  const Rect cp = page.panels[static_cast<size_t>(centre)];
  double listTop = AddLine(page, m, centre, cp.y, both, {10, 6, true, Align::kLeft}) + Mm(3);

  const LineStyle foot{9, 6, true, Align::kRight};
  const double footHeight = m.LineHeight(foot.base, true);
  const double footTop = cp.Bottom() - footHeight;
  // The total is worked out from the release itself, and its width is measured in the foot line's
  // own size and weight because the facts beside it get only the rest.
  catalog::ReleaseTime total = catalog::ReleaseTotal(&release);
  const std::string totalText =
      "Total time " + mixtape::FormatPlayTime(static_cast<int>(total.minutes), total.seconds);
  const double totalWidth = m.Width(totalText, foot.base, true);
  AddLineIn(page, m, centre, {cp.Right() - totalWidth, footTop, totalWidth, footHeight}, totalText,
            foot);
  std::string facts;
  // Starting from an empty string, Join skips whatever is missing: year 0, medium "CD" and number
  // "123" give "CD · 123" with no leading dot.
  for (const std::string& f : {release.year != 0 ? std::to_string(release.year) : std::string(),
                               LabelText(config::MediaName(release.mediaIndex)),
                               LabelText(release.catalogNumber.view())})
    facts = Join(facts, " \xC2\xB7 ", f);  // a middle dot
  // The facts end 4 mm before the total; the width is held at 0 when the total leaves no room for
  // them.
  AddLineIn(page, m, centre, {cp.x, footTop, std::max(0.0, cp.w - totalWidth - Mm(4)), footHeight},
            facts, {8, 6, false, Align::kLeft});

  std::vector<ListEntry> songs;
  int n = 0;
  // Songs are numbered by their place in the linked list, from 1; a release without songs hands an
  // empty list to AddList.
  for (const catalog::SongRec* s = release.firstSong; s; s = s->next) {
    ListEntry e;
    e.number = std::to_string(++n) + ".";
    e.text = Join(LabelText(s->title.view()), " \xE2\x80\x94 ", LabelText(s->writer.view()));
    e.time = mixtape::FormatPlayTime(s->minutes, s->seconds);
    songs.push_back(std::move(e));
  }
  // The list runs from 3 mm under the head line to 2 mm above the foot line, so both must be
  // placed before this call.
  AddList(page, m, centre, {cp.x, listTop, cp.w, footTop - Mm(2) - listTop}, songs, 9, 4.5,
          "more songs");
  return page;
}

}  // namespace print
