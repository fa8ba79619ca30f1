#pragma once
// What a path typed for printed output must not be.
#include <optional>
#include <string>

#include "core/program.h"

namespace kithly {

// Why the path may not take printer output, or nothing when it may: only a
// plain file or a missing one, and never a file of any family of the folder
// (its ten files and its lock file), a name a save or an index rebuild
// works under, the family list or a driver file. A name in the folder is
// refused without regard to case, and an existing file by its identity,
// however the path reaches it (./, folders, links to folders, hard links).
std::optional<std::string> PrintFileRefusal(Program& prog, const std::string& path);

// The reason, for the user, that a file-system error gives.
std::string FileFailureText(int e);

}  // namespace kithly
