#include <cstdint>
#include <optional>

#include "display/display.h"
#include "display/lists.h"
#include "entry/marriage_entry.h"
#include "entry/notes.h"
#include "entry/person_entry.h"
#include "ui/heading.h"
#include "ui/menus.h"
#include "ui/numbers.h"

namespace kithly {

namespace {

// Main-menu options that come through here, by their MenuMode.
constexpr int16_t kUpdatePersons = MenuModeOf('F');
constexpr int16_t kUpdateMarriages = MenuModeOf('H');
constexpr int16_t kUpdateNotes = MenuModeOf('I');
constexpr int16_t kFirstDisplay = MenuModeOf('K');  // L, M and N follow
constexpr int16_t kLastDisplay = MenuModeOf('N');

void RunOptionScreen(Program& prog, int16_t option, long chosen) {
  switch (option) {
    case kUpdatePersons:
      PersonEntryScreen(prog, RecordStart::Number(chosen));
      return;
    case kUpdateMarriages:
      MarriageEntryScreen(prog, RecordStart::Number(chosen));
      return;
    case kUpdateNotes:
      NotesScreen(prog, chosen);
      return;
    default:
      break;
  }
  if (option >= kFirstDisplay && option <= kLastDisplay) {
    RunDisplayScreens(prog, OptionLetterOf(option), chosen);
  } else {
    prog.ui.screen.Beep();
  }
}

}  // namespace

void RunDisplayOption(Program& prog) {
  Ui& ui = prog.ui;
  const int16_t option = ui.MenuMode;
  for (;;) {
    // The screens run below head themselves with their own option.
    ui.MenuMode = option;
    DrawOptionHeader(ui);
    std::optional<long> chosen;
    if (option == kUpdateMarriages) {
      chosen = MarriageList(prog);
    } else {
      chosen = PersonList(prog);
      // The screens run from here, and those after them, find the person
      // the list or a browser before it read last as the current person.
      DisplayState& d = prog.display;
      if (d.CurrentPersonNew) SetCurrentPerson(prog.store, d.CurrentPerson, d.CurrentDeath);
      d.CurrentPersonNew = false;
    }
    if (!chosen || *chosen == 0) return;
    // No record number lies beyond the file limit.
    if (*chosen > MaxRecordsPerFile) continue;
    ui.HomePerson = ClampToInt16(*chosen);
    RunOptionScreen(prog, option, *chosen);
  }
}

}  // namespace kithly
