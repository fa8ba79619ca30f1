#include "entry/person_entry.h"

#include <array>
#include <cctype>
#include <vector>

#include "entry/entry_common.h"
#include "store/person_index.h"
#include "ui/dates.h"
#include "ui/field_editor.h"
#include "ui/heading.h"
#include "ui/legends.h"
#include "ui/numbers.h"
#include "ui/screen_primitives.h"

namespace kithly {

namespace {

constexpr int kTitleColour = 9;
constexpr int kLabelColour = 14;
constexpr int kValueColour = 2;
constexpr int kNumberColour = 15;
constexpr int kDeathColour = 12;
constexpr int kWarningColour = 31;  // blinking white

const char* const kDeathsFull = "No room for a death record: the deaths file is full";
const char* const kWillBe = "This record will be ";
const char* const kDeleted = "DELETED";
const char* const kPlaceLabels[3] = {"         City:", "       County:", "State/Country:"};

struct Label {
  int row, col, colour;
  const char* text;
};

// The labels of the left half, above and between its dividers.
constexpr Label kPersonLabels[] = {
    {4, 3, kTitleColour, "Person:"},
    {6, 3, kLabelColour, "         Id:"},
    {8, 3, kLabelColour, "    Surname:"},
    {9, 3, kLabelColour, "Given Names:"},
    {11, 3, kLabelColour, "Sex:      Code:      Status:"},
};
constexpr Label kFatherLabel{14, 3, kTitleColour, "Father Id:"};
constexpr Label kMotherLabel{18, 3, kTitleColour, "Mother Id:"};
constexpr Label kVitalLabel{4, 42, kTitleColour, "Person's Vital Statistics:"};
// Each date label of the right half is followed by the three place labels.
constexpr Label kDateLabels[] = {
    {6, 42, kLabelColour, "   Birth Date:"},
    {11, 42, kDeathColour, "   Death Date:"},
    {16, 42, kDeathColour, "  Burial Date:"},
};

const std::string kFirstPerson = " = First person";

enum class FieldType { Text, Sex, Status, Parent, Date };

constexpr int kFinish = 0;

// One field of the screen and where each ending key leads (kFinish ends the
// edit and saves).
struct FieldSpec {
  int row, col, width;
  FieldType type;
  const char* kind;  // FieldKind of text fields
  int ctrlHome, shiftTab, up, ctrlEnd, next;
};

// Indexed by field number; entry 0 is unused.
constexpr std::array<FieldSpec, 20> kFields{{
    {0, 0, 0, FieldType::Text, "", kFinish, kFinish, kFinish, kFinish, kFinish},
    {8, 18, 15, FieldType::Text, "U", 2, 2, 2, 19, 2},      // Surname
    {9, 18, 15, FieldType::Text, "N", 1, 1, 1, 19, 3},      // GivenNames
    {11, 8, 1, FieldType::Sex, "U", 1, 2, 2, 19, 4},        // Sex
    {11, 19, 1, FieldType::Text, "N", 1, 3, 2, 19, 5},      // Code
    {11, 32, 1, FieldType::Status, "N", 1, 4, 2, 19, 6},    // Status
    {15, 2, 6, FieldType::Parent, "", 1, 5, 5, 19, 7},      // FatherId
    {19, 2, 6, FieldType::Parent, "", 1, 6, 6, 19, 8},      // MotherId
    {6, 57, 10, FieldType::Date, "N", 1, 7, 7, 19, 9},      // birth date
    {7, 57, 10, FieldType::Text, "N", 1, 8, 8, 19, 10},     // BirthCity
    {8, 57, 10, FieldType::Text, "N", 1, 9, 9, 19, 11},     // BirthCounty
    {9, 57, 10, FieldType::Text, "N", 1, 10, 10, 19, 12},   // BirthState
    {11, 57, 10, FieldType::Date, "N", 1, 11, 11, 19, 13},  // death date
    {12, 57, 10, FieldType::Text, "N", 1, 12, 12, 19, 14},  // DeathCity
    {13, 57, 10, FieldType::Text, "N", 1, 13, 13, 19, 15},  // DeathCounty
    {14, 57, 10, FieldType::Text, "N", 1, 14, 14, 19, 16},  // DeathState
    {16, 57, 10, FieldType::Date, "N", 1, 15, 15, 19, 17},  // burial date
    {17, 57, 10, FieldType::Text, "N", 1, 16, 16, 19, 18},  // BurialCity
    {18, 57, 10, FieldType::Text, "N", 1, 17, 17, 19, 19},  // BurialCounty
    {19, 57, 10, FieldType::Text, "N", 1, 18, 18, kFinish, kFinish},  // BurialState
}};

constexpr int kFatherField = 6;
constexpr int kSurnameField = 1;
constexpr int kGivenNamesField = 2;
constexpr int kBirthDateField = 8;

std::string& TextOf(Store& s, int field) {
  PersonRecord& p = s.Person;
  DeathRecord& d = s.Death;
  std::array<std::string*, 20> texts{nullptr,       &p.Surname,     &p.GivenNames, &p.Sex,         &p.Code,
                                     &p.Status,     nullptr,        nullptr,       nullptr,        &p.BirthCity,
                                     &p.BirthCounty, &p.BirthState, nullptr,       &d.DeathCity,   &d.DeathCounty,
                                     &d.DeathState, nullptr,        &d.BurialCity, &d.BurialCounty, &d.BurialState};
  return *texts[field];
}

struct DateRef {
  int16_t &month, &day, &year;
};

DateRef DateOf(Store& s, int field) {
  if (field == kBirthDateField) return {s.Person.BirthMonth, s.Person.BirthDay, s.Person.BirthYear};
  if (field == 12) return {s.Death.DeathMonth, s.Death.DeathDay, s.Death.DeathYear};
  return {s.Death.BurialMonth, s.Death.BurialDay, s.Death.BurialYear};
}

int16_t& ParentOf(Store& s, int field) { return field == kFatherField ? s.Person.FatherId : s.Person.MotherId; }

bool MarkedForDeletion(const PersonRecord& p) { return p.Status == "D" || p.Status == "d"; }

void PutLabel(Ui& ui, const Label& l) { Put(ui, l.row, l.col, l.colour, l.text); }

// The father's panel (rows 15, 16) or the mother's (rows 19, 20).
void DrawParentPanel(Program& prog, int field) {
  Ui& ui = prog.ui;
  Store& s = prog.store;
  int row = kFields[field].row;
  ClearCells(ui, row, 9, 29);
  ClearCells(ui, row + 1, 9, 29);
  int16_t id = ParentOf(s, field);
  if (id != 0) {
    ReadPerson(s, id, s.Person2);
    const PersonRecord& p = s.Person2;
    Put(ui, row, 9, kLabelColour, PersonNameText(p).substr(0, 29));
    Put(ui, row + 1, 11, kLabelColour, DateTextOf(p.BirthMonth, p.BirthDay, p.BirthYear));
    if (p.DeathRecordNumber > 0) {
      ReadDeath(s, p.DeathRecordNumber, s.Death2);
      const DeathRecord& d = s.Death2;
      if (d.DeathYear > 0) Put(ui, row + 1, 28, kDeathColour, DateTextOf(d.DeathMonth, d.DeathDay, d.DeathYear));
    }
  }
  ui.screen.SetForeground(kValueColour);
}

// Shows a field's stored value at its place.
void DrawValue(Program& prog, int field) {
  Ui& ui = prog.ui;
  Store& s = prog.store;
  const FieldSpec& f = kFields[field];
  switch (f.type) {
    case FieldType::Parent:
      Put(ui, f.row, f.col, kValueColour, Picture(SixPlacePicture, ParentOf(s, field)));
      break;
    case FieldType::Date: {
      DateRef d = DateOf(s, field);
      Put(ui, f.row, f.col, kValueColour, Fit(DateTextOf(d.month, d.day, d.year), f.width));
      break;
    }
    default:
      Put(ui, f.row, f.col, kValueColour, TextOf(s, field));
  }
}

void DrawPerson(Program& prog) {
  Ui& ui = prog.ui;
  Store& s = prog.store;
  for (const Label& l : kPersonLabels) PutLabel(ui, l);
  DrawColumnDividerAt(ui, 40, 3, 21);
  DrawRowDividerAt(ui, 13, 1, 40);
  PutLabel(ui, kFatherLabel);
  DrawRowDividerAt(ui, 17, 1, 40);
  PutLabel(ui, kMotherLabel);
  PutLabel(ui, kVitalLabel);
  for (const Label& l : kDateLabels) {
    PutLabel(ui, l);
    for (int i = 0; i < 3; ++i) Put(ui, l.row + 1 + i, l.col, l.colour, kPlaceLabels[i]);
  }
  ui.screen.SetColours(kNumberColour, 0);
  ClearCells(ui, 22, 2, 77);
  ShowFinishEditLegend(ui);

  Put(ui, 6, 18, kNumberColour, PlainNumber(s.Person.Id));
  for (int field = 1; field < static_cast<int>(kFields.size()); ++field) DrawValue(prog, field);
  DrawParentPanel(prog, kFatherField);
  DrawParentPanel(prog, kFatherField + 1);
  ui.ExitColours = {2, 0};
  ui.EditColours = {0, 15};
}

// Where the key that ended the edit of `field` leads.
int NextField(const FieldSpec& f, const std::string& code) {
  if (code == nav::CtrlHome) return f.ctrlHome;
  if (code == nav::ShiftTab) return f.shiftTab;
  if (code == nav::Up) return f.up;
  if (code == nav::CtrlEnd) return f.ctrlEnd;
  if (code == nav::Esc) return kFinish;
  return f.next;
}

void EditText(Program& prog, int field) {
  Ui& ui = prog.ui;
  Store& s = prog.store;
  const FieldSpec& f = kFields[field];
  std::string& value = TextOf(s, field);
  EditFieldAt(ui, f.row, f.col, Fit(value, f.width), f.kind);
  std::string edited = Fit(ui.EditValue, f.width);
  bool changed = edited != value;
  value = edited;
  DrawValue(prog, field);
  if (changed && (field == kSurnameField || field == kGivenNamesField)) {
    s.Sort.PersonIndexCurrent = 0;
    WriteSort(s);
  }
}

// Sex cannot be left until it holds M or F.
void EditSex(Program& prog, int field) {
  Ui& ui = prog.ui;
  const FieldSpec& f = kFields[field];
  std::string& value = TextOf(prog.store, field);
  for (;;) {
    EditFieldAt(ui, f.row, f.col, Fit(value, f.width), f.kind);
    value = Fit(ui.EditValue, f.width);
    DrawValue(prog, field);
    if (value == "M" || value == "F") return;
    ui.screen.Beep();
  }
}

// A parent Id must name an existing person (0 clears the parent); the
// children index goes out of date only when the Id really changes.
void EditParent(Program& prog, int field) {
  Ui& ui = prog.ui;
  Store& s = prog.store;
  const FieldSpec& f = kFields[field];
  EditPersonId(ui, s, f.row, f.col, ParentOf(s, field));
  DrawValue(prog, field);
  DrawParentPanel(prog, field);
}

void EditDate(Program& prog, int field) {
  Ui& ui = prog.ui;
  Store& s = prog.store;
  const FieldSpec& f = kFields[field];
  DateRef date = DateOf(s, field);
  // Only the birth date takes part in the children index.
  if (EditDateAt(ui, f.row, f.col, date.month, date.day, date.year) && field == kBirthDateField)
    MarkChildIndexOutOfDate(s);
  DrawValue(prog, field);
}

// Edits one field; returns the next field, or kFinish.
int EditPersonField(Program& prog, int field) {
  switch (kFields[field].type) {
    case FieldType::Text: EditText(prog, field); break;
    case FieldType::Sex: EditSex(prog, field); break;
    case FieldType::Status:
      EditText(prog, field);
      if (MarkedForDeletion(prog.store.Person)) return kFinish;
      break;
    case FieldType::Parent: EditParent(prog, field); break;
    case FieldType::Date: EditDate(prog, field); break;
  }
  return NextField(kFields[field], prog.ui.NavCode);
}

// Loads the person named by ui.EditValue (appending one for "A") and gives it
// a death record when it has none. False when no person is current.
bool LoadPerson(Program& prog) {
  Ui& ui = prog.ui;
  Store& s = prog.store;
  int16_t id = 0;
  if (ui.EditValue == AddKeyText) {
    AppendPerson(prog);
    if (s.Person.Id <= 0) return false;
    id = s.Person.Id;
  } else {
    if (!ui.EditValue.empty() && static_cast<unsigned char>(ui.EditValue[0]) > '9') return false;
    long asked = RoundedLeadingNumber(ui.EditValue);
    if (asked > s.Counts.PersonCount) {
      ShowInvalidRecord(ui, asked);
      return false;
    }
    // A family without persons has no person 1 to show instead.
    if (asked < 1 && s.Counts.PersonCount < 1) {
      ShowInvalidRecord(ui, asked);
      return false;
    }
    id = static_cast<int16_t>(asked < 1 ? 1 : asked);
  }

  ReadPerson(s, id, s.Person);
  s.Person.Id = id;
  if (s.Person.DeathRecordNumber == 0) {
    ReadCounts(s);
    if (s.Counts.DeathCount >= HighestRecordNumber) {
      ShowNotice(ui, kDeathsFull, PressEscToContinue);
      DrawOptionHeader(ui);
    } else {
      BlankDeathRecord(s);
      s.Person.DeathRecordNumber = RaiseCount(s.Counts.DeathCount);
      s.Death.PersonId = id;
      WriteCounts(s);
      WritePerson(s, s.Person);
      WriteDeath(s, s.Person.DeathRecordNumber, s.Death);
    }
  }
  if (s.Person.DeathRecordNumber > 0) {
    ReadDeath(s, s.Person.DeathRecordNumber, s.Death);
  } else {
    s.Death = DeathRecord{};
  }
  MakeOldPersonKey(s);
  return true;
}

void FinishPerson(Program& prog) {
  Ui& ui = prog.ui;
  Store& s = prog.store;
  ClearCells(ui, 22, 2, 77);
  bool marked = MarkedForDeletion(s.Person);
  bool confirmed = false;
  if (marked) {
    Put(ui, 22, 20, kNumberColour, kWillBe);
    Put(ui, 22, 20 + static_cast<int>(std::string_view(kWillBe).size()), kWarningColour, kDeleted);
    ui.screen.SetForeground(kLabelColour);
    ClearCells(ui, 23, 2, 77);
    confirmed = AskYes(ui, 23, 25, SaveThisRecordText);
  }
  if (s.Counts.PersonCount > prog.shell.IndexedPersonCount) {
    prog.shell.IndexedPersonCount = s.Counts.PersonCount;
    MakeNewPersonKey(s);
    MakeOldPersonKey(s);
    AppendPersonIndexEntry(s);
  }
  WritePerson(s, s.Person);
  if (confirmed) DeletePerson(prog);
  MakeNewPersonKey(s);
  if (s.NewKey != s.OldKey) RepositionPersonIndexEntry(s);
  if (s.Person.DeathRecordNumber > 0) WriteDeath(s, s.Person.DeathRecordNumber, s.Death);
  CloseFamilyFiles(s);
  OpenFamilyFiles(s);
}

enum class PromptResult { Leave, Start, StartKeepHome };

PromptResult CommandPrompt(Program& prog) {
  Ui& ui = prog.ui;
  Store& s = prog.store;
  ClearCells(ui, 22, 2, 77);
  ClearCells(ui, 23, 2, 77);
  PutRuns(ui, 22, 3,
          {{15, AddKeyText}, {14, AddRecordText}, {15, IdNumberText}, {14, CommaText}, {15, FatherKeyText},
           {14, FatherRestText}, {15, MotherKeyText}, {14, MotherRestText}, {15, HomeKeyText}, {14, kFirstPerson}});
  ShowQuitKey(ui);
  for (;;) {
    KeyCode k = WaitKey(ui);
    if (!IsExtended(k)) k = std::toupper(k);
    if (k == key::Esc) return PromptResult::Leave;
    if (k == 'F' || k == 'M') {
      int16_t parent = k == 'F' ? s.Person.FatherId : s.Person.MotherId;
      if (parent > 0) {
        ui.EditValue = BareNumber(parent);
        return PromptResult::StartKeepHome;
      }
    } else if (k >= '0' && k <= '9') {
      ui.EditValue = ReadNumberLine(ui, 23, 26, std::string(1, static_cast<char>(k)));
      return PromptResult::Start;
    } else if (k == 'A') {
      ui.EditValue = AddKeyText;
      return PromptResult::StartKeepHome;
    } else if (k == key::Home) {
      ui.EditValue = BareNumber(ui.HomePerson);
      return PromptResult::Start;
    }
    ui.screen.Beep();
  }
}

}  // namespace

void PersonEntryScreen(Program& prog) {
  Ui& ui = prog.ui;
  bool setHome = true;
  for (;;) {
    if (setHome) ui.HomePerson = ClampToInt16(RoundedLeadingNumber(ui.EditValue));
    DrawOptionHeader(ui);
    if (LoadPerson(prog)) {
      DrawPerson(prog);
      int field = 1;
      while (field != kFinish) field = EditPersonField(prog, field);
      FinishPerson(prog);
    }
    switch (CommandPrompt(prog)) {
      case PromptResult::Leave: return;
      case PromptResult::Start: setHome = true; break;
      case PromptResult::StartKeepHome: setHome = false; break;
    }
  }
}

void AppendPerson(Program& prog) {
  Store& s = prog.store;
  ReadCounts(s);
  prog.shell.IndexedPersonCount = s.Counts.PersonCount;
  if (s.Counts.PersonCount >= MaxRecordsPerFile) {
    ShowMaximumRecords(prog.ui, PressEscToContinue);
    s.Person = PersonRecord{};
    return;
  }
  BlankPersonRecord(s);
  s.Person.Id = RaiseCount(s.Counts.PersonCount);
  // With the deaths file full the person starts without a death record; the
  // screen says so when it opens the person.
  bool deathRoom = s.Counts.DeathCount < HighestRecordNumber;
  BlankDeathRecord(s);
  if (deathRoom) {
    s.Person.DeathRecordNumber = RaiseCount(s.Counts.DeathCount);
    s.Death.PersonId = s.Person.Id;
  }
  WriteCounts(s);
  WritePerson(s, s.Person);
  if (deathRoom) WriteDeath(s, s.Person.DeathRecordNumber, s.Death);
}

void DeletePerson(Program& prog) {
  Store& s = prog.store;
  int16_t id = s.Person.Id;
  if (id < 1) return;
  ReadPerson(s, id, s.Person);
  s.Person.Id = id;

  // The note chain is followed only through existing records and never
  // twice through the same one, so a damaged chain cannot loop.
  int noteCount = s.Counts.NoteCount;
  std::vector<bool> seen(static_cast<size_t>(noteCount > 0 ? noteCount + 1 : 1), false);
  for (int n = s.Person.FirstNote; n >= 1 && n <= noteCount && !seen[n]; n = s.Note.NextNote) {
    seen[n] = true;
    ReadNote(s, n, s.Note);
    s.Note.OwnerId = 0;
    WriteNote(s, n, s.Note);
  }

  int deathNumber = s.Person.DeathRecordNumber;
  if (deathNumber >= 1 && deathNumber <= s.Counts.DeathCount) {
    ReadDeath(s, deathNumber, s.Death);
    s.Death.PersonId = 0;
    WriteDeath(s, deathNumber, s.Death);
  }

  for (int i = 1; i <= s.Counts.MarriageCount; ++i) {
    ReadMarriage(s, i, s.Marriage);
    bool named = s.Marriage.HusbandId == id || s.Marriage.WifeId == id;
    if (s.Marriage.HusbandId == id) s.Marriage.HusbandId = 0;
    if (s.Marriage.WifeId == id) s.Marriage.WifeId = 0;
    if (named) WriteMarriage(s, i, s.Marriage);
  }
  for (int i = 1; i <= s.Counts.DivorceCount; ++i) {
    ReadDivorce(s, i, s.Divorce);
    bool named = s.Divorce.HusbandId == id || s.Divorce.WifeId == id;
    if (s.Divorce.HusbandId == id) s.Divorce.HusbandId = 0;
    if (s.Divorce.WifeId == id) s.Divorce.WifeId = 0;
    if (named) WriteDivorce(s, i, s.Divorce);
  }

  BlankPersonRecord(s);
  WritePerson(s, s.Person);

  // Written at once, so that the children index is known to be out of date
  // even when the program does not reach its normal end.
  s.Sort.PersonIndexCurrent = 0;
  s.Sort.ChildIndexCurrent = 0;
  s.Sort.Reserved2 = 0;
  WriteSort(s);
}

}  // namespace kithly
