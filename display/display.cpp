#include "display/display.h"

#include <optional>
#include <vector>

#include "display/family_group.h"
#include "display/family_tree.h"
#include "store/store.h"
#include "ui/menus.h"
#include "ui/numbers.h"
#include "ui/screen_primitives.h"

namespace kithly {

namespace {

// Where the DISPLAY DATA box stands.
constexpr ScreenWindowRect kDisplayDataBox{8, 14, 25, 55};

// The jump bookkeeping before running the target screen: it shows the home
// person, who is also the person the screen that jumped shows again.
long PrepareJump(Program& prog) {
  prog.display.ReturnPerson = prog.ui.HomePerson;
  return prog.ui.HomePerson;
}

// The keys of the DISPLAY DATA pop-up: Esc closes it, F2 does nothing, a
// screen's letter opens that screen.
enum class PopupKey { Close, Ignore, Choose };
constexpr KeyBinding<PopupKey> kPopupKeys[] = {
    {key::Esc, PopupKey::Close}, {key::F2, PopupKey::Ignore}, {'K', PopupKey::Choose},
    {'L', PopupKey::Choose},     {'M', PopupKey::Choose},     {'N', PopupKey::Choose},
};

}  // namespace

DisplayScreen DisplayScreenFor(char target) {
  switch (target) {
    case 'K':
      return PersonBrowserScreen;
    case 'L':
      return FamilyTreeScreen;
    case 'M':
      return FamilyGroup4Screen;
    case 'N':
      return FamilyGroup1Screen;
    default:
      return nullptr;
  }
}

void RunDisplayScreens(Program& prog, char first, long person) {
  if (!DisplayScreenAvailable(first)) {
    prog.ui.screen.Beep();
    return;
  }
  std::vector<char> onView{first};
  ScreenEntry how = ScreenEntry::Start;
  while (!onView.empty()) {
    ScreenExit exit = DisplayScreenFor(onView.back())(prog, how, person);
    if (exit.jumpTo == 0) {
      onView.pop_back();
      person = prog.display.ReturnPerson;
    } else if (DisplayScreenAvailable(exit.jumpTo)) {
      person = PrepareJump(prog);
      onView.push_back(exit.jumpTo);
      how = ScreenEntry::Start;
      continue;
    } else {
      // A jump to a missing screen comes straight back.
      person = PrepareJump(prog);
      prog.ui.screen.Beep();
    }
    how = ScreenEntry::Resume;
  }
}

void BrowsePerson(Program& prog, long person) { RunDisplayScreens(prog, 'K', person); }

bool JumpToScreen(Program& prog, char target) {
  if (!DisplayScreenAvailable(target)) {
    prog.ui.screen.Beep();
    return false;
  }
  RunDisplayScreens(prog, target, PrepareJump(prog));
  return true;
}

char DisplayDataChoice(Program& prog) {
  Ui& ui = prog.ui;
  ui.ScreenWindow = kDisplayDataBox;
  SaveWindow(ui);
  DrawDisplayDataGroup(ui);
  for (;;) {
    const KeyCode k = WaitKey(ui);
    const std::optional<PopupKey> action = ActionOf(kPopupKeys, k);
    if (!action) {
      ui.screen.Beep();
      continue;
    }
    if (*action == PopupKey::Ignore) continue;
    const char target = static_cast<char>(FoldCase(k));
    if (*action == PopupKey::Choose && DisplayScreenAvailable(target)) {
      ui.Saved = SavedWindow{};
      return target;
    }
    // Esc, or a screen that is not there (after a beep): the screen as it was.
    if (*action == PopupKey::Choose) ui.screen.Beep();
    RestoreWindow(ui);
    return 0;
  }
}

DisplayCommand ReadDisplayCommand(Program& prog, std::span<const CommandKeys> keys, const CommandContext& at) {
  for (;;) {
    const CommandChoice c = ReadCommand(prog.ui, keys, at);
    if (c.command == Command::DisplayData) {
      if (char target = DisplayDataChoice(prog); target != 0) return {c, target};
      continue;
    }
    const char target = JumpTarget(c.command);
    if (target == 0) return {c};
    if (DisplayScreenAvailable(target)) return {c, target};
    prog.ui.screen.Beep();
  }
}

bool DisplayDataPopup(Program& prog) {
  char target = DisplayDataChoice(prog);
  return target != 0 && JumpToScreen(prog, target);
}

}  // namespace kithly
