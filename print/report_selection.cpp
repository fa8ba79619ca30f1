/*
 * Lets the user fill in prog.selection field by field and choose the output. Selection::Run hands
 * a field number to Edit, and the method for that field returns the next number, or a code that
 * quits, redraws or reports the selection ready. Each accepted value goes into prog.selection at
 * once, so it survives a later Esc and is offered again the next time. Fields 3 to 10 hold the
 * limits; a sort by driver passes them over and goes from PickReportDriver to the output field.
 */
#include "print/report_selection.h"

#include <string>
#include <string_view>

#include "core/error_recovery.h"
#include "print/file_output.h"
#include "store/driver_file.h"
#include "store/family_view.h"
#include "store/file_names.h"
#include "store/record_codec.h"
#include "ui/colours.h"
#include "ui/dates.h"
#include "ui/field_editor.h"
#include "ui/legends.h"
#include "ui/menus.h"
#include "ui/name_list.h"
#include "ui/numbers.h"
#include "ui/screen_primitives.h"

namespace kithly {
namespace {

constexpr int kWhite = 15, kMagenta = 5;
// The same letters as in the title table of the page heading; a letter missing there would print a
// heading without a report title.
constexpr char kReportLetters[] = "PQSUVWY";
// An accepted letter is cast straight to SortOrder, so each one must be the value of an
// enumerator.
constexpr char kSortKeys[] = "IND";
constexpr size_t kIdWidth = 5;
constexpr char kStopPrinting[] = "Press any key to STOP printing";

// The report lines of the PRINT INFORMATION box: its PrintMenuItemText
// entries, from row 7.
constexpr int kReportItems[] = {16, 17, 19, 21, 22, 23, 24, 26};

// The driver picker: a name box at row 11 over a list from row 13 to 22.
constexpr NameListBox kDriverBox{10, 23, 36, 45, 56, 8};

// A fixed text put into an edit field: one whose first byte is code 0 is
// blank.
std::string FieldText(const std::string& text, size_t width) {
  if (!text.empty() && text[0] == '\0') return std::string(width, ' ');
  return Fit(text, width);
}

bool IsOneOf(const std::string& value, std::string_view letters) {
  return value.size() == 1 && value[0] != '\0' && letters.find(value[0]) != std::string_view::npos;
}

// The edit field's text of a report letter or sort key.
std::string KeyText(char key) { return std::string(1, key); }

std::string DateLimitText(const DateLimit& d) { return DateTextOf(d.month, d.day, d.year); }

void DrawScreen(Program& prog) {
  Ui& ui = prog.ui;
  Screen& s = ui.screen;
  s.SetForeground(colour::Normal);
  ClearScreenFramed(ui, colour::Black);
  DrawRowDividerAt(ui, 3, 1, 79);
  Put(ui, 2, 3, colour::Label, "Family: ");
  Put(ui, 2, 11, colour::Value, ui.FamilyTitle);
  s.SetColours(kWhite, kMagenta);
  s.Write(2, 40, std::string(39, ' '));

  ui.ScreenWindow = {5, 15, 3, 31};
  DrawMenuBox(ui, kMagenta);
  s.SetForeground(kWhite);
  s.Write(6, 9, "PRINT INFORMATION");
  int row = 7;
  for (int item : kReportItems) {
    s.Write(row, row == 12 ? 9 : 5, PrintMenuItemText[item]);
    ++row;
  }
  s.SetColours(kWhite, kMagenta);
  // The bar was blanked above, so menu mode 0 or a number past the table leaves it empty instead
  // of reading outside the table.
  if (ui.MenuMode >= 1 && ui.MenuMode < static_cast<int>(MenuItemText.size())) s.Write(2, 45, MenuItemText[ui.MenuMode]);

  ui.ExitColours = {colour::Value, colour::Black};
  ui.EditColours = {colour::Black, kWhite};
  s.SetColours(colour::Label, colour::Black);
  s.Write(18, 8, "Select Report");
  ShowQuitKey(ui);
  Put(ui, 5, 40, colour::Label, "Sort By");
  Put(ui, 6, 48, colour::Label, "I = Id");
  Put(ui, 7, 48, colour::Label, "N = Surname");
  Put(ui, 9, 48, colour::Label, "D = Driver");
}

// Drawn only after the sort is known not to be by driver, because the driver picker uses the same
// part of the screen.
void DrawLimitsArea(Program& prog) {
  Ui& ui = prog.ui;
  const ReportSelection& sel = prog.selection;
  ui.screen.SetBackground(colour::Black);
  Put(ui, 10, 47, kWhite, "From");
  Put(ui, 10, 63, kWhite, "To");
  Put(ui, 11, 37, colour::Label, "     Id");
  Put(ui, 12, 37, colour::Label, "Surname");
  Put(ui, 15, 34, colour::Label, "Birth Date");
  Put(ui, 16, 34, colour::Label, "Death Date");
  Put(ui, 11, 47, colour::Value, FieldText(IdLimitText(sel.FromId), kIdWidth));
  Put(ui, 11, 63, colour::Value, FieldText(IdLimitText(sel.ToId), kIdWidth));
  Put(ui, 12, 47, colour::Value, FieldText(sel.FromSurname, 15));
  Put(ui, 12, 63, colour::Value, FieldText(sel.ToSurname, 15));
  auto date = [&](int r, int c, const DateLimit& d) {
    // A limit without a year is no limit, and its place stays empty.
    if (d.year > 0) Put(ui, r, c, colour::Value, DateLimitText(d));
  };
  date(15, 47, sel.FromBirth);
  date(15, 63, sel.ToBirth);
  date(16, 47, sel.FromDeath);
  date(16, 63, sel.ToDeath);
}

// Where a field's edit leads.
constexpr int kQuit = -1, kRedraw = 0, kReady = 100;

// The navigation of fields 3 to 10: Esc quits, Up and Shift-Tab go back
// (from-birth goes back to from-surname), Ctrl-End goes to the output
// field, any other key to the next field.
int LimitMove(Ui& ui, int field) {
  const NavCode code = ui.NavCode;
  if (code == NavCode::Esc) return kQuit;
  if (code == NavCode::Up || code == NavCode::ShiftTab) return field == 7 ? 5 : field - 1;
  if (code == NavCode::CtrlEnd) return 11;
  return field + 1;
}

// An id limit: blank or 0 to the upper bound; a negative value or one above
// it is refused with a beep.
bool IdLimitAccepted(const std::string& text, long upper) {
  const long v = RoundedLeadingNumber(text);
  return v >= 0 && v <= upper;
}

class Selection {
 public:
  explicit Selection(Program& prog) : prog_(prog), ui_(prog.ui), sel_(prog.selection) {}

