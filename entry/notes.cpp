/*
 * Shows a person's notes as a linked chain of line records and edits them in place, one line at a
 * time. NotesScreen loads a person, runs the editing until Esc or a full file ends it, then takes
 * the next person from the command prompt. During editing, prog.store.Note must hold the record of
 * CurrentLine, because the buffer is written back after each field edit. The step functions move
 * both along the chain, and Scroll redraws the list when Row leaves rows 7 to 20.
 */
#include "entry/notes.h"

#include "entry/entry_common.h"
#include "store/family_ops.h"
#include "store/note_chain.h"
#include "store/store.h"
#include "ui/colours.h"
#include "ui/command_prompt.h"
#include "ui/field_editor.h"
#include "ui/heading.h"
#include "ui/legends.h"
#include "ui/numbers.h"
#include "ui/person_text.h"
#include "ui/screen_primitives.h"

namespace kithly {

namespace {

const std::string kNotesHeading = "   Id  Surname         Given Names         Sex     Birth         Death";
const std::string kCtlHome = "CTL HOME";
const std::string kStartOfNotes = " = START of NOTES    ";
const std::string kCtlEnd = "CTL END";
const std::string kEndOfNotes = " = END of NOTES";
const std::string kNumberClose = ") ";

constexpr int kFirstRow = 7;
constexpr int kLastRow = 20;
constexpr int kTextColumn = 6;
// The label takes columns 2 to 5, and 73 columns from 6 end at column 78, where the 77-wide
// clearing from column 2 also ends.
constexpr int kTextWidth = 73;
constexpr int kPageLines = 13;

bool IsNoteRecord(const Store& s, int n) { return n >= 1 && n <= s.Counts.NoteCount; }

void ShowLineAt(Ui& ui, int row, const NoteRecord& note) {
  ui.screen.SetBackground(colour::Black);
  Put(ui, row, 2, colour::Label, NoteLineLabel(note.LineNumber));
  Put(ui, row, kTextColumn, colour::Value, Fit(note.NoteText, kTextWidth));
}

void ShowLineNumber(Program& prog, const NotesState& st) {
  prog.ui.screen.SetBackground(colour::Black);
  Put(prog.ui, st.Row, 2, colour::Label, NoteLineLabel(prog.store.Note.LineNumber));
}

// Does nothing while Row is within 7 to 20. Callers set Row to 6 to have the page drawn again from
// CurrentLine.
void Scroll(Program& prog, NotesState& st) {
  if (st.Row < kFirstRow) {
    ShowNoteLines(prog, st);
    st.Row = kFirstRow;
    // ShowNoteLines has moved CurrentLine and the buffer to the last line shown, so both are put
    // back on the top line.
    st.CurrentLine = st.TopLine;
    ReadNote(prog.store, st.CurrentLine, prog.store.Note);
  } else if (st.Row > kLastRow) {
    // The list moves up by one line: it is shown again from row 8's line.
    if (st.SecondLine != 0) st.CurrentLine = st.SecondLine;
    int rows = ShowNoteLines(prog, st);
    st.Row = kFirstRow + rows - 1;
  }
}

// One step back through PrevNote; false at the first line or where the
// chain does not lead to another line of the file.
bool StepBack(Program& prog, NotesState& st) {
  Store& s = prog.store;
  int prev = s.Note.PrevNote;
  if (st.CurrentLine == st.FirstLine || !IsNoteRecord(s, prev) || prev == st.CurrentLine) return false;
  st.CurrentLine = prev;
  ReadNote(s, prev, s.Note);
  return true;
}

bool StepForward(Program& prog, NotesState& st) {
  Store& s = prog.store;
  int next = s.Note.NextNote;
  // LastLine was found by a walk that ends at a repeated line, so stopping there also keeps a
  // looping chain from going round.
  if (st.CurrentLine == st.LastLine || !IsNoteRecord(s, next) || next == st.CurrentLine) return false;
  st.CurrentLine = next;
  ReadNote(s, next, s.Note);
  return true;
}

void ShowNotesLegend(Ui& ui) {
  ui.screen.SetColours(colour::Label, colour::Black);
  ClearCells(ui, 22, 2, 77);
  PutRuns(ui, 22, 10, {{colour::Number, kCtlHome}, {colour::Label, kStartOfNotes}, {colour::Number, kCtlEnd}, {colour::Label, kEndOfNotes}});
  ClearCells(ui, 23, 2, 77);
  ShowQuitKey(ui);
  ui.screen.SetForeground(colour::Label);
}

void ShowPersonHeading(Program& prog) {
  Ui& ui = prog.ui;
  const PersonRecord& p = prog.store.Person;
  DrawRowDividerAt(ui, 6, 1, 79);
  ui.screen.SetBackground(colour::Black);
  Put(ui, 4, 3, colour::Label, kNotesHeading);
  Put(ui, 5, 2, colour::Number, Picture(SixPlacePicture, p.Id));
  // The widths follow the heading: surname at column 10, given names at 26, and the sex at 47,
  // under the middle of its title.
  Put(ui, 5, 10, colour::Value, Fit(p.Surname, 15) + " " + Fit(p.GivenNames, 15) + std::string(6, ' ') + Fit(p.Sex, 1));
  Put(ui, 5, 52, colour::Value, BirthDateText(p));
  const DeathRecord& d = prog.store.Death;
  if (HasDied(d)) Put(ui, 5, 66, colour::Death, DeathDateText(d));
}

// Shows the person's lines from the first one on rows 7 to 20 and finds
// the last line. The walk ends where the chain leaves the file or comes
// back to a line it has already passed.
void WalkLines(Program& prog, NotesState& st) {
  Store& s = prog.store;
  st.TopLine = st.SecondLine = 0;
  st.LastLine = st.FirstLine;
  st.Row = kFirstRow;
  WalkNoteChain(st.FirstLine, s.Counts.NoteCount, [&](int line) {
    ReadNote(s, line, s.Note);
    st.LastLine = line;
    if (st.Row <= kLastRow) {
      ShowLineAt(prog.ui, st.Row, s.Note);
      if (st.Row == kFirstRow) st.TopLine = line;
      if (st.Row == kFirstRow + 1) st.SecondLine = line;
      ++st.Row;
    }
    return s.Note.NextNote;
  });
}

// Opens the person `asked` names for the notes; false when there is no such
// person.
bool LoadPerson(Program& prog, long asked) {
  Store& s = prog.store;
  const std::optional<int> id = RecordToEdit(prog.ui, asked, s.Counts.PersonCount);
  if (!id) return false;
  ReadPersonWithDeath(s, *id, s.Person, s.Death);
  s.Person.Id = static_cast<int16_t>(*id);  // a person's Id is its record number
  return true;
}

// Edits the loaded person's notes; returns once the editing has ended.
void EditPersonNotes(Program& prog) {
  Store& s = prog.store;
  ShowPersonHeading(prog);
  NotesState st;
  if (!IsNoteRecord(s, s.Person.FirstNote)) {
    // No lines yet (or a first-line link that leads nowhere): line 1 is
    // created now.
    s.Person.FirstNote = 0;
    if (!AppendNoteLine(prog, st)) return;
  }
  st.FirstLine = s.Person.FirstNote;
  WalkLines(prog, st);
  ShowNotesLegend(prog.ui);
  // The walk leaves the buffer on the last line and Row below the lines shown, so all three go
  // back to the first line before editing.
  st.CurrentLine = st.FirstLine;
  ReadNote(s, st.CurrentLine, s.Note);
  st.Row = kFirstRow;
  EditNoteLines(prog, st);
}

}  // namespace

// The label fills four columns: 7 gives " 7) ", 42 gives "42) ", 123 gives "123)", and 12345 keeps
// only its last four digits, 2345.
std::string NoteLineLabel(int lineNumber) {
  std::string digits = std::to_string(lineNumber);
  if (digits.size() <= 2) return std::string(2 - digits.size(), ' ') + digits + kNumberClose;
  if (digits.size() == 3) return digits + kNumberClose.substr(0, 1);
  return digits.substr(digits.size() - 4);
}

int ShowNoteLines(Program& prog, NotesState& st) {
  Store& s = prog.store;
  Ui& ui = prog.ui;
  ui.screen.SetBackground(colour::Black);
  // All rows are cleared first, since a list shorter than the one before would leave old lines
  // below it.
  for (int row = kFirstRow; row <= kLastRow; ++row) ClearCells(ui, row, 2, 77);
  st.TopLine = st.SecondLine = 0;
  int line = st.CurrentLine;
  int rows = 0;
  for (int row = kFirstRow; row <= kLastRow; ++row) {
    ReadNote(s, line, s.Note);
    ShowLineAt(ui, row, s.Note);
    ++rows;
    if (row == kFirstRow) st.TopLine = line;
    if (row == kFirstRow + 1) st.SecondLine = line;
    st.CurrentLine = line;
    int next = s.Note.NextNote;
    if (line == st.LastLine || !IsNoteRecord(s, next) || next == line) break;
    line = next;
  }
  return rows;
}

bool AppendNoteLine(Program& prog, NotesState& st) {
  const int added = AddNoteLine(prog.store, st.CurrentLine);
  if (added == 0) {
    ShowMaximumRecords(prog.ui, PressEscToContinue);
    return false;
  }
  // EditNoteLines goes on with the note buffer without reading it again, so it relies on
  // AddNoteLine leaving the new line there.
  st.CurrentLine = st.LastLine = added;
  return true;
}

void EditNoteLines(Program& prog, NotesState& st) {
  Ui& ui = prog.ui;
  Store& s = prog.store;
  UseEntryColours(ui);
  for (;;) {
    EditFieldAt(ui, st.Row, kTextColumn, Fit(s.Note.NoteText, kTextWidth), FieldKindAsTyped);
    if (ui.EditValue != s.Note.NoteText) s.Note.NoteText = Fit(ui.EditValue, kTextWidth);
    ui.screen.SetBackground(colour::Black);
    Put(ui, st.Row, kTextColumn, colour::Value, s.Note.NoteText);
    const NavCode code = ui.NavCode;
    // Written before any move, because the steps and Scroll read other records into the same
    // buffer and the typed text would be lost.
    WriteNote(s, st.CurrentLine, s.Note);
    if (code == NavCode::Esc) return;
    if (code == NavCode::CtrlHome) {
      st.CurrentLine = st.FirstLine;
      st.Row = kFirstRow - 1;
      Scroll(prog, st);
    } else if (code == NavCode::ShiftTab || code == NavCode::Up) {
      // At the first line the list is shown again from it, on row 7.
      if (!StepBack(prog, st)) st.Row = kFirstRow;
      --st.Row;
      if (st.Row == kFirstRow + 1) st.SecondLine = st.CurrentLine;
      Scroll(prog, st);
      ShowLineNumber(prog, st);
    } else if (code == NavCode::PgUp) {
      for (int i = 0; i < kPageLines && StepBack(prog, st); ++i) {
      }
      st.Row = kFirstRow - 1;
      Scroll(prog, st);
      ShowLineNumber(prog, st);
    } else if (code == NavCode::PgDn) {
      for (int i = 0; i < kPageLines && StepForward(prog, st); ++i) {
      }
      st.Row = kFirstRow - 1;
      Scroll(prog, st);
      ShowLineNumber(prog, st);
    } else if (code == NavCode::CtrlEnd) {
      st.CurrentLine = st.LastLine;
      st.Row = kFirstRow - 1;
      Scroll(prog, st);
    } else {
      if (!StepForward(prog, st)) {
        if (!AppendNoteLine(prog, st)) return;
      }
      ++st.Row;
      if (st.Row == kFirstRow + 1) st.SecondLine = st.CurrentLine;
      Scroll(prog, st);
      ShowLineNumber(prog, st);
    }
  }
}

void NotesScreen(Program& prog, long person) {
  Ui& ui = prog.ui;
  Store& s = prog.store;
  bool setHome = true;
  for (;;) {
    if (setHome) ui.HomePerson = ClampToInt16(person);
    DrawOptionHeader(ui);
    // Both stay 0 when the person is refused, so the prompt does not get the parents of the person
    // shown before.
    int16_t fatherId = 0, motherId = 0;
    if (LoadPerson(prog, person)) {
      EditPersonNotes(prog);
      CloseFamilyFiles(s);
      OpenFamilyFiles(s);
      fatherId = s.Person.FatherId;
      motherId = s.Person.MotherId;
    }

    ShowDisplayKeys(ui);
    ClearCells(ui, 22, 63, 15);
    const CommandChoice c = ReadCommand(ui, PersonCommandKeys, {.father = fatherId, .mother = motherId});
    if (c.command == Command::Leave) return;
    person = c.record;
    // Only HOME starts again from the home person; the parents and a typed
    // number keep it.
    setHome = c.command == Command::Home;
  }
}

}  // namespace kithly
