#include "app/family.h"

#include "core/child_index_upkeep.h"
#include "core/error_recovery.h"
#include "print/print_file_guard.h"
#include "store/family_backup.h"
#include "store/family_ops.h"
#include "ui/screen_primitives.h"

namespace kithly {
namespace {

constexpr size_t kBackupsKept = 10;

// The open family's files as a backup holds them; nothing when they cannot
// be read, and then why.
std::optional<FamilyFileSet> ReadOpenFamily(Program& prog, std::string& why) {
  FamilyFileSet set;
  std::optional<std::string> odd;
  if (int e = ReadFamilyFileSet(prog.platform.files, prog.errors, prog.store.FamilyName, set, odd)) {
    why = FileFailureText(e);
    return std::nullopt;
  }
  if (odd) {
    why = *odd;
    return std::nullopt;
  }
  return set;
}

// Writes the backup into the backup folder, then removes the oldest
// backups of the family there past the last ten. Empty, or why not.
std::string WriteClosingBackup(Program& prog, const FamilyFileSet& set) {
  PosixFileSystem posix(prog.shell.BackupDir);
  FileSystem* folder = prog.shell.BackupFiles;
  if (!folder) {
    if (int e = MakeFolderIfMissing(prog.shell.BackupDir)) return FileFailureText(e);
    folder = &posix;
  }
  Clock& clock = prog.platform.clock;
  const std::string why = WriteFamilyBackup(set, *folder, BackupFileName(set.familyName, clock.Date(), clock.Time()),
                                            BackupTime(clock.Date(), clock.Time()));
  if (!why.empty()) return why;
  std::vector<std::string> names;
  if (int e = folder->ListNames(names)) return FileFailureText(e);
  const std::vector<std::string> backups = BackupsOf(names, set.familyName);
  for (size_t k = 0; k + kBackupsKept < backups.size(); ++k)
    if (int e = folder->Remove(backups[k])) return "an old backup stays: " + FileFailureText(e);
  return {};
}

// When backups are kept and the family changed since it was opened, a
// backup of it as it is closed; a failure is told on the screen and the
// family is closed all the same.
void KeepClosingBackup(Program& prog) {
  std::string why;
  if (const auto set = ReadOpenFamily(prog, why)) {
    if (BackupSums(*set) == prog.shell.OpenedFamilySums) return;
    why = WriteClosingBackup(prog, *set);
  }
  if (!why.empty()) ShowMessageUntilKey(prog.ui, "No backup of " + prog.store.FamilyName + " kept: " + why);
}

}  // namespace

void OpenFamily(Program& prog) {
  Store& s = prog.store;
  OpenFamilyFiles(s);
  ReadSort(s);
  ReadCounts(s);
  ReadSettings(s);
  prog.shell.IndexedPersonCount = s.Counts.PersonCount;
  s.Settings.Header = std::string(12, ' ');
  WriteSettings(s);
  prog.shell.PageLinesInUse = s.Settings.PageBreakLines;
  if (!prog.shell.BackupDir.empty()) {
    std::string why;
    const auto set = ReadOpenFamily(prog, why);
    prog.shell.OpenedFamilySums = set ? BackupSums(*set) : std::string();
  }
}

void CloseFamily(Program& prog) {
  Store& s = prog.store;
  ClearScreenFramed(prog.ui);
  RebuildOutOfDateChildIndex(prog);
  CloseFamilyFiles(s);
  if (!prog.shell.BackupDir.empty()) KeepClosingBackup(prog);
  s.files.reset();
  prog.shell.FamilyLock.Release();
}

}  // namespace kithly
