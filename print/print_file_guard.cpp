#include "print/print_file_guard.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "store/family_folder.h"
#include "store/family_lock.h"

namespace kithly {
namespace {

// Whether the folder part of a path (before its last slash) is the
// program's folder itself.
bool InProgramFolder(FileSystem& fs, const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return true;
  const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
  FileIdentity here, there;
  return fs.IdentityOf(".", here) == 0 && fs.IdentityOf(folder, there) == 0 && here == there;
}

std::string OwnerText(const Program& prog, const FamilyNameOwner& owner) {
  switch (owner.use) {
    case FamilyNameUse::DriverFile:
      return "it is a driver file";
    case FamilyNameUse::Temporary:
      return "it is a temporary name of a family's files";
    case FamilyNameUse::FamilyFile:
      if (owner.family != prog.store.FamilyName) return "it is one of the files of family " + owner.family;
      break;
    case FamilyNameUse::FamilyList:
    case FamilyNameUse::None:
      break;
  }
  return "it is one of the family's own files";
}

}  // namespace

std::string FileFailureText(int e) {
  if (e == ENOENT) return "its folder does not exist";
  if (e == EACCES || e == EPERM) return "permission denied";
  if (e == EISDIR) return "it is a folder";
  if (e == ENODEV) return "it is not a plain file";
  if (e == ELOOP) return "it is a symbolic link";
  return std::strerror(e);
}

std::optional<std::string> PrintFileRefusal(Program& prog, const std::string& path) {
  FileSystem& fs = prog.platform.files;
  if (path.empty()) return "no file name was given";
  FileKind kind = FileKind::Missing;
  if (int e = fs.KindOf(path, kind)) return FileFailureText(e);
  if (kind != FileKind::Missing && kind != FileKind::Plain) return std::string("it is ") + OddFileKindText(kind);

  std::vector<std::string> names;
  if (int e = fs.ListNames(names)) return FileFailureText(e);
  std::vector<std::string> families = FamiliesOfFolder(fs, prog.errors, names);
  if (!prog.store.FamilyName.empty()) families.push_back(prog.store.FamilyName);

  // A name the folder does not hold yet may still be one a family will take.
  if (InProgramFolder(fs, path)) {
    const size_t slash = path.find_last_of('/');
    const FamilyNameOwner owner = OwnerOfName(families, slash == std::string::npos ? path : path.substr(slash + 1));
    if (owner.use != FamilyNameUse::None) return OwnerText(prog, owner);
  }
  if (kind == FileKind::Missing) return std::nullopt;
  FileIdentity target;
  if (int e = fs.IdentityOf(path, target)) return FileFailureText(e);
  for (const std::string& name : names) {
    const FamilyNameOwner owner = OwnerOfName(families, name);
    FileIdentity id;
    if (owner.use != FamilyNameUse::None && fs.IdentityOf(name, id) == 0 && id == target) return OwnerText(prog, owner);
  }
  return std::nullopt;
}

}  // namespace kithly
