#pragma once
#include "ui/ui.h"

namespace kithly {

// The one-line field editor: reads ui.EditValue, FieldKind, FieldPicture,
// ScreenWindow.Top/Left, EditColours, ExitColours, InsertMode; sets EditValue
// and NavCode.
void EditField(Ui& ui);

// Convenience: sets the position, value, kind and (for numeric fields) the
// picture, runs EditField, and clears FieldPicture again.
void EditFieldAt(Ui& ui, int row, int col, const std::string& value, const std::string& kind,
                 const std::string& picture = "");

// A line prompt: writes prompt, then "? ", echoes the typed line; Enter ends
// it and the cursor moves to the start of the next row. Returns the line.
std::string LinePrompt(Ui& ui, int row, int col, const std::string& prompt);
// The display screens' number entry: `first` is echoed at (row, col) and the
// rest of the line read after it, with no prompt. Returns first + the line.
std::string ReadNumberLine(Ui& ui, int row, int col, const std::string& first);

}  // namespace kithly
