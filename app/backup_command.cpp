/*
 * Moves a family between its folder and a single archive, in either direction. RunBackupCommand
 * splits the words into the replace switch and the plain arguments, then passes them with the
 * folder's file system to Backup or Restore. Both take the family's lock and settle an interrupted
 * save before the family's files are read into an archive or written from one. Restore has to
 * decode the archive first, because the name to lock may come out of it. Helpers give refusals as
 * text, empty when there is none, and the commands print it to ctx.err and return 1.
 */
#include "app/backup_command.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/command_line_path.h"
#include "platform/file_lock.h"
#include "print/print_file_guard.h"
#include "store/driver_file.h"
#include "store/family_backup.h"
#include "store/family_folder.h"
#include "store/family_list.h"
#include "store/family_lock.h"
#include "store/family_save.h"
#include "store/file_names.h"
#include "store/record_codec.h"
#include "store/records.h"

namespace kithly {
namespace {

constexpr std::string_view kBackup = "backup", kRestore = "restore", kReplace = "--replace", kStandardFile = "-";
// What settles a save cut short that a command could not settle.
constexpr const char* kSettledBy = "the next opening";

// NAME as the family picker takes a typed name.
bool ReadTypedFamily(const CommandLineContext& ctx, const std::string& typed, CommandLineFamily& name) {
  if (ReadCommandLineFamily(typed, name)) return true;
  std::fprintf(ctx.err, "kithly: %s\n", NotAFamilyNameText(typed).c_str());
  return false;
}

// Takes the family's lock without waiting and settles a save of it that
// ended early; what a refusal leaves undone is `nothing`.
bool LockAndSettleFamily(const CommandLineContext& ctx, FileSystem& fs, const std::string& family,
                         const char* nothing, FileLock& lock) {
  // The lock object belongs to the caller, so the lock outlasts this call and covers the work that
  // follows.
  const std::string refusal = LockAndSettleRefusal(fs, family, nothing, kSettledBy, lock);
  if (!refusal.empty()) std::fprintf(ctx.err, "kithly: %s\n", refusal.c_str());
  return refusal.empty();
}

// Why a backup is not written as path: a file that is not a plain one, or
// a name of the families' files (however the path reaches it); empty when it may be.
std::string TargetRefusal(FileSystem& fs, ErrorSink& errors, const std::string& path, const std::string& family) {
  FamilyNameOwner owner;
  // A problem with the path itself comes back as finished text; otherwise owner tells whether the
  // path falls on a name the families use.
  if (auto problem = OutputPathProblem(fs, errors, path, family, owner)) return *problem;
  switch (owner.use) {
    case FamilyNameUse::FamilyFile:
      return "it is one of the files of family " + owner.family;
    case FamilyNameUse::FamilyList:
      return "it is the family list";
    case FamilyNameUse::DriverFile:
      return "it is a driver file";
    case FamilyNameUse::Temporary:
      return "it is a temporary name of a family's files";
    case FamilyNameUse::None:
      break;
  }
  return {};
}

// The target is checked before the lock is taken, so a file that may not be written is turned down
// before settling touches the family.
int Backup(const CommandLineContext& ctx, FileSystem& fs, const std::vector<std::string>& args) {
  constexpr const char* kNothing = "no backup is made";
  if (args.empty() || args.size() > 2) return WrongCommandLine(ctx, "backup takes a family name and a file");
  CommandLineFamily name;
  if (!ReadTypedFamily(ctx, args[0], name)) return 1;
  // A save cut short may have left the family without its usual files, so traces of one count as a
  // family too; the settling below sorts them out.
  if (!FamilyFilesExist(fs, name.files) && !InterruptedSaveStands(fs, name.files)) {
    std::fprintf(ctx.err, "kithly: there is no family %s here\n", name.files.c_str());
    return 1;
  }
  const std::string file = args.size() > 1 ? args[1] : BackupFileName(name.files, ctx.clock.Date(), ctx.clock.Time());
  const std::string path = TypedFile(ctx, file);
  // With "-" the path goes unused: both the target check and the file write are skipped.
  const bool toStdout = file == kStandardFile;
  ThrowingErrorSink errors;
  try {
    const std::string refusal = toStdout ? std::string() : TargetRefusal(fs, errors, path, name.files);
    if (!refusal.empty()) {
      std::fprintf(ctx.err, "kithly: cannot write %s: %s; %s\n", file.c_str(), refusal.c_str(), kNothing);
      return 1;
    }
    FileLock lock;
    if (!LockAndSettleFamily(ctx, fs, name.files, kNothing, lock)) return 1;
    FamilyFileSet set;
    std::optional<std::string> odd;
    // Two kinds of failure: a returned errno value, or a finished sentence in odd about a file
    // that cannot go into a backup.
    if (int e = ReadFamilyFileSet(fs, errors, name.files, set, odd)) {
      std::fprintf(ctx.err, "kithly: cannot read family %s: %s; %s\n", name.files.c_str(), std::strerror(e), kNothing);
      return 1;
    }
    if (odd) {
      std::fprintf(ctx.err, "kithly: %s; %s\n", odd->c_str(), kNothing);
      return 1;
    }
    const int64_t time = BackupTime(ctx.clock.Date(), ctx.clock.Time());
    // Either way of writing below leaves why empty on success, so one test after them serves both.
    std::string why, archive;
    if (!toStdout) {
      why = WriteFamilyBackup(set, fs, path, time);
    } else if (MakeBackupArchive(set, time, archive, why)) {
      // The archive is complete in memory before its first byte goes out, so a failure to make it
      // leaves standard output empty.
      if (int e = fs.WriteStandardOutput(archive)) why = std::strerror(e);
    }
    if (!why.empty()) {
      std::fprintf(ctx.err, "kithly: cannot write %s: %s\n", toStdout ? "to standard output" : file.c_str(),
                   why.c_str());
      return 1;
    }
    // When the archive itself goes to standard output, the report goes to ctx.err so that its text
    // does not end up inside the archive.
    std::fprintf(toStdout ? ctx.err : ctx.out, "Backed up family %s to %s: %zu files.\n", name.files.c_str(),
                 toStdout ? "standard output" : file.c_str(), set.files.size());
  } catch (const FileError& e) {
    std::fprintf(ctx.err, "kithly: cannot read the family list (error %d); %s\n", e.code, kNothing);
    return 1;
  }
  return 0;
}

// The archive: a plain file, up to the largest backup.
// `file` is the archive as messages name it.
bool ReadArchive(const CommandLineContext& ctx, FileSystem& fs, const std::string& arg, const std::string& file,
                 std::string& bytes) {
  // Both sources are read under the same size limit, and a result of EFBIG is reported as an
  // archive past it.
  const int e = arg == kStandardFile ? fs.ReadStandardInput(bytes, BackupArchiveLimit)
                                     : fs.ReadNamedFile(TypedFile(ctx, arg), bytes, BackupArchiveLimit);
  if (e == EFBIG) {
    std::fprintf(ctx.err, "kithly: %s is larger than any backup of a family; nothing is restored\n", file.c_str());
  } else if (e == EISDIR || e == ENODEV) {
    std::fprintf(ctx.err, "kithly: %s is %s; restore reads a plain file\n", file.c_str(),
                 e == EISDIR ? "a folder" : "not a plain file");
  } else if (e) {
    std::fprintf(ctx.err, "kithly: cannot read %s: %s\n", file.c_str(), std::strerror(e));
  }
  return e == 0;
}

// Why the set's driver files cannot be written here: one would be a
// family's driver list, is not a plain file, or (without --replace) holds
// other entries than the one there.
std::string DriverRefusal(FileSystem& fs, ErrorSink& errors, const FamilyFileSet& set, bool replace) {
  // The family's own driver list has this name, so one such file is normal. If a family is
  // restored as ADAMS and the archive also holds a driver ADAMS, two files share the name, the
  // count is 2, and the restore is refused.
  const std::string listName = set.familyName + extension::DriverList;
  // Under another name a driver may have the family's name.
  if (std::count_if(set.files.begin(), set.files.end(), [&](const NamedFile& f) { return f.name == listName; }) > 1)
    return "its driver " + set.familyName + " has the name of a family, whose driver list is " + listName;
  for (const NamedFile& f : set.files) {
    // Passes over the files that are not separate drivers: the family's own list and other files,
    // and names without the extension. The length test also keeps out a name that is nothing but
    // the extension, so the driver name cut out below is not empty.
    if (f.name == listName || f.name.size() <= std::strlen(extension::DriverList) ||
        !f.name.ends_with(extension::DriverList) || f.name.starts_with(set.familyName + "."))
      continue;
    const std::string driver = f.name.substr(0, f.name.size() - std::strlen(extension::DriverList));
    if (driver == set.familyName || NamesAFamily(fs, errors, driver))
      return "its driver " + driver + " has the name of a family, whose driver list is " + f.name;
    if (const auto odd = OddDriverFileText(fs, f.name)) return *odd;
    std::string there;
    // A driver that is missing here or has the same bytes is no obstacle, so families sharing a
    // driver can be restored side by side without --replace.
    if (!replace && fs.ReadNamedFile(f.name, there, BackupArchiveLimit) == 0 && there != f.bytes)
      return "there is another driver " + f.name + " here; --replace writes over it";
  }
  return {};
}

// SaveFamilyFiles comes last, after the archive is decoded and the checks on the existing family,
// its files and the drivers have passed.
int Restore(const CommandLineContext& ctx, FileSystem& fs, const std::vector<std::string>& args, bool replace) {
  constexpr const char* kNothing = "nothing is restored";
  if (args.empty() || args.size() > 2) return WrongCommandLine(ctx, "restore takes a backup file and a family name");
  // Only messages use this name; ReadArchive still gets args[0] to choose its source.
  const std::string file = args[0] == kStandardFile ? "standard input" : args[0];
  CommandLineFamily name;
  if (args.size() > 1 && !ReadTypedFamily(ctx, args[1], name)) return 1;
  std::string bytes;
  if (!ReadArchive(ctx, fs, args[0], file, bytes)) return 1;
  FamilyFileSet set;
  std::string why;
  if (!ReadBackupArchive(bytes, set, why)) {
    std::fprintf(ctx.err, "kithly: %s is not a backup KITHLY can restore: %s; %s\n", file.c_str(), why.c_str(),
                 kNothing);
    return 1;
  }
  // Renaming comes before the lock, so the lock, the checks and the save all work on the new name.
  if (args.size() > 1) set = RenamedFamily(set, name.title);

  // Declared outside the try block so that the lock is still held in the handler, which works on
  // the family's files.
  FileLock lock;  // after fs, which it closes through
  ThrowingErrorSink errors;
  try {
    if (!LockAndSettleFamily(ctx, fs, set.familyName, kNothing, lock)) return 1;
    // A family counts as existing if it has files or if an entry of the family list leads to its
    // name, so a listed family without files needs --replace too.
    bool exists = FamilyFilesExist(fs, set.familyName);
    for (const std::string& listed : ReadFamilyList(fs, errors))
      exists = exists || FamilyNameOf(listed) == set.familyName;
    if (exists && !replace) {
      std::fprintf(ctx.err, "kithly: there is a family %s here already; --replace replaces it\n",
                   set.familyName.c_str());
      return 1;
    }
    // Not lifted by --replace: an odd file in the family's place stops the restore either way.
    if (const auto odd = OddFamilyFileText(fs, set.familyName)) {
      std::fprintf(ctx.err, "kithly: %s; %s\n", odd->c_str(), kNothing);
      return 1;
    }
    if (const std::string refusal = DriverRefusal(fs, errors, set, replace); !refusal.empty()) {
      std::fprintf(ctx.err, "kithly: %s; %s\n", refusal.c_str(), kNothing);
      return 1;
    }
    SaveFamilyFiles(fs, errors, set);
  } catch (const FileError& e) {
    // What became of the save decides the answer, not the error alone: a finished one goes on to
    // the success message and status 0, the others return 1.
    switch (FinishInterruptedSave(fs, set.familyName)) {
      case SaveEnd::Finished:
        break;  // the error came once the new family stood
      case SaveEnd::Unfinished:
        std::fprintf(ctx.err, "kithly: %s\n", UnfinishedSaveText(set.familyName, kSettledBy).c_str());
        return 1;
      default:
        std::fprintf(ctx.err, "kithly: cannot write the files of family %s (error %d); %s\n", set.familyName.c_str(),
                     e.code, kNothing);
        return 1;
    }
  }
  std::fprintf(ctx.out, "Restored family %s from %s: %zu files.\n", set.familyName.c_str(), file.c_str(),
               set.files.size());
  return 0;
}

}  // namespace

// The null test must come first, as comparing a null pointer with a string_view is undefined.
bool IsBackupCommand(const char* arg) { return arg && (arg == kBackup || arg == kRestore); }

int RunBackupCommand(const CommandLineContext& ctx, int argc, char** args) {
  std::vector<std::string> rest;
  bool replace = false;
  for (int k = 1; k < argc; ++k) {
    const std::string arg = args[k];
    // The option may stand anywhere after the command: "--replace F N" and "F N --replace" both
    // leave F and N in rest.
    if (arg == kReplace) {
      replace = true;
    } else if (arg.size() > 1 && arg[0] == '-') {  // "-" is standard output or input
      return WrongCommandLine(ctx, "unknown option '" + arg + "'");
    } else {
      rest.push_back(arg);
    }
  }
  // The file system is reached through folder, which therefore stays in scope until the command
  // returns.
  CommandLineFiles folder(ctx);
  FileSystem& fs = folder.Get();
  if (args[0] == kBackup) {
    if (replace) return WrongCommandLine(ctx, "--replace is for restore");
    return Backup(ctx, fs, rest);
  }
  // Any word other than backup lands here, so callers ask IsBackupCommand first.
  return Restore(ctx, fs, rest, replace);
}

}  // namespace kithly
