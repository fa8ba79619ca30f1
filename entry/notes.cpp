#include "entry/notes.h"

namespace kithly {
void NotesScreen(Program& prog) { prog.ui.screen.Beep(); }
}  // namespace kithly
