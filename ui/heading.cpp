#include "ui/heading.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "ui/menus.h"
#include "ui/numbers.h"
#include "ui/screen_primitives.h"

namespace kithly {
namespace {

constexpr int kLabel = 14, kValue = 2, kKey = 15, kBlinkingWhite = 31;

using Run = std::pair<int, const char*>;  // foreground, text

// Writes the runs one after another from (row, col), each in its foreground.
void PutRuns(Ui& ui, int row, int col, std::initializer_list<Run> runs) {
  for (const auto& [fg, text] : runs) {
    const std::string_view t(text);
    Put(ui, row, col, fg, t);
    col += static_cast<int>(t.size());
  }
}

// The colour of the main-menu box that holds the option.
int OptionBarBackground(int menuMode) {
  if (menuMode <= 2) return 12;
  if (menuMode <= 10) return 2;
  if (menuMode <= 15) return 1;
  return 5;
}

}  // namespace

void DrawOptionHeader(Ui& ui) {
  Screen& s = ui.screen;
  s.SetBackground(0);
  s.Clear();
  DrawDoubleFrameAt(ui, 1, 24, 1, 79);
  DrawRowDividerAt(ui, 3, 1, 79);
  DrawRowDividerAt(ui, 21, 1, 79);
  Put(ui, 2, 3, kLabel, "Family: ");
  Put(ui, 2, 11, kValue, ui.FamilyTitle);
  s.SetColours(kKey, OptionBarBackground(ui.MenuMode));
  ClearCells(ui, 2, 40, 39);
  if (ui.MenuMode >= 1 && ui.MenuMode < static_cast<int>(MenuItemText.size()))
    s.Write(2, 45, MenuItemText[ui.MenuMode]);
  s.SetColours(kLabel, 0);
}

void ShowInvalidRecord(Ui& ui, long n) {
  Put(ui, 10, 15, kBlinkingWhite, "Invalid Record of " + PlainNumber(n));
}

void ShowDisplayKeys(Ui& ui) {
  ui.ExitColours = {2, 0};
  ui.EditColours = {0, 15};
  ui.ScreenWindow = {22, 23, 2, 77};
  ClearWindow(ui);
  ui.ScreenWindow.Top = 22;
  ui.ScreenWindow.Left = 40;
  PutRuns(ui, 22, 63, {{kKey, "(F2)"}, {kLabel, " = Display"}});
  PutRuns(ui, 22, 15,
          {{kKey, "HOME"}, {kLabel, ", "}, {kKey, "F"}, {kLabel, "ather, "}, {kKey, "M"}, {kLabel, "other, "},
           {kKey, "Id Number"}});
  PutRuns(ui, 23, 3, {{kKey, "ESC"}, {kLabel, " = Quit"}});
}

void ShowPrintKeys(Ui& ui) {
  PutRuns(ui, 22, 50, {{kKey, "P"}, {kLabel, "rinter"}});
  PutRuns(ui, 23, 50, {{kKey, "D"}, {kLabel, "isk File"}});
}

}  // namespace kithly
