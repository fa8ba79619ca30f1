#pragma once
#include "display/display.h"

namespace kithly {

// The family tree screen of option L: the person in ui.EditValue with
// parents, grandparents and great-grandparents, as a display screen.
ScreenExit FamilyTreeScreen(Program& prog, ScreenEntry how);

}  // namespace kithly
