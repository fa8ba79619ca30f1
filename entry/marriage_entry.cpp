#include "entry/marriage_entry.h"

#include "entry/entry_common.h"
#include "store/family_ops.h"
#include "store/store.h"
#include "ui/colours.h"
#include "ui/command_prompt.h"
#include "ui/field_editor.h"
#include "ui/heading.h"
#include "ui/legends.h"
#include "ui/numbers.h"
#include "ui/screen_primitives.h"

namespace kithly {

namespace {

const std::string kMarriageRecordNumber = "Marriage Record Number:";
const std::string kHusbandsId = "           Husband's Id:";
const std::string kHusbandsName = "Husband's Name:";
const std::string kWifesId = "              Wife's Id:";
const std::string kWifesName = "   Wife's Name:";
const std::string kMarriageStatistics = "Marriage Statistics:";
const std::string kDivorceStatistics = "Divorce Statistics:";
const std::string kDateLabel = "Date:";
const std::string kCityLabel = "City:";
const std::string kCreateDivorce = "Create Divorce record (Y/N)";
const std::string kRecordNumber = "Record Number";
const std::string kPlusKey = "+";
const std::string kMinusKey = "-";

// The values the fields edit, in the marriage and divorce buffers.
template <int16_t MarriageRecord::*Id>
int16_t& SpouseId(Store& s) {
  return s.Marriage.*Id;
}
template <std::string MarriageRecord::*Text>
std::string& MarriageText(Store& s) {
  return s.Marriage.*Text;
}
template <std::string DivorceRecord::*Text>
std::string& DivorceText(Store& s) {
  return s.Divorce.*Text;
}
DateParts MarriageDate(Store& s) { return {s.Marriage.MarriageMonth, s.Marriage.MarriageDay, s.Marriage.MarriageYear}; }
DateParts DivorceDate(Store& s) { return {s.Divorce.DivorceMonth, s.Divorce.DivorceDay, s.Divorce.DivorceYear}; }

constexpr int kValue = colour::Value, kDivorce = colour::Death;
constexpr OnChange kNothing = OnChange::Nothing;

// Fields 1 to 10 (index 0 is field 1); fields 7 to 10 belong to the divorce.
// A new spouse or date puts the children index out of date.
const FieldLayout kFields[] = {
    {6, 28, 6, FieldKindAsTyped, kValue, PersonIdValue{SpouseId<&MarriageRecord::HusbandId>}, OnChange::ChildIndex, {2, 2, 2, 10, 2}},
    {10, 28, 6, FieldKindAsTyped, kValue, PersonIdValue{SpouseId<&MarriageRecord::WifeId>}, OnChange::ChildIndex, {1, 1, 1, 10, 3}},
    {16, 18, 10, FieldKindAsTyped, kValue, DateValue{MarriageDate}, OnChange::ChildIndex, {1, 2, 2, 10, 4}},
    {17, 18, 10, FieldKindAsTyped, kValue, TextValue{MarriageText<&MarriageRecord::MarriageCity>}, kNothing, {1, 3, 3, 10, 5}},
    {18, 18, 10, FieldKindAsTyped, kValue, TextValue{MarriageText<&MarriageRecord::MarriageCounty>}, kNothing, {1, 4, 4, 10, 6}},
    {19, 18, 10, FieldKindAsTyped, kValue, TextValue{MarriageText<&MarriageRecord::MarriageState>}, kNothing, {1, 5, 5, 10, 7}},
    {16, 58, 10, FieldKindAsTyped, kDivorce, DateValue{DivorceDate}, OnChange::ChildIndex, {1, 6, 6, 10, 8}},
    {17, 58, 10, FieldKindAsTyped, kDivorce, TextValue{DivorceText<&DivorceRecord::DivorceCity>}, kNothing, {1, 7, 7, 10, 9}},
    {18, 58, 10, FieldKindAsTyped, kDivorce, TextValue{DivorceText<&DivorceRecord::DivorceCounty>}, kNothing, {1, 8, 8, 10, 10}},
    {19, 58, 10, FieldKindAsTyped, kDivorce, TextValue{DivorceText<&DivorceRecord::DivorceState>}, kNothing,
     {1, 9, 9, FinishEdit, FinishEdit}},
};
const FieldLayout& Field(int number) { return kFields[number - 1]; }

constexpr int kHusbandField = 1, kWifeField = 2;
constexpr int kFirstPlaceField = 3, kLastMarriageField = 6;
constexpr int kFirstDivorceField = 7, kLastField = 10;

// The spouse panel under the spouse's Id: name, birth and death dates.
constexpr PersonPanel SpousePanel(int idRow) {
  return {idRow + 1, 19, std::string::npos, idRow + 1, 52, 66, 19, 60};
}

// The command prompt's keys.
constexpr CommandKeys kCommandKeys[] = {
    {key::Esc, Command::Leave},          {'A', Command::Add},
    {key::AnyDigit, Command::Number},    {'+', Command::NextRecord},
    {'-', Command::PreviousRecord},
};

class MarriageScreen {
 public:
  explicit MarriageScreen(Program& prog) : ui_(prog.ui), s_(prog.store) {}

