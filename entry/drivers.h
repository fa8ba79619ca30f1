#pragma once
#include "core/program.h"

namespace kithly {

// The driver screen: the choice of a driver from the family's driver list
// (or a new name), then the editing of its purpose and its entries.
void MakeDriverScreen(Program& prog);

// The driver-name picker over the family's driver list. The name chosen is
// put first in the list (a blank name is never recorded) and becomes
// prog.selection.DriverName; prog.selection.Purpose is blanked. False when
// Esc ended the choice (the name is taken all the same), true on Enter.
bool PickDriver(Program& prog);

}  // namespace kithly
