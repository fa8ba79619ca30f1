#pragma once
// The printed ancestor tree: the four generations of the family tree screen
// as 15 boxes, one below the other, joined by columns of "!".
#include "core/program.h"

namespace kithly {

// Prints the tree of rootId (a number below 1 is person 1) with its heading
// and ends the job. The ancestors are placed afresh from rootId, so the
// screen that prints keeps its own state.
void PrintFamilyTree(Program& prog, int rootId);

}  // namespace kithly