  ReportChoice Run() {
    DrawScreen(prog_);
    int field = 1;
    for (;;) {
      field = Edit(field);
      if (field == kQuit) return ReportChoice::Quit;
      if (field == kReady) return ReportChoice::Ready;
      // Only the screen and the field start over. The selection keeps its values, and the limits
      // appear again once the sort field has been passed.
      if (field == kRedraw) {
        DrawScreen(prog_);
        field = 1;
      }
    }
  }

 private:
  int Edit(int field) {
    switch (field) {
      case 1: return ReportLetter();
      case 2: return SortKey();
      case 3: return IdLimitField(field, 11, 47, sel_.FromId);
      case 4: return IdLimitField(field, 11, 63, sel_.ToId);
      case 5: return SurnameLimit(field, 12, 47, sel_.FromSurname);
      case 6: return SurnameLimit(field, 12, 63, sel_.ToSurname);
      case 7: return DateLimitField(field, 15, 47, sel_.FromBirth);
      case 8: return DateLimitField(field, 15, 63, sel_.ToBirth);
      case 9: return DateLimitField(field, 16, 47, sel_.FromDeath);
      case 10: return DateLimitField(field, 16, 63, sel_.ToDeath);
      default: return Output();
    }
  }

  // Repaints a field with the value that was accepted, which may differ from what was typed: a
  // blank sort key shows as I, an unknown report letter as W.
  void Show(int row, int col, const std::string& text) { Put(ui_, row, col, ui_.ExitColours.fg, text); }

  // Never asks twice: a blank or a letter outside the list becomes W. Every key but Esc leads on
  // to the sort field, Up and Shift-Tab included.
  int ReportLetter() {
    const std::string v = EditFieldAt(ui_, 18, 22, KeyText(sel_.ReportLetter), FieldKindUpper);
    if (ui_.NavCode == NavCode::Esc) return kQuit;
    sel_.ReportLetter = IsOneOf(v, kReportLetters) ? v[0] : 'W';
    Show(18, 22, KeyText(sel_.ReportLetter));
    return 2;
  }

