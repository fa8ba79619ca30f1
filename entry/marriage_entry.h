#pragma once
#include "core/program.h"
#include "ui/command_prompt.h"

namespace kithly {

// The marriage and divorce entry screen, opening with a new marriage or the
// marriage a number names.
void MarriageEntryScreen(Program& prog, RecordStart start);

}  // namespace kithly
