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
  int transliterated = 0;  // characters written as their plain letters
};

// Reads a GEDCOM file into the records of a new family. False, with the
// error, when the file cannot be read or holds more than a family may.
bool ImportGedcom(std::string_view bytes, FamilyRecords& family, ImportReport& report, GedcomError& error);

}  // namespace kithly::gedcom
