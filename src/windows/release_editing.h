// Editing the release window's fields, paging between an artist's releases,
// adding a release after the last one and deleting one.
#pragma once
#include <cstdint>
#include <string>

#include "catalog/records.h"
#include "ui/field_table.h"


namespace releases {

// Enter or a printable key on an editable field (release fields and song
// cells alike): the line editor on the field's cell, the result checked and
// stored, the field redrawn highlighted. key: the printable key that started
// the edit, or anything else for none.
void EditField(catalog::ReleaseRec* release, catalog::SongRec* song, int field, int key,
               const ui::FieldTable& releaseForm);
// Right and Left: Media, Type and Quality step through their values with a
// wrap, a Writer cell copies a neighbouring song's writer.
void ToggleNext(catalog::ReleaseRec* release, int field, catalog::SongRec* song,
                const ui::FieldTable& releaseForm);
void TogglePrevious(catalog::ReleaseRec* release, int field, catalog::SongRec* song,
                    const ui::FieldTable& releaseForm);
// The guided entry of a new release: fields 1 to 7 in turn, ending with
// Quality current.
void EnterNewRelease(catalog::ReleaseRec* release, int16_t& releaseField, catalog::SongRec* song,
                     const ui::FieldTable& releaseForm);


// A whole number as typed: optional leading blanks, an optional sign and
// decimal digits that fit in 16 bits; nothing else.
bool ParseWholeNumber(const std::string& text, int16_t& value);

// The line editor on a field's cell, in Field Editing Color.
std::string EditFieldText(const ui::ScreenField& field, const std::string& text, int start,
                          bool insertMode);
// A field's cell blanked in the colours of a role.
void BlankFieldCell(const ui::FieldTable& releaseForm, int field, int role);

}  // namespace releases
