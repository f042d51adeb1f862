/*
 * Produces the CD label of one release and the text report of the whole catalog, and tells the
 * user when a write fails. The label asks for its option and file name, and keeps the artist's
 * releases in memory until its file has been dealt with. The report asks nothing: its name comes
 * from the catalog's, and callbacks turn the spinner and move the progress display as the pass
 * advances.
 */
#include "commands/report_commands.h"

#include <string>

#include "catalog/records.h"
#include "catalog/swap_file.h"
#include "config/program_config.h"
#include "platform/dos_file.h"
#include "reports/catalog_pass.h"
#include "reports/catalog_report.h"
#include "reports/cd_label.h"
#include "ui/file_prompt.h"
#include "ui/message_box.h"
#include "ui/status_line.h"

namespace reports {

// The mark repeats every 8 artists: done 0 gives SpinnerChar(1), done 7 gives SpinnerChar(8) and
// done 8 gives SpinnerChar(1) again.
std::string PassStatus(const std::string& text, long done) {
  return text + ui::SpinnerChar(static_cast<int>(done % 8) + 1);
}

void WriteCdLabel(const catalog::ArtistRec* artist, const catalog::ReleaseRec* release,
                  const std::string& dateText) {
  if (!artist || !release) {
    ui::ShowError("The release to print a label for", "has not been defined.");
    return;
  }
  // The paging layer brings the artist's releases in for the label, and sends
  // them out again whatever becomes of the file.
  auto* visited = const_cast<catalog::ArtistRec*>(artist);
  bool pagedIn = catalog::BeginVisit(visited);

  bool withTimes = ui::AskYesNo("Print track times?");
  const std::string dir = config::Config().cdLabelDir.str();
  std::string name = " ";
  ui::AskFileName(dir, "Enter filename to print CD label to.", "Print CD Label to File", ".VYL",
                  "Printing CD Label...", name);
  const std::string path = platform::dos::PathIn(dir, CdLabelBaseName(name) + ".VYL");
  ui::ShowStatus("Printing CD Label...");
  // A failure shows its box and runs on, because EndVisit below has to match the BeginVisit above.
  if (WriteCdLabelFile(path, CdLabelText(*artist, *release, withTimes, dateText)) != 0)
    ui::ShowError("Error Writing to file!", "CD Label NOT written.");

  catalog::EndVisit(visited, pagedIn);
}

void WriteCatalogReport(catalog::ArtistRec* firstArtist, const std::string& catalogFileName,
                        const platform::DateTime& lastUpdate) {
  const std::string baseName = ReportBaseName(catalogFileName);
  const std::string fileName = baseName + ".VYR";
  const std::string path = platform::dos::PathIn(config::Config().databaseDir.str(), fileName);

  PassProgress progress;
  // fileName is captured by reference and must stay alive until WriteReportFile has returned.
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
