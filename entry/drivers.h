#pragma once
#include "core/program.h"

namespace kithly {

// The driver screen: the choice of a driver from the family's driver list
// (or a new name), then the editing of its purpose and its entries.
void MakeDriverScreen(Program& prog);

// The driver-name picker over the family's driver list. The name in the
// field when Enter or Esc ends the choice, also a blank one, is put first in
// the list and becomes prog.selection.DriverName; prog.selection.Purpose is
// blanked. False when Esc ended the choice (the name is taken all the same),
// true on Enter. A list that is not a plain file is told of and left
// unread: false, with a blank name.
bool PickDriver(Program& prog);

}  // namespace kithly
