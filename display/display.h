#pragma once
#include "app/program.h"

namespace kithly {

// Options F, H, I, K, L, M and N: list, choose, run the option's screen.
void RunDisplayOption(Program& prog);
// The person screen of option K, for the number in ui.EditValue.
void BrowsePerson(Program& prog);
// Opens display screen target ('K', 'L', 'M' or 'N') for the home person
// and comes back; returns false (after a beep) when that screen is not there.
bool JumpToScreen(Program& prog, char target);
// The DISPLAY DATA pop-up; returns true when a jump was made (the caller
// redraws), false after Esc (the saved area is back).
bool DisplayDataPopup(Program& prog);

}  // namespace kithly