  int SortKey() {
    for (;;) {
      std::string v = EditFieldAt(ui_, 5, 48, KeyText(static_cast<char>(sel_.SortKey)), FieldKindUpper);
      if (v == " " || v.empty()) v = "I";
      if (!IsOneOf(v, kSortKeys)) {
        // Only these orders exist: another letter is typed again.
        ui_.screen.Beep();
        continue;
      }
      sel_.SortKey = static_cast<SortOrder>(v[0]);
      Show(5, 48, v);
      break;
    }
    // The output field follows even when no driver was picked. DriverName is blank then, and
    // PrintReport ends without printing.
    if (sel_.SortKey == SortOrder::Driver) {
      PickReportDriver(prog_);
      ui_.screen.SetColours(colour::Label, colour::Black);
      ui_.ScreenWindow = {13, 23, 40, 39};
      ClearWindow(ui_);
      return 11;
    }
    DrawLimitsArea(prog_);
    const NavCode code = ui_.NavCode;
    if (code == NavCode::Esc) return kQuit;
    if (code == NavCode::Up || code == NavCode::ShiftTab) return 1;
    if (code == NavCode::CtrlEnd) return 11;
    return 3;
  }

  // The bound depends on the report letter and the sort, so both must be settled before this field
  // is edited. With 300 persons and 450 marriages, report Y by id takes limits up to 450 and the
  // other reports up to 300. A refused text is not stored: the field opens again with the previous
  // limit.
  int IdLimitField(int field, int row, int col, IdLimit& value) {
    // Report Y by id walks the marriages, whose numbers may pass the
    // person count.
    const CountsRecord& counts = FamilyView(prog_.store).Counts();
    long upper = counts.PersonCount;
    if (sel_.ReportLetter == 'Y' && sel_.SortKey == SortOrder::Id) upper = std::max<long>(upper, counts.MarriageCount);
    for (;;) {
      const std::string v = EditFieldAt(ui_, row, col, FieldText(IdLimitText(value), kIdWidth), FieldKindAsTyped);
      if (ui_.NavCode == NavCode::Esc) return kQuit;
      if (!IdLimitAccepted(v, upper)) {
        ui_.screen.Beep();
        continue;
      }
      value = IdLimit::Typed(v);
      Show(row, col, v);
      return LimitMove(ui_, field);
    }
  }

  // Any text is accepted. Blanks mean no limit, since the page heading and the walks trim the
  // surname before they test it.
  int SurnameLimit(int field, int row, int col, std::string& value) {
    const std::string v = EditFieldAt(ui_, row, col, FieldText(value, 15), FieldKindUpper);
    if (ui_.NavCode == NavCode::Esc) return kQuit;
    value = v;
    Show(row, col, v);
    return LimitMove(ui_, field);
  }

  // The result passes through the Ui, not through the return value: CheckDate works on the text
  // just edited, marks a bad one by putting InvalidDateText into EditValue, and leaves the parts
  // in DateMonth, DateDay and DateYear. They must be copied before another date is checked. A bad
  // date leaves the old limit in place.
  int DateLimitField(int field, int row, int col, DateLimit& value) {
    for (;;) {
      EditFieldAt(ui_, row, col, DateLimitText(value), FieldKindAsTyped);
      if (ui_.NavCode == NavCode::Esc) return kQuit;
      CheckDate(ui_);
      if (ui_.EditValue == InvalidDateText) {
        ui_.screen.Beep();
        continue;
      }
      value = {ui_.DateMonth, ui_.DateDay, ui_.DateYear};
      Show(row, col, DateLimitText(value));
      return LimitMove(ui_, field);
    }
  }

