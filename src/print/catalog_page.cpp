/*
 * Turns a record catalog held as code page 437 text into one HTML page with the data as JSON,
 * statistics tables and SVG bar charts. CatalogPage gives the page in three parts that must be
 * taken in order: Head leaves a JSON array open, Artist adds a row and counts it, Tail closes the
 * array and prints the totals. One function walks artists already in memory, the other writes them
 * while the input is read; both commit the output file at the end or abandon it on an error.
 */
#include "print/catalog_page.h"

#include <algorithm>
#include <cstdio>

#include "catalog/records.h"
#include "config/program_config.h"
#include "platform/terminal.h"
#include "platform/utf8.h"
#include "print/catalog_page_assets.h"

namespace print {

namespace {

// Each code page 437 character's UTF-8 bytes, made once.
struct Cp437Table {
  Cp437Table() {
    for (int c = 0; c < 256; ++c) {
      std::string s;
      platform::AppendUtf8(s, platform::Cp437ToUnicode(static_cast<uint8_t>(c)));
      len[c] = static_cast<uint8_t>(s.size());
      std::copy(s.begin(), s.end(), bytes[c]);
    }
  }
  // Four bytes are enough, as AppendUtf8 writes at most three: code 0xB0 is U+2591 and becomes E2
  // 96 91, length 3.
  char bytes[256][4] = {};
  uint8_t len[256] = {};
};

const Cp437Table& Table() {
  static const Cp437Table table;
  return table;
}

// Cuts blanks only, not tabs. The result is a view into the caller's characters, which must
// outlive it; Trim makes a copy.
std::string_view Trimmed(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  // Text of blanks only ends here; substr with npos as its start would throw.
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::string Trim(const std::string& s) { return std::string(Trimmed(s)); }

std::string Escaped(std::string_view utf8) {
  std::string out;
  AppendHtmlEscaped(out, utf8);
  return out;
}

std::string FromCp437(std::string_view cp437) {
  std::string out;
  AppendHtmlFromCp437(out, cp437);
  return out;
}

void AppendNumber(std::string& out, long long n) {
  char buf[24];
  int len = std::snprintf(buf, sizeof buf, "%lld", n);
  out.append(buf, static_cast<size_t>(len));
}

// A row of a figures table: the window's label and its figure.
void FigureRow(std::string& out, const std::string& label, const std::string& figure) {
  // The label goes in as it stands, so callers pass it ready for HTML; only the figure is escaped
  // here.
  out += "<tr><th scope=\"row\">" + label + "</th><td>" + Escaped(Trim(figure)) + "</td></tr>\n";
}

// A bar chart of counts as inline SVG: a label, a bar and the number a row.
struct Bar {
  std::string label;  // escaped already
  int64_t count = 0;
};

// Scales the bars so that the largest count gets 150 units. With counts 120 and 30 the second bar
// is 30 * 150 / 120 = 37 wide and its number starts at x = 96 + 37 + 4 = 137.
std::string BarChart(const std::string& caption, const std::vector<Bar>& bars) {
  constexpr int kWidth = 290, kLabel = 96, kBarMax = 150, kRow = 16, kBarHeight = 11;
  // Starts at 1 so that a chart whose counts are all zero does not divide by zero below.
  int64_t most = 1;
  for (const Bar& b : bars) most = std::max(most, b.count);
  const int height = std::max<int>(kRow, static_cast<int>(bars.size()) * kRow);
  std::string out = "<figure class=\"chart\"><figcaption>" + Escaped(caption) + "</figcaption>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + std::to_string(kWidth) + " " +
         std::to_string(height) + "\" width=\"" + std::to_string(kWidth) + "\" height=\"" +
         std::to_string(height) + "\" role=\"img\" aria-label=\"" + Escaped(caption) + "\">\n";
  int y = 0;
  for (const Bar& b : bars) {
    // A small count beside a large one would round down to no bar: 1 of 400 gives 150 / 400 = 0,
    // so it is raised to 1.
    const int w = b.count > 0 ? std::max<int>(1, static_cast<int>(b.count * kBarMax / most)) : 0;
    out += "<text x=\"" + std::to_string(kLabel - 6) + "\" y=\"" + std::to_string(y + 12) +
           "\" text-anchor=\"end\">" + b.label + "</text>";
    out += "<rect x=\"" + std::to_string(kLabel) + "\" y=\"" + std::to_string(y + 2) + "\" width=\"" +
           std::to_string(w) + "\" height=\"" + std::to_string(kBarHeight) + "\"/>";
    out += "<text class=\"n\" x=\"" + std::to_string(kLabel + w + 4) + "\" y=\"" +
           std::to_string(y + 12) + "\">" + std::to_string(b.count) + "</text>\n";
    y += kRow;
  }
  return out + "</svg></figure>\n";
}

}  // namespace

// Escapes both kinds of quotes too, so the result also fits attribute values such as the chart's
// aria-label.
void AppendHtmlEscaped(std::string& out, std::string_view utf8) {
  for (char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out.push_back(c);
    }
  }
}

void AppendHtmlFromCp437(std::string& out, std::string_view cp437) {
  const Cp437Table& t = Table();
  std::string utf8;
  for (unsigned char c : cp437) utf8.append(t.bytes[c], t.len[c]);
  AppendHtmlEscaped(out, utf8);
}

// Appends a complete JSON string, quotes included, with the outer blanks cut; a blank field
// becomes an empty string.
void AppendJsonFromCp437(std::string& out, std::string_view cp437) {
  const Cp437Table& t = Table();
  cp437 = Trimmed(cp437);
  out.push_back('"');
  for (unsigned char c : cp437) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '<': out += "\\u003c"; break;
      case '>': out += "\\u003e"; break;
      case '&': out += "\\u0026"; break;
      default:
        // Control codes are the PC's symbols by now; only code 0 would be one.
        if (c >= 0x20 && c < 0x7F)
          out.push_back(static_cast<char>(c));
        else
          out.append(t.bytes[c], t.len[c]);
    }
  }
  out.push_back('"');
}

