#pragma once
#include "display/display.h"

namespace kithly {

// The family tree screen of option L: the person `person` names with
// parents, grandparents and great-grandparents, as a display screen.
ScreenExit FamilyTreeScreen(Program& prog, ScreenEntry how, long person);

}  // namespace kithly
