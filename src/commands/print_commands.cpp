#include "commands/print_commands.h"

#include <string>

#include "catalog/records.h"
#include "catalog/swap_file.h"
#include "commands/report_commands.h"
#include "config/program_config.h"
#include "platform/dos_file.h"
#include "platform/text.h"
#include "print/catalog_page.h"
#include "print/labels.h"
#include "print/paper.h"
#include "print/pdf_label.h"
#include "reports/catalog_report.h"
#include "reports/cd_label.h"
#include "ui/file_prompt.h"
#include "ui/message_box.h"
#include "ui/status_line.h"

namespace print {

namespace {

namespace dos = platform::dos;

// Blanks at the end of a typed name are dropped, as the CD label drops them.
// Blanks alone, or nothing (Enter on the blank the insert's prompt proposes),
// name no file: "" then, and the command ends as the folder import does on
// an empty name, rather than write " .PDF" or a hidden ".PDF".
std::string TypedName(const std::string& typed) {
  const std::string name = reports::CdLabelBaseName(typed);
  return name.find_first_not_of(' ') == std::string::npos ? std::string() : name;
}

}  // namespace

void WriteCdInsert(const catalog::ArtistRec* artist, const catalog::ReleaseRec* release) {
  if (!artist || !release) {
    ui::ShowError("The release to print a label for", "has not been defined.");
    return;
  }
  auto* visited = const_cast<catalog::ArtistRec*>(artist);
  bool pagedIn = catalog::BeginVisit(visited);

  const std::string dir = config::Config().cdLabelDir.str();
  std::string name = " ";
  ui::AskFileName(dir, "Enter filename to print the CD insert to.", "Print CD Insert to PDF",
                  ".PDF", "Printing CD Insert...", name);
  const std::string base = TypedName(name);
  if (base.empty()) {
    ui::ShowStatus("");
    catalog::EndVisit(visited, pagedIn);
    return;
  }
  const std::string fileName = platform::UpperCase(base) + ".PDF";
  ui::ShowStatus("Printing CD Insert...");
  TextMeasure measure;
  const std::string pdf = RenderPdf(CdInsertPage(*artist, *release, LabelPaper(), measure));
  const bool written = WritePdfFile(dos::PathIn(dir, base + ".PDF"), pdf) == 0;
  catalog::EndVisit(visited, pagedIn);
  // Told as the other labels tell it: the key that closes the box must not
  // fall through to the window below.
  if (!written) {
    ui::ShowError("Error Writing to file!", "CD Insert NOT written.");
    return;
  }
  ui::ShowInfo("CD Insert Output to File", dir + "\\" + fileName, " Complete.");
}

void WriteJCard(const mixtape::MixTape& tape, const std::string& tapeName,
                const std::string& dateText) {
  const std::string dir = config::Config().mixTapeDir.str();
  std::string name = tapeName;
  ui::AskFileName(dir, "Enter filename to print the J-card to.", "Print Mix Tape J-Card to PDF",
                  ".PDF", "Printing J-Card...", name);
  if (TypedName(name).empty()) {
    ui::ShowStatus("");
    return;
  }
  const std::string fileName = platform::UpperCase(TypedName(name)) + ".PDF";
  ui::ShowStatus("Printing J-Card to file " + fileName);
  TextMeasure measure;
  const std::string pdf = RenderPdf(JCardPage(tape, tapeName, dateText, LabelPaper(), measure));
  if (WritePdfFile(dos::PathIn(dir, TypedName(name) + ".PDF"), pdf) != 0) {
    ui::ShowError("Error Writing to file!", "J-Card NOT written.");
    return;
  }
  ui::ShowInfo("Mix Tape J-Card Output to File", dir + "\\" + fileName, " Complete.");
}

void WriteCatalogPage(catalog::ArtistRec* firstArtist, const std::string& diskName,
                      const std::string& catalogFileName, const platform::DateTime& lastUpdate) {
  const std::string dir = config::Config().databaseDir.str();
  const std::string known = TypedName(diskName);
  std::string name = reports::ReportBaseName(known.empty() ? catalogFileName : known);
  ui::AskFileName(dir, "Enter filename to write the web page to.", "Write Catalog as Web Page",
                  ".HTML", "Writing Web Page...", name);
  if (TypedName(name).empty()) {
    ui::ShowStatus("");
    return;
  }
  const std::string fileName = platform::UpperCase(TypedName(name)) + ".HTML";
  // A catalog built new and not saved yet has no name of its own but the
  // one given its page.
  const std::string catalogName =
      known.empty() ? platform::UpperCase(TypedName(name)) : reports::ReportBaseName(known);

  reports::PassProgress progress;
  progress.artistStarting = [&fileName](long done, long) {
    ui::ShowStatus(reports::PassStatus("Writing Web Page " + fileName + " ", done));
  };
  progress.artistDone = [](long done, long total) { ui::ShowProgress(done, total); };
  PageOutcome outcome = WriteCatalogPageFile(dos::PathIn(dir, TypedName(name) + ".HTML"), firstArtist,
                                             catalogName, platform::FormatDate(lastUpdate), progress);
  if (outcome.error != 0) {
    ui::ShowError("Error Writing To File or Drive.", "Web Page NOT written.");
    return;
  }
  ui::ShowInfo("Catalog Output to Web Page", dir + "\\" + fileName, " Complete.");
}

}  // namespace print