PageNames PageNamesOfConfig() {
  const config::ProgramConfig& c = config::Config();
  PageNames n;
  for (int i = 0; i < reports::StyleRows(); ++i) n.styles.push_back(c.styleNames[static_cast<size_t>(i)].str());
  for (int i = 0; i < reports::MediaRows(); ++i) n.media.push_back(c.mediaNames[static_cast<size_t>(i)].str());
  // The user fields are release window entries 4, 6 and 7, their labels
  // ending in ":" and blanks.
  const int entries[3] = {3, 5, 6};
  for (int i = 0; i < 3; ++i) {
    std::string label = Trim(c.releaseFields[static_cast<size_t>(entries[i])].label.str());
    // Trimming came first because blanks follow the colon: "Producer: " becomes "Producer:" and
    // then "Producer". The empty check keeps back() off an empty string.
    if (!label.empty() && label.back() == ':') label.pop_back();
    n.userFields[static_cast<size_t>(i)] = label;
  }
  return n;
}

CatalogPage::CatalogPage(std::string name, std::string dateText, PageNames names)
    : name_(std::move(name)), date_(std::move(dateText)), names_(std::move(names)) {}

// Ends with the data array just opened, so Artist rows can follow directly. The name is converted
// once for both the title and the heading.
std::string CatalogPage::Head() const {
  const std::string name = FromCp437(Trimmed(name_));
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<meta name=\"generator\" content=\"Vinylary! v1.00b\">\n"
      "<title>" + name + " \xE2\x80\x94 Vinylary! catalog</title>\n<style>\n";
  out += kPageStyle;
  out += "</style>\n</head>\n<body>\n<header class=\"page-head\">\n<h1>" + name + "</h1>\n";
  out += "<p class=\"updated\">Database last updated " + FromCp437(date_) + "</p>\n</header>\n";
  out += kPageBrowser;
  // The tables' names, then the catalog.
  out += "<script id=\"catalog-names\" type=\"application/json\">{\"styles\":[";
  for (size_t i = 0; i < names_.styles.size(); ++i) {
    if (i) out += ',';
    AppendJsonFromCp437(out, names_.styles[i]);
  }
  out += "],\"media\":[";
  for (size_t i = 0; i < names_.media.size(); ++i) {
    if (i) out += ',';
    AppendJsonFromCp437(out, names_.media[i]);
  }
  out += "],\"types\":[\"LP\",\"EP\",\"SP\"],\"qualities\":[";
  for (int q = 1; q <= 5; ++q) {
    if (q > 1) out += ',';
    AppendJsonFromCp437(out, catalog::QualityText(q));
  }
  out += "],\"fields\":[";
  for (size_t i = 0; i < 3; ++i) {
    if (i) out += ',';
    AppendJsonFromCp437(out, names_.userFields[i]);
  }
  out += "]}</script>\n<script id=\"catalog-data\" type=\"application/json\">[\n";
  return out;
}

