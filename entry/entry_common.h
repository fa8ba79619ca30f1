#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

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
// Clears rows 22 and 23 from column 2 over `width` columns and shows the
// command prompt's "A" key: "ADD a NEW record, " from row 22, column 3, and
// "ESC = Quit" below. Returns the column after "ADD a NEW record, ".
int ShowAddCommandLegend(Ui& ui, int width);

// --- Field tables -----------------------------------------------------------
//
// An entry screen describes its fields in a table: where each one stands, the
// value of the record buffers it edits, what a change puts out of date and
// where each key that ends its edit leads. The value is bound by kind, so a
// field can only be edited and shown as what it is.

// The three parts of a date in a record.
struct DateParts {
  int16_t &month, &day, &year;
};

// A text of a record; `accepts`, when set, refuses other values (with a beep
// and the same field again).
struct TextValue {
  std::string& (*of)(Store&);
  bool (*accepts)(const std::string&) = nullptr;
};
// A person Id: 0 or the number of an existing person.
struct PersonIdValue {
  int16_t& (*of)(Store&);
};
struct DateValue {
  DateParts (*of)(Store&);
};
using FieldValue = std::variant<TextValue, PersonIdValue, DateValue>;

// What a changed value puts out of date.
enum class OnChange { Nothing, PersonIndex, ChildIndex };

// Where the keys that end a field's edit lead, as field numbers; FinishEdit
// ends the edit. "next" is Enter, Tab, Down, PgUp, PgDn and the empty code of
// a one-character field.
constexpr int FinishEdit = 0;
struct FieldMoves {
  int ctrlHome, shiftTab, up, ctrlEnd, next;
};
int NextField(const FieldMoves& moves, NavCode navCode);

// One field of an entry screen.
struct FieldLayout {
  int row, col, width;
  const char* kind;  // FieldKind of a text field
  int colour;        // of the value when it is shown
  FieldValue value;
  OnChange onChange;
  FieldMoves moves;
};

// Shows the field's stored value at its place: a text as it is, an Id
// right-aligned in six places, a date as its date text.
void ShowFieldValue(Ui& ui, Store& s, const FieldLayout& f);
// Edits the field until its value is accepted and stores it; a changed value
// puts out of date what the field says. True when the value changed.
bool EditFieldValue(Ui& ui, Store& s, const FieldLayout& f);

// Where a person's name and dates are shown beside an Id field: the rows
// are cleared from clearCol over clearWidth columns first.
struct PersonPanel {
  int nameRow, nameCol;
  size_t nameWidth;
  int datesRow, birthCol, deathCol;
  int clearCol, clearWidth;
};
// Clears the panel and, for an Id above 0, reads that person into p and d
// and shows the name and birth date in yellow and a known death date in red.
void DrawPersonPanel(Ui& ui, Store& s, const PersonPanel& at, int16_t id, PersonRecord& p, DeathRecord& d);

}  // namespace kithly
