#pragma once
#include "core/program.h"

namespace kithly {

// Option B: record counts and the page-break setting.
void RecordCountsScreen(Program& prog);
// Option X: the hand correction of the record counts.
void RecordStatusUpdate(Program& prog);

}  // namespace kithly
