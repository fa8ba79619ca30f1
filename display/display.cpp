#include "display/display.h"

#include <vector>

#include "store/store.h"
#include "ui/menus.h"
#include "ui/numbers.h"
#include "ui/screen_primitives.h"

namespace kithly {

namespace {

// Where the DISPLAY DATA box stands.
constexpr ScreenWindowRect kDisplayDataBox{8, 14, 25, 55};

// The jump bookkeeping on both sides of running the target screen.
void PrepareJump(Program& prog) {
  prog.ui.EditValue = BareNumber(prog.ui.HomePerson);
  prog.display.ReturnPerson = prog.ui.HomePerson;
}
void FinishJump(Program& prog) { prog.ui.EditValue = BareNumber(prog.display.ReturnPerson); }

}  // namespace

DisplayScreen DisplayScreenFor(char target) {
  switch (target) {
    case 'K':
      return PersonBrowserScreen;
    default:
      // The tree (L) and the family group screens (M, N) are not here yet.
      return nullptr;
  }
}

void RunDisplayScreens(Program& prog, char first) {
  if (!DisplayScreenAvailable(first)) {
    prog.ui.screen.Beep();
    return;
  }
  std::vector<char> onView{first};
  ScreenEntry how = ScreenEntry::Start;
  while (!onView.empty()) {
    ScreenExit exit = DisplayScreenFor(onView.back())(prog, how);
    if (exit.jumpTo == 0) {
      onView.pop_back();
      if (!onView.empty()) FinishJump(prog);
    } else if (DisplayScreenAvailable(exit.jumpTo)) {
      PrepareJump(prog);
      onView.push_back(exit.jumpTo);
      how = ScreenEntry::Start;
      continue;
    } else {
      // A jump to a missing screen comes straight back.
      PrepareJump(prog);
      prog.ui.screen.Beep();
      FinishJump(prog);
    }
    how = ScreenEntry::Resume;
  }
}

void BrowsePerson(Program& prog) { RunDisplayScreens(prog, 'K'); }

bool JumpToScreen(Program& prog, char target) {
  if (!DisplayScreenAvailable(target)) {
    prog.ui.screen.Beep();
    return false;
  }
  PrepareJump(prog);
  RunDisplayScreens(prog, target);
  FinishJump(prog);
  return true;
}

char DisplayDataChoice(Program& prog) {
  Ui& ui = prog.ui;
  ui.ScreenWindow = kDisplayDataBox;
  SaveWindow(ui);
  DrawDisplayDataGroup(ui);
  for (;;) {
    KeyCode k = WaitKey(ui);
    if (k == key::Esc) {
      RestoreWindow(ui);
      return 0;
    }
    if (k == key::F2) continue;
    char c = IsExtended(k) ? 0 : static_cast<char>(k);
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == 'K' || c == 'L' || c == 'M' || c == 'N') {
      if (DisplayScreenAvailable(c)) {
        ui.Saved = SavedWindow{};
        return c;
      }
      ui.screen.Beep();
      RestoreWindow(ui);
      return 0;
    }
    ui.screen.Beep();
  }
}

bool DisplayDataPopup(Program& prog) {
  char target = DisplayDataChoice(prog);
  return target != 0 && JumpToScreen(prog, target);
}

}  // namespace kithly
