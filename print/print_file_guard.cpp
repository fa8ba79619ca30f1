/*
 * Turns a path into the reason it may not take printed output, or into no value when nothing
 * speaks against it. PrintFileRefusal rejects an empty name first, then OutputPathProblem checks
 * what kind of file is there before it asks whose name the path is. The first obstacle found is
 * the one reported, and OwnerText words an owner.
 */
#include "print/print_file_guard.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "store/family_folder.h"
#include "store/family_lock.h"

namespace kithly {
namespace {

std::string OwnerText(const Program& prog, const FamilyNameOwner& owner) {
  switch (owner.use) {
    case FamilyNameUse::DriverFile:
      return "it is a driver file";
    case FamilyNameUse::Temporary:
      return "it is a temporary name of a family's files";
    case FamilyNameUse::FamilyFile:
      // The open family's own file breaks out to the shared wording below, so a family is named
      // only when it differs from FamilyName.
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

std::optional<std::string> OutputPathProblem(FileSystem& fs, ErrorSink& errors, const std::string& path,
                                             const std::string& openFamily, FamilyNameOwner& owner) {
  FileKind kind = FileKind::Missing;
  if (int e = fs.KindOf(path, kind)) return FileFailureText(e);
  if (kind != FileKind::Missing && kind != FileKind::Plain) return std::string("it is ") + OddFileKindText(kind);
  if (int e = OwnerOfPath(fs, errors, path, openFamily, owner)) return FileFailureText(e);
  return std::nullopt;
}

std::optional<std::string> PrintFileRefusal(Program& prog, const std::string& path) {
  if (path.empty()) return "no file name was given";
  FamilyNameOwner owner;
  if (auto problem = OutputPathProblem(prog.platform.files, prog.errors, path, prog.store.FamilyName, owner))
    return problem;
  // The owner is looked at only after OutputPathProblem returned nothing, since its earlier exits
  // leave it unfilled.
  if (owner.use != FamilyNameUse::None) return OwnerText(prog, owner);
  return std::nullopt;
}

}  // namespace kithly
