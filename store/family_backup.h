#pragma once
// A backup of a family: one .tar.gz archive of its ten files, its driver
// list and its driver files under their names in the folder, with the
// family list's entry of the family (KITHLY.NAM, one name) and the
// checksums of them all (KITHLY.SUM). Unpacked into an empty folder it is
// that family, ready to open.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/file_system.h"
#include "store/family_save.h"

namespace kithly {

// The checksums' entry of a backup.
extern const std::string BackupSumsName;  // "KITHLY.SUM"
// The most a backup archive may be: the largest family's files, with room
// for its drivers.
inline constexpr size_t BackupArchiveLimit = size_t{256} << 20;

// The files of family familyName that a backup holds: those of the ten that
// are there, the driver list and every driver file it names that is there;
// the title is the family list's entry for the family, else its file name.
// The caller holds the family's lock with any cut-short save settled. 0, or
// the error of a read; `odd` names a file that is not a plain file (none
// is read then).
[[nodiscard]] int ReadFamilyFileSet(FileSystem& fs, ErrorSink& errors, const std::string& familyName,
                                    FamilyFileSet& set, std::optional<std::string>& odd);

// The backup archive of the set, its entries dated `time` (seconds since
// 1970). False with the reason when it cannot be made.
bool MakeBackupArchive(const FamilyFileSet& set, int64_t time, std::string& archive, std::string& error);

// The family a backup archive holds. Refused, with the reason, when the
// archive is damaged or cut short, or is not a backup of a family: an
// entry that is not a plain file or names a folder, a checksum that does
// not match, an entry the checksums do not list or one they list missing,
// files of two families, a driver file its driver list does not name.
bool ReadBackupArchive(const std::string& archive, FamilyFileSet& set, std::string& error);

// The checksums' entry of a backup of the set: a line for each file. Two
// sets with the same sums hold the same files.
std::string BackupSums(const FamilyFileSet& set);

// Makes the backup of a family read as a set (ReadFamilyFileSet) and writes
// it as `file` of `to`, replacing any file of that name in one step. Empty,
// or why it was not written.
std::string WriteFamilyBackup(const FamilyFileSet& set, FileSystem& to, const std::string& file, int64_t time);

// The same family as `title` (15 characters): its ten files and driver list
// take the new file name; the driver files keep theirs.
FamilyFileSet RenamedFamily(const FamilyFileSet& set, const std::string& title);

// The default name of a backup made at the clock's date (mm-dd-yyyy) and
// time (hh:mm:ss): NAME-YYYYMMDD-HHMMSS.tar.gz.
std::string BackupFileName(const std::string& familyName, const std::string& date, const std::string& time);
// The same moment in seconds since 1970, the clock's time taken as UTC.
int64_t BackupTime(const std::string& date, const std::string& time);
// Of the names of a folder, those of backups of familyName with the default
// name, oldest first (their names sort by their time).
std::vector<std::string> BackupsOf(const std::vector<std::string>& names, const std::string& familyName);

}  // namespace kithly
