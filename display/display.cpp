#include "display/display.h"

namespace kithly {
void RunDisplayOption(Program& prog) { prog.ui.screen.Beep(); }
void BrowsePerson(Program&) {}
bool JumpToScreen(Program& prog, char) { prog.ui.screen.Beep(); return false; }
bool DisplayDataPopup(Program&) { return false; }
}  // namespace kithly
