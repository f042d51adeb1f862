// Adding, editing and deleting the songs of the release in the window.
#pragma once
#include <cstdint>
#include <string>

#include "catalog/records.h"
#include "ui/field_table.h"


namespace releases {

// The guided entry of a new song at the end of the release, from releaseField
// on the cell before the new song's Track cell. Returns the new song (its
// seconds cell is then current), or none when there was no memory for it.
catalog::SongRec* AddSong(catalog::ReleaseRec* release, int16_t& releaseField,
                          const ui::FieldTable& releaseForm);
// The writer suggestion of the guided entry: steps through the writers of the
// release's songs up to the new one. Gives the suggested text and the key
// that ended the choice.
std::string ChooseWriter(catalog::ReleaseRec* release, int field, int position,
                         catalog::SongRec* newSong, const ui::FieldTable& releaseForm, int& key);
// Enter or a printable key on a song cell.
void EditSongCell(catalog::ReleaseRec* release, catalog::SongRec* song, int field, int key,
                  const ui::FieldTable& releaseForm);
// Right and Left on a Writer cell: the next or the previous song's writer is
// copied into the song.
void CopyNextWriter(catalog::ReleaseRec* release, int field, catalog::SongRec* song,
                    const ui::FieldTable& releaseForm);
void CopyPreviousWriter(catalog::ReleaseRec* release, int field, catalog::SongRec* song,
                        const ui::FieldTable& releaseForm);

}  // namespace releases
