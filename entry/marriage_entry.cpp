#include "entry/marriage_entry.h"

#include <cctype>

#include "entry/entry_common.h"
#include "store/store.h"
#include "ui/dates.h"
#include "ui/field_editor.h"
#include "ui/heading.h"
#include "ui/legends.h"
#include "ui/numbers.h"
#include "ui/screen_primitives.h"

namespace kithly {

namespace {

const std::string kMarriageRecordNumber = "Marriage Record Number:";
const std::string kBirthDeath = "Birth         Death";
const std::string kHusbandsId = "           Husband's Id:";
const std::string kHusbandsName = "Husband's Name:";
const std::string kWifesId = "              Wife's Id:";
const std::string kWifesName = "   Wife's Name:";
const std::string kMarriageStatistics = "Marriage Statistics:";
const std::string kDivorceStatistics = "Divorce Statistics:";
const std::string kDateLabel = "Date:";
const std::string kCityLabel = "City:";
const std::string kCountyLabel = "County:";
const std::string kStateLabel = "State/Country:";
const std::string kCreateDivorce = "Create Divorce record (Y/N)";
const std::string kRecordNumber = "Record Number";
const std::string kPlusKey = "+";
const std::string kMinusKey = "-";

constexpr int kFinish = 0;
constexpr int kDivorceStep = -1;

// Screen places of the fields: row and column of fields 1 to 10.
struct Place {
  int row, col;
};
constexpr Place kFieldPlace[11] = {{0, 0},   {6, 28},  {10, 28}, {16, 18}, {17, 18}, {18, 18},
                                   {19, 18}, {16, 58}, {17, 58}, {18, 58}, {19, 58}};

class MarriageScreen {
 public:
  explicit MarriageScreen(Program& prog) : prog_(prog), ui_(prog.ui), s_(prog.store) {}

  void Run() {
    for (;;) {
      if (Load()) {
        DrawLabels();
        ShowFinishEditKeys(ui_);
        DrawValues();
        ui_.ExitColours = {2, 0};
        ui_.EditColours = {0, 15};
        EditFields();
        Finish();
      }
      if (!CommandPrompt()) return;
    }
  }

 private:
  // A divorce created earlier in this pass counts too: asking again on the
  // way back through field 6 would blank what was typed for it.
  bool HasDivorce() const { return s_.Marriage.DivorceNumber > 0 || divorceAdded_; }

