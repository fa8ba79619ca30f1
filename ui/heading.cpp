/*
 * Writes the fixed parts of an option's screen. DrawOptionHeader clears everything first, so
 * legends and messages have to be drawn after it. DrawOptionHeader and ShowDisplayKeys move
 * ui.ScreenWindow and leave it moved.
 */
#include "ui/heading.h"

#include <string>

#include "ui/colours.h"
#include "ui/legends.h"
#include "ui/menus.h"
#include "ui/numbers.h"
#include "ui/screen_primitives.h"

namespace kithly {
namespace {

constexpr int kLabel = colour::Label, kValue = colour::Value, kKey = colour::Number, kBlinkingWhite = colour::Warning;

// The colour of the main-menu box that holds the option.
int OptionBarBackground(int menuMode) {
  // Mode 6, option F, gives 2, the background of the ADD/UPDATE DATA box in ui/menus.cpp.
  if (menuMode <= 2) return 12;
  if (menuMode <= 10) return 2;
  if (menuMode <= 15) return 1;
  return 5;
}

}  // namespace

void DrawOptionHeader(Ui& ui) {
  Screen& s = ui.screen;
  ClearScreenFramed(ui, 0);
  DrawRowDividerAt(ui, 3, 1, 79);
  DrawRowDividerAt(ui, 21, 1, 79);
  Put(ui, 2, 3, kLabel, "Family: ");
  Put(ui, 2, 11, kValue, ui.FamilyTitle);
  s.SetColours(kKey, OptionBarBackground(ui.MenuMode));
  ClearCells(ui, 2, 40, 39);
  // A mode outside 1 to 26 leaves the bar blank.
  if (ui.MenuMode >= 1 && ui.MenuMode < static_cast<int>(MenuItemText.size()))
    s.Write(2, 45, MenuItemText[ui.MenuMode]);
  s.SetColours(kLabel, colour::Black);
}

void ShowInvalidRecord(Ui& ui, long n) {
  Put(ui, 10, 15, kBlinkingWhite, "Invalid Record of " + PlainNumber(n));
}

void ShowDisplayKeys(Ui& ui) {
  UseEntryColours(ui);
  // ClearWindow takes 77 as a count of blanks: columns 2 to 78 are cleared and the frame stands.
  ui.ScreenWindow = {22, 23, 2, 77};
  ClearWindow(ui);
  // ClearWindow has moved Top to 24, so it is set again.
  ui.ScreenWindow.Top = 22;
  ui.ScreenWindow.Left = 40;
  PutRuns(ui, 22, 63, {{kKey, "(F2)"}, {kLabel, " = Display"}});
  PutRuns(ui, 22, 15,
          {{kKey, HomeKeyText}, {kLabel, CommaText}, {kKey, FatherKeyText}, {kLabel, FatherRestText},
           {kKey, MotherKeyText}, {kLabel, MotherRestText}, {kKey, IdNumberText}});
  ShowQuitKey(ui);
}

void ShowPrintKeys(Ui& ui) {
  PutRuns(ui, 22, 50, {{kKey, "P"}, {kLabel, "rinter"}});
  PutRuns(ui, 23, 50, {{kKey, "D"}, {kLabel, "isk File"}});
}

}  // namespace kithly
