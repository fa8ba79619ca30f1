#pragma once
#include "core/program.h"

namespace kithly {

// Both leave ui.EditValue holding the Esc character or the typed text.
void PersonList(Program& prog);
void MarriageList(Program& prog);

}  // namespace kithly
