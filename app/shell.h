#pragma once
#include <string>

#include "core/program.h"
#include "store/family_lock.h"

namespace kithly {

// From the title screen to the exit screen.
void RunProgram(Program& prog);

void TitleScreen(Program& prog);
void ExitScreen(Program& prog);
// Returns with ui.NavCode "D00" on Esc, else store.FamilyName and
// ui.FamilyTitle set.
void PickFamily(Program& prog);
void MainMenuLoop(Program& prog);
// Option S.
void CreateTwoFiles(Program& prog);
// The minus key.
void MemoryReport(Program& prog);

// The closing line of the title and exit screens.
extern const std::string PressAnyKeyText;

}  // namespace kithly
