#include "entry/person_entry.h"

namespace kithly {
void PersonEntryScreen(Program& prog) { prog.ui.screen.Beep(); }
void AppendPerson(Program&) {}
void DeletePerson(Program&) {}
}  // namespace kithly
