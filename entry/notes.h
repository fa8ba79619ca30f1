#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/program.h"

namespace kithly {

// The notes screen for the person number in ui.EditValue.
void NotesScreen(Program& prog);

// Where the notes editor stands: record numbers in the notes file and the
// screen row of the line being edited (7 to 20).
struct NotesState {
  int CurrentLine = 0;  // the line being edited; its record is in store.Note
  int FirstLine = 0;    // the person's first line
  int LastLine = 0;     // the person's last line
  int TopLine = 0;      // the line shown on row 7
  int SecondLine = 0;   // the line shown on row 8
  int Row = 7;
};

// The editing loop over the current person's (store.Person) lines, starting
// at state.CurrentLine on state.Row; returns on Esc or when a new line
// cannot be appended.
void EditNoteLines(Program& prog, NotesState& state);
// Shows lines from CurrentLine on, from row 7 until row 20 is filled or the
// last line is shown; sets TopLine and SecondLine and leaves CurrentLine and
// store.Note at the last line shown. Returns the number of rows used.
int ShowNoteLines(Program& prog, NotesState& state);
// Appends a blank line after CurrentLine (or the person's first line);
// returns false, after the full-file message, when the notes file is full.
bool AppendNoteLine(Program& prog, NotesState& state);

// The four characters in front of a note line's text: the line number
// right-aligned in two columns and ") "; a longer number takes the place of
// the blanks and then of the ")" (the last four digits at most).
std::string NoteLineLabel(int lineNumber);

// Shared by the entry screens.

// The highest number of records the entry screens let a file grow to.
constexpr int MaximumRecords = 32765;
// The full-file message at row 10 and the line prompt under it.
void ShowMaximumRecords(Ui& ui, const std::string& continuePrompt);
// Writes runs of text one after another from (row, col), each in its own
// foreground colour.
void PutRuns(Ui& ui, int row, int col, const std::vector<std::pair<int, std::string_view>>& runs);
// The Esc key's name in the legends.
extern const std::string EscKeyText;
// "ESC = Quit" at row 23, column 3.
void ShowQuitKey(Ui& ui);
// The numeric value of a typed text (a text that does not begin with a
// number gives 0), held to a range that the record numbers cannot leave.
long NumberOfText(const std::string& text);
// A text without its trailing blanks.
std::string TrimRight(const std::string& text);

}  // namespace kithly
