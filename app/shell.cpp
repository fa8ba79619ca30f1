// The program's spine: start-up, the main menu loop and its options, the
// way out.
#include <optional>

#include "app/counts_screens.h"
#include "app/family.h"
#include "app/shell.h"
#include "core/child_index_upkeep.h"
#include "display/display.h"
#include "entry/drivers.h"
#include "entry/marriage_entry.h"
#include "entry/person_entry.h"
#include "print/child_index_listing.h"
#include "print/reports.h"
#include "store/family_ops.h"
#include "store/person_index.h"
#include "ui/field_editor.h"
#include "ui/key_table.h"
#include "ui/legends.h"
#include "ui/menus.h"
#include "ui/screen_primitives.h"

namespace kithly {
namespace {

const std::string kMenuPrompt = "Press option wanted - ESC = Quit";

// Start-up steps from the choice of a family to an open family. False when
// the user left the picker; the exit screen has then been shown.
bool PickAndOpenFamily(Program& prog) {
  if (!PickFamily(prog) || prog.store.FamilyName.empty()) {
    ExitScreen(prog);
    return false;
  }
  OpenFamily(prog);
  return true;
}

// What the menu does after an option.
enum class After { Redraw, NextKey, Leave };

After ChangeFamily(Program& prog) {
  CloseFamily(prog);
  return PickAndOpenFamily(prog) ? After::Redraw : After::Leave;
}

After Quit(Program& prog) {
  CloseFamily(prog);
  ExitScreen(prog);
  return After::Leave;
}

After AddPersons(Program& prog) {
  PersonEntryScreen(prog, RecordStart::Add());
  return After::Redraw;
}

After AddMarriages(Program& prog) {
  MarriageEntryScreen(prog, RecordStart::Add());
  return After::Redraw;
}

template <void (*Run)(Program&)>
After RunAndRedraw(Program& prog) {
  Run(prog);
  return After::Redraw;
}

After PrintMemoryReport(Program& prog) {
  MemoryReport(prog);
  return After::NextKey;
}

// One main-menu option: the MenuMode it stores (0 leaves MenuMode as it is)
// and what runs.
struct MenuOption {
  int16_t mode;
  After (*run)(Program&);
};

// An option that stores its letter's MenuMode.
constexpr KeyBinding<MenuOption> Option(char letter, After (*run)(Program&)) {
  return {letter, {MenuModeOf(letter), run}};
}

constexpr KeyBinding<MenuOption> kMenuOptions[] = {
    {key::Esc, {0, Quit}},
    Option('A', ChangeFamily),
    Option('B', RunAndRedraw<RecordCountsScreen>),
    Option('E', AddPersons),
    Option('F', RunAndRedraw<RunDisplayOption>),
    Option('G', AddMarriages),
    Option('H', RunAndRedraw<RunDisplayOption>),
    Option('I', RunAndRedraw<RunDisplayOption>),
    Option('K', RunAndRedraw<RunDisplayOption>),
    Option('L', RunAndRedraw<RunDisplayOption>),
    Option('M', RunAndRedraw<RunDisplayOption>),
    Option('N', RunAndRedraw<RunDisplayOption>),
    Option('P', RunAndRedraw<RunReports>),
    Option('Q', RunAndRedraw<MakeDriverScreen>),
    {'S', {0, RunAndRedraw<CreateTwoFiles>}},
    Option('X', RunAndRedraw<RecordStatusUpdate>),
    Option('Z', RunAndRedraw<PrintChildIndexListing>),
    {'-', {0, PrintMemoryReport}},
};

void DrawMenuScreen(Ui& ui) {
  DrawMainMenu(ui);
  ui.screen.SetColours(0, 15);
  ui.screen.Write(23, 3, kMenuPrompt);
  ui.screen.SetBackground(0);
}

}  // namespace

void RunProgram(Program& prog) {
  TitleScreen(prog);
  if (!PickAndOpenFamily(prog)) return;
  MainMenuLoop(prog);
}

void MainMenuLoop(Program& prog) {
  for (;;) {
    DrawMenuScreen(prog.ui);
    After after = After::NextKey;
    while (after == After::NextKey) {
      const std::optional<MenuOption> option = ActionOf(kMenuOptions, WaitKey(prog.ui));
      if (!option) {
        prog.ui.screen.Beep();
        continue;
      }
      if (option->mode != 0) prog.ui.MenuMode = option->mode;
      after = option->run(prog);
    }
    if (after == After::Leave) return;
  }
}

void CreateTwoFiles(Program& prog) {
  Ui& ui = prog.ui;
  Store& s = prog.store;
  ClearScreenFramed(ui);
  ShowProgressBox(ui, 1);
  ui.screen.Present();
  WriteIndexFlags(s, 0, true);
  BuildPersonIndex(s);
  ShowProgressBox(ui, 2);
  ui.screen.Present();
  RebuildChildIndex(prog);
  WriteIndexFlags(s, 1, true);
  ui.screen.Beep();
}

}  // namespace kithly
