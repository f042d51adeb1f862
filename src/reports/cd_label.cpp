#include "reports/cd_label.h"

#include "catalog/records.h"
#include "catalog/swap_file.h"
#include "config/program_config.h"
#include "mixtape/mix_tape.h"
#include "platform/dos_file.h"

namespace reports {

namespace {

namespace dos = platform::dos;

constexpr int kInner = 46;  // between the two bars

std::string Rule() { return "+" + std::string(kInner, '-') + "+\r\n"; }

std::string Closed(std::string inner) {
  // Cuts as well as pads, so the right bar stays in place for a text of any length.
  inner.resize(kInner, ' ');
  return "|" + inner + "|\r\n";
}

std::string Left(const std::string& text) { return Closed(text.substr(0, kInner)); }

std::string Centred(const std::string& text) {
  std::string t = text.substr(0, 44);
  // An odd remainder goes to the right: a text of 3 gets (46 - 3) / 2 = 21 blanks before it and 22
  // after. The cut at 44 keeps at least one blank on both sides.
  return Closed(std::string((kInner - t.size()) / 2, ' ') + t);
}

std::string Empty() { return Left(" "); }

std::string SongTime(const catalog::SongRec& song) {
  std::string secs = std::to_string(song.seconds);
  if (song.seconds >= 0 && song.seconds < 10) secs = "0" + secs;
  return " (" + std::to_string(song.minutes) + ":" + secs + ")";
}

}  // namespace

std::string CdLabelText(const catalog::ArtistRec& artist, const catalog::ReleaseRec& release,
                        bool withTimes, const std::string& dateText) {
  const std::string both = artist.name.str() + "-" + release.title.str();
  std::string out = Rule() + Centred(both) + Rule();
  out += Centred(artist.name) + Centred(release.title);
  // Built without Closed, so its width depends on its parts: 14 + 4 + 14 + 10 + 3 + 3 = 48 needs a
  // four-digit year and a quality text of three characters.
  out += "|  Copyright: " + std::to_string(release.year) + std::string(14, ' ') + "Recorded: " +
         catalog::QualityText(release.qualityIndex) + "  |\r\n";

  // Set fields first, then empty lines: always four lines.
  const auto& fields = config::Config().releaseFields;
  const std::pair<const platform::ScreenField*, std::string> userFields[] = {
      {&fields[3], release.producer.str()},
      {&fields[5], release.company.str()},
      {&fields[6], release.catalogNumber.str()},
  };
  int fieldLines = 0;
  for (const auto& [field, value] : userFields) {
    // A single blank counts as not set and takes no line, so the fields after it move up.
    if (value == " ") continue;
    out += Left("  " + field->label.str() + " " + value);
    ++fieldLines;
  }
  for (int i = fieldLines; i < 4; ++i) out += Empty();

  int trackLines = 0;
  for (const catalog::SongRec* s = release.firstSong; s && trackLines < 20; s = s->next) {
    // Reached only when a twentieth song exists: 19 songs print in full with one empty line after
    // them, 20 songs print 19 and this notice.
    if (trackLines == kCdLabelTracks) {
      out += Left("  ... MORE CD TRACKS NOT PRINTED ...");
    } else {
      std::string line = "  " + s->track.str() + ". " + s->title.str();
      if (withTimes) line += SongTime(*s);
      out += Left(line);
    }
    ++trackLines;
  }
  for (; trackLines < 20; ++trackLines) out += Empty();

  out += Empty();
  out += Left("  Produced by Vinylary! v1.00b");
  if (withTimes) {
    catalog::ReleaseTime total = catalog::ReleaseTotal(&release);
    out += Left("  Total Playing Time:  " +
                mixtape::FormatPlayTime(static_cast<int>(total.minutes), total.seconds));
  } else {
    // Stands in for the total, so the label keeps its height without times.
    out += Empty();
  }
  out += Left("  Created " + dateText);
  out += Rule() + Centred(both) + Rule();
  return out;
}

std::string CdLabelBaseName(const std::string& typed) {
  size_t end = typed.find_last_not_of(' ');
  if (end == std::string::npos) return typed;
  return typed.substr(0, end + 1);
}

int WriteCdLabelFile(const std::string& dosPath, const std::string& bytes) {
  dos::TextWriter out;
  if (int err = out.Create(dosPath)) return err;
  if (!out.Write(bytes)) {
    int err = out.Error();
    out.Abandon();
    return err;
  }
  return out.Commit();
}

}  // namespace reports
