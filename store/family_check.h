#pragma once
// A check of a family's files that only reads: it opens nothing for
// writing, takes no lock (so it works while the family is open in a KITHLY
// program) and reads each file once, whole, into records of its own.
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace kithly {

struct CheckFinding {
  enum class Kind {
    Error,    // the files are damaged
    Warning,  // the dates are implausible
    Note,     // a state that normal use leaves and the program settles itself
  };
  // The main-menu option that repairs it, where one does.
  enum class Repair {
    None,
    RebuildIndexes,  // S: rebuilds both indexes, setting links past the last person to 0
    RecordCounts,    // X: sets the record counts by hand
  };
  Kind kind = Kind::Error;
  std::string text;  // one line, naming the records
  Repair repair = Repair::None;
  bool operator==(const CheckFinding&) const = default;
};

struct FamilyCheck {
  std::vector<CheckFinding> findings;
  // The counts record as read.
  int persons = 0, marriages = 0, divorces = 0, noteLines = 0;
  // Findings of each kind, also those beyond MostFindingsOfOneKind.
  int errors = 0, warnings = 0, notes = 0;
};

// Checks the family whose files are familyName (the base of the file
// names) and the extensions: the counts against the files' lengths, every
// link, the note chains, the indexes whose flags say they are current
// against a rebuild in memory, the links to deleted persons and the
// drivers; then the dates for plausibility. A family's files that cannot
// be read give one finding each and are taken as empty.
FamilyCheck CheckFamily(FileSystem& fs, const std::string& familyName);

// The option letter of a repair ('S', 'X'), 0 for none.
char RepairOption(CheckFinding::Repair repair);

// A finding as the check command prints it: "error: ..." with, where an
// option repairs it, "; option S repairs it".
std::string FindingLine(const CheckFinding& f);

// At most this many findings are given of one kind of fault; one more line
// then says how many more there are.
inline constexpr int MostFindingsOfOneKind = 20;

}  // namespace kithly
