#pragma once
#include "core/program.h"

namespace kithly {

// The check listing of the children index on the printer: one line of
// numbers per entry, in index order, until the end or a key.
void PrintChildIndexListing(Program& prog);

}  // namespace kithly
