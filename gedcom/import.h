#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "gedcom/lines.h"
#include "store/family_save.h"

namespace kithly::gedcom {

struct ImportReport {
  int persons = 0, marriages = 0, divorces = 0, noteLines = 0;
  // What the family files could not hold as it was, and what was damaged,
  // each with its line: "line 12: surname ... cut to ...".
  std::vector<std::string> changes;
  // What the family files have no place for, by tag path (INDI.BAPM,
  // INDI.BIRT.SOUR, SOUR for source records), with the number of lines.
  std::map<std::string, int> leftOut;
  // What the family files have no field for and was written as note lines
  // of the person it belongs to ("Baptism: 12 MAR 1850, Paris"), by tag
  // path, with the number of lines; `evidenceNoteLines` note lines hold it.
  std::map<std::string, int> keptAsNotes;
  int evidenceNoteLines = 0;
  int transliterated = 0;       // characters written as their plain letters
  int surnamesCapitalized = 0;  // surnames that changed when put in capitals
};

struct ImportOptions {
  // Whether what the family files have no field for is kept as note lines;
  // without them it is only counted in `leftOut`.
  bool evidenceNotes = true;
};

// Reads a GEDCOM file into the records of a new family. False, with the
// error, when the file cannot be read or holds more than a family may.
bool ImportGedcom(std::string_view bytes, FamilyRecords& family, ImportReport& report, GedcomError& error,
                  const ImportOptions& options = {});
// The same, taking the file's bytes and freeing them once they are read,
// before the records are made, so that the two are not held at once.
bool ImportOwnedGedcom(std::string&& bytes, FamilyRecords& family, ImportReport& report, GedcomError& error,
                       const ImportOptions& options = {});

}  // namespace kithly::gedcom
