#pragma once
#include "core/program.h"

namespace kithly {

// The marriage and divorce entry screen: ui.EditValue is "A" to add a
// marriage or a marriage number as text.
void MarriageEntryScreen(Program& prog);

}  // namespace kithly
