#pragma once
#include "core/program.h"

namespace kithly {

// The person entry screen: ui.EditValue is "A" to add a person or a person
// number as text. Returns on Esc at its command prompt.
void PersonEntryScreen(Program& prog);
// Appends a new, empty person and its empty death record; when the persons
// file is full the current person becomes none (Id 0).
void AppendPerson(Program& prog);
// Deletes the current person (store.Person.Id).
void DeletePerson(Program& prog);

}  // namespace kithly
