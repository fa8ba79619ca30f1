#pragma once
#include "display/display.h"

namespace kithly {

// Option M: the chosen person's descendants over four generations.
ScreenExit FamilyGroup4Screen(Program& prog, ScreenEntry how, long person);
// Option N: the chosen person with his own spouses and children.
ScreenExit FamilyGroup1Screen(Program& prog, ScreenEntry how, long person);

}  // namespace kithly
