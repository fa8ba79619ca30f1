#pragma once
#include <cstdint>
#include <string>

#include "app/program.h"

namespace kithly {

// The entry screens refuse to append a person, a marriage or a note line once
// its file holds this many records.
constexpr int16_t MaxRecordsPerFile = 32765;
// The highest record number a 16-bit count or link can name.
constexpr int16_t HighestRecordNumber = 32767;

// The line prompt that follows a message the user must acknowledge.
extern const char* const PressEscToContinue;

// The person entry screen: ui.EditValue is "A" to add a person or a person
// number as text. Returns on Esc at its command prompt.
void PersonEntryScreen(Program& prog);
// Appends a new, empty person and its empty death record; when the persons
// file is full the current person becomes none (Id 0).
void AppendPerson(Program& prog);
// Deletes the current person (store.Person.Id).
void DeletePerson(Program& prog);

// The message for a file that has reached MaxRecordsPerFile records: the limit
// at row 10 in blinking white, then `prompt` as a line prompt at row 18.
void ShowMaximumRecords(Program& prog, const std::string& prompt);

}  // namespace kithly
