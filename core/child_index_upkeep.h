#pragma once
// Keeping the children index current for the code that reads it. While
// ChildIndexCurrent is 0 the index and every person's FirstChildEntry may
// be out of date, so nothing may read them before a rebuild.
#include "core/program.h"

namespace kithly {

// Builds the children index and, when it had to stop at 65535 entries,
// says so and waits for a key.
void RebuildChildIndex(Program& prog);

// When ChildIndexCurrent is 0 in memory: shows progress box 2, writes the
// flag 0, rebuilds the children index and writes the flag 1 once the
// rebuilt files are in place, so that a rebuild cut short leaves the index
// marked out of date. The box stays on the screen. Nothing when the flag
// is 1.
void RebuildOutOfDateChildIndex(Program& prog);

// What every reader of the children index (the entries or any person's
// FirstChildEntry) calls before its first read: the rebuild above when the
// index is out of date, with the screen, its window and its colours as they
// were before afterwards (and the screen shown so), so the reader goes on
// from its own screen.
void UseCurrentChildIndex(Program& prog);

}  // namespace kithly
