// The search window's field table and the editing of the two criteria in its
// head, Key and Field, with the run of a search.
#pragma once
#include <string>

#include "ui/field_table.h"

struct AppState;

namespace search {

// Entries of the search form.
enum SearchFormField : int {
  kKeyEntry = 1,
  kFieldEntry = 2,
  kNumberEntry = 3,
  kFirstColumnEntry = 4,  // entries 4 to 7 are the result columns
};

void BuildSearchForm(ui::FieldTable& searchForm);

// The configured name of a search field (1-8).
std::string SearchFieldName(int field);

// Edits searchKey in the Key field. typed: the printable key that started
// the edit (it goes in front of the key), or 0 when Enter did.
void EditSearchKey(AppState& s, int typed);
// Steps searchField (8 wraps to 1 and back) and shows the new name.
void NextSearchField(AppState& s);
void PreviousSearchField(AppState& s);

// Checks the key, asks for case sensitivity and replaces the hits with those
// of a new pass over the catalog. Gives back the key as it was compared
// (upper-cased without case sensitivity), or as it stands when no search ran.
std::string RunSearch(AppState& s);

}  // namespace search
