#pragma once
#include <string>

#include "core/program.h"

namespace kithly {

// The notes screen for the person `person` names.
void NotesScreen(Program& prog, long person);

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

}  // namespace kithly
