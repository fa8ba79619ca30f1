#pragma once
// Who may work on a family, and whether its files are what they seem. Every
// program that writes a family (the screens, the command-line import) holds
// the family's lock from before its first read to after its last write.
#include <optional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/file_lock.h"
#include "platform/file_system.h"

namespace kithly {

// The family list, shared by all the families of the folder.
extern const std::string FamilyListFileName;  // "KITHLY.NAM"

// The lock file that stands beside a family's files.
std::string FamilyLockFileName(const std::string& familyName);

// Takes the family's lock without waiting: 0 when taken; EWOULDBLOCK when
// another program has the family open; otherwise the file system's error.
[[nodiscard]] int LockFamily(FileSystem& fs, const std::string& familyName, FileLock& lock);
// Takes the family list's lock, waiting for the short update of another
// program to end: 0 or the file system's error. Held over a read, change
// and write of the list, so that no program's change is lost.
[[nodiscard]] int LockFamilyList(FileSystem& fs, FileLock& lock);

// The base of a family's file names: the typed name without any blanks, cut
// to its first 8 characters.
std::string FamilyNameOf(const std::string& typedName);
// Whether a base name keeps its files in the current directory: only the
// characters of DOS file names (letters, digits and _ - $ ! # % & ' ( ) @
// ^ ` { } ~) are taken. Family and driver names both become file names.
bool IsSafeFamilyName(const std::string& familyName);
// A family named on the command line, taken as the family picker takes a
// typed name: in capitals, at most 15 characters, keeping its files in the
// current directory.
struct CommandLineFamily {
  std::string title;  // as the family list holds it, 15 characters
  std::string files;  // the base of its file names
};
// False when the text names no family.
bool ReadCommandLineFamily(const std::string& typed, CommandLineFamily& name);
// The base of the file names of a family named on the command line; empty
// when the text names no family.
std::string CommandLineFamilyName(const std::string& typed);
// Why a text typed as a family's name names none, for the user.
std::string NotAFamilyNameText(const std::string& typed);
// Whether a base name is already a family's: a name of the family list, or
// one with a counts file in the folder. NAME.DRI is that family's driver
// list, so such a name cannot also be a driver.
bool NamesAFamily(FileSystem& fs, ErrorSink& errors, const std::string& name);

// Every file a family has beside it: its ten files, its driver list and its
// lock file.
std::vector<std::string> FamilyFileNames(const std::string& familyName);

// A file of a family that is there but is not a plain file.
struct OddFile {
  std::string name;
  FileKind kind;
};
// What a file that is not a plain file is, for messages: "a symbolic link",
// "a folder", "a FIFO", "a device" or "not a plain file".
const char* OddFileKindText(FileKind kind);

// The first of the family's files (its ten files, its driver list and its
// lock file) that exists but is not a plain file; 0 or the file system's
// error.
[[nodiscard]] int FindOddFamilyFile(FileSystem& fs, const std::string& familyName, std::optional<OddFile>& odd);
// For the commands that read a family without the screen: "family X cannot
// be read: X.PER is a FIFO; KITHLY opens only plain files" when one of its
// files is not a plain file, else nothing (also when the look fails: the
// read that follows then tells its own error).
std::optional<std::string> OddFamilyFileText(FileSystem& fs, const std::string& familyName);

}  // namespace kithly
