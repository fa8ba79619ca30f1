#pragma once
#include "app/program.h"

namespace kithly {

// The notes screen for the person number in ui.EditValue.
void NotesScreen(Program& prog);

}  // namespace kithly