// The row is nested arrays without keys, so the order of the values is the format. Each call also
// adds to stats_ and decades_, so an artist must be passed once, and before Tail.
void CatalogPage::Artist(const catalog::ArtistRec& artist, std::string& out) {
  reports::CountArtist(stats_, artist);
  // The comma goes before every row but the first, since JSON allows none after the last.
  if (!first_) out += ",\n";
  first_ = false;
  out += '[';
  AppendJsonFromCp437(out, artist.name.view());
  out += ',';
  AppendNumber(out, artist.styleIndex);
  out += ",[";
  for (const catalog::ReleaseRec* r = artist.firstRelease; r; r = r->next) {
    // Integer division drops the last digit: 1987 / 10 * 10 = 1980. Years of 0 or less share the
    // key -1, which Tail labels "no year".
    ++decades_[r->year > 0 ? r->year / 10 * 10 : -1];
    if (r != artist.firstRelease) out += ',';
    out += '[';
    AppendJsonFromCp437(out, r->title.view());
    out += ',';
    AppendNumber(out, r->year);
    out += ',';
    AppendNumber(out, r->mediaIndex);
    out += ',';
    AppendNumber(out, r->typeIndex);
    out += ',';
    AppendNumber(out, r->qualityIndex);
    out += ',';
    AppendJsonFromCp437(out, r->producer.view());
    out += ',';
    AppendJsonFromCp437(out, r->company.view());
    out += ',';
    AppendJsonFromCp437(out, r->catalogNumber.view());
    out += ",[";
    // Songs get no arrays of their own: each adds four values to one flat list, so song n, counted
    // from 0, begins at position 4 * n.
    for (const catalog::SongRec* s = r->firstSong; s; s = s->next) {
      if (s != r->firstSong) out += ',';
      AppendJsonFromCp437(out, s->track.view());
      out += ',';
      AppendJsonFromCp437(out, s->title.view());
      out += ',';
      AppendJsonFromCp437(out, s->writer.view());
      out += ',';
      // Playing time is written in seconds: 3 minutes 25 seconds give 205.
      AppendNumber(out, int64_t{s->minutes} * 60 + s->seconds);
    }
    out += "]]";
  }
  out += "]]";
}

// Closes what Head left open and prints the totals gathered by Artist; called earlier, it would
// show only the artists so far.
std::string CatalogPage::Tail() const {
  const reports::StatisticsTexts t = reports::StatisticsFigureTexts(stats_);
  std::string out = "\n]</script>\n";
  out += "<section id=\"summary\" class=\"summary\" aria-labelledby=\"summary-head\">\n";
  out += "<h2 id=\"summary-head\">Current Database Statistics</h2>\n<div class=\"figures\">\n";

  out += "<table><caption>Totals</caption>\n";
  FigureRow(out, "Total Artists:", t.artists);
  FigureRow(out, "Total Releases:", t.releases);
  FigureRow(out, "Total Songs:", t.songs);
  FigureRow(out, "Total Playing Time:",
            Trim(t.hours) + " hrs. " + Trim(t.minutes) + " mins. " + Trim(t.seconds) + " secs.");
  out += "</table>\n<table><caption>Averages</caption>\n";
  FigureRow(out, "Songs/Release:", t.songsPerRelease);
  FigureRow(out, "Releases/Artist:", t.releasesPerArtist);
  FigureRow(out, "Time/Release:", t.timePerRelease);
  FigureRow(out, "Time/Song:", t.timePerSong);
  FigureRow(out, "Year/Release:", t.yearPerRelease);
  out += "</table>\n<table><caption>Media Breakdown</caption>\n";
  for (size_t i = 0; i < t.media.size() && i < names_.media.size(); ++i)
    FigureRow(out, FromCp437(names_.media[i]) + "s:", t.media[i]);
  out += "</table>\n<table><caption>Album Length Breakdown</caption>\n";
  // Type numbers start at 1 and the figures at 0, so TypeText(1) belongs to t.types[0].
  for (int i = 1; i <= catalog::kTypeCount; ++i)
    FigureRow(out, std::string(catalog::TypeText(i)) + "'s:", t.types[static_cast<size_t>(i - 1)]);
  out += "</table>\n<table><caption>Style Breakdown</caption>\n";
  for (size_t i = 0; i < t.styleShares.size() && i < names_.styles.size(); ++i)
    FigureRow(out, FromCp437(names_.styles[i]) + ":", t.styleShares[i]);
  out += "</table>\n</div>\n<div class=\"charts\">\n";

  std::vector<Bar> bars;
  // The charts use the raw counts in stats_ instead of the formatted texts of the tables, because
  // bar widths are computed from them.
  for (size_t i = 0; i < names_.styles.size(); ++i)
    bars.push_back({FromCp437(names_.styles[i]), stats_.styleCounts[i]});
  out += BarChart("Releases by style", bars);
  bars.clear();
  for (size_t i = 0; i < names_.media.size(); ++i)
    bars.push_back({FromCp437(names_.media[i]), stats_.mediaCounts[i]});
  out += BarChart("Releases by media", bars);
  bars.clear();
  for (const auto& [decade, count] : decades_)
    bars.push_back({decade < 0 ? std::string("no year") : std::to_string(decade) + "s", count});
  out += BarChart("Releases by decade", bars);
  out += "</div>\n</section>\n<script>\n";
  out += kPageScript;
  out += "</script>\n</body>\n</html>\n";
  return out;
}

