#include "entry/person_entry.h"

#include <array>
#include <optional>

#include "entry/entry_common.h"
#include "store/family_ops.h"
#include "store/person_index.h"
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

const char* const kDeathsFull = "No room for a death record: the deaths file is full";
const char* const kWillBe = "This record will be ";
const char* const kDeleted = "DELETED";
const char* const kPlaceLabels[3] = {"         City:", "       County:", StateCountryLabel};

struct Label {
  int row, col, colour;
  const char* text;
};

// The labels of the left half, above and between its dividers.
constexpr Label kPersonLabels[] = {
    {4, 3, colour::Title, PersonTitle},
    {6, 3, colour::Label, "         Id:"},
    {8, 3, colour::Label, SurnameLabel},
    {9, 3, colour::Label, GivenNamesLabel},
    {11, 3, colour::Label, "Sex:      Code:      Status:"},
};
constexpr Label kFatherLabel{14, 3, colour::Title, "Father Id:"};
constexpr Label kMotherLabel{18, 3, colour::Title, "Mother Id:"};
constexpr Label kVitalLabel{4, 42, colour::Title, "Person's Vital Statistics:"};
// Each date label of the right half is followed by the three place labels.
constexpr Label kDateLabels[] = {
    {6, 42, colour::Label, "   Birth Date:"},
    {11, 42, colour::Death, "   Death Date:"},
    {16, 42, colour::Death, "  Burial Date:"},
};

const std::string kFirstPerson = " = First person";

// The values the fields edit, in the current person's record buffers.
template <std::string PersonRecord::*Text>
std::string& PersonText(Store& s) {
  return s.Person.*Text;
}
template <std::string DeathRecord::*Text>
std::string& DeathText(Store& s) {
  return s.Death.*Text;
}
template <int16_t PersonRecord::*Id>
int16_t& ParentId(Store& s) {
  return s.Person.*Id;
}
DateParts BirthDate(Store& s) { return {s.Person.BirthMonth, s.Person.BirthDay, s.Person.BirthYear}; }
DateParts DeathDate(Store& s) { return {s.Death.DeathMonth, s.Death.DeathDay, s.Death.DeathYear}; }
DateParts BurialDate(Store& s) { return {s.Death.BurialMonth, s.Death.BurialDay, s.Death.BurialYear}; }

// Sex cannot be left until it holds M or F.
bool IsSexLetter(const std::string& sex) { return sex == "M" || sex == "F"; }

constexpr int kValue = colour::Value;
constexpr OnChange kNothing = OnChange::Nothing;

// Fields 1 to 19 (index 0 is field 1). Fields 12 to 19 belong to the death
// record.
const FieldLayout kFields[] = {
    {8, 18, 15, FieldKindUpper, kValue, TextValue{PersonText<&PersonRecord::Surname>}, OnChange::PersonIndex, {2, 2, 2, 19, 2}},
    {9, 18, 15, FieldKindAsTyped, kValue, TextValue{PersonText<&PersonRecord::GivenNames>}, OnChange::PersonIndex, {1, 1, 1, 19, 3}},
    {11, 8, 1, FieldKindUpper, kValue, TextValue{PersonText<&PersonRecord::Sex>, IsSexLetter}, kNothing, {1, 2, 2, 19, 4}},
    {11, 19, 1, FieldKindAsTyped, kValue, TextValue{PersonText<&PersonRecord::Code>}, kNothing, {1, 3, 2, 19, 5}},
    {11, 32, 1, FieldKindAsTyped, kValue, TextValue{PersonText<&PersonRecord::Status>}, kNothing, {1, 4, 2, 19, 6}},
    {15, 2, 6, FieldKindAsTyped, kValue, PersonIdValue{ParentId<&PersonRecord::FatherId>}, OnChange::ChildIndex, {1, 5, 5, 19, 7}},
    {19, 2, 6, FieldKindAsTyped, kValue, PersonIdValue{ParentId<&PersonRecord::MotherId>}, OnChange::ChildIndex, {1, 6, 6, 19, 8}},
    {6, 57, 10, FieldKindAsTyped, kValue, DateValue{BirthDate}, OnChange::ChildIndex, {1, 7, 7, 19, 9}},
    {7, 57, 10, FieldKindAsTyped, kValue, TextValue{PersonText<&PersonRecord::BirthCity>}, kNothing, {1, 8, 8, 19, 10}},
    {8, 57, 10, FieldKindAsTyped, kValue, TextValue{PersonText<&PersonRecord::BirthCounty>}, kNothing, {1, 9, 9, 19, 11}},
    {9, 57, 10, FieldKindAsTyped, kValue, TextValue{PersonText<&PersonRecord::BirthState>}, kNothing, {1, 10, 10, 19, 12}},
    // Death and burial dates take no part in the children index.
    {11, 57, 10, FieldKindAsTyped, kValue, DateValue{DeathDate}, kNothing, {1, 11, 11, 19, 13}},
    {12, 57, 10, FieldKindAsTyped, kValue, TextValue{DeathText<&DeathRecord::DeathCity>}, kNothing, {1, 12, 12, 19, 14}},
    {13, 57, 10, FieldKindAsTyped, kValue, TextValue{DeathText<&DeathRecord::DeathCounty>}, kNothing, {1, 13, 13, 19, 15}},
    {14, 57, 10, FieldKindAsTyped, kValue, TextValue{DeathText<&DeathRecord::DeathState>}, kNothing, {1, 14, 14, 19, 16}},
    {16, 57, 10, FieldKindAsTyped, kValue, DateValue{BurialDate}, kNothing, {1, 15, 15, 19, 17}},
    {17, 57, 10, FieldKindAsTyped, kValue, TextValue{DeathText<&DeathRecord::BurialCity>}, kNothing, {1, 16, 16, 19, 18}},
    {18, 57, 10, FieldKindAsTyped, kValue, TextValue{DeathText<&DeathRecord::BurialCounty>}, kNothing, {1, 17, 17, 19, 19}},
    {19, 57, 10, FieldKindAsTyped, kValue, TextValue{DeathText<&DeathRecord::BurialState>}, kNothing,
     {1, 18, 18, FinishEdit, FinishEdit}},
};
const FieldLayout& Field(int number) { return kFields[number - 1]; }

