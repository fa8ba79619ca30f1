#include "entry/entry_common.h"

#include "ui/dates.h"
#include "ui/field_editor.h"
#include "ui/legends.h"
#include "ui/numbers.h"
#include "ui/screen_primitives.h"

namespace kithly {

namespace {

const std::string kWillFinishEdit = " = Will Finish Edit of this screen";

}  // namespace

void ShowNotice(Ui& ui, const std::string& text, const std::string& prompt) {
  Put(ui, 10, 15, 31, text);
  ui.screen.SetForeground(14);
  LinePrompt(ui, 18, 15, prompt);
}

void ShowMaximumRecords(Ui& ui, const std::string& prompt) {
  ui.screen.SetBackground(0);
  ShowNotice(ui, MaximumRecordsText + PlainNumber(MaxRecordsPerFile), prompt);
}

void ShowFinishEditKeys(Ui& ui) {
  ui.screen.SetColours(14, 0);
  ClearCells(ui, 22, 2, 77);
  ClearCells(ui, 23, 2, 77);
  ui.ExitColours = {2, 0};
  ui.EditColours = {0, 15};
  ShowFinishEditLegend(ui);
}

void ShowFinishEditLegend(Ui& ui) { PutRuns(ui, 23, 20, {{15, EscKeyText}, {14, kWillFinishEdit}}); }

void MarkChildIndexOutOfDate(Store& s) {
  s.Sort.ChildIndexCurrent = 0;
  WriteSort(s);
}

void EditPersonId(Ui& ui, Store& s, int row, int col, int16_t& id) {
  for (;;) {
    EditFieldAt(ui, row, col, BareNumber(id), "", SixPlacePicture);
    if (ui.EditValue.empty()) return;
    long typed = RoundedLeadingNumber(ui.EditValue);
    if (typed < 0 || typed > s.Counts.PersonCount) {
      ui.screen.Beep();
      continue;
    }
    if (typed != id) {
      id = static_cast<int16_t>(typed);
      MarkChildIndexOutOfDate(s);
    }
    return;
  }
}

bool EditDateAt(Ui& ui, int row, int col, int16_t& month, int16_t& day, int16_t& year) {
  for (;;) {
    EditFieldAt(ui, row, col, Fit(DateTextOf(month, day, year), 10), "N");
    if (ui.EditValue.empty()) return false;
    CheckDate(ui);
    if (ui.EditValue == InvalidDateText) {
      ui.screen.Beep();
      continue;
    }
    if (ui.DateMonth == month && ui.DateDay == day && ui.DateYear == year) return false;
    month = ui.DateMonth;
    day = ui.DateDay;
    year = ui.DateYear;
    return true;
  }
}

}  // namespace kithly
