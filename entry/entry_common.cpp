/*
 * Shows and edits the fields that entry screens describe in FieldLayout tables, and draws the
 * notices and key legends around them. The kind of value a field holds picks the text, person Id
 * or date routine, which works on the store's record buffers through references. EditFieldValue
 * then marks an index out of date if the value changed, and NextField turns the key that ended the
 * edit into the next field's number.
 */
#include "entry/entry_common.h"

#include "store/family_ops.h"
#include "ui/colours.h"
#include "ui/dates.h"
#include "ui/field_editor.h"
#include "ui/legends.h"
#include "ui/numbers.h"
#include "ui/person_text.h"
#include "ui/screen_primitives.h"

namespace kithly {

namespace {

const std::string kWillFinishEdit = " = Will Finish Edit of this screen";
constexpr int kDateWidth = 10;

// Edits a text until it is accepted; true when it changed.
bool EditText(Ui& ui, const FieldLayout& f, std::string& value, const TextValue& t) {
  // Refused texts are stored too, so the flag adds up over the rounds: a text changed to a refused
  // one and then typed back still returns true.
  bool changed = false;
  for (;;) {
    std::string edited = Fit(EditFieldAt(ui, f.row, f.col, Fit(value, f.width), f.kind), f.width);
    changed = changed || edited != value;
    value = std::move(edited);
    if (!t.accepts || t.accepts(value)) return changed;
    ui.screen.Beep();
  }
}

// Edits a person Id until it holds 0 or the number of an existing person; an
// empty entry keeps the Id.
bool EditPersonId(Ui& ui, Store& s, const FieldLayout& f, int16_t& id) {
  for (;;) {
    const std::string typed = EditFieldAt(ui, f.row, f.col, BareNumber(id), FieldKindAsTyped, SixPlacePicture);
    if (typed.empty()) return false;
    long n = RoundedLeadingNumber(typed);
    // The range is checked while n is still a long, before the cast below narrows it. With 250
    // persons, 0 and 250 pass and 251 beeps.
    if (n < 0 || n > s.Counts.PersonCount) {
      ui.screen.Beep();
      continue;
    }
    if (n == id) return false;
    id = static_cast<int16_t>(n);
    return true;
  }
}

// Edits a date until the entry is empty (the date is kept) or a valid date.
bool EditDate(Ui& ui, const FieldLayout& f, DateParts date) {
  // DateParts comes by value but its members are references, so the assignments at the end write
  // into the record itself. A refused entry leaves the record alone, and the next round offers the
  // stored date again.
  for (;;) {
    EditFieldAt(ui, f.row, f.col, Fit(DateTextOf(date.month, date.day, date.year), kDateWidth), FieldKindAsTyped);
    if (ui.EditValue.empty()) return false;
    CheckDate(ui);
    if (ui.EditValue == InvalidDateText) {
      ui.screen.Beep();
      continue;
    }
    if (ui.DateMonth == date.month && ui.DateDay == date.day && ui.DateYear == date.year) return false;
    date.month = ui.DateMonth;
    date.day = ui.DateDay;
    date.year = ui.DateYear;
    return true;
  }
}

}  // namespace

void ShowNotice(Ui& ui, const std::string& text, const std::string& prompt) {
  Put(ui, 10, 15, colour::Warning, text);
  ui.screen.SetForeground(colour::Label);
  LinePrompt(ui, 18, 15, prompt);
}

void ShowMaximumRecords(Ui& ui, const std::string& prompt) {
  ui.screen.SetBackground(colour::Black);
  ShowNotice(ui, MaximumRecordsText + PlainNumber(MaxRecordsPerFile), prompt);
}

void ShowFinishEditKeys(Ui& ui) {
  ui.screen.SetColours(colour::Label, colour::Black);
  ClearCells(ui, 22, 2, 77);
  ClearCells(ui, 23, 2, 77);
  UseEntryColours(ui);
  ShowFinishEditLegend(ui);
}

void ShowFinishEditLegend(Ui& ui) {
  PutRuns(ui, 23, 20, {{colour::Number, EscKeyText}, {colour::Label, kWillFinishEdit}});
}

int ShowAddCommandLegend(Ui& ui, int width) {
  ClearCells(ui, 22, 2, width);
  ClearCells(ui, 23, 2, width);
  PutRuns(ui, 22, 3, {{colour::Number, AddKeyText}, {colour::Label, AddRecordText}});
  ShowQuitKey(ui);
  // The runs start at column 3, so adding their lengths gives the column where the marriage screen
  // goes on with its own keys.
  return 3 + static_cast<int>(AddKeyText.size() + AddRecordText.size());
}

// Codes not tested here lead to next. With the moves {1, 6, 6, 10, 8} of the marriage screen's
// field 7, Up leads to 6 and Enter to 8.
int NextField(const FieldMoves& moves, NavCode navCode) {
  if (navCode == NavCode::CtrlHome) return moves.ctrlHome;
  if (navCode == NavCode::ShiftTab) return moves.shiftTab;
  if (navCode == NavCode::Up) return moves.up;
  if (navCode == NavCode::CtrlEnd) return moves.ctrlEnd;
  if (navCode == NavCode::Esc) return FinishEdit;
  return moves.next;
}

void ShowFieldValue(Ui& ui, Store& s, const FieldLayout& f) {
  std::string shown;
  if (const auto* t = std::get_if<TextValue>(&f.value)) {
    shown = t->of(s);
  } else if (const auto* id = std::get_if<PersonIdValue>(&f.value)) {
    shown = Picture(SixPlacePicture, id->of(s));
  } else {
    DateParts d = std::get<DateValue>(f.value).of(s);
    shown = Fit(DateTextOf(d.month, d.day, d.year), static_cast<size_t>(f.width));
  }
  Put(ui, f.row, f.col, f.colour, shown);
}

bool EditFieldValue(Ui& ui, Store& s, const FieldLayout& f) {
  bool changed;
  if (const auto* t = std::get_if<TextValue>(&f.value)) {
    changed = EditText(ui, f, t->of(s), *t);
  } else if (const auto* id = std::get_if<PersonIdValue>(&f.value)) {
    changed = EditPersonId(ui, s, f, id->of(s));
  } else {
    changed = EditDate(ui, f, std::get<DateValue>(f.value).of(s));
  }
  if (changed && f.onChange == OnChange::PersonIndex) MarkPersonIndexOutOfDate(s);
  if (changed && f.onChange == OnChange::ChildIndex) MarkChildIndexOutOfDate(s);
  return changed;
}

void DrawPersonPanel(Ui& ui, Store& s, const PersonPanel& at, int16_t id, PersonRecord& p, DeathRecord& d) {
  // Clearing comes before the Id test, so an Id of 0 leaves a blank panel; p and d then keep what
  // they held.
  ClearCells(ui, at.nameRow, at.clearCol, at.clearWidth);
  if (at.datesRow != at.nameRow) ClearCells(ui, at.datesRow, at.clearCol, at.clearWidth);
  if (id != 0) {
    ReadPersonWithDeath(s, id, p, d);
    Put(ui, at.nameRow, at.nameCol, colour::Label, PersonNameText(p).substr(0, at.nameWidth));
    Put(ui, at.datesRow, at.birthCol, colour::Label, BirthDateText(p));
    if (HasDied(d)) Put(ui, at.datesRow, at.deathCol, colour::Death, DeathDateText(d));
  }
  ui.screen.SetForeground(colour::Value);
}

}  // namespace kithly