  int Output() {
    // After a sort by driver the picker's own edit colours are still set, so this field sets its
    // colours again.
    ui_.ExitColours = {colour::Value, colour::Black};
    ui_.EditColours = {colour::Black, kWhite};
    ui_.screen.SetBackground(colour::Black);
    PutRuns(ui_, 18, 44, {{kWhite, "P"}, {colour::Label, "rinter"}});
    PutRuns(ui_, 19, 44, {{kWhite, "D"}, {colour::Label, "isk File"}});
    const std::string v = EditFieldAt(ui_, 19, 56, " ", FieldKindUpper);
    // The keys that move are tested before the letter, so a P or D typed and then left with Up
    // does not start a report.
    const NavCode code = ui_.NavCode;
    if (code == NavCode::Esc) return kQuit;
    if (code == NavCode::Up || code == NavCode::ShiftTab) return 10;
    if (code == NavCode::CtrlEnd) return 11;
    if (code == NavCode::CtrlHome) return 1;
    if (v == "P") {
      Put(ui_, 23, 40, kWhite, kStopPrinting);
      return kReady;
    }
    if (v == "D") {
      ui_.screen.SetForeground(colour::Label);
      // Cancelling the file dialogue ends the whole selection, as Esc does, and does not return to
      // this field.
      if (ChooseFileOutput(prog_, 18, 40) == FileOutput::Cancelled) return kQuit;
      Put(ui_, 23, 40, kWhite, kStopPrinting);
      return kReady;
    }
    // Any other answer, a blank included, begins the screen again.
    return kRedraw;
  }

  Program& prog_;
  Ui& ui_;
  ReportSelection& sel_;
};

}  // namespace

ReportChoice SelectReport(Program& prog) { return Selection(prog).Run(); }

std::string IdLimitText(const IdLimit& limit) {
  switch (limit.form) {
    case IdLimit::Form::Blank: return std::string(kIdWidth, ' ');
    case IdLimit::Form::Typed: return limit.typed;
    case IdLimit::Form::FirstId: return BareNumber(limit.value);
    case IdLimit::Form::Count: {
      // The sign blank counts toward the width: 1234 gives " 1234", five columns, and fits, while
      // 12345 would need six and is shown bare.
      const std::string plain = TrimRight(PlainNumber(limit.value));
      return plain.size() <= kIdWidth ? plain : BareNumber(limit.value);
    }
  }
  return {};
}

void PickReportDriver(Program& prog) {
  Ui& ui = prog.ui;
  Store& s = prog.store;
  ReportSelection& sel = prog.selection;
  const std::string listName = FamilyFileName(s.FamilyName, extension::DriverList);
  // Blanked before anything can fail, so each way out without a choice leaves no driver selected,
  // not the one from an earlier report. The purpose stays blank here; PrintReport reads it from
  // the driver file.
  sel.DriverName = std::string(DriverNameWidth, ' ');
  sel.Purpose = std::string(DriverPurposeWidth, ' ');
  // Tested before the list is opened: a file that gets a message here is neither opened nor
  // changed.
  if (const auto odd = OddDriverFileText(s.fs, listName)) {
    ShowMessageUntilKey(ui, *odd);
    return;
  }
  RecordFile list(s.fs, s.errors, listName, DriverNameRecord::Length);
  list.Open();

  DrawNameListBox(ui, kDriverBox);
  DrawNameListField(ui, kDriverBox, "DRIVER:");
  ui.ExitColours = {colour::Value, colour::Black};
  ui.EditColours = {kWhite, 12};

  NameListPicker picker(ui, list, kDriverBox, LastNameListTop);
  picker.ShowFromStart();
  for (;;) {
    const std::string name = picker.Edit().name;
    const std::string trimmed = TrimRight(name);
    // A blank name is the way out of the loop without a driver; DriverName keeps the blanks set
    // above.
    if (trimmed.empty()) break;
    // A name that would leave the folder, or a family's name (whose .DRI
    // file is that family's list), cannot be a driver.
    if (const DriverNameFault fault = CheckDriverName(s.fs, s.errors, s.FamilyName, name);
        fault != DriverNameFault::None) {
      ui.screen.Beep();
      // Only a family's name is wiped from the box. After another fault the name stays there to be
      // corrected.
      if (fault == DriverNameFault::FamilysName) picker.SetName(std::string(DriverNameWidth, ' '));
      continue;
    }
    // A result of 0 means the name is not in the list, which is then shown from its start again.
    // An empty list has nothing to search, so the name goes straight on to MoveNameToFront.
    if (picker.Count() > 0 && FindListName(list, picker.Count(), name) == 0) {
      ui.screen.Beep();
      picker.ShowFromStart();
      continue;
    }
    // Must come before the list is closed, as it reorders the records of the open file.
    MoveNameToFront(list, picker.Count(), name);
    sel.DriverName = name;
    break;
  }
  list.Close();
}

}  // namespace kithly
