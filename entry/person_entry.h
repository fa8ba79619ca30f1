#pragma once
#include "core/program.h"
#include "ui/command_prompt.h"

namespace kithly {

// The person entry screen, opening with a new person or the person a number
// names. Returns on Esc at its command prompt.
void PersonEntryScreen(Program& prog, RecordStart start);
// Appends a new, empty person and its empty death record; when the persons
// file is full the current person becomes none (Id 0).
void AppendPerson(Program& prog);
// Deletes the current person (store.Person.Id).
void DeletePerson(Program& prog);

}  // namespace kithly