  void Run(RecordStart start) {
    for (;;) {
      if (Load(start)) {
        DrawLabels();
        ShowFinishEditKeys(ui_);
        DrawValues();
        UseEntryColours(ui_);
        EditFields();
        Finish();
      }
      const CommandChoice c = CommandPrompt();
      if (c.command == Command::Leave) return;
      start = c.Start();
    }
  }

 private:
  // A divorce created earlier in this pass counts too: asking again on the
  // way back through field 6 would blank what was typed for it.
  bool HasDivorce() const { return s_.Marriage.DivorceNumber > 0 || divorceAdded_; }

  // Start of a pass: a new marriage, or the marriage asked for. False when
  // there is nothing to edit.
  bool Load(RecordStart start) {
    DrawOptionHeader(ui_);
    marriageAdded_ = divorceAdded_ = false;
    MarriageRecord& m = s_.Marriage;
    if (start.add) {
      ReadCounts(s_);
      if (s_.Counts.MarriageCount >= MaxRecordsPerFile) {
        ShowMaximumRecords(ui_, PressEscToContinueLower);
        return false;
      }
      marriageAdded_ = true;
      m = MarriageRecord{};
      m.MarriageNumber = NextRecordNumber(s_.Counts.MarriageCount);
      number_ = m.MarriageNumber;
      return true;
    }
    // + and - step from the number asked for, also when it is refused.
    number_ = start.number;
    const std::optional<int> n = RecordToEdit(ui_, start.number, s_.Counts.MarriageCount);
    if (!n) return false;
    number_ = *n;
    ReadMarriage(s_, *n, m);
    m.MarriageNumber = static_cast<int16_t>(*n);  // always its record number
    if (m.DivorceNumber > 0) {
      ReadDivorce(s_, m.DivorceNumber, s_.Divorce);
      s_.Divorce.DivorceNumber = m.DivorceNumber;
    }
    return true;
  }

  void PutLabel(int row, int col, int fg, const std::string& text) { Put(ui_, row, col, fg, text + std::string(20, ' ')); }

  void DrawLabels() {
    DrawRowDividerAt(ui_, 9, 1, 79);
    DrawRowDividerAt(ui_, 13, 1, 79);
    DrawColumnDividerAt(ui_, 40, 13, 21);
    ui_.screen.SetBackground(colour::Black);
    Put(ui_, 4, 3, colour::Title, kMarriageRecordNumber);
    Put(ui_, 5, 54, colour::Label, BirthDeathHeading);
    Put(ui_, 6, 3, colour::Title, kHusbandsId);
    Put(ui_, 7, 3, colour::Label, kHusbandsName);
    Put(ui_, 10, 3, colour::Title, kWifesId);
    Put(ui_, 11, 3, colour::Label, kWifesName);
    Put(ui_, 15, 3, colour::Title, kMarriageStatistics);
    PutLabel(16, 12, colour::Label, kDateLabel);
    PutLabel(17, 12, colour::Label, kCityLabel);
    PutLabel(18, 10, colour::Label, CountyLabel);
    PutLabel(19, 3, colour::Label, StateCountryLabel);
    if (s_.Marriage.DivorceNumber > 0) DrawDivorceLabels();
  }

