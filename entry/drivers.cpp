#include "entry/drivers.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/error_recovery.h"
#include "platform/record_file.h"
#include "store/driver_file.h"
#include "store/file_names.h"
#include "store/record_codec.h"
#include "store/records.h"
#include "store/store.h"
#include "ui/colours.h"
#include "ui/field_editor.h"
#include "ui/heading.h"
#include "ui/legends.h"
#include "ui/name_list.h"
#include "ui/numbers.h"
#include "ui/screen_primitives.h"

namespace kithly {
namespace {

// The picker: the name is edited at row 8, column 35, and the list's names
// stand on rows 10 to 19.
constexpr NameListBox kPickerBox{7, 20, 24, 33, 44, static_cast<int>(DriverNameWidth)};

constexpr std::string_view kDriverLabel = "DRIVER:";
constexpr std::string_view kPickerLegend = ", Direction keys or Type a new Driver Name";

constexpr std::string_view kDriverTitle = "Driver:";
constexpr std::string_view kPurposeTitle = "Purpose:";
constexpr int kTitleRow = 4, kValueRow = 5;
constexpr int kNameColumn = 5, kPurposeColumn = 30;

// The entries' rows and columns.
constexpr int kFirstRow = 7;
constexpr int kLastRow = 20;
constexpr int kNumberColumn = 2;
constexpr int kEntryColumn = 10;
constexpr int kPersonColumn = 18;
constexpr int kAreaWidth = 77;
constexpr int kPageEntries = 13;
const std::string kNumberClose = ") ";
const std::string kPersonGap = "   ";
// Written after an edited entry: the name shown beside it before goes.
const std::string kNameErase(60, ' ');

constexpr std::string_view kDirectionKeys = "Direction Keys, P";
constexpr std::string_view kNewPage = " = NEW Page, ";
constexpr std::string_view kEndKey = "E";
constexpr std::string_view kEndOfFile = " = END of file, ";
constexpr std::string_view kQuitGap = "    ";
constexpr std::string_view kCtlHome = "CTL HOME";
constexpr std::string_view kStartOfDriver = " = START of Driver    ";
constexpr std::string_view kCtlEnd = "CTL END";
constexpr std::string_view kEndOfDriver = " = END of Driver";

// The name of the family's person that an entry names; empty when the entry
// names none of them.
std::string EntryPersonName(Store& s, const std::string& entry) {
  const DriverEntry e = ParseDriverEntry(entry);
  if (e.kind != DriverEntry::Person || e.id < 1 || e.id > s.Counts.PersonCount) return {};
  NamedPerson p;
  ReadNamedPerson(s, static_cast<int>(e.id), p);
  return p.Name();
}

// An entry that names a number outside the family's persons.
bool NamesNoFamilyPerson(const Store& s, const std::string& entry) {
  const DriverEntry e = ParseDriverEntry(entry);
  return e.kind == DriverEntry::Person && (e.id < 1 || e.id > s.Counts.PersonCount);
}

// The editing of one driver's purpose and entries, over its open file.
// Record numbers are those of the file: entry n is record n + 8.
class DriverEditor {
 public:
  DriverEditor(Program& prog, RecordFile& file) : prog_(prog), ui_(prog.ui), file_(file) {}

  void Run() {
    Ui& ui = ui_;
    ReportSelection& sel = prog_.selection;
    EntryCount = static_cast<int>(std::min<int64_t>(file_.Records(), INT32_MAX - 1));
    ui.screen.SetColours(colour::Label, colour::Black);
    ClearEntryRows();
    ClearCells(ui, 22, 2, kAreaWidth);
    ClearCells(ui, 23, 2, kAreaWidth);
    ShowQuitKey(ui);
    Put(ui, kValueRow, kNameColumn, colour::Value, sel.DriverName);
    if (EntryCount > 0) {
      sel.Purpose = ReadDriverPurpose(file_);
      Put(ui, kValueRow, kPurposeColumn, colour::Value, sel.Purpose);
    }
    EditFieldAt(ui, kValueRow, kPurposeColumn, sel.Purpose, FieldKindAsTyped);
    sel.Purpose = Fit(ui.EditValue, DriverPurposeWidth);
    WriteDriverPurpose(file_, sel.Purpose);
    // A file shorter than its purpose now holds the whole purpose: the
    // entries start after it, never over it.
    EntryCount = std::max(EntryCount, DriverPurposeRecords);
    ui.screen.SetBackground(colour::Black);
    Put(ui, kValueRow, kPurposeColumn, colour::Value, sel.Purpose);

    ui.screen.SetForeground(colour::Label);
    if (EntryCount <= DriverPurposeRecords) AppendDriverEntry();
    CurrentEntry = FirstEntry = FirstDriverEntry;
    TopEntry = SecondEntry = 0;
    Row = kFirstRow;
    ShowDriverEntries();
    ShowLegend();
    CurrentEntry = FirstDriverEntry;
    Row = kFirstRow;
    EditDriverEntries();
  }

