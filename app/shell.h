#pragma once
#include <string>

#include "core/program.h"
#include "store/family_lock.h"

namespace kithly {

// From the title screen to the exit screen.
void RunProgram(Program& prog);

void TitleScreen(Program& prog);
void ExitScreen(Program& prog);
// False when the user left with Esc (or the list is not a plain file); true
// with store.FamilyName and ui.FamilyTitle set, FamilyName empty for an
// all-blank name.
bool PickFamily(Program& prog);
void MainMenuLoop(Program& prog);
// Option S.
void CreateTwoFiles(Program& prog);
// The minus key.
void MemoryReport(Program& prog);

// The closing line of the title and exit screens.
extern const std::string PressAnyKeyText;

}  // namespace kithly
