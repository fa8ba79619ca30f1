#pragma once
#include <string>

#include "ui/ui.h"

namespace kithly {

// FieldKind values: typed letters upper-cased, lower-cased, or kept as typed.
inline constexpr char FieldKindUpper[] = "U";
inline constexpr char FieldKindLower[] = "L";
inline constexpr char FieldKindAsTyped[] = "N";

// The one-line field editor: reads ui.EditValue, FieldKind, FieldPicture,
// ScreenWindow.Top/Left, EditColours, ExitColours, InsertMode; sets EditValue
// and NavCode.
void EditField(Ui& ui);

// Sets the position, value, kind and (for numeric fields) the picture, runs
// EditField and clears FieldPicture again. Returns the edited value (also in
// ui.EditValue); ui.NavCode says which key ended the edit.
std::string EditFieldAt(Ui& ui, int row, int col, const std::string& value, const std::string& kind,
                 const std::string& picture = "");

// How many typed characters so far went into no field: those the keyboard
// has no code for and those a text field does not take ({ | } ~ and the
// signs of code page 437). A screen that makes a name of a field's text
// compares it before and after the edit, so that no name is taken with a
// character left out.
int CharactersNotTaken(const Ui& ui);

// A line prompt: writes prompt, then "? ", echoes the typed line; Enter ends
// it and the cursor moves to the start of the next row. Returns the line.
std::string LinePrompt(Ui& ui, int row, int col, const std::string& prompt);
// A line prompt for a yes/no question: true when the typed line is "Y" or "y".
bool AskYes(Ui& ui, int row, int col, const std::string& prompt);
// The display screens' number entry: `first` is echoed at (row, col) and the
// rest of the line read after it, with no prompt. Returns first + the line.
std::string ReadNumberLine(Ui& ui, int row, int col, const std::string& first);

}  // namespace kithly