 private:
  void ClearEntryRows() {
    ui_.screen.SetBackground(colour::Black);
    for (int row = kFirstRow; row <= kLastRow; ++row) ClearCells(ui_, row, kNumberColumn, kAreaWidth);
  }

  void ShowLegend() {
    Ui& ui = ui_;
    ui.screen.SetColours(colour::Label, colour::Black);
    ClearCells(ui, 22, 2, kAreaWidth);
    PutRuns(ui, 22, 8,
            {{colour::Number, kDirectionKeys}, {colour::Label, kNewPage}, {colour::Number, kEndKey},
             {colour::Label, kEndOfFile}, {colour::Number, IdNumberText}});
    ClearCells(ui, 23, 2, kAreaWidth);
    PutRuns(ui, 23, 3,
            {{colour::Number, EscKeyText}, {colour::Label, QuitText}, {colour::Label, kQuitGap},
             {colour::Number, kCtlHome}, {colour::Label, kStartOfDriver}, {colour::Number, kCtlEnd},
             {colour::Label, kEndOfDriver}});
  }

  void ShowNumber(int row, int record) {
    Put(ui_, row, kNumberColumn, colour::Label, Picture(SixPlacePicture, record - DriverPurposeRecords) + kNumberClose);
  }

  void ShowEntryAt(int row, int record) {
    const std::string entry = ReadDriverRecord(file_, record);
    ShowNumber(row, record);
    Put(ui_, row, kEntryColumn, colour::Value, entry);
    const std::string name = EntryPersonName(prog_.store, entry);
    if (!name.empty()) Put(ui_, row, kEntryColumn + static_cast<int>(entry.size()), colour::Label, kPersonGap + name);
  }

  // Shows the entries from CurrentEntry on rows 7 to 20, as far as the last
  // record; TopEntry and SecondEntry are those of rows 7 and 8, and
  // CurrentEntry is left at the last one shown.
  void ShowDriverEntries() {
    ClearEntryRows();
    CurrentEntry = std::max(CurrentEntry, FirstEntry);
    TopEntry = SecondEntry = 0;
    int record = CurrentEntry;
    for (int row = kFirstRow; row <= kLastRow && record <= EntryCount; ++row, ++record) {
      ShowEntryAt(row, record);
      if (row == kFirstRow) TopEntry = record;
      if (row == kFirstRow + 1) SecondEntry = record;
      CurrentEntry = record;
    }
  }

  void AppendDriverEntry() {
    ++EntryCount;
    WriteDriverRecord(file_, EntryCount, std::string(DriverEntryRecord::Length, ' '));
    CurrentEntry = EntryCount;
  }

  void Scroll() {
    if (Row < kFirstRow) {
      ShowDriverEntries();
      Row = kFirstRow;
      CurrentEntry = TopEntry;
    } else if (Row > kLastRow) {
      // The list moves up by one entry: it is shown again from row 8's.
      CurrentEntry = SecondEntry;
      ShowDriverEntries();
      Row = kLastRow;
    }
  }

  void ShowCurrentNumber() {
    ui_.screen.SetBackground(colour::Black);
    ShowNumber(Row, CurrentEntry);
  }

  // Edits entry CurrentEntry until its value is taken; returns the code of
  // the key that ended the edit.
  NavCode EditEntry() {
    Ui& ui = ui_;
    Store& s = prog_.store;
    for (;;) {
      const std::string stored = ReadDriverRecord(file_, CurrentEntry);
      EditFieldAt(ui, Row, kEntryColumn, stored, FieldKindUpper);
      const std::string entry = Fit(ui.EditValue, DriverEntryRecord::Length);
      ui.screen.SetBackground(colour::Black);
      Put(ui, Row, kEntryColumn, colour::Value, entry + kNameErase);
      // Only a changed entry is checked: a stored number outside this
      // family (drivers are shared by the families of the folder) is kept
      // as it is when the user passes it.
      if (entry != stored && NamesNoFamilyPerson(s, entry)) {
        ui.screen.Beep();
        continue;
      }
      const std::string name = EntryPersonName(s, entry);
      if (!name.empty()) {
        Put(ui, Row, kPersonColumn, colour::Label, name);
        ui.screen.SetForeground(colour::Value);
      }
      WriteDriverRecord(file_, CurrentEntry, entry);
      return ui.NavCode;
    }
  }

