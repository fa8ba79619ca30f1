#pragma once
// What a path typed for printed output must not be.
#include <optional>
#include <string>

#include "core/program.h"
#include "store/family_folder.h"

namespace kithly {

// Why the path may not take printer output, or nothing when it may: only a
// plain file or a missing one, and never a file of any family of the folder
// (its ten files and its lock file), a name a save or an index rebuild
// works under, the family list or a driver file. A name in the folder is
// refused without regard to case, and an existing file by its identity,
// however the path reaches it (./, folders, links to folders, hard links).
std::optional<std::string> PrintFileRefusal(Program& prog, const std::string& path);

// The first look at a path output is to be written as: the reason when it
// is neither a plain file nor missing, or cannot be looked at; otherwise
// nothing, and `owner` tells which family's name the path is, if any
// (openFamily's own files counting as its).
std::optional<std::string> OutputPathProblem(FileSystem& fs, ErrorSink& errors, const std::string& path,
                                             const std::string& openFamily, FamilyNameOwner& owner);

// The reason, for the user, that a file-system error gives.
std::string FileFailureText(int e);

}  // namespace kithly
