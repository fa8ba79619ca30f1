#include "gedcom/command.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "gedcom/export.h"
#include "gedcom/import.h"
#include "platform/command_line_path.h"
#include "platform/file_system.h"
#include "store/family_list.h"
#include "store/family_lock.h"
#include "store/family_save.h"

namespace kithly::gedcom {
namespace {

constexpr std::string_view kExport = "export", kImport = "import", kReplace = "--replace", kNoNotes = "--no-notes",
                           kStandardFile = "-", kEndOfOptions = "--";
// An empty name would lead to the folder of the families itself.
constexpr const char* kEmptyFileName = "an empty name is no file name";

// A file error (a FileError, thrown) ends the import: the temporary files
// are removed and the family is left as it was.

using FamilyName = CommandLineFamily;

// NAME as the family picker takes a typed name.
bool ReadFamilyName(const CommandLineContext& ctx, const std::string& typed, FamilyName& name) {
  if (ReadCommandLineFamily(typed, name)) return true;
  std::fprintf(ctx.err, "kithly: %s\n", NotAFamilyNameText(typed).c_str());
  return false;
}

void PrintCount(std::FILE* out, int n, const char* what) {
  if (n > 0) std::fprintf(out, "  %d %s\n", n, what);
}

// What settles an import cut short that a command could not settle.
constexpr const char* kSettledBy = "the next opening, import or export";

void PrintUnfinished(const CommandLineContext& ctx, const FamilyName& name) {
  std::fprintf(ctx.err, "kithly: %s\n", UnfinishedSaveText(name.files, kSettledBy).c_str());
}

// Takes the family's lock without waiting and settles a save of it that
// ended early, as the family picker does before it reads a family; what
// the refusal leaves undone is `nothing`.
bool LockAndSettle(const CommandLineContext& ctx, FileSystem& fs, const FamilyName& name, const char* nothing,
                   FileLock& lock) {
  const std::string refusal = LockAndSettleRefusal(fs, name.files, nothing, kSettledBy, lock);
  if (!refusal.empty()) std::fprintf(ctx.err, "kithly: %s\n", refusal.c_str());
  return refusal.empty();
}

// Reads the family as the family picker opens one: only from plain files,
// and under its lock once an import of it that was cut short is settled, so
// that no half family is read.
bool ReadFamilyForExport(const CommandLineContext& ctx, FileSystem& fs, const FamilyName& name, FamilyBytes& family) {
  constexpr const char* kNothing = "nothing is exported";
  const auto noFamily = [&] {
    std::fprintf(ctx.err, "kithly: there is no family %s here\n", name.files.c_str());
    return false;
  };
  // A name that is no family gets no lock file.
  if (!FamilyFilesExist(fs, name.files) && !InterruptedSaveStands(fs, name.files)) return noFamily();
  if (const auto odd = OddFamilyFileText(fs, name.files)) {
    std::fprintf(ctx.err, "kithly: %s\n", odd->c_str());
    return false;
  }
  FileLock lock;
  if (!LockAndSettle(ctx, fs, name, kNothing, lock)) return false;
  return LoadFamilyBytes(fs, name.files, family) || noFamily();
}

int Export(const CommandLineContext& ctx, FileSystem& fs, const std::vector<std::string>& args) {
  if (args.empty() || args.size() > 2) return WrongCommandLine(ctx, "export takes a family name and a file");
  if (args.size() > 1 && args[1].empty()) return WrongCommandLine(ctx, kEmptyFileName);
  FamilyName name;
  if (!ReadFamilyName(ctx, args[0], name)) return 1;
  FamilyBytes family;
  if (!ReadFamilyForExport(ctx, fs, name, family)) return 1;
  ExportSummary sum;
  std::string text = ExportGedcom(family, {ctx.version, ctx.clock.Date(), ctx.clock.Time()}, sum);

  const std::string file = args.size() > 1 ? args[1] : name.files + ".ged";
  // A name of standard output's own file (/dev/stdout) is written as "-" is:
  // replacing the file would leave standard output writing to the old one.
  const bool named = file != kStandardFile;
  const bool toStdout = !named || fs.IsStandardOutput(TypedFile(ctx, file));
  if (toStdout) {
    if (int e = fs.WriteStandardOutput(text)) {
      std::fprintf(ctx.err, "kithly: cannot write to standard output: %s\n", std::strerror(e));
      return 1;
    }
  } else if (int e = fs.WriteNamedFile(TypedFile(ctx, file), text)) {
    std::fprintf(ctx.err, "kithly: cannot write %s: %s\n", file.c_str(), std::strerror(e));
    return 1;
  }
  std::FILE* out = toStdout ? ctx.err : ctx.out;
  std::fprintf(out, "Exported family %s to %s: %d persons, %d marriages, %d divorces, %d note lines.\n",
               name.files.c_str(), named ? file.c_str() : "standard output", sum.persons, sum.marriages,
               sum.divorces, sum.noteLines);
  PrintCount(out, sum.parentFamilies, "families of parents who have no marriage record");
  PrintCount(out, sum.swappedCouples, "couples written with husband and wife swapped, as their sexes give");
  PrintCount(out, sum.deletedLinks, "links to deleted persons left out");
  PrintCount(out, sum.outsideLinks, "links that point outside the files left out");
  PrintCount(out, sum.divorcesLeftOut, "divorce records that no marriage points at left out");
  PrintCount(out, sum.emptyMarriages, "marriages with neither husband nor wife left out, with their divorces");
  PrintCount(out, sum.datesAsWritten, "dates as written in the notes, written as their events' dates");
  return 0;
}

// The one place where the import takes the family for writing: from here
// until the files are renamed into place nothing else may write it. A save
// of the family that ended early is settled first. Refuses a family that
// exists (its files, or its name in the family list) unless it is to be
// replaced.
bool TakeFamilyForWriting(const CommandLineContext& ctx, FileSystem& fs, ErrorSink& errors, const FamilyName& name,
                          bool replace, FileLock& lock) {
  if (!LockAndSettle(ctx, fs, name, "nothing is changed", lock)) return false;
  bool exists = FamilyFilesExist(fs, name.files);
  for (const std::string& listed : ReadFamilyList(fs, errors))
    exists = exists || FamilyNameOf(listed) == name.files;
  if (exists && !replace) {
    std::fprintf(ctx.err, "kithly: there is a family %s here already; --replace replaces it\n", name.files.c_str());
    return false;
  }
  return true;
}

void PrintImportReport(const CommandLineContext& ctx, const std::string& file, const FamilyName& name,
                       const ImportReport& r, bool childIndexCut) {
  std::FILE* out = ctx.out;
  std::fprintf(out, "Imported %s as family %s: %d persons, %d marriages, %d divorces, %d note lines.\n", file.c_str(),
               name.files.c_str(), r.persons, r.marriages, r.divorces, r.noteLines);
  if (!r.changes.empty()) {
    std::fprintf(out, "Changed to fit the family files (%zu):\n", r.changes.size());
    for (const std::string& c : r.changes) std::fprintf(out, "  %s\n", c.c_str());
  }
  if (!r.keptAsNotes.empty()) {
    std::fputs("Kept as note lines of their persons, as the family files have no field for them (lines by tag):\n",
               out);
    for (const auto& [tag, n] : r.keptAsNotes) std::fprintf(out, "  %s %d\n", tag.c_str(), n);
  }
  if (!r.leftOut.empty()) {
    std::fputs("Left out, as the family files have no place for them (lines by tag):\n", out);
    for (const auto& [tag, n] : r.leftOut) std::fprintf(out, "  %s %d\n", tag.c_str(), n);
  }
  PrintCount(out, r.transliterated, "characters written as their plain letters");
  PrintCount(out, r.evidenceNoteLines, "note lines added to keep what the family files have no field for");
  PrintCount(out, r.surnamesCapitalized, "surnames put in capitals, as the entry screen stores them");
  if (childIndexCut) std::fputs("  The children index is full: 65535 entries kept.\n", out);
}

// The GEDCOM file, which is a plain file or standard input ("-"), up to
// GedcomInputLimit; a FIFO, device or folder is refused unread, as it may
// never end. `shown` is the file as messages name it.
bool ReadGedcomFile(const CommandLineContext& ctx, FileSystem& fs, const std::string& file, const std::string& shown,
                    std::string& bytes) {
  const int e = file == kStandardFile ? fs.ReadStandardInput(bytes, GedcomInputLimit)
                                      : fs.ReadNamedFile(TypedFile(ctx, file), bytes, GedcomInputLimit);
  if (e == EFBIG) {
    std::fprintf(ctx.err, "kithly: %s holds more than %zu MiB, more than any family's GEDCOM file\n", shown.c_str(),
                 GedcomInputLimit >> 20);
  } else if (file != kStandardFile && (e == EISDIR || e == ENODEV)) {
    // The name itself tells a FIFO or device; through a link it is only
    // "not a plain file".
    FileKind kind = FileKind::Other;
    if (e == EISDIR) {
      kind = FileKind::Folder;
    } else if (fs.KindOf(TypedFile(ctx, file), kind) != 0 ||
               (kind != FileKind::Fifo && kind != FileKind::Device)) {
      kind = FileKind::Other;
    }
    std::fprintf(ctx.err, "kithly: %s is %s; import reads a plain file, or - for standard input\n", file.c_str(),
                 OddFileKindText(kind));
  } else if (e) {
    std::fprintf(ctx.err, "kithly: cannot read %s: %s\n", shown.c_str(), std::strerror(e));
  }
  return e == 0;
}

int Import(const CommandLineContext& ctx, FileSystem& fs, const std::vector<std::string>& args, bool replace,
           const ImportOptions& options) {
  if (args.size() != 2) return WrongCommandLine(ctx, "import takes a GEDCOM file and a family name");
  if (args[0].empty()) return WrongCommandLine(ctx, kEmptyFileName);
  const std::string file = args[0] == kStandardFile ? "standard input" : args[0];
  FamilyName name;
  if (!ReadFamilyName(ctx, args[1], name)) return 1;
  std::string bytes;
  if (!ReadGedcomFile(ctx, fs, args[0], file, bytes)) return 1;
  FamilyRecords family;
  ImportReport report;
  GedcomError error;
  if (!ImportOwnedGedcom(std::move(bytes), family, report, error, options)) {
    if (error.line > 0) {
      std::fprintf(ctx.err, "kithly: %s: line %d: %s\n", file.c_str(), error.line, error.message.c_str());
    } else {
      std::fprintf(ctx.err, "kithly: %s: %s\n", file.c_str(), error.message.c_str());
    }
    return 1;
  }

  FileLock lock;  // after fs, which it closes through
  ThrowingErrorSink errors;
  bool childIndexCut = false;
  try {
    if (!TakeFamilyForWriting(ctx, fs, errors, name, replace, lock)) return 1;
    SaveFamily(fs, errors, name.files, name.title, family, childIndexCut);
  } catch (const FileError& e) {
    switch (FinishInterruptedSave(fs, name.files)) {
      case SaveEnd::Finished:
        break;  // the error came once the new family stood
      case SaveEnd::Unfinished:
        PrintUnfinished(ctx, name);
        return 1;
      default:
        std::fprintf(ctx.err, "kithly: cannot write the files of family %s (error %d); nothing is changed\n",
                     name.files.c_str(), e.code);
        return 1;
    }
  }
  PrintImportReport(ctx, file, name, report, childIndexCut);
  return 0;
}

}  // namespace

bool IsGedcomCommand(const char* arg) { return arg && (arg == kExport || arg == kImport); }

int RunGedcomCommand(const CommandLineContext& ctx, int argc, char** args) {
  std::vector<std::string> rest;
  bool replace = false, optionsEnded = false;
  ImportOptions options;
  for (int k = 1; k < argc; ++k) {
    const std::string_view a = args[k];
    if (optionsEnded || a == kStandardFile || !a.starts_with('-')) {
      rest.emplace_back(a);
    } else if (a == kEndOfOptions) {
      optionsEnded = true;
    } else if (a == kReplace) {
      replace = true;
    } else if (a == kNoNotes) {
      options.evidenceNotes = false;
    } else {
      return WrongCommandLine(ctx, std::string(args[0]) + " does not know '" + std::string(a) + "'");
    }
  }
  CommandLineFiles folder(ctx);
  FileSystem& fs = folder.Get();
  if (args[0] == kExport) {
    if (replace) return WrongCommandLine(ctx, "--replace is for import");
    if (!options.evidenceNotes) return WrongCommandLine(ctx, "--no-notes is for import");
    return Export(ctx, fs, rest);
  }
  return Import(ctx, fs, rest, replace, options);
}

}  // namespace kithly::gedcom
