#pragma once
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/file_system.h"
#include "store/records.h"

namespace kithly::gedcom {

// A whole family in memory, in the record layouts of its files: element i
// is record i + 1.
struct FamilyRecords {
  std::vector<PersonRecord> persons;
  std::vector<DeathRecord> deaths;
  std::vector<NoteRecord> notes;
  std::vector<MarriageRecord> marriages;
  std::vector<DivorceRecord> divorces;
};

// Reads the family `familyName` from the files in dir without changing or
// creating any. Each file is read up to its count, or to its end when the
// file holds fewer records. False when the family has no persons file.
bool LoadFamily(const std::string& dir, const std::string& familyName, FamilyRecords& family);

// Whether any file of the family exists.
bool FamilyFilesExist(FileSystem& fs, const std::string& familyName);
// The names of the family list, first the family chosen last.
std::vector<std::string> ReadFamilyList(FileSystem& fs, ErrorSink& errors);

// Writes the family as `familyName` in dir: every file under a temporary
// name first, the persons and children indexes built as a rebuild of both
// builds them and marked current; only then are the files renamed into
// place, and `title` put first in the family list as the family picker puts
// a chosen name. A file error goes to `errors`; a sink that does not return
// (it throws) leaves the temporary files, which RemoveTemporaryFiles clears.
// Sets childIndexCut when the children index had to leave entries out.
void SaveFamily(FileSystem& fs, ErrorSink& errors, const std::string& dir, const std::string& familyName,
                const std::string& title, const FamilyRecords& family, bool& childIndexCut);
void RemoveTemporaryFiles(FileSystem& fs, const std::string& familyName);

}  // namespace kithly::gedcom
