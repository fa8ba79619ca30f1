#pragma once
#include "store/store.h"

namespace kithly {

// The children index (.IXC): each person's children, marriages and
// divorces, grouped by person and in date order within a group; rebuilt
// whole when it may be out of date.

// Rebuilds .IXC, repairs person links beyond PersonCount, sets every
// FirstChildEntry and ChildIndexCount. Keeps at most 65535 entries
// (Store::ChildIndexCut tells when entries were left out). Uses the
// in-memory counts, then reads and writes the counts record. The new .IXC
// is written under another name and put in the place of the old one when
// whole; the files the build changed are synced before it returns. Afterwards
// s.Person holds the last person given a FirstChildEntry (the person whose
// group comes last), or the last person when there is no group.
void BuildChildIndex(Store& s);

}  // namespace kithly
