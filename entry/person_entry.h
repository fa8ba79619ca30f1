#pragma once
#include "core/program.h"

namespace kithly {

// The person entry screen: ui.EditValue is "A" to add a person or a person
// number as text. Returns on Esc at its command prompt.
void PersonEntryScreen(Program& prog);

}  // namespace kithly
