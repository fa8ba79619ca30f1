#pragma once
#include "core/program.h"
#include "ui/command_prompt.h"

namespace kithly {

// The person entry screen, opening with a new person or the person a number
// names. Returns on Esc at its command prompt.
void PersonEntryScreen(Program& prog, RecordStart start);

}  // namespace kithly
