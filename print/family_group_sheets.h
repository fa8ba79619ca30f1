#pragma once
// The printed family group sheets of the family group screens. Both read the
// counts, print the whole sheet through a print job of their own (to the
// printer, or to the disk file chosen for it) and end it; they leave the
// screen and the shared record buffers alone. rootId lies within 1 and
// PersonCount.
#include "core/program.h"

namespace kithly {

// "Family Group 4 of " the root: the root and, indented by generation, every
// spouse and child down to the great-grandchildren, each with birth, death
// and burial.
void PrintFamilyGroup4(Program& prog, int rootId);
// "Family Group 1 of " the root: the root with parents, then a section for
// each spouse and each child of the root.
void PrintFamilyGroup1(Program& prog, int rootId);

}  // namespace kithly
