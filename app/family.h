#pragma once
#include "core/program.h"

namespace kithly {

// Opens the family named by store.FamilyName and reads its sort, counts and
// settings records; the settings header is rewritten with blanks.
void OpenFamily(Program& prog);
// Leaving a family: rebuilds the children index when it is out of date,
// then closes the files and lets the family's lock go. While backups are
// kept (Shell::BackupDir), a family whose files changed since it was opened
// is backed up there first, under the lock, keeping its last ten backups.
void CloseFamily(Program& prog);

}  // namespace kithly
