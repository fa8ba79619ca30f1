#pragma once
#include <cstdint>
#include <string>

#include "store/store.h"
#include "ui/ui.h"

namespace kithly {

// Pieces the entry screens share.

// A message at row 10, column 15 in blinking white that the user acknowledges
// at the line prompt `prompt` at row 18, column 15 (in yellow).
void ShowNotice(Ui& ui, const std::string& text, const std::string& prompt);
// The notice for a file that holds MaxRecordsPerFile records, on a black
// background.
void ShowMaximumRecords(Ui& ui, const std::string& prompt);
// Clears the legend rows and shows "ESC = Will Finish Edit of this screen";
// sets the editing colours.
void ShowFinishEditKeys(Ui& ui);
// Only the "ESC = Will Finish Edit of this screen" legend at row 23.
void ShowFinishEditLegend(Ui& ui);

// Marks the children index out of date, at once in the sort record.
void MarkChildIndexOutOfDate(Store& s);
// Edits a person Id field at (row, col) until it holds 0 or the number of an
// existing person; an empty entry keeps the Id. A changed Id marks the
// children index out of date.
void EditPersonId(Ui& ui, Store& s, int row, int col, int16_t& id);
// Edits a date field at (row, col) until the entry is empty (the date is
// kept) or a valid date; true when the date changed.
bool EditDateAt(Ui& ui, int row, int col, int16_t& month, int16_t& day, int16_t& year);

}  // namespace kithly
