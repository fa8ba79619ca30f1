#include "entry/marriage_entry.h"

namespace kithly {
void MarriageEntryScreen(Program& prog) { prog.ui.screen.Beep(); }
void ShowFinishEditKeys(Program&) {}
}  // namespace kithly
