/*
 * Puts songs on the mix tape held in AppState and moves that tape between memory and disk, with
 * the questions and boxes that go with it. Adding a song asks ChooseSide for a verdict and appends
 * a new MixSong only if the verdict, or the user, allows it. Loading and recovery both parse into
 * a separate tape and free the old one only when parsing gave a result. Tape and label files are
 * written through a TextWriter that must be committed to count and is abandoned on failure. Load,
 * recovery and save also tell the recovery module which file the tape now belongs to.
 */
#include "commands/mix_tape_commands.h"

#include <string>
#include <vector>

#include "catalog/records.h"
#include "commands/recovery.h"
#include "config/program_config.h"
#include "mixtape/mix_file.h"
#include "mixtape/mix_label.h"
#include "mixtape/mix_tape.h"
#include "platform/dos_file.h"
#include "platform/text.h"
#include "state/app_state.h"
#include "ui/file_prompt.h"
#include "ui/line_editor.h"
#include "ui/message_box.h"
#include "ui/status_line.h"

namespace mixtape {

namespace {

namespace dos = platform::dos;

std::string MixTapePath(const std::string& baseName) {
  return dos::PathIn(config::Config().mixTapeDir.str(), baseName + ".VYT");
}

std::string LabelPath(const std::string& name) {
  return dos::PathIn(config::Config().mixTapeDir.str(), name + ".VYL");
}

}  // namespace

bool AddSongToMix(MixTape& tape, const catalog::ArtistRec* artist,
                  const catalog::ReleaseRec* release, const catalog::SongRec* song,
                  int sideChoice) {
  ui::ShowMixModified(true);
  if (!song) return false;

  // Whole seconds, widened before the multiplication so that it is done in 64 bits: 3 minutes 25
  // gives 3 * 60 + 25 = 205.
  int64_t length = int64_t{song->minutes} * 60 + song->seconds;
  int side = 0;
  switch (ChooseSide(tape, length, sideChoice)) {
    case Fit::kSide1: side = 1; break;
    case Fit::kSide2: side = 2; break;
    case Fit::kNowhere:
      ui::ShowError("Current Song won't fit on tape!", "Song NOT added.");
      return false;
    // The one verdict the user can overrule: on Yes the song goes to the side asked for, so with
    // sideChoice 2 it lands on side 2 although that side is full.
    case Fit::kSideFull:
      if (!ui::AskYesNo("Side Full! Add Anyway?")) return false;
      side = sideChoice;
      break;
    case Fit::kRefused: return false;
  }

  MixSong* copy = NewMixSong();
  if (!copy) {
    ui::ShowError("Not Enough Memory!", "");
    return false;
  }
  copy->songTitle = song->title.str();
  // Artist and release may be null; the matching field then stays as NewMixSong left it.
  if (artist) copy->artistName = artist->name.str();
  if (release) copy->releaseTitle = release->title.str();
  copy->minutes = song->minutes;
  copy->seconds = song->seconds;
  AppendMixSong(tape, side, copy);
  return true;
}

// A song that is turned down does not stop the loop: if the third of ten does not fit, its box is
// shown and the fourth is still tried. A null release adds nothing.
void AddReleaseToMix(MixTape& tape, const catalog::ArtistRec* artist,
                     const catalog::ReleaseRec* release, int sideChoice) {
  ui::ShowStatus("Adding release songs to mix tape...");
  if (release)
    for (const catalog::SongRec* song = release->firstSong; song; song = song->next)
      AddSongToMix(tape, artist, release, song, sideChoice);
  ui::ShowStatus("");
}

void LoadMixTape(AppState& s) {
  std::string name = s.mixFileName.str();
  ui::AskFileName(config::Config().mixTapeDir.str(), "Enter the name of the file to open.",
                  "Open Music Tape Mix File", ".VYT", "Loading Mix Tape...", name);
  s.mixFileName = name;

  dos::TextReader file;
  // The named file has to open before a recovery copy is offered, so a copy whose own file is gone
  // is not offered here.
  if (file.Open(MixTapePath(name)) != dos::kOk) {
    ui::ShowError("Error Loading Mix Tape!", "File Not Found.");
    return;
  }
  // Unsaved changes of this tape kept aside by a program that no longer
  // runs: offered first.
  bool recovered = false;
  if (const std::string copy = recovery::OfferMixCopies(name, platform::UpperCase(name) + ".VYT"); !copy.empty()) {
    file.Close();
    recovered = file.Open(copy) == dos::kOk;
    // The file was closed to try the copy, so when the copy does not open, the file itself is
    // opened again and read as if nothing had been recovered.
    if (!recovered && file.Open(MixTapePath(name)) != dos::kOk) {
      ui::ShowError("Error Loading Mix Tape!", "File Not Found.");
      return;
    }
  }
  std::vector<std::string> lines;
  for (std::string line; file.ReadLine(line);) lines.push_back(line);
  // ReadLine ends the loop on a read error as well as at the end of the file; only Error tells a
  // cut-off tape from a complete one.
  bool unreadable = file.Error() != 0;
  file.Close();
  if (unreadable) {
    ui::ShowError("Error Loading Mix Tape!", "File Not Found.");
    return;
  }

  // Read into a tape of its own, so a damaged file leaves the one in memory.
  MixReadResult read = ReadMixTape(lines);
  if (!read.tape) {
    ui::ShowError("Error Loading Mix Tape!", read.status == MixReadStatus::kNoMemory
                                                 ? "Not Enough Memory!"
                                                 : "Bad Mix Tape File.");
    return;
  }
  FreeMixTape(s.mixTape);
  s.mixTape = read.tape;
  s.mixSide = 1;
  ui::ShowMixModified(recovered);
  // Comes after the indicator is set, because it records the indicator's present change count as
  // already kept. It also makes a copy just taken this program's own.
  recovery::MixOpened(name);
}

// Asks for no file name: the one already in AppState selects the copies. On each false return the
// tape in memory is untouched.
bool RecoverUnsavedMix(AppState& s) {
  const std::string name = s.mixFileName.str();
  const std::string copy = recovery::OfferMixCopies(name, "mix tape " + platform::UpperCase(name) + ".VYT");
  if (copy.empty()) return false;
  dos::TextReader file;
  if (file.Open(copy) != dos::kOk) return false;
  std::vector<std::string> lines;
  for (std::string line; file.ReadLine(line);) lines.push_back(line);
  file.Close();
  MixReadResult read = ReadMixTape(lines);
  if (!read.tape) return false;
  FreeMixTape(s.mixTape);
  s.mixTape = read.tape;
  // The recovered changes exist only in the copy, not in the tape's file, so the tape counts as
  // modified until it is saved.
  ui::ShowMixModified(true);
  recovery::MixOpened(name);
  return true;
}

void SaveMixTape(AppState& s) {
  std::string name = s.mixFileName.str();
  ui::AskFileName(config::Config().mixTapeDir.str(), "Enter the file name to save to.",
                  "Save Music Tape Mix File", ".VYT", "Saving Mix Tape...", name);
  // Blanks alone, or nothing, name no file: no hidden ".VYT" is written and
  // the tape keeps its name.
  if (name.find_first_not_of(' ') == std::string::npos) {
    ui::ShowStatus("");
    return;
  }
  s.mixFileName = name;

  dos::TextWriter file;
  // Each step runs only if the one before it succeeded, so a missing tape, a failed create, a
  // failed write and a failed commit all end in the same box.
  bool written = s.mixTape && file.Create(MixTapePath(name)) == dos::kOk &&
                 file.Write(MixTapeBytes(*s.mixTape)) && file.Commit() == dos::kOk;
  if (!written) {
    file.Abandon();
    ui::ShowError("Error Writing to Disk!", "Tape NOT Saved.");
    return;
  }
  // Reached only after a successful commit; a failed save returns earlier and keeps both the
  // recovery copy and the modified mark.
  recovery::DropMixCopy(name);
  ui::ShowMixModified(false);
}

void WriteMixLabel(const MixTape& tape, const std::string& tapeName, const std::string& dateText) {
  bool withArtist = ui::AskYesNo("Include Artist's name?");
  bool withTimes = ui::AskYesNo("Print track times?");

  platform::dos::TextWriter file;
  // The path uses the tape name as given; the upper-case form is only for the texts shown.
  bool written = file.Create(LabelPath(tapeName)) == platform::dos::kOk;
  if (written) {
    std::string shownName = ui::UpperCase(tapeName) + ".VYL";
    ui::ShowStatus("Printing Label to file " + shownName);
    written = file.Write(MixLabelText(tape, withArtist, withTimes, dateText)) &&
              file.Commit() == platform::dos::kOk;
  }
  if (!written) {
    // Through the safe write nothing of a failed label reaches the disk.
    file.Abandon();
    ui::ShowError("Error Writing to file!", "Label NOT written.");
    return;
  }
  ui::ShowInfo("Mix Tape Output to File",
               config::Config().mixTapeDir.str() + "\\" + ui::UpperCase(tapeName) + ".VYL",
               " Complete.");
}

}  // namespace mixtape