  // Start of a pass: a new marriage, or the marriage asked for. False when
  // there is nothing to edit.
  bool Load() {
    DrawOptionHeader(ui_);
    marriageAdded_ = divorceAdded_ = false;
    MarriageRecord& m = s_.Marriage;
    if (ui_.EditValue == AddKeyText) {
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
    if (!ui_.EditValue.empty() && static_cast<unsigned char>(ui_.EditValue[0]) > '9') return false;
    long n = RoundedLeadingNumber(ui_.EditValue);
    number_ = n;
    if (n > s_.Counts.MarriageCount || (n < 1 && s_.Counts.MarriageCount < 1)) {
      // Beyond the end, or an empty file that has no marriage 1 to fall
      // back on.
      ShowInvalidRecord(ui_, n);
      return false;
    }
    if (n < 1) number_ = n = 1;
    ReadMarriage(s_, static_cast<int>(n), m);
    m.MarriageNumber = static_cast<int16_t>(n);  // always its record number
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
    ui_.screen.SetBackground(0);
    Put(ui_, 4, 3, 9, kMarriageRecordNumber);
    Put(ui_, 5, 54, 14, kBirthDeath);
    Put(ui_, 6, 3, 9, kHusbandsId);
    Put(ui_, 7, 3, 14, kHusbandsName);
    Put(ui_, 10, 3, 9, kWifesId);
    Put(ui_, 11, 3, 14, kWifesName);
    Put(ui_, 15, 3, 9, kMarriageStatistics);
    PutLabel(16, 12, 14, kDateLabel);
    PutLabel(17, 12, 14, kCityLabel);
    PutLabel(18, 10, 14, kCountyLabel);
    PutLabel(19, 3, 14, kStateLabel);
    if (s_.Marriage.DivorceNumber > 0) DrawDivorceLabels();
  }

  void DrawDivorceLabels() {
    ui_.screen.SetBackground(0);
    Put(ui_, 15, 43, 9, kDivorceStatistics);
    PutLabel(16, 52, 12, kDateLabel);
    PutLabel(17, 52, 12, kCityLabel);
    PutLabel(18, 50, 12, kCountyLabel);
    PutLabel(19, 43, 12, kStateLabel);
  }

  void DrawValues() {
    const MarriageRecord& m = s_.Marriage;
    ui_.screen.SetBackground(0);
    Put(ui_, 4, 28, 15, PlainNumber(m.MarriageNumber));
    ShowSpouse(1);
    ShowSpouse(2);
    for (int f = 3; f <= 6; ++f) ShowField(f);
    if (m.DivorceNumber > 0)
      for (int f = 7; f <= 10; ++f) ShowField(f);
  }

  int16_t& SpouseId(int field) { return field == 1 ? s_.Marriage.HusbandId : s_.Marriage.WifeId; }

  // The Id and the panel beside it: name, birth date and, when known, the
  // death date.
  void ShowSpouse(int field) {
    const int row = kFieldPlace[field].row;
    const int id = SpouseId(field);
    ui_.screen.SetBackground(0);
    Put(ui_, row, 28, 2, Picture(SixPlacePicture, id));
    const int panelRow = row + 1;
    ui_.screen.SetForeground(2);
    ClearCells(ui_, panelRow, 19, 60);
    if (id != 0) {
      PersonRecord& p = s_.Person;
      ReadPerson(s_, id, p);
      Put(ui_, panelRow, 19, 14, PersonNameText(p));
      Put(ui_, panelRow, 52, 14, DateTextOf(p.BirthMonth, p.BirthDay, p.BirthYear));
      if (p.DeathRecordNumber > 0) {
        ReadDeath(s_, p.DeathRecordNumber, s_.Death2);
        const DeathRecord& d = s_.Death2;
        if (d.DeathYear > 0) Put(ui_, panelRow, 66, 12, DateTextOf(d.DeathMonth, d.DeathDay, d.DeathYear));
      }
    }
    ui_.screen.SetForeground(2);
  }

  // Text of a date or place field as stored.
  std::string FieldText(int field) {
    const MarriageRecord& m = s_.Marriage;
    const DivorceRecord& d = s_.Divorce;
    switch (field) {
      case 3: return Fit(DateTextOf(m.MarriageMonth, m.MarriageDay, m.MarriageYear), 10);
      case 4: return m.MarriageCity;
      case 5: return m.MarriageCounty;
      case 6: return m.MarriageState;
      case 7: return Fit(DateTextOf(d.DivorceMonth, d.DivorceDay, d.DivorceYear), 10);
      case 8: return d.DivorceCity;
      case 9: return d.DivorceCounty;
      default: return d.DivorceState;
    }
  }

  std::string* PlaceText(int field) {
    switch (field) {
      case 4: return &s_.Marriage.MarriageCity;
      case 5: return &s_.Marriage.MarriageCounty;
      case 6: return &s_.Marriage.MarriageState;
      case 8: return &s_.Divorce.DivorceCity;
      case 9: return &s_.Divorce.DivorceCounty;
      case 10: return &s_.Divorce.DivorceState;
      default: return nullptr;
    }
  }

  void ShowField(int field) {
    ui_.screen.SetBackground(0);
    Put(ui_, kFieldPlace[field].row, kFieldPlace[field].col, field >= 7 ? 12 : 2, FieldText(field));
  }

  // Edits one field until its value is accepted; returns the NavCode.
  std::string EditOne(int field) {
    const Place at = kFieldPlace[field];
    if (field <= 2) {
      EditPersonId(ui_, s_, at.row, at.col, SpouseId(field));
      ShowSpouse(field);
    } else if (field == 3 || field == 7) {
      const bool changed = field == 3 ? EditDateAt(ui_, at.row, at.col, s_.Marriage.MarriageMonth,
                                                   s_.Marriage.MarriageDay, s_.Marriage.MarriageYear)
                                      : EditDateAt(ui_, at.row, at.col, s_.Divorce.DivorceMonth,
                                                   s_.Divorce.DivorceDay, s_.Divorce.DivorceYear);
      if (changed) MarkChildIndexOutOfDate(s_);
      ShowField(field);
    } else {
      EditFieldAt(ui_, at.row, at.col, FieldText(field), "N");
      *PlaceText(field) = Fit(ui_.EditValue, 10);
      ShowField(field);
    }
    return ui_.NavCode;
  }

  // The field that follows `field` after the key that ended its edit. While
  // the marriage has no divorce the divorce fields are never entered: what
  // was typed there could not be kept.
  int NextField(int field, const std::string& code) {
    if (code == nav::Esc) return kFinish;
    if (code == nav::CtrlHome) return field == 1 ? 2 : 1;
    if (code == nav::ShiftTab || code == nav::Up) return field == 1 ? 2 : field - 1;
    if (code == nav::CtrlEnd) {
      if (field == 10) return kFinish;
      return HasDivorce() ? 10 : kDivorceStep;
    }
    if (field == 6) return kDivorceStep;
    if (field == 10) return kFinish;
    return field + 1;
  }

  int DivorceStep() {
    if (HasDivorce()) return 7;
    ui_.screen.SetColours(15, 0);
    if (!AskYes(ui_, 15, 42, kCreateDivorce)) return kFinish;
    if (s_.Counts.DivorceCount >= HighestRecordNumber) {
      ui_.screen.Beep();
      return kFinish;
    }
    divorceAdded_ = true;
    DivorceRecord& d = s_.Divorce;
    d = DivorceRecord{};
    d.DivorceNumber = NextRecordNumber(s_.Counts.DivorceCount);
    d.HusbandId = s_.Marriage.HusbandId;
    d.WifeId = s_.Marriage.WifeId;
    ui_.screen.SetBackground(0);
    ClearCells(ui_, 15, 42, 35);
    DrawDivorceLabels();
    return 7;
  }

  void EditFields() {
    int field = 1;
    while (field != kFinish) {
      field = NextField(field, EditOne(field));
      if (field == kDivorceStep) field = DivorceStep();
    }
  }

  void Finish() {
    MarriageRecord& m = s_.Marriage;
    ui_.screen.SetColours(14, 0);
    ClearCells(ui_, 23, 2, 77);
    if (divorceAdded_) {
      RaiseCount(s_.Counts.DivorceCount);
      WriteCounts(s_);
      m.DivorceNumber = s_.Counts.DivorceCount;
      s_.Divorce.DivorceNumber = s_.Counts.DivorceCount;
    }
    if (marriageAdded_) {
      RaiseCount(s_.Counts.MarriageCount);
      WriteCounts(s_);
      m.MarriageNumber = s_.Counts.MarriageCount;
      number_ = m.MarriageNumber;
    }
    if (m.DivorceNumber > 0) WriteDivorce(s_, m.DivorceNumber, s_.Divorce);
    WriteMarriage(s_, m.MarriageNumber, m);
    CloseFamilyFiles(s_);
    OpenFamilyFiles(s_);
  }

  // False on Esc; otherwise ui.EditValue names what the next pass shows.
  bool CommandPrompt() {
    ui_.screen.SetColours(14, 0);
    ClearCells(ui_, 22, 2, 76);
    ClearCells(ui_, 23, 2, 76);
    PutRuns(ui_, 22, 3,
            {{15, AddKeyText}, {14, AddRecordText}, {15, kRecordNumber}, {14, CommaText}, {15, kPlusKey}, {14, CommaText},
             {15, kMinusKey}});
    ShowQuitKey(ui_);
    for (;;) {
      KeyCode k = WaitKey(ui_);
      if (!IsExtended(k) && k < 256) k = std::toupper(k);
      if (k == key::Esc) return false;
      if (k == '+') {
        ui_.EditValue = BareNumber(number_ + 1);
      } else if (k == '-') {
        ui_.EditValue = BareNumber(number_ - 1);
      } else if (k >= '0' && k <= '9') {
        ui_.EditValue = ReadNumberLine(ui_, 23, 26, std::string(1, static_cast<char>(k)));
      } else if (k == 'A') {
        ui_.EditValue = AddKeyText;
      } else {
        ui_.screen.Beep();
        continue;
      }
      return true;
    }
  }

  Program& prog_;
  Ui& ui_;
  Store& s_;
  bool marriageAdded_ = false;
  bool divorceAdded_ = false;
  long number_ = 0;  // the marriage number that + and - step from
};

}  // namespace

void MarriageEntryScreen(Program& prog) { MarriageScreen(prog).Run(); }

}  // namespace kithly