  void DrawDivorceLabels() {
    ui_.screen.SetBackground(colour::Black);
    Put(ui_, 15, 43, colour::Title, kDivorceStatistics);
    PutLabel(16, 52, colour::Death, kDateLabel);
    PutLabel(17, 52, colour::Death, kCityLabel);
    PutLabel(18, 50, colour::Death, CountyLabel);
    PutLabel(19, 43, colour::Death, StateCountryLabel);
  }

  void DrawValues() {
    const MarriageRecord& m = s_.Marriage;
    ui_.screen.SetBackground(colour::Black);
    Put(ui_, 4, 28, colour::Number, PlainNumber(m.MarriageNumber));
    ShowSpouse(kHusbandField);
    ShowSpouse(kWifeField);
    for (int f = kFirstPlaceField; f <= kLastMarriageField; ++f) ShowField(f);
    if (m.DivorceNumber > 0)
      for (int f = kFirstDivorceField; f <= kLastField; ++f) ShowField(f);
  }

  // The Id and the panel under it.
  void ShowSpouse(int field) {
    const FieldLayout& f = Field(field);
    ShowField(field);
    DrawPersonPanel(ui_, s_, SpousePanel(f.row), std::get<PersonIdValue>(f.value).of(s_), s_.Person, s_.Death2);
  }

  void ShowField(int field) {
    ui_.screen.SetBackground(colour::Black);
    ShowFieldValue(ui_, s_, Field(field));
  }

  // Edits one field until its value is accepted; returns the next field. The
  // divorce fields are entered only through the divorce step while the
  // marriage has no divorce: what was typed there could not be kept.
  int EditOne(int field) {
    EditFieldValue(ui_, s_, Field(field));
    if (field == kHusbandField || field == kWifeField) {
      ShowSpouse(field);
    } else {
      ShowField(field);
    }
    int next = NextField(Field(field).moves, ui_.NavCode);
    if (next >= kFirstDivorceField && !HasDivorce()) next = DivorceStep();
    return next;
  }

  // Asks whether to create the divorce; returns its first field, or
  // FinishEdit.
  int DivorceStep() {
    ui_.screen.SetColours(colour::Number, colour::Black);
    if (!AskYes(ui_, 15, 42, kCreateDivorce)) return FinishEdit;
    if (s_.Counts.DivorceCount >= HighestRecordNumber) {
      ui_.screen.Beep();
      return FinishEdit;
    }
    divorceAdded_ = true;
    DivorceRecord& d = s_.Divorce;
    d = DivorceRecord{};
    d.DivorceNumber = NextRecordNumber(s_.Counts.DivorceCount);
    d.HusbandId = s_.Marriage.HusbandId;
    d.WifeId = s_.Marriage.WifeId;
    ui_.screen.SetBackground(colour::Black);
    ClearCells(ui_, 15, 42, 35);
    DrawDivorceLabels();
    return kFirstDivorceField;
  }

  void EditFields() {
    int field = kHusbandField;
    while (field != FinishEdit) field = EditOne(field);
  }

  void Finish() {
    ui_.screen.SetColours(colour::Label, colour::Black);
    ClearCells(ui_, 23, 2, 77);
    SaveMarriage(s_, marriageAdded_, divorceAdded_);
    if (marriageAdded_) number_ = s_.Marriage.MarriageNumber;
  }

  // The command that says what the next pass shows, or Leave on Esc.
  CommandChoice CommandPrompt() {
    ui_.screen.SetColours(colour::Label, colour::Black);
    const int col = ShowAddCommandLegend(ui_, 76);
    PutRuns(ui_, 22, col,
            {{colour::Number, kRecordNumber}, {colour::Label, CommaText}, {colour::Number, kPlusKey},
             {colour::Label, CommaText}, {colour::Number, kMinusKey}});
    return ReadCommand(ui_, kCommandKeys, {.record = number_, .numberRow = 23, .numberCol = 26});
  }

  Ui& ui_;
  Store& s_;
  bool marriageAdded_ = false;
  bool divorceAdded_ = false;
  long number_ = 0;  // the marriage number that + and - step from
};

}  // namespace

void MarriageEntryScreen(Program& prog, RecordStart start) { MarriageScreen(prog).Run(start); }

}  // namespace kithly
