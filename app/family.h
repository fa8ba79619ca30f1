#pragma once
#include "core/program.h"

namespace kithly {

// Opens the family named by store.FamilyName and reads its sort, counts and
// settings records; the settings header is rewritten with blanks.
void OpenFamily(Program& prog);
// Reads record 1 of .SRT, sets ChildIndexCurrent (and with personIndexToo
// PersonIndexCurrent) to `current`, writes it and syncs it. A rebuild is
// framed by a write of 0 before it changes anything and of 1 once its files
// are in place, so that a rebuild cut short leaves the indexes marked out of
// date.
void WriteIndexFlags(Store& s, int16_t current, bool personIndexToo);
// Builds the children index and, when it had to stop at 65535 entries,
// says so and waits for a key.
void RebuildChildIndex(Program& prog);
// Leaving a family: rebuilds the children index when it is out of date,
// then closes the files and lets the family's lock go.
void CloseFamily(Program& prog);

}  // namespace kithly
