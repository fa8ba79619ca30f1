#include "display/lists.h"

namespace kithly {
void PersonList(Program& prog) { prog.ui.EditValue = "\x1b"; }
void MarriageList(Program& prog) { prog.ui.EditValue = "\x1b"; }
}  // namespace kithly
