// The two printable labels as plans for one sheet: the CD insert of a release
// (booklet front and tray card) and the cassette J-card of the mix tape
// (its outside and its inside).
#pragma once
#include <string>

#include "print/label_page.h"
#include "print/paper.h"
#include "print/text_fit.h"

namespace catalog {
struct ArtistRec;
struct ReleaseRec;
}  // namespace catalog

namespace mixtape {
struct MixTape;
}

namespace print {

// The sizes of the cut-out parts.
inline constexpr double kBookletSide = Mm(120);
inline constexpr double kTrayWidth = Mm(151), kTrayHeight = Mm(118), kTraySpine = Mm(6.5);
inline constexpr double kJCardSide = Mm(101.6);
inline constexpr double kJCardFront = Mm(63.5), kJCardSpine = Mm(12.7), kJCardFlap = Mm(25.4);

// The booklet front (artist, title, year, media, company, catalog number) over
// the tray card (its spines carry artist and title; its centre the numbered
// songs with writers and times, and the total time).
LabelPage CdInsertPage(const catalog::ArtistRec& artist, const catalog::ReleaseRec& release,
                       const Paper& paper, const TextMeasure& m);

// The J-card's outside (the tape's name and both side titles on the front and
// the spine, the totals and the date on the flap) over its inside (both
// sides' songs with artist and time, each side's total and time left).
LabelPage JCardPage(const mixtape::MixTape& tape, const std::string& tapeName,
                    const std::string& dateText, const Paper& paper, const TextMeasure& m);

}  // namespace print
