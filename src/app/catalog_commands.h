// The catalog commands as the user meets them: Open, Save and New ask for the
// name, show the status texts, the boxes and the artist window, and leave the
// reading and writing to the catalog file's core.
#pragma once
#include <cstdint>
#include <string>

#include "catalog/records.h"
#include "platform/clock.h"
#include "ui/field_table.h"

struct AppState;

namespace app {

// Asks for a file name and replaces the catalog by the file's contents. False
// when the file is not there, or could not be read as it is on disk (a disk
// read error, another program writing to it meanwhile): the catalog stays as
// it was, and in the second case its name too.
bool LoadCatalog(AppState& s);
// The same for a name already known (the base name in the database folder),
// as Open goes on after its prompt.
bool OpenCatalogNamed(AppState& s, const std::string& name);
// --demo: the example catalog copied from the program's data folder into the
// database folder, unless a DEMO.VYD is there already (a catalog is never
// overwritten), and opened with the artist window drawn. False, after a box,
// when there is none to copy or it cannot be copied.
bool OpenDemoCatalog(AppState& s);
// At start-up: an unnamed catalog's unsaved changes kept aside by an earlier
// run are offered back; true when they were taken ("Database Modified" on).
bool RecoverUnnamedCatalog(AppState& s);
// Asks for a file name and writes the catalog, making the backup first when
// the configuration asks for it.
void SaveCatalog(AppState& s);
// Drops the old catalog and draws the empty artist window with the name
// column current.
void NewCatalog(catalog::ArtistRec*& firstArtist, int16_t& artistColumn, int16_t& artistRow,
                const platform::DateTime& lastUpdate, ui::FieldTable& artistForm);


}  // namespace app
