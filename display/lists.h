#pragma once
#include "core/program.h"
#include "store/family_view.h"

namespace kithly {

// Both leave ui.EditValue holding the Esc character or the typed text.
void PersonList(Program& prog);
void MarriageList(Program& prog);

// The letter searches of the lists over the persons index (the counts read
// beforehand). The person list's: the position of the first entry whose
// surname starts with letter; when there is none, the last position probed
// whose initial is below it, or 1. The marriage list's: the first position
// whose surname starts with letter, or 0 when none does.
int PersonListSearch(const FamilyView& family, unsigned char letter);
int MarriageListSearch(const FamilyView& family, unsigned char letter);

}  // namespace kithly
