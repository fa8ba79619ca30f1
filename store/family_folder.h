#pragma once
// Which names of the folder belong to its families, for the guards that
// keep other output (printing into a file) off them.
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/file_system.h"

namespace kithly {

// The families of the folder: the base of every name of the family list
// and of every counts file among the folder's names.
std::vector<std::string> FamiliesOfFolder(FileSystem& fs, ErrorSink& errors, const std::vector<std::string>& folderNames);

// What a name in the folder is to its families.
enum class FamilyNameUse {
  None,
  FamilyList,  // KITHLY.NAM
  FamilyFile,  // one of a family's ten files or its lock file
  DriverFile,  // a driver file or a family's driver list: any NAME.DRI
  Temporary,   // a name a save or an index rebuild writes before it renames
};
struct FamilyNameOwner {
  FamilyNameUse use = FamilyNameUse::None;
  std::string family;  // the family of a FamilyFile, as `families` names it
};

// The use of a file name of the folder (no folder part), compared without
// regard to case, since one file may be named in any case on a folder that
// does not tell cases apart. The working names NAME.import.* and
// NAME.IXP.NEW / NAME.IXC.NEW are taken for any name a family could have,
// since an import makes them before its family is of the folder.
FamilyNameOwner OwnerOfName(const std::vector<std::string>& families, const std::string& fileName);

// What a path, as fs takes it, is to the families of fs's folder (with
// `openFamily` among them when not empty): a name the folder holds for a
// family, however the path reaches it (in any case, through ./, folders,
// links or hard links), or a name of the folder a family's file would take.
// 0 or the error of looking; `owner` is None for any other path.
[[nodiscard]] int OwnerOfPath(FileSystem& fs, ErrorSink& errors, const std::string& path, const std::string& openFamily,
                              FamilyNameOwner& owner);

}  // namespace kithly
