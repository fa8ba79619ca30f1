#pragma once
#include <optional>

#include "core/program.h"
#include "store/family_view.h"

namespace kithly {

// Both give the number typed (the leading number of the typed line), or none
// when the user left with Esc.
std::optional<long> PersonList(Program& prog);
std::optional<long> MarriageList(Program& prog);

// The letter searches of the lists over the persons index (the counts read
// beforehand). The person list's: the position of the first entry whose
// surname starts with letter; when there is none, the last position probed
// whose initial is below it, or 1. The marriage list's: the first position
// whose surname starts with letter, or 0 when none does.
int PersonListSearch(const FamilyView& family, unsigned char letter);
int MarriageListSearch(const FamilyView& family, unsigned char letter);

}  // namespace kithly
