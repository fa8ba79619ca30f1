#pragma once
// The family list KITHLY.NAM: the names of the folder's families, 15
// characters each, first the family chosen last. The family picker and the
// import keep it through these calls.
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/file_system.h"

namespace kithly {

// The front-of-list rule of every list of names (the family list and the
// families' driver lists): a listed name (its first entry) trades places
// with the first one; a new name is appended and then trades places with it.
std::vector<std::string> ListWithFirst(std::vector<std::string> names, const std::string& title);

// The names of the family list, first the family chosen last; none when
// there is no list.
std::vector<std::string> ReadFamilyList(FileSystem& fs, ErrorSink& errors);

// Puts `title` (15 characters) first in the family list by that rule: a
// locked read, change and write of the list in place, synced before the
// lock goes, so that a name another program adds at the same moment is not
// lost. Makes the list when there is none. 0, or the file error that ended
// the update.
[[nodiscard]] int PutFirstInFamilyList(FileSystem& fs, const std::string& title);

}  // namespace kithly