  void EditDriverEntries() {
    UseEntryColours(ui_);
    for (;;) {
      const NavCode code = EditEntry();
      if (code == NavCode::Esc) return;
      if (code == NavCode::CtrlHome) {
        CurrentEntry = FirstEntry;
        Row = kFirstRow - 1;
        Scroll();
      } else if (code == NavCode::ShiftTab || code == NavCode::Up) {
        CurrentEntry = std::max(CurrentEntry - 1, FirstEntry);
        --Row;
        if (Row == kFirstRow + 1) SecondEntry = CurrentEntry;
        Scroll();
        ShowCurrentNumber();
      } else if (code == NavCode::PgUp) {
        CurrentEntry = std::max(CurrentEntry - kPageEntries, FirstEntry);
        Row = kFirstRow - 1;
        Scroll();
        ShowCurrentNumber();
      } else if (code == NavCode::PgDn) {
        CurrentEntry = std::min(CurrentEntry + kPageEntries, EntryCount);
        Row = kFirstRow - 1;
        Scroll();
        ShowCurrentNumber();
      } else if (code == NavCode::CtrlEnd) {
        CurrentEntry = EntryCount;
        Row = kFirstRow - 1;
        Scroll();
      } else {
        ++CurrentEntry;
        if (CurrentEntry > EntryCount) AppendDriverEntry();
        ++Row;
        if (Row == kFirstRow + 1) SecondEntry = CurrentEntry;
        Scroll();
        ShowCurrentNumber();
      }
    }
  }

  Program& prog_;
  Ui& ui_;
  RecordFile& file_;
  int EntryCount = 0;    // records in the file: the purpose's 8 and the entries
  int CurrentEntry = 0;  // the record being edited
  int FirstEntry = FirstDriverEntry;
  int TopEntry = 0, SecondEntry = 0;  // the records shown on rows 7 and 8
  int Row = kFirstRow;                // the screen row of CurrentEntry
};

}  // namespace

bool PickDriver(Program& prog) {
  Ui& ui = prog.ui;
  Store& s = prog.store;
  ReportSelection& sel = prog.selection;
  DrawNameListBox(ui, kPickerBox);
  DrawNameListField(ui, kPickerBox, kDriverLabel);
  sel.DriverName = std::string(DriverNameWidth, ' ');
  ShowNameListLegend(ui, kPickerLegend);
  ui.ExitColours = {colour::Value, colour::Black};
  ui.EditColours = {15, 12};

  const std::string listName = FamilyFileName(s.FamilyName, extension::DriverList);
  if (const auto odd = OddDriverFileText(s.fs, listName)) {
    ShowMessageUntilKey(ui, *odd);
    return false;
  }
  RecordFile list(s.fs, s.errors, listName, DriverNameRecord::Length);
  list.Open();
  NameListPicker picker(ui, list, kPickerBox, LastNameListTop);
  picker.ShowFromStart();
  for (;;) {
    const NameListChoice choice = picker.Edit();
    const std::string& name = choice.name;
    const DriverNameFault fault = CheckDriverName(s.fs, s.errors, s.FamilyName, name);
    if (fault == DriverNameFault::NotAFileName) {
      ui.screen.Beep();
      continue;
    }
    if (fault == DriverNameFault::FamilysName) {
      ui.screen.Beep();
      picker.SetName(std::string(DriverNameWidth, ' '));
      continue;
    }
    MoveNameToFront(list, static_cast<int>(list.Records()), name);
    list.Close();
    sel.DriverName = name;
    sel.Purpose = std::string(DriverPurposeWidth, ' ');
    return !choice.escaped;
  }
}

void MakeDriverScreen(Program& prog) {
  Ui& ui = prog.ui;
  Store& s = prog.store;
  ReportSelection& sel = prog.selection;
  DrawOptionHeader(ui);
  DrawRowDividerAt(ui, 6, 1, 79);
  ui.screen.SetBackground(colour::Black);
  Put(ui, kTitleRow, kNameColumn, colour::Label, kDriverTitle);
  Put(ui, kTitleRow, kPurposeColumn, colour::Label, kPurposeTitle);

  if (!PickDriver(prog) || TrimRight(sel.DriverName).empty()) return;

  const std::string fileName = DriverFileName(sel.DriverName);
  if (const auto odd = OddDriverFileText(s.fs, fileName)) {
    ShowMessageUntilKey(ui, *odd);
    return;
  }
  UseEntryColours(ui);
  RecordFile file(s.fs, s.errors, fileName, DriverEntryRecord::Length);
  file.Open();
  DriverEditor(prog, file).Run();
  file.Close();
}

}  // namespace kithly
