#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/file_lock.h"
#include "platform/file_system.h"
#include "store/records.h"

namespace kithly {

// A whole family in memory, in the record layouts of its files: element i
// is record i + 1.
struct FamilyRecords {
  std::vector<PersonRecord> persons;
  std::vector<DeathRecord> deaths;
  std::vector<NoteRecord> notes;
  std::vector<MarriageRecord> marriages;
  std::vector<DivorceRecord> divorces;
};

// A whole family's files as read: each file's records up to its count, or
// up to its last whole record when it holds fewer, in the bytes of their
// layouts; record i + 1 starts at byte i times its length.
struct FamilyBytes {
  std::string persons, deaths, notes, marriages, divorces;
};

// Reads the family `familyName` from its files without changing or
// creating any. Each file is read up to its count, or to its end when the
// file holds fewer records; a file that is not a plain file is not read.
// False when the family has no persons file.
bool LoadFamily(FileSystem& fs, const std::string& familyName, FamilyRecords& family);
// The same, from the files in dir.
bool LoadFamily(const std::string& dir, const std::string& familyName, FamilyRecords& family);
// The same files read as they are, for a reader that decodes each record
// when it needs it.
bool LoadFamilyBytes(FileSystem& fs, const std::string& familyName, FamilyBytes& family);
// The bytes of a family's records, as its files would hold them.
FamilyBytes FamilyBytesOf(const FamilyRecords& family);

// Whether any file of the family exists.
bool FamilyFilesExist(FileSystem& fs, const std::string& familyName);

// Writes the family as `familyName` in fs's folder: every file under a temporary
// name first, the persons and children indexes built as a rebuild of both
// builds them and marked current. The files are synced together; then a
// marker file holding `title` says that the new family is whole, the files
// are renamed into place, `title` is put first in the family list (in place,
// under the list's lock) as the family picker puts a chosen name, and the
// marker is removed. A file error goes
// to `errors`; a sink that does not return (it throws) leaves the
// temporary files, which FinishInterruptedSave settles. beforeStep, when
// given, is called with the name of each file about to be made, renamed
// or removed from the marker on, so a test can end the save there.
void SaveFamily(FileSystem& fs, ErrorSink& errors, const std::string& familyName, const std::string& title,
                const FamilyRecords& family, bool& childIndexCut,
                const std::function<void(const std::string&)>& beforeStep = {});
// The same, for callers that also name the folder fs works in.
inline void SaveFamily(FileSystem& fs, ErrorSink& errors, const std::string&, const std::string& familyName,
                       const std::string& title, const FamilyRecords& family, bool& childIndexCut,
                       const std::function<void(const std::string&)>& beforeStep = {}) {
  SaveFamily(fs, errors, familyName, title, family, childIndexCut, beforeStep);
}

// A family's files as whole bytes, each by its name in the folder: the
// ten files, its driver list (FAMILY.DRI) and its driver files (DRIVER.DRI).
struct NamedFile {
  std::string name;
  std::string bytes;
};
struct FamilyFileSet {
  std::string familyName;  // the base of its file names
  std::string title;       // as the family list holds it
  std::vector<NamedFile> files;
};

// Writes the files as family.familyName, as SaveFamily writes a family: all
// under temporary names (a driver file DRIVER.DRI as FAMILY.import.DRIVER.DRI),
// synced together, then the marker, the renames, the family list and the
// marker's removal, so that an end at any step leaves the old family or
// the new one. One of the ten files that the set lacks is written empty; a
// driver list the folder holds and the set lacks is written empty, so that
// the old list does not stay with the new family. Errors and beforeStep as
// for SaveFamily.
void SaveFamilyFiles(FileSystem& fs, ErrorSink& errors, const FamilyFileSet& family,
                     const std::function<void(const std::string&)>& beforeStep = {});

// What FinishInterruptedSave found and did.
enum class SaveEnd {
  None,        // nothing was left of a save
  RolledBack,  // its temporary files are removed: the old family stands
  Finished,    // the rest of its files are put in place: the new family stands
  Unfinished,  // a file error stopped the rest: the next call goes on
};
// Settles a save of familyName that ended early: with the marker
// there, the files still under temporary names (a restore's driver list and
// driver files with them) take their places; without it, they are removed. Either way an index file that a build of the save's
// indexes left under its build name is removed. Safe to call at any time no
// save runs.
SaveEnd FinishInterruptedSave(FileSystem& fs, const std::string& familyName);
// Whether a save of familyName ended once all its files were written (its
// marker stands): the family is then the new one, which
// FinishInterruptedSave puts in place.
bool InterruptedSaveStands(FileSystem& fs, const std::string& familyName);

// Why the files of familyName are not all in place after a save that was
// cut short and could not be settled now; `settledBy` names what settles
// them ("the next opening").
std::string UnfinishedSaveText(const std::string& familyName, const char* settledBy);
// Takes the family's lock without waiting and settles a save of it that
// ended early, as the family picker does before it reads a family. Empty
// when the lock is held and the family stands whole; otherwise why not:
// `nothing` tells what a lock refused leaves undone, `settledBy` what puts
// files not yet in place there.
std::string LockAndSettleRefusal(FileSystem& fs, const std::string& familyName, const char* nothing,
                                 const char* settledBy, FileLock& lock);

}  // namespace kithly