constexpr int kStatusField = 5;
constexpr int kFatherField = 6;
constexpr int kMotherField = 7;

// The parent panels beside the father's Id (rows 15, 16) and the mother's
// (rows 19, 20).
constexpr PersonPanel ParentPanel(int row) { return {row, 9, 29, row + 1, 11, 28, 9, 29}; }

void PutLabel(Ui& ui, const Label& l) { Put(ui, l.row, l.col, l.colour, l.text); }

void DrawParentPanel(Program& prog, int field) {
  Store& s = prog.store;
  const FieldLayout& f = Field(field);
  DrawPersonPanel(prog.ui, s, ParentPanel(f.row), std::get<PersonIdValue>(f.value).of(s), s.Person2, s.Death2);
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
  ui.screen.SetColours(colour::Number, colour::Black);
  ClearCells(ui, 22, 2, 77);
  ShowFinishEditLegend(ui);

  Put(ui, 6, 18, colour::Number, PlainNumber(s.Person.Id));
  for (const FieldLayout& f : kFields) ShowFieldValue(ui, s, f);
  DrawParentPanel(prog, kFatherField);
  DrawParentPanel(prog, kMotherField);
  UseEntryColours(ui);
}

// Edits one field; returns the next field, or FinishEdit.
int EditPersonField(Program& prog, int field) {
  const FieldLayout& f = Field(field);
  EditFieldValue(prog.ui, prog.store, f);
  ShowFieldValue(prog.ui, prog.store, f);
  if (field == kFatherField || field == kMotherField) DrawParentPanel(prog, field);
  // Status D or d ends the edit at once, whatever key ended the field.
  if (field == kStatusField && MarkedForDeletion(prog.store.Person)) return FinishEdit;
  return NextField(f.moves, prog.ui.NavCode);
}

// Loads the person `start` names (appending one for a new person) and gives
// it a death record when it has none. False when no person is current.
bool LoadPerson(Program& prog, RecordStart start) {
  Ui& ui = prog.ui;
  Store& s = prog.store;
  int16_t id = 0;
  if (start.add) {
    const bool added = AppendPerson(s);
    // The persons index holds the persons there were before this one.
    prog.shell.IndexedPersonCount = added ? s.Counts.PersonCount - 1 : s.Counts.PersonCount;
    if (!added) {
      ShowMaximumRecords(ui, PressEscToContinue);
      return false;
    }
    id = s.Person.Id;
  } else {
    std::optional<int> asked = RecordToEdit(ui, start.number, s.Counts.PersonCount);
    if (!asked) return false;
    id = static_cast<int16_t>(*asked);
  }

  ReadPerson(s, id, s.Person);
  s.Person.Id = id;
  // With the deaths file full a new person starts without a death record
  // too; the screen says so here.
  if (s.Person.DeathRecordNumber == 0 && !AddDeathRecord(s)) {
    ShowNotice(ui, kDeathsFull, PressEscToContinue);
    DrawOptionHeader(ui);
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
    PutRuns(ui, 22, 20, {{colour::Number, kWillBe}, {colour::Warning, kDeleted}});
    ui.screen.SetForeground(colour::Label);
    ClearCells(ui, 23, 2, 77);
    confirmed = AskYes(ui, 23, 25, SaveThisRecordText);
  }
  SavePerson(s, confirmed, prog.shell.IndexedPersonCount);
}

// The command prompt's keys: those of a screen that shows a person, and A.
constexpr auto kCommandKeys =
    JoinKeys(PersonCommandKeys, std::array<CommandKeys, 1>{{{'A', Command::Add}}});

// Shows the command prompt and waits for a command, which names the person
// to show next.
CommandChoice CommandPrompt(Program& prog) {
  Ui& ui = prog.ui;
  const int col = ShowAddCommandLegend(ui, 77);
  PutRuns(ui, 22, col,
          {{colour::Number, IdNumberText}, {colour::Label, CommaText}, {colour::Number, FatherKeyText},
           {colour::Label, FatherRestText}, {colour::Number, MotherKeyText}, {colour::Label, MotherRestText},
           {colour::Number, HomeKeyText}, {colour::Label, kFirstPerson}});
  const PersonRecord& p = prog.store.Person;
  return ReadCommand(ui, kCommandKeys, {.father = p.FatherId, .mother = p.MotherId, .numberRow = 23, .numberCol = 26});
}

}  // namespace

void PersonEntryScreen(Program& prog, RecordStart start) {
  Ui& ui = prog.ui;
  bool setHome = true;
  for (;;) {
    if (setHome) ui.HomePerson = start.add ? 0 : ClampToInt16(start.number);
    DrawOptionHeader(ui);
    if (LoadPerson(prog, start)) {
      DrawPerson(prog);
      int field = 1;
      while (field != FinishEdit) field = EditPersonField(prog, field);
      FinishPerson(prog);
    }
    const CommandChoice c = CommandPrompt(prog);
    if (c.command == Command::Leave) return;
    start = c.Start();
    // A typed number and HOME choose the home person anew; the parents and
    // a new person keep it.
    setHome = c.command == Command::Number || c.command == Command::Home;
  }
}

}  // namespace kithly
