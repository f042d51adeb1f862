/*
 * Edits the songs of a release directly in its linked list and redraws each touched cell from the
 * record. AddSong first appends an empty record, then fills it cell by cell, calling ChooseWriter
 * at the writer cell for a starting text taken from the songs before it. EditSongCell changes one
 * cell of an existing song, and the two copy functions take over a neighbour's writer. A typed
 * length reaches the record only as a number, and the release's total is shown again after it.
 */
#include "windows/song_editing.h"

#include <algorithm>
#include <string>

#include "config/program_config.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "state/app_state.h"
#include "ui/field_table.h"
#include "ui/line_editor.h"
#include "ui/message_box.h"
#include "ui/status_line.h"
#include "ui/window_kit.h"
#include "windows/release_editing.h"
#include "windows/release_fields.h"
#include "windows/release_window.h"

namespace releases {

using catalog::ReleaseRec;
using catalog::SongRec;

namespace {

// A key typed in front of a full 35-character suggestion makes 36, so the last character is cut
// off.
constexpr int kWriterWidth = 35;

// A length typed into a new song: its value, or 0 for anything else.
int16_t LengthOrZero(const std::string& text) {
  int16_t value = 0;
  return ParseWholeNumber(text, value) ? value : 0;
}

// A track typed when editing is stored right-aligned: "5 " and "5" both
// become " 5".
std::string AlignTrack(const std::string& text) {
  if (text.size() == 2 && text[1] == ' ') return std::string(" ") + text[0];
  if (text.size() == 1) return " " + text;
  // Two characters such as "12" stay as they are and an empty text stays empty; anything longer
  // keeps its first two.
  return text.substr(0, 2);
}

// A suggested writer shown in the Writer cell, highlighted.
void ShowSuggestion(const ui::FieldTable& form, int field, const std::string& text) {
  const ui::ScreenField* f = ui::FieldAt(form, field);
  if (!f) return;
  // Blanked first, as a short writer would otherwise leave the tail of a longer one behind it.
  BlankFieldCell(form, field, config::kNormalFieldColor);
  ui::WriteAt(f->row, f->column, text.substr(0, static_cast<size_t>(f->width)),
              config::RoleAttr(config::kHighlightedFieldColor));
  platform::screen().SetCursorAbsolute(f->row, f->column);
}

}  // namespace

std::string ChooseWriter(ReleaseRec* release, int field, int position, SongRec* newSong,
                         const ui::FieldTable& releaseForm, int& key) {
  ui::ShowCatalogModified(true);
  // The walk begins on the new song with nothing suggested, so an ordinary key struck at once
  // gives an empty text or just the typed character.
  SongRec* candidate = newSong;
  std::string suggestion;
  ShowReleaseField(release, newSong, field, kHighlighted, releaseForm);
  ui::ShowStatus("Select Writer(s) of Track " + std::to_string(position) + " using \x18 and \x19.");

  namespace k = platform::key;
  for (;;) {
    int code = platform::ReadKey();
    if (code != 0) {
      key = code;
      break;
    }
    // A code of 0 announces an extended key whose scan code is the next read. It must be taken
    // even for keys ignored here, or the next pass would mistake it for an ordinary key.
    int scan = platform::ReadKey();
    SongRec* to = candidate;
    // The prompt names the vertical arrows; the horizontal ones step every
    // other choice of the window. Both pairs step the candidate.
    if (scan == k::kLeft || scan == k::kUp) {
      // The first song has none before it, so stepping back stops there.
      if (candidate != release->firstSong) to = PreviousSong(release->firstSong, candidate);
    } else if (scan == k::kRight || scan == k::kDown) {
      // The new song ends the walk on this side; coming back to it suggests its own writer again.
      if (candidate != newSong && candidate->next) to = candidate->next;
    }
    if (to != candidate) {
      candidate = to;
      suggestion = candidate->writer.str();
      ShowSuggestion(releaseForm, field, suggestion);
    }
  }
  // With "Smith" suggested, typing J returns "JSmith"; a key that types nothing returns "Smith"
  // unchanged.
  if (ui::IsTypedChar(key)) {
    suggestion.insert(suggestion.begin(), static_cast<char>(key));
    if (suggestion.size() > kWriterWidth) suggestion.resize(kWriterWidth);
  }
  return suggestion;
}

SongRec* AddSong(ReleaseRec* release, int16_t& releaseField, const ui::FieldTable& releaseForm) {
  ui::ShowCatalogModified(true);
  if (!release) return nullptr;
  SongRec* song = catalog::NewSong();
  if (!song) return nullptr;
  // Linked in before anything is typed, so that the count below includes the song and ChooseWriter
  // can step back from it.
  if (SongRec* last = LastSong(release->firstSong))
    last->next = song;
  else
    release->firstSong = song;
  ShowReleaseField(release, song, kWriterLineField, kNormal, releaseForm);
  // Counted after linking, this is the new song's own place: 4 when the release had three songs.
  const int position = catalog::CountSongs(release);

  for (int column = 1; column <= 5; ++column) {
    ui::DrawFieldLabel(releaseForm, releaseField);
    ++releaseField;
    ui::DrawActiveFieldLabel(releaseForm, releaseField);
    const ui::ScreenField* f = ui::FieldAt(releaseForm, releaseField);
    // This leaves the loop, not just the pass; the song stays in the release with the cells filled
    // so far.
    if (!f) break;
    // Read again on each pass, so from column 2 on the prompts name the track just typed in column
    // 1.
    const std::string track = song->track.str();
    switch (column) {
      case 1:
        ui::ShowStatus("Enter Track Number for new song.");
        song->track = EditFieldText(*f, "", 1, true);
        break;
      case 2:
        ui::ShowStatus("Enter Name of Track " + track + ".");
        song->title = EditFieldText(*f, "", 1, true);
        break;
      case 3: {
        int key = 0;
        std::string suggestion =
            ChooseWriter(release, releaseField, position, song, releaseForm, key);
        ui::ShowStatus("Editing Writer(s) of Track " + track + "...");
        // A typed character already stands first in the suggestion, so the edit starts behind it,
        // at 2.
        song->writer = EditFieldText(*f, suggestion, ui::IsTypedChar(key) ? 2 : 1, true);
        break;
      }
      case 4:
        ui::ShowStatus("Enter Length in Minutes of Track " + track + ".");
        song->minutes = LengthOrZero(EditFieldText(*f, "", 1, true));
        break;
      default:
        ui::ShowStatus("Enter Length in Seconds of Track " + track + ".");
        song->seconds = LengthOrZero(EditFieldText(*f, "", 1, true));
        break;
    }
    ShowReleaseField(release, song, releaseField, column == 5 ? kHighlighted : kNormal,
                     releaseForm);
  }
  ShowReleaseTotal(release);
  return song;
}

void EditSongCell(ReleaseRec* release, SongRec* song, int field, int key,
                  const ui::FieldTable& releaseForm) {
  const ui::ScreenField* f = ui::FieldAt(releaseForm, field);
  int column = SongColumn(field);
  // Column 0 marks a field that is no song cell; nothing is drawn or changed then.
  if (!release || !song || !f || column == 0) return;

  ui::ShowCatalogModified(true);
  BlankFieldCell(releaseForm, field, config::kFieldEditingColor);
  const std::string track = song->track.str();
  std::string text, prompt;
  bool insert = true;
  switch (column) {
    case 1:
      text = track;
      prompt = "Enter New Track Number.";
      break;
    case 2:
      text = song->title.str();
      prompt = "Enter New name of Track " + track + ".";
      break;
    case 3:
      text = song->writer.str();
      prompt = "Enter New Writer(s) of Track " + track + ".";
      break;
    case 4:
      text = std::to_string(song->minutes);
      prompt = "Enter new Length in Minutes of Track " + track + ".";
      insert = false;
      break;
    default:
      text = std::to_string(song->seconds);
      prompt = "Enter new Length in Seconds of Track " + track + ".";
      insert = false;
      break;
  }
  ui::ShowStatus(prompt);
  // Worked out once, before the loop: the key that opened the cell counts for the first edit only.
  int start = ui::StartEditWith(key, text, f->width);

  for (;;) {
    std::string result = EditFieldText(*f, text, start, insert);
    if (column == 1) {
      song->track = AlignTrack(result);
    } else if (column == 2) {
      song->title = result;
    } else if (column == 3) {
      song->writer = result;
    } else {
      int16_t value;
      // The record keeps its old length until the text parses. A refused text is offered again
      // from position 1, where AddSong would store 0 instead.
      if (!ParseWholeNumber(result, value)) {
        ui::ShowError("Length must be an integer!", "");
        BlankFieldCell(releaseForm, field, config::kFieldEditingColor);
        text = result;
        start = 1;
        continue;
      }
      (column == 4 ? song->minutes : song->seconds) = value;
      // Only the two length cells can change the total, so the text columns skip this.
      ShowReleaseTotal(release);
    }
    break;
  }
  ShowReleaseField(release, song, field, kHighlighted, releaseForm);
}

void CopyNextWriter(ReleaseRec* release, int field, SongRec* song,
                    const ui::FieldTable& releaseForm) {
  // Without a next song the writer stays as it was and the cell is merely redrawn.
  if (song && song->next) song->writer = song->next->writer;
  BlankFieldCell(releaseForm, field, config::kNormalFieldColor);
  if (song) ShowReleaseField(release, song, field, kHighlighted, releaseForm);
  ui::ShowCatalogModified(true);
}

void CopyPreviousWriter(ReleaseRec* release, int field, SongRec* song,
                        const ui::FieldTable& releaseForm) {
  // The first song has no predecessor to copy from, so it keeps its writer.
  if (release && song && song != release->firstSong)
    song->writer = PreviousSong(release->firstSong, song)->writer;
  BlankFieldCell(releaseForm, field, config::kNormalFieldColor);
  if (song) ShowReleaseField(release, song, field, kHighlighted, releaseForm);
  ui::ShowCatalogModified(true);
}

}  // namespace releases
