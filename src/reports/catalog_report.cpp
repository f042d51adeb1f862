#include "reports/catalog_report.h"

#include "artists/artist_window.h"
#include "catalog/records.h"
#include "config/program_config.h"
#include "platform/dos_file.h"
#include "ui/line_editor.h"
#include "ui/message_box.h"
#include "ui/status_line.h"

namespace reports {

namespace {

namespace dos = platform::dos;

const char kEol[] = "\r\n";

std::string Line(const std::string& text) { return text + kEol; }

// The part before a bar: cut or padded to 60 columns, so the bar stands in
// column 62 whatever the texts.
std::string Part60(std::string text) {
  text.resize(60, ' ');
  return text;
}

std::string Blanks(int n) { return n > 0 ? std::string(static_cast<size_t>(n), ' ') : ""; }

std::string RightAligned(const std::string& text, int width) {
  return Blanks(width - static_cast<int>(text.size())) + text;
}

std::string SongLines(const catalog::SongRec& song) {
  std::string line = RightAligned(song.track, 3) + ". " + song.title.str();
  if (song.minutes != 0 || song.seconds != 0) {
    line += " (" + std::to_string(song.minutes) + ":";
    if (song.seconds >= 0 && song.seconds < 10) line += "0";
    line += std::to_string(song.seconds) + ")";
  }
  std::string out = Line(line);
  if (!song.writer.empty()) out += Line(Blanks(7) + "Written By: " + song.writer.str());
  return out;
}

}  // namespace

std::string ReportBaseName(const std::string& catalogFileName) {
  if (catalogFileName.empty()) return "NONAME";
  return ui::UpperCase(catalogFileName.substr(0, 8));
}

std::string ReportHeader(const std::string& baseName, const platform::DateTime& lastUpdate,
                         const platform::DateTime& today) {
  return Line("Vinylary! Music Database System v1.00b") +
         Line("Full Catalog Listing of " + baseName + ".VYD") +
         Line("Database Last Updated " + artists::FormatDate(lastUpdate)) +
         Line("Report Generated " + artists::FormatDate(today)) + Line("");
}

std::string ReleaseBlock(const catalog::ArtistRec& artist, const catalog::ReleaseRec& r) {
  const std::string rule = Line(std::string(79, '-'));
  std::string out = rule;
  out += Line(Part60(" " + artist.name.str() + ":  " + r.title.str()) +
              " | Released: " + std::to_string(r.year));

  // Empty, not blank: the single blank of a new record prints its label.
  std::string producer = Blanks(14);
  if (!r.producer.empty())
    producer = " " + config::Config().releaseFields[3].label.str() + " " + r.producer.str();
  out += Line(Part60(producer) + " | Format: " + config::MediaName(r.mediaIndex));

  std::string details;
  if (!r.company.empty()) details += " " + r.company.str();
  details += r.catalogNumber.empty() ? Blanks(3) : ",  " + r.catalogNumber.str();
  details += Blanks(25 - r.company.size() - r.catalogNumber.size());
  const std::string style = config::StyleName(artist.styleIndex);
  details += Blanks(5) + "Style: " + style + " (" + catalog::TypeText(r.typeIndex) + ")";
  details += Blanks(14 - static_cast<int>(style.size()));
  details += " | Recording: " + std::string(catalog::QualityText(r.qualityIndex));
  out += Line(details);
  out += rule;

  if (!r.firstSong) out += Line(Blanks(30) + "*** NO SONGS ADDED ***");
  for (const catalog::SongRec* s = r.firstSong; s; s = s->next) out += SongLines(*s);
  out += Line("");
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
  if (!out.Failed()) {
    outcome.artistsWritten = VisitCatalog(firstArtist, progress, [&](catalog::ArtistRec& artist) {
      // One write per artist: its blocks are gathered first.
      std::string blocks;
      for (const catalog::ReleaseRec* r = artist.firstRelease; r; r = r->next)
        blocks += ReleaseBlock(artist, *r);
      return out.Write(blocks);
    });
  }
  // Only a complete report replaces what was there.
  if (out.Failed()) {
    outcome.error = out.Error();
    out.Abandon();
    return outcome;
  }
  outcome.error = out.Commit();
  return outcome;
}

void WriteCatalogReport(catalog::ArtistRec* firstArtist, const std::string& catalogFileName,
                        const platform::DateTime& lastUpdate) {
  const std::string baseName = ReportBaseName(catalogFileName);
  const std::string fileName = baseName + ".VYR";
  const std::string path = config::Config().databaseDir.str() + "\\" + fileName;

  PassProgress progress;
  progress.artistStarting = [&fileName](long done, long) {
    ui::ShowStatus(PassStatus("Writing Report to ASCII File " + fileName + " ", done));
  };
  progress.artistDone = [](long done, long total) { ui::ShowProgress(done, total); };

  ReportOutcome outcome =
      WriteReportFile(path, firstArtist, baseName, lastUpdate, platform::Today(), progress);
  if (outcome.error != 0)
    ui::ShowError("Error Writing To File or Drive.", "Complete Report NOT Generated.");
}

}  // namespace reports