// Writes the page from a catalog in memory. Once Create has succeeded, each return comes after
// either Abandon or Commit.
PageOutcome WriteCatalogPageFile(const std::string& dosPath, catalog::ArtistRec* firstArtist,
                                 const std::string& name, const std::string& dateText,
                                 const reports::PassProgress& progress) {
  PageOutcome outcome;
  platform::dos::TextWriter file;
  if ((outcome.error = file.Create(dosPath)) != 0) return outcome;
  CatalogPage page(name, dateText, PageNamesOfConfig());
  bool ok = file.Write(page.Head());
  std::string chunk;
  outcome.artists = reports::VisitCatalog(firstArtist, progress, [&](catalog::ArtistRec& artist) {
    chunk.clear();
    page.Artist(artist, chunk);
    ok = file.Write(chunk);
    return ok;
  });
  ok = ok && file.Write(page.Tail());
  if (!ok) {
    // A failed write without a code of its own is reported as kDiskWriteError, since 0 would read
    // as no error.
    outcome.error = file.Error() ? file.Error() : platform::dos::kDiskWriteError;
    file.Abandon();
    return outcome;
  }
  outcome.error = file.Commit();
  return outcome;
}

namespace {

// Each artist goes onto the page as soon as it is read, and is let go.
class PageProgress : public catalog::ReadProgress {
 public:
  PageProgress(CatalogPage& page, platform::dos::TextWriter& file) : page_(page), file_(file) {}
  void ArtistDone(catalog::ArtistRec& artist) override {
    chunk_.clear();
    page_.Artist(artist, chunk_);
    // After a failed write the remaining artists are still counted but no longer written.
    // ArtistDone returns nothing, so ExportCatalogPage learns of the failure through Failed() once
    // the read ends.
    if (!file_.Failed()) file_.Write(chunk_);
  }
  bool KeepsArtists() const override { return false; }

 private:
  CatalogPage& page_;
  platform::dos::TextWriter& file_;
  std::string chunk_;
};

}  // namespace

// Writes each artist while the input is being read, and reports read and write failures in
// separate fields.
StreamOutcome ExportCatalogPage(platform::dos::TextReader& in, int styleCount,
                                const std::string& dosPath, const std::string& name,
                                const std::string& dateText) {
  StreamOutcome outcome;
  platform::dos::TextWriter file;
  if ((outcome.writeError = file.Create(dosPath)) != 0) return outcome;
  CatalogPage page(name, dateText, PageNamesOfConfig());
  file.Write(page.Head());
  catalog::ArtistRec* first = nullptr;
  PageProgress progress(page, file);
  outcome.read = catalog::ReadCatalog(in, styleCount, first, progress);
  // Whatever ReadCatalog left in first is released before the checks, so the early returns below
  // need not do it.
  catalog::FreeCatalog(first);
  outcome.readError = in.Error();
  // An incomplete read gets no Tail, as the finished page would look like a whole catalog. Here
  // writeError still holds the 0 from Create, even when a write failed too.
  if (outcome.read.end != catalog::ReadEnd::kComplete || outcome.readError != 0) {
    file.Abandon();
    return outcome;
  }
  // The results of the earlier writes were not kept, so Failed() is asked besides the result of
  // this last one.
  if (!file.Write(page.Tail()) || file.Failed()) {
    outcome.writeError = file.Error() ? file.Error() : platform::dos::kDiskWriteError;
    file.Abandon();
    return outcome;
  }
  outcome.writeError = file.Commit();
  return outcome;
}

}  // namespace print
