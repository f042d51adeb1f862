/*
 * Builds the full catalog listing as plain text and writes it to disk. WriteReportFile creates the
 * file, writes the header, then lets VisitCatalog call back for each artist while that artist's
 * releases are in memory. The private helpers append to one shared string, so a line's start
 * offset has to be taken before its first piece is added. The new file is committed only when no
 * write has failed, and abandoned otherwise.
 */
#include "reports/catalog_report.h"

#include <string_view>

#include "catalog/records.h"
#include "config/program_config.h"
#include "platform/clock.h"
#include "platform/dos_file.h"
#include "platform/text.h"

namespace reports {

namespace {

namespace dos = platform::dos;

const char kEol[] = "\r\n";

// Lines are appended in place: a large catalog's report is mostly songs.
void Line(std::string& out, std::string_view text) {
  out.append(text);
  out.append(kEol);
}

// Callers subtract text lengths from a column width, so n can be zero or negative for a long text;
// then nothing is added and the line grows.
void Blanks(std::string& out, int n) {
  if (n > 0) out.append(static_cast<size_t>(n), ' ');
}

// The part before a bar: cut or padded to 60 columns, so the bar stands in
// column 62 whatever the texts.
void Part60(std::string& out, size_t start) {
  // Here start is the buffer offset of the line's first character, so the resize trims or fills
  // this line only and leaves the text before it alone.
  out.resize(start + 60, ' ');
}

void SongLines(std::string& out, const catalog::SongRec& song) {
  // Right-aligns the track in three columns: track 7 gets two blanks, track 12 gets one.
  Blanks(out, 3 - song.track.size());
  out.append(song.track.str()).append(". ").append(song.title.str());
  // A song of 0:00 gets no brackets; 3 minutes and 5 seconds print as (3:05).
  if (song.minutes != 0 || song.seconds != 0) {
    out.append(" (").append(std::to_string(song.minutes)).append(":");
    if (song.seconds >= 0 && song.seconds < 10) out.push_back('0');
    out.append(std::to_string(song.seconds)).append(")");
  }
  out.append(kEol);
  if (!song.writer.empty()) {
    Blanks(out, 7);
    out.append("Written By: ").append(song.writer.str()).append(kEol);
  }
}

void AppendReleaseBlock(std::string& out, const catalog::ArtistRec& artist,
                        const catalog::ReleaseRec& r) {
  const std::string_view rule =
      "-------------------------------------------------------------------------------\r\n";
  out.append(rule);
  size_t start = out.size();
  out.append(" ").append(artist.name.str()).append(":  ").append(r.title.str());
  Part60(out, start);
  out.append(" | Released: ").append(std::to_string(r.year)).append(kEol);

  // Empty, not blank: the single blank of a new record prints its label.
  start = out.size();
  if (r.producer.empty())
    Blanks(out, 14);
  else
    out.append(" ").append(config::Config().releaseFields[3].label.str()).append(" ").append(
        r.producer.str());
  Part60(out, start);
  out.append(" | Format: ").append(config::MediaName(r.mediaIndex)).append(kEol);

  // This line does not go through Part60; its width is a sum. With a company set, 1 + 3 + 25 + 5
  // makes 34 columns, as long as company and catalog number together stay within 25 characters.
  if (!r.company.empty()) out.append(" ").append(r.company.str());
  if (r.catalogNumber.empty())
    Blanks(out, 3);
  else
    out.append(",  ").append(r.catalogNumber.str());
  Blanks(out, 25 - r.company.size() - r.catalogNumber.size());
  const std::string style = config::StyleName(artist.styleIndex);
  Blanks(out, 5);
  out.append("Style: ").append(style).append(" (").append(catalog::TypeText(r.typeIndex)).append(")");
  // With a style of up to 14 characters and a two-letter type, this piece takes 7 + 14 + 5 = 26
  // columns. Added to the 34 before it, that is the same 60 as on the lines above.
  Blanks(out, 14 - static_cast<int>(style.size()));
  out.append(" | Recording: ").append(catalog::QualityText(r.qualityIndex)).append(kEol);
  out.append(rule);

  if (!r.firstSong) {
    Blanks(out, 30);
    Line(out, "*** NO SONGS ADDED ***");
  }
  for (const catalog::SongRec* s = r.firstSong; s; s = s->next) SongLines(out, *s);
  out.append(kEol);
}

}  // namespace

std::string ReportBaseName(const std::string& catalogFileName) {
  if (catalogFileName.empty()) return "NONAME";
  return platform::UpperCase(catalogFileName.substr(0, 8));
}

std::string ReportHeader(const std::string& baseName, const platform::DateTime& lastUpdate,
                         const platform::DateTime& today) {
  std::string out;
  Line(out, "Vinylary! Music Database System v1.00b");
  Line(out, "Full Catalog Listing of " + baseName + ".VYD");
  Line(out, "Database Last Updated " + platform::FormatDate(lastUpdate));
  Line(out, "Report Generated " + platform::FormatDate(today));
  Line(out, "");
  return out;
}

std::string ReleaseBlock(const catalog::ArtistRec& artist, const catalog::ReleaseRec& r) {
  std::string out;
  AppendReleaseBlock(out, artist, r);
  return out;
}

ReportOutcome WriteReportFile(const std::string& dosPath, catalog::ArtistRec* firstArtist,
                              const std::string& baseName, const platform::DateTime& lastUpdate,
                              const platform::DateTime& today, const PassProgress& progress) {
  ReportOutcome outcome;
  dos::TextWriter out;
  if (int err = out.Create(dosPath)) {
    outcome.error = err;
    return outcome;
  }
  out.Write(ReportHeader(baseName, lastUpdate, today));
  std::string blocks;
  // After a failed header write the pass is skipped, so no releases are brought into memory for a
  // lost report.
  if (!out.Failed()) {
    outcome.artistsWritten = VisitCatalog(firstArtist, progress, [&](catalog::ArtistRec& artist) {
      // One write per artist: its blocks are gathered first.
      blocks.clear();
      for (const catalog::ReleaseRec* r = artist.firstRelease; r; r = r->next)
        AppendReleaseBlock(blocks, artist, *r);
      // A failed write returns false, which ends the pass with this artist not counted.
      return out.Write(blocks);
    });
  }
  // Only a complete report replaces what was there.
  if (out.Failed()) {
    outcome.error = out.Error();
    out.Abandon();
    return outcome;
  }
  // Commit can fail as well; the error is then set although artistsWritten keeps its count.
  outcome.error = out.Commit();
  return outcome;
}

}  // namespace reports
