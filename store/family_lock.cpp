/*
 * Turns family names into file names, takes the locks on a family and on the family list, and
 * finds family files that are not plain ones. A typed name is put in capitals, fitted to a title
 * and cut to a base, and that base is what the other functions build file names from.
 * FamilyFileNames sets the order in which FindOddFamilyFile looks, and OddFamilyFileText words
 * what it finds. A lock taken here lives in the caller's FileLock.
 */
#include "store/family_lock.h"

#include <string_view>

#include "store/family_list.h"
#include "store/file_names.h"
#include "store/store.h"

namespace kithly {

const std::string FamilyListFileName = "KITHLY.NAM";

std::string FamilyLockFileName(const std::string& familyName) { return FamilyFileName(familyName, extension::Lock); }

int LockFamily(FileSystem& fs, const std::string& familyName, FileLock& lock) {
  return lock.Take(fs, FamilyLockFileName(familyName), false);
}

int LockFamilyList(FileSystem& fs, FileLock& lock) { return lock.Take(fs, FamilyListFileName, true); }

const char* OddFileKindText(FileKind kind) {
  switch (kind) {
    case FileKind::Link:
      return "a symbolic link";
    case FileKind::Folder:
      return "a folder";
    case FileKind::Fifo:
      return "a FIFO";
    case FileKind::Device:
      return "a device";
    case FileKind::Missing:
    case FileKind::Plain:
    case FileKind::Other:
      break;
  }
  return "not a plain file";
}

namespace {

bool IsDosNameChar(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("_-$!#%&'()@^`{}~").find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

// Only the space character is dropped: NORTH HILL SIDE gives NORTHHIL. Titles with the same first
// 8 nonblank characters therefore share one set of files.
std::string FamilyNameOf(const std::string& typedName) {
  std::string name;
  for (char c : typedName) {
    if (c != ' ') name += c;
  }
  return name.substr(0, 8);
}

// An empty name passes, so ReadCommandLineFamily tests for that separately.
bool IsSafeFamilyName(const std::string& familyName) {
  for (char c : familyName) {
    if (!IsDosNameChar(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

bool ReadCommandLineFamily(const std::string& typed, CommandLineFamily& name) {
  std::string upper = typed;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  name.title = Fit(upper, FamilyNameRecord::Length);
  name.files = FamilyNameOf(name.title);
  // The title is already fitted to 15 characters, so the length is tested on the whole text: 16
  // characters are refused, not cut. Blanks alone leave no base and are refused too. `name` is
  // filled in even then.
  return upper.size() <= FamilyNameRecord::Length && !name.files.empty() && IsSafeFamilyName(name.files);
}

std::string CommandLineFamilyName(const std::string& typed) {
  CommandLineFamily name;
  return ReadCommandLineFamily(typed, name) ? name.files : std::string();
}

std::string NotAFamilyNameText(const std::string& typed) {
  return "'" + typed + "' is not a family name: up to 15 letters, digits, blanks and _-$!#%&'()@^`{}~";
}

bool NamesAFamily(FileSystem& fs, ErrorSink& errors, const std::string& name) {
  // A blank list entry would reduce to an empty base and match.
  if (name.empty()) return false;
  if (fs.Exists(FamilyFileName(name, extension::Counts))) return true;
  for (const std::string& listed : ReadFamilyList(fs, errors))
    if (FamilyNameOf(listed) == name) return true;
  return false;
}

std::vector<std::string> FamilyFileNames(const std::string& familyName) {
  std::vector<std::string> names;
  for (const char* ext : FamilyFileExtensions) names.push_back(FamilyFileName(familyName, ext));
  names.push_back(FamilyFileName(familyName, extension::DriverList));
  names.push_back(FamilyLockFileName(familyName));
  return names;
}

int FindOddFamilyFile(FileSystem& fs, const std::string& familyName, std::optional<OddFile>& odd) {
  odd.reset();
  for (const std::string& name : FamilyFileNames(familyName)) {
    FileKind kind = FileKind::Missing;
    // An error leaves `odd` empty. 0 comes back whether or not an odd file was found, so callers
    // must look at `odd` as well.
    if (int e = fs.KindOf(name, kind)) return e;
    if (kind != FileKind::Missing && kind != FileKind::Plain) {
      odd = OddFile{name, kind};
      return 0;
    }
  }
  return 0;
}

std::optional<std::string> OddFamilyFileText(FileSystem& fs, const std::string& familyName) {
  std::optional<OddFile> odd;
  if (FindOddFamilyFile(fs, familyName, odd) != 0 || !odd) return std::nullopt;
  return "family " + familyName + " cannot be read: " + odd->name + " is " + OddFileKindText(odd->kind) +
         "; KITHLY opens only plain files";
}

}  // namespace kithly
