/*
 * Draws the main menu's boxes and the numbered progress box. A box is placed by ui.ScreenWindow:
 * the window is set first, DrawMenuBox paints shadow, fill and frame from it, and the texts are
 * then written over the fill. The window stays set to the last box drawn.
 */
#include "ui/menus.h"

#include <string>
#include <vector>

#include "ui/screen_primitives.h"

namespace kithly {

const std::array<std::string, 4> ProgressMessage{
    "",
    " Making Personal Index  #1",
    " Making Children Index  #2",
    " Making Lot Index  #3",
};

const std::array<std::string, 27> MenuItemText{
    "",
    " A - Change Family",
    " B - Record Counts",
    " C -",
    " D -",
    " E - ADD Persons",
    " F - UPDATE Persons",
    " G - ADD Marriages",
    " H - UPDATE Marriages",
    " I - UPDATE Notes",
    " J -",
    " K - Persons",
    " L - Family Tree",
    " M - Family Group 4",
    " N - Family Group 1",
    " O -",
    " P - Print Report",
    " Q - Make Driver",
    " R -",
    " S - Create 2 Files",
    " T -",
    " U -",
    " V -",
    " W -",
    " X - Record Status Update",
    " Y -",
    " Z - Print Index IXC",
};

// The second line of V takes index 23, so from W on the index is one more than the letter's place:
// W is the 23rd letter but stands at 24.
const std::array<std::string, 28> PrintMenuItemText{
    "",
    " A -",
    " B -",
    " C -",
    " D -",
    " E -",
    " F -",
    " G -",
    " H -",
    " I -",
    " J -",
    " K -",
    " L -",
    " M -",
    " N -",
    " O -",
    " P - Persons",
    " Q - Deaths",
    " R - Marriages",
    " S - Children",
    " T - Divorces",
    " U - Notes",
    " V - Person + Marriages",
    "     + Children + Notes",
    " W - List of Persons",
    " X -",
    " Y - List Marriages",
    " Z -",
};

namespace {

constexpr int kBoxText = 15;

// The window's height has to match the items: they start at Top + 2 and the frame is at Bottom, so
// the three items of SYSTEM DATA fill rows 4 to 6 of a box from 2 to 7.
struct MenuGroup {
  ScreenWindowRect window;
  int background;
  const char* title;
  std::vector<int> items;  // MenuItemText entries
};

const MenuGroup& SystemGroup() {
  static const MenuGroup g{{2, 7, 5, 30}, 12, "SYSTEM DATA", {1, 2, 19}};
  return g;
}
const MenuGroup& AddUpdateGroup() {
  static const MenuGroup g{{13, 20, 5, 30}, 2, "ADD/UPDATE DATA", {5, 6, 7, 8, 9}};
  return g;
}
const MenuGroup& DisplayGroup() {
  static const MenuGroup g{{2, 8, 45, 75}, 1, "DISPLAY DATA", {11, 12, 13, 14}};
  return g;
}
const MenuGroup& PrintGroup() {
  static const MenuGroup g{{13, 17, 45, 75}, 5, "PRINT INFORMATION", {16, 17}};
  return g;
}

// The box, its title and its option lines on the current ScreenWindow.
void DrawGroupAtWindow(Ui& ui, const MenuGroup& g) {
  DrawMenuBox(ui, g.background);
  const auto& w = ui.ScreenWindow;
  ui.screen.SetForeground(kBoxText);
  ui.screen.Write(w.Top + 1, w.Left + 7, g.title);
  int row = w.Top + 2;
  for (int item : g.items) ui.screen.Write(row++, w.Left + 2, MenuItemText[item]);
  ui.screen.SetBackground(0);
}

}  // namespace

// The shadow goes first, one row down and two columns right, so that the box covers all but its
// edge. For {2, 7, 5, 30} it takes rows 3 to 8, columns 7 to 32. The background stays set for the
// caller's text.
void DrawMenuBox(Ui& ui, int background) {
  const auto& w = ui.ScreenWindow;
  Screen& s = ui.screen;
  s.SetBackground(0);
  const int shadowWidth = w.Right - w.Left + 1;
  if (shadowWidth > 0) {
    const std::string shadow(shadowWidth, ' ');
    for (int r = w.Top + 1; r <= w.Bottom + 1; ++r) s.Write(r, w.Left + 2, shadow);
  }
  s.SetBackground(background);
  const int fillWidth = w.Right - w.Left;
  if (fillWidth > 0) {
    const std::string fill(fillWidth, ' ');
    for (int r = w.Top; r <= w.Bottom; ++r) s.Write(r, w.Left, fill);
  }
  s.SetForeground(kBoxText);
  DrawDoubleFrameLines(ui);
}

void DrawMainMenu(Ui& ui) {
  ClearScreenFramed(ui);
  for (const MenuGroup* g : {&SystemGroup(), &AddUpdateGroup(), &DisplayGroup(), &PrintGroup()}) {
    ui.ScreenWindow = g->window;
    DrawGroupAtWindow(ui, *g);
  }
}

// Draws at the window the caller has set, not at the group's own.
void DrawDisplayDataGroup(Ui& ui) { DrawGroupAtWindow(ui, DisplayGroup()); }

void ShowProgressBox(Ui& ui, int n) {
  int top = n + 2;
  // From 17 on the box starts again at the top: 17 gives row 1, not 19.
  if (top > 18) top = n - 16;
  int left = n + 2;
  if (n == 35) {
    top = 15;
    left = 35;
  }
  ui.ScreenWindow = {top, top + 2, left, left + 35};
  ui.screen.SetBackground(0);
  DrawMenuBox(ui, 12);
  ui.screen.SetForeground(kBoxText);
  // Other numbers draw the box without a message.
  if (n >= 1 && n < static_cast<int>(ProgressMessage.size()))
    ui.screen.Write(top + 1, left + 5, ProgressMessage[n]);
}

}  // namespace kithly
