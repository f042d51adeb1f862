/*
 * Changes a release's fields for the window that shows them: arrows step the coded values, typing
 * goes through the line editor, and a new release is walked through field by field. Song cells are
 * handed on to the song editing functions, so the code here writes to the release record alone. A
 * change goes into the record first, and the cell is then redrawn from it through
 * ShowReleaseField, which keeps the screen and the record in step.
 */
#include "windows/release_editing.h"

#include <limits>
#include <string>

#include "config/program_config.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/number_text.h"
#include "state/app_state.h"
#include "ui/field_table.h"
#include "ui/line_editor.h"
#include "ui/message_box.h"
#include "ui/status_line.h"
#include "windows/release_window.h"
#include "windows/song_editing.h"

namespace releases {

using catalog::ReleaseRec;
using catalog::SongRec;

namespace {

// Steps a 1-based index through 1..count with a wrap; an index from a file
// outside the range steps onto the nearest end.
int16_t StepIndex(int index, int count, int step) {
  if (count < 1) count = 1;
  // The direction alone picks the end here: a step right lands on 1 and a step left on count,
  // whichever side the stray index lay on.
  if (index < 1 || index > count) return static_cast<int16_t>(step > 0 ? 1 : count);
  index += step;
  // With count 5, a step right from 5 gives 6 and wraps to 1; a step left from 1 gives 0 and wraps
  // to 5.
  if (index > count) index = 1;
  if (index < 1) index = count;
  return static_cast<int16_t>(index);
}

void Toggle(ReleaseRec* release, int field, SongRec* song, const ui::FieldTable& form, int step) {
  // Writer cells leave here, before the release branch and the catalog mark below; for other song
  // cells just the mark applies.
  if (SongColumn(field) == 3) {
    if (step > 0)
      CopyNextWriter(release, field, song, form);
    else
      CopyPreviousWriter(release, field, song, form);
    return;
  }
  if (release && (field == kMediaField || field == kTypeField || field == kQualityField)) {
    if (field == kMediaField)
      release->mediaIndex = StepIndex(release->mediaIndex, config::Config().mediaCount, step);
    else if (field == kTypeField)
      release->typeIndex = StepIndex(release->typeIndex, catalog::kTypeCount, step);
    else
      release->qualityIndex = StepIndex(release->qualityIndex, catalog::kQualityCount, step);
    ShowReleaseField(release, song, field, kHighlighted, form);
  }
  // Also when nothing changed: every toggle counts as an edit.
  ui::ShowCatalogModified(true);
}

// The year comes without the padding used for display, so the editor starts on the bare digits.
std::string WorkingText(const ReleaseRec* release, int field) {
  switch (field) {
    case kYearField: return std::to_string(release->year);
    case kTitleField: return release->title.str();
    case kProducerField: return release->producer.str();
    case kCompanyField: return release->company.str();
    case kCatalogNumberField: return release->catalogNumber.str();
    default: return "";
  }
}

// Year is absent because it must parse as a number first; EditField writes it itself.
void Store(ReleaseRec* release, int field, const std::string& text) {
  switch (field) {
    case kTitleField: release->title = text; break;
    case kProducerField: release->producer = text; break;
    case kCompanyField: release->company = text; break;
    case kCatalogNumberField: release->catalogNumber = text; break;
    default: break;
  }
}

}  // namespace

bool ParseWholeNumber(const std::string& text, int16_t& value) {
  return platform::ParseNumber(text, platform::kTypedNumber, value);
}

std::string EditFieldText(const ui::ScreenField& field, const std::string& text, int start,
                          bool insertMode) {
  // The editor takes its place in the current text region (the window's
  // interior).
  const platform::Screen& scr = platform::screen();
  config::ColorPair editing = config::RoleColors(config::kFieldEditingColor);
  // Field positions are screen coordinates, while the editor counts from 1 inside the region: with
  // a region starting at column 3, screen column 11 becomes 11 - 3 + 1 = 9.
  return ui::EditLine(field.column - scr.RegionLeft() + 1, field.row - scr.RegionTop() + 1,
                      field.width, text, start, insertMode, editing.foreground,
                      editing.background);
}

void BlankFieldCell(const ui::FieldTable& releaseForm, int field, int role) {
  const ui::ScreenField* f = ui::FieldAt(releaseForm, field);
  if (!f) return;
  config::ColorPair c = config::RoleColors(role);
  ui::ClearField(*f, 0, c.foreground, c.background);
}

void EditField(ReleaseRec* release, SongRec* song, int field, int key,
               const ui::FieldTable& releaseForm) {
  if (!release) return;
  if (field > kQualityField) {
    EditSongCell(release, song, field, key, releaseForm);
    return;
  }
  const ui::ScreenField* f = ui::FieldAt(releaseForm, field);
  if (!f || field == kMediaField || field == kTypeField || field == kQualityField) return;

  // Marked before the editor runs, so opening a field counts as an edit even if its text comes
  // back unchanged.
  ui::ShowCatalogModified(true);
  BlankFieldCell(releaseForm, field, config::kFieldEditingColor);
  std::string text = WorkingText(release, field);
  ui::ShowStatus("");
  int start = ui::StartEditWith(key, text, f->width);

  for (;;) {
    std::string result = EditFieldText(*f, text, start, true);
    // Text fields are stored as they come back and leave the loop on the first pass; the year
    // alone can be refused.
    if (field != kYearField) {
      Store(release, field, result);
      break;
    }
    int16_t year;
    if (ParseWholeNumber(result, year)) {
      release->year = year;
      break;
    }
    ui::ShowError("Year must be an integer!", "");
    BlankFieldCell(releaseForm, field, config::kFieldEditingColor);
    // The refused text goes back into the editor to be corrected. The record keeps its old year
    // until a number parses.
    text = result;
    start = 1;
  }
  ShowReleaseField(release, song, field, kHighlighted, releaseForm);
}

void ToggleNext(ReleaseRec* release, int field, SongRec* song, const ui::FieldTable& releaseForm) {
  Toggle(release, field, song, releaseForm, +1);
}

void TogglePrevious(ReleaseRec* release, int field, SongRec* song,
                    const ui::FieldTable& releaseForm) {
  Toggle(release, field, song, releaseForm, -1);
}

void EnterNewRelease(ReleaseRec* release, int16_t& releaseField, SongRec* song,
                     const ui::FieldTable& releaseForm) {
  ui::ShowStatus("Entering New Release Information...");
  for (int field = 1; field <= 7; ++field) {
    // The caller's field number moves along with the entry, so it names the field being filled in
    // at each step.
    releaseField = static_cast<int16_t>(field);
    ui::DrawActiveFieldLabel(releaseForm, field);
    if (field == kMediaField || field == kTypeField) {
      ShowReleaseField(release, song, field, kHighlighted, releaseForm);
      // Raw codes: the zero in front of an arrow's scan code is passed over
      // like any other code.
      for (;;) {
        int code = platform::ReadKey();
        if (code == platform::key::kEnter) break;
        if (code == platform::key::kRight)
          ToggleNext(release, field, song, releaseForm);
        else if (code == platform::key::kLeft)
          TogglePrevious(release, field, song, releaseForm);
      }
    } else {
      EditField(release, song, field, 0, releaseForm);
    }
    ui::DrawFieldLabel(releaseForm, field);
    ShowReleaseField(release, song, field, kNormal, releaseForm);
  }
  // Quality stays out of the loop: it is left current and highlighted, to be set with the arrows
  // once the caller reads keys again.
  releaseField = kQualityField;
  ui::DrawActiveFieldLabel(releaseForm, kQualityField);
  ShowReleaseField(release, song, kQualityField, kHighlighted, releaseForm);
  ui::ShowStatus("");
}

}  // namespace releases
