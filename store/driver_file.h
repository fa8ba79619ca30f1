#pragma once
// A driver: a saved list of persons with its purpose, in a file of 5-byte
// records. Records 1 to 8 hold the 40-character purpose (record k holds
// characters 5k - 4 to 5k); records 9 onward hold the entries: a person Id
// as text, "P" (new page), "E" (end of the list) or anything else, which
// names no person.
#include <optional>
#include <string>

#include "platform/errors.h"
#include "platform/file_system.h"
#include "platform/record_file.h"

namespace kithly {

inline constexpr int DriverPurposeRecords = 8;
inline constexpr int FirstDriverEntry = DriverPurposeRecords + 1;
inline constexpr size_t DriverPurposeWidth = 40;
inline constexpr size_t DriverNameWidth = 8;

// The driver's file name: the name without trailing blanks and ".DRI".
std::string DriverFileName(const std::string& driverName);

// Why a typed driver name cannot be taken. The name becomes a file name
// beside the family's files, so it must be made only of the characters of
// DOS file names (never a path out of the folder), and it must not be a
// family's name, since NAME.DRI is that family's driver list.
enum class DriverNameFault { None, NotAFileName, FamilysName };
// A blank name has no fault; the callers decide what a blank name does.
DriverNameFault CheckDriverName(FileSystem& fs, ErrorSink& errors, const std::string& familyName,
                                const std::string& driverName);

// What the user is told of a driver file or driver list that is there but
// is not a plain file, in the words the family picker uses for a family's
// files: "KIN.DRI is a symbolic link - KITHLY opens only plain files". None
// for a plain file or a missing one, and none when the name cannot be
// looked at: its open then goes to the error handler.
std::optional<std::string> OddDriverFileText(FileSystem& fs, const std::string& fileName);

// The purpose held in records 1 to 8; what lies past the file's end reads
// as blanks.
std::string ReadDriverPurpose(RecordFile& f);
void WriteDriverPurpose(RecordFile& f, const std::string& purpose);
// Record n (5 characters); past the file's end, blanks.
std::string ReadDriverRecord(RecordFile& f, int n);
void WriteDriverRecord(RecordFile& f, int n, const std::string& text);

// What a driver entry asks for.
struct DriverEntry {
  enum Kind { Blank, NewPage, End, Person, Other } kind;
  long id = 0;  // the entry's numeric value (Person and Other)
};
// Blank entries are skipped, "P" and "E" (trailing blanks removed) are the
// marks, and any other text with a numeric value other than 0 names a
// person by that value (which may lie outside the family).
DriverEntry ParseDriverEntry(const std::string& text);

}  // namespace kithly
