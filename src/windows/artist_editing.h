// Adding, renaming, restyling and deleting artists in the artist window.
#pragma once
#include <functional>

#include "catalog/records.h"
#include "ui/field_table.h"

struct AppState;

namespace artists {

void AddArtist(AppState& s);
// key: the printable key that started the edit, Enter, or 0.
void EditArtistName(AppState& s, int key);
void DeleteArtist(AppState& s);
void NextStyle(catalog::ArtistRec* artist, int row, int field, const ui::FieldTable& artistForm);
void PreviousStyle(catalog::ArtistRec* artist, int row, int field, const ui::FieldTable& artistForm);

// The release window AddArtist opens for the new artist. Tests put their own
// in; an empty function brings back releases::RunReleaseWindow.
using ReleaseWindowRunner = std::function<void(AppState&, bool fromSearch)>;
void SetReleaseWindowRunner(ReleaseWindowRunner runner);

}  // namespace artists
