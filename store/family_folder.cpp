/*
 * Decides whether a file name or path belongs to a family. OwnerOfPath lists the folder once, has
 * FamiliesOfFolder gather the family bases from that listing and the family list, and passes names
 * to OwnerOfName, which judges by text alone. Where the text gives no owner, file identities are
 * compared, so a link under another name is still recognised. No state is kept between calls.
 */
#include "store/family_folder.h"

#include <algorithm>

#include "store/family_list.h"
#include "store/family_lock.h"
#include "store/file_names.h"

namespace kithly {
namespace {

// Changes only a to z, whatever the locale; other bytes stay, so the length and the position of a
// dot are the same in the result.
std::string UpperAscii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

bool SameUpper(const std::string& a, const std::string& b) { return UpperAscii(a) == UpperAscii(b); }

// A base a family's files could have: what the family picker and the import
// take as a family's file name.
bool CouldBeAFamily(const std::string& base) { return !base.empty() && IsSafeFamilyName(base); }

// Whether the folder part of a path (before its last slash) is the
// program's folder itself.
bool InProgramFolder(FileSystem& fs, const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return true;
  // For "/x" the slash is at 0 and the part before it would be empty, so the root is named
  // outright. Identities are compared, not text, so "./a/.." can match; a failed lookup counts as
  // another folder.
  const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
  FileIdentity here, there;
  return fs.IdentityOf(".", here) == 0 && fs.IdentityOf(folder, there) == 0 && here == there;
}

}  // namespace

std::vector<std::string> FamiliesOfFolder(FileSystem& fs, ErrorSink& errors, const std::vector<std::string>& folderNames) {
  std::vector<std::string> families;
  auto add = [&](const std::string& base) {
    if (!CouldBeAFamily(base)) return;
    // The first spelling wins: names from the family list go in before those from the folder, so
    // theirs is the one kept.
    for (const std::string& f : families)
      if (SameUpper(f, base)) return;
    families.push_back(base);
  };
  // A list that is not a plain file is not read; the family picker tells of it.
  FileKind kind = FileKind::Missing;
  if (fs.KindOf(FamilyListFileName, kind) == 0 && kind == FileKind::Plain)
    for (const std::string& listed : ReadFamilyList(fs, errors)) add(FamilyNameOf(listed));
  const std::string counts = extension::Counts;
  for (const std::string& name : folderNames)
    if (name.size() > counts.size() && SameUpper(name.substr(name.size() - counts.size()), counts))
      add(name.substr(0, name.size() - counts.size()));
  return families;
}

FamilyNameOwner OwnerOfName(const std::vector<std::string>& families, const std::string& fileName) {
  const std::string name = UpperAscii(fileName);
  if (name == UpperAscii(FamilyListFileName)) return {FamilyNameUse::FamilyList, {}};
  const std::string driver = extension::DriverList;
  // Tested before the split at the first dot, so a driver name with several dots also counts.
  if (name.size() > driver.size() && name.ends_with(driver)) return {FamilyNameUse::DriverFile, {}};
  const size_t dot = name.find('.');
  if (dot == std::string::npos) return {};
  // The base keeps the caller's spelling while the rest is in capitals: "Smith.ixp" gives "Smith"
  // and ".IXP".
  const std::string base = fileName.substr(0, dot), rest = name.substr(dot);
  if (CouldBeAFamily(base)) {
    if (rest.starts_with(UpperAscii(std::string(extension::SaveTemporary) + "."))) return {FamilyNameUse::Temporary, {}};
    for (const char* index : {extension::PersonIndex, extension::ChildIndex})
      if (rest == std::string(index) + extension::Rebuilt) return {FamilyNameUse::Temporary, {}};
  }
  const bool familyExtension = rest == extension::Lock || std::any_of(FamilyFileExtensions.begin(), FamilyFileExtensions.end(),
                                                                      [&](const char* ext) { return rest == ext; });
  if (!familyExtension) return {};
  // A family extension alone is not enough: with an unknown base the answer stays None.
  for (const std::string& family : families)
    if (SameUpper(family, base)) return {FamilyNameUse::FamilyFile, family};
  return {};
}

int OwnerOfPath(FileSystem& fs, ErrorSink& errors, const std::string& path, const std::string& openFamily,
                FamilyNameOwner& owner) {
  owner = {};
  std::vector<std::string> names;
  if (int e = fs.ListNames(names)) return e;
  std::vector<std::string> families = FamiliesOfFolder(fs, errors, names);
  // May repeat a family already found; OwnerOfName returns the first match, so the earlier
  // spelling is given.
  if (!openFamily.empty()) families.push_back(openFamily);

  // A name the folder does not hold yet may still be one a family will take.
  if (InProgramFolder(fs, path)) {
    const size_t slash = path.find_last_of('/');
    owner = OwnerOfName(families, slash == std::string::npos ? path : path.substr(slash + 1));
    if (owner.use != FamilyNameUse::None) return 0;
  }
  if (!fs.Exists(path)) return 0;
  FileIdentity target;
  if (int e = fs.IdentityOf(path, target)) return e;
  // Reached also for a name in the program's folder that has no owner by its text, such as a link
  // to a family's file. Names whose identity cannot be read are passed over.
  for (const std::string& name : names) {
    const FamilyNameOwner named = OwnerOfName(families, name);
    FileIdentity id;
    if (named.use != FamilyNameUse::None && fs.IdentityOf(name, id) == 0 && id == target) {
      owner = named;
      return 0;
    }
  }
  return 0;
}

}  // namespace kithly
