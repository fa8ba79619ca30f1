#include "app/counts_screens.h"

namespace kithly {
void RecordCountsScreen(Program& prog) { prog.ui.screen.Beep(); }
void RecordStatusUpdate(Program& prog) { prog.ui.screen.Beep(); }
}  // namespace kithly
