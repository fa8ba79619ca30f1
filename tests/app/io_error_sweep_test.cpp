// A file error at each call in turn of a save, a rebuild of the indexes, a
// deletion and an import: the error reaches the error handler (which
// retries the call after a key) or the import's message, and the family is
// left as it was before or as it is after, never in between.

#include "tests/support/io_error_sweep.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "app/backup_command.h"
#include "app/shell.h"
#include "entry/person_entry.h"
#include "gedcom/command.h"
#include "platform/errors.h"
#include "platform/keys.h"
#include "print/family_group_sheets.h"
#include "store/family_backup.h"
#include "store/family_lock.h"
#include "store/family_ops.h"
#include "store/family_save.h"
#include "store/store.h"
#include "tests/support/family_fixture.h"
#include "tests/support/note_lines.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

using test::FamilyFixture;
using test::FolderFiles;
using test::SweepProgram;
using test::SweepRun;
using test::TestProgram;

using Op = std::function<void(SweepProgram&)>;

// Person 1 (MAX MILLER) with two note lines and a death record, married to
// person 2 and divorced; person 3 their child; persons 4 to 12 their
// grandchildren, whose names and parents were changed behind the indexes'
// back, so that a rebuild gives other indexes. The family list holds
// another family first.
FolderFiles MillerFamily() {
  TestProgram t;
  FamilyFixture f(t);
  f.Person("MILLER", "MAX", 1900, 0, 0, 1960);
  f.Person("ADAMS", "ANN", 1902);
  f.Person("MILLER", "ZOE", 1930, 1, 2);
  for (int i = 4; i <= 12; ++i) f.Person("GRAND", std::string(1, static_cast<char>('A' + i)), 1950, 3, 0);
  f.Rec(1).Sex = "M";
  f.Rec(3).Sex = "F";
  f.Marriage(1, 2, 1925);
  f.Divorce(1, 1935);
  f.Save();
  Store& s = t.prog.store;
  test::GiveNoteLines(s, 1, 2);
  for (int id : {5, 9}) {
    PersonRecord g = f.Rec(id);
    g.Surname = Fit("AARON", 15);
    g.FatherId = 1;
    WritePerson(s, g);
  }
  CloseFamilyFiles(s);
  t.dir.Write(FamilyListFileName, Fit("OTHER", 15) + Fit("TEST", 15));
  return test::FilesOf(t);
}

// The names of the files that two states do not hold alike.
std::string Differences(const FolderFiles& a, const FolderFiles& b) {
  std::string names;
  for (const auto& [name, bytes] : a)
    if (!b.count(name) || b.at(name) != bytes) names += " " + name;
  for (const auto& [name, bytes] : b)
    if (!a.count(name)) names += " " + name;
  return names;
}

// What the files left by a run are: the old state, the new one or neither.
std::string StateOf(const FolderFiles& left, const FolderFiles& old, const FolderFiles& done) {
  if (left == old) return "the old state";
  if (left == done) return "the new state";
  return "neither state: differs from the old in" + Differences(left, old) + ", from the new in" +
         Differences(left, done);
}

// The files when op runs with nothing failing, settled.
FolderFiles Unfailed(const FolderFiles& before, const Op& op) {
  try {
    return test::SettledAfter(before, op);
  } catch (const KeysExhausted&) {
    ADD_FAILURE() << "the keys ran out";
    return {};
  }
}

void OpenAt(SweepProgram& p, int menuMode) {
  p.OpenFamily();
  p.prog.ui.MenuMode = menuMode;
}

// Person 3 gets another father through the person screen: Tab to the
// father's field, the new Id, Esc to finish the edit, Esc to leave.
void NewFatherForZoe(SweepProgram& p) {
  OpenAt(p, 5);
  for (int i = 0; i < 5; ++i) p.keys.Press(key::Tab);
  p.keys.Type("2\r");
  p.keys.Press(key::Esc);
  p.keys.Press(key::Esc);
  PersonEntryScreen(p.prog, RecordStart::Number(3));
}

void RebuildIndexes(SweepProgram& p) {
  OpenAt(p, 1);
  CreateTwoFiles(p.prog);
}

// The four-generation sheet with the children index marked out of date in
// memory: the sheet rebuilds it before reading it.
void SheetOutOfDate(SweepProgram& p) {
  OpenAt(p, 13);
  p.prog.store.Sort.ChildIndexCurrent = 0;
  PrintFamilyGroup4(p.prog, 1);
}

void DeleteMax(SweepProgram& p) {
  OpenAt(p, 5);
  DeletePerson(p.prog.store, 1);
}

// The whole family saved again with a person more.
void SaveWithAPersonMore(SweepProgram& p) {
  FamilyRecords family;
  ASSERT_TRUE(LoadFamily(p.dir.Path(), "TEST", family));
  PersonRecord added;
  added.Id = static_cast<int16_t>(family.persons.size() + 1);
  added.Surname = Fit("NEWMAN", 15);
  added.GivenNames = Fit("NED", 15);
  family.persons.push_back(added);
  bool cut = false;
  SaveFamily(p.files, p.prog.errors, "TEST", Fit("TEST", 15), family, cut);
}

struct HandledCase {
  const char* name;
  void (*op)(SweepProgram&);
  int errnoValue;
  int code;
  const char* message;
};

void PrintTo(const HandledCase& c, std::ostream* os) { *os << c.name << ", errno " << c.errnoValue; }

constexpr const char* kDeviceIo = "Device I/O error, Fix problem then press any key to continue";
constexpr const char* kDiskFull = "Disk full - press any key to continue";

const HandledCase kHandled[] = {
    {"a person stored from the person screen", NewFatherForZoe, EIO, err::DeviceIO, kDeviceIo},
    {"a person stored from the person screen", NewFatherForZoe, ENOSPC, err::DiskFull, kDiskFull},
    {"the whole family saved", SaveWithAPersonMore, EIO, err::DeviceIO, kDeviceIo},
    {"the whole family saved", SaveWithAPersonMore, ENOSPC, err::DiskFull, kDiskFull},
    {"option S", RebuildIndexes, EIO, err::DeviceIO, kDeviceIo},
    {"option S", RebuildIndexes, ENOSPC, err::DiskFull, kDiskFull},
    {"a reader's rebuild of the children index", SheetOutOfDate, EIO, err::DeviceIO, kDeviceIo},
    {"a reader's rebuild of the children index", SheetOutOfDate, ENOSPC, err::DiskFull, kDiskFull},
    {"a deletion", DeleteMax, EIO, err::DeviceIO, kDeviceIo},
    {"a deletion", DeleteMax, ENOSPC, err::DiskFull, kDiskFull},
};

class IoErrorSweep : public ::testing::TestWithParam<HandledCase> {};

// Each failed call reaches the handler, whose key has it tried again, so
// the files come out as those of a run without failures; only a call that
// could lose nothing may have its error dropped.
TEST_P(IoErrorSweep, EachFailedCallReachesTheHandlerAndTheRetryGivesTheFilesOfARunWithoutFailures) {
  const HandledCase& c = GetParam();
  const FolderFiles before = MillerFamily();
  const FolderFiles old = test::Settled(before);
  const FolderFiles done = Unfailed(before, c.op);
  ASSERT_NE(done, old) << c.name << " changes nothing";
  const int failures = test::SweepIoErrors(before, c.errnoValue, c.op, [&](const SweepRun& run) {
    SCOPED_TRACE(run.Text());
    EXPECT_EQ(run.ended, "");
    if (run.failed && !run.harmless) {
      EXPECT_EQ(run.handlerCode, c.code);
      ASSERT_EQ(run.answered.size(), 1u);
      EXPECT_NE(run.answered[0].find(c.message), std::string::npos) << run.answered[0];
    }
    if (!run.failed) {
      EXPECT_EQ(run.handlerCode, 0);
    }
    EXPECT_TRUE(run.left == done) << StateOf(run.left, old, done);
  });
  EXPECT_GT(failures, 20);
}

INSTANTIATE_TEST_SUITE_P(SavesRebuildsAndDeletions, IoErrorSweep, ::testing::ValuesIn(kHandled));

// A command of the binary in the sweep's program: its exit status and what
// it wrote on standard error.
struct SweepCommand {
  int status = 0;
  std::string err;
  template <class Run>
  void operator()(std::vector<std::string> args, Run&& run) {
    std::FILE* out = std::tmpfile();
    std::FILE* errors = std::tmpfile();
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    status = run(out, errors, static_cast<int>(argv.size()), argv.data());
    err.clear();
    std::rewind(errors);
    for (int ch; (ch = std::fgetc(errors)) != EOF;) err += static_cast<char>(ch);
    std::fclose(errors);
    std::fclose(out);
  }
};

// An import over the family ("--replace"), in the sweep's program.
struct Import : SweepCommand {
  void operator()(SweepProgram& p) {
    FixedClock clock{"12-20-2026", "10:30:00"};
    SweepCommand::operator()(
        {"import", "small.ged", "test", "--replace"}, [&](std::FILE* out, std::FILE* errors, int argc, char** argv) {
          CommandLineContext ctx{"Usage: kithly\n", "3.0", clock, stdin, out, errors, p.dir.Path(), &p.files};
          return gedcom::RunGedcomCommand(ctx, argc, argv);
        });
  }
};

constexpr const char* kSmallGedcom =
    "0 HEAD\n1 CHAR UTF-8\n"
    "0 @I1@ INDI\n1 NAME John /Smith/\n1 SEX M\n1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Mary /Jones/\n1 SEX F\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Ann /Smith/\n1 FAMC @F1@\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 MARR\n2 DATE ABT 1850\n"
    "0 TRLR\n";

FolderFiles SmallGedcomOverMillers() {
  FolderFiles before = MillerFamily();
  before["small.ged"] = kSmallGedcom;
  return before;
}

// Sweeps a command that writes the family over it: a run stopped by a
// failed call says so and leaves the old family, or the new one when the
// error came once it stood or the message says the next opening puts it in
// place. The number of runs that failed.
template <class Command>
int SweepFamilyCommand(const FolderFiles& before, int errnoValue, Command& command, FolderFiles* result = nullptr) {
  const FolderFiles old = test::Settled(before);
  const FolderFiles done = Unfailed(before, std::ref(command));
  EXPECT_EQ(command.status, 0) << command.err;
  EXPECT_NE(done, old);
  if (result) *result = done;
  return test::SweepIoErrors(before, errnoValue, std::ref(command), [&](const SweepRun& run) {
    SCOPED_TRACE(run.Text());
    EXPECT_EQ(run.ended, "");
    EXPECT_EQ(run.handlerCode, 0);
    const FolderFiles& left = run.left;
    if (!run.failed || command.status == 0) {
      // Not reached, or failed once the new family stood: the command is done.
      EXPECT_EQ(command.status, 0) << command.err;
      EXPECT_TRUE(left == done) << StateOf(left, old, done);
      return;
    }
    EXPECT_EQ(command.status, 1);
    EXPECT_EQ(command.err.rfind("kithly: ", 0), 0u) << command.err;
    // The files not all in place: the next opening puts them there.
    const bool unfinished = command.err.find("not all in place") != std::string::npos;
    EXPECT_TRUE(left == (unfinished ? done : old)) << command.err << StateOf(left, old, done);
  });
}

class IoErrorSweepOfTheImport : public ::testing::TestWithParam<int> {};

TEST_P(IoErrorSweepOfTheImport, AnImportStoppedByAFailedCallSaysSoAndLeavesTheOldFamilyOrFinishesTheNewOne) {
  Import import;
  EXPECT_GT(SweepFamilyCommand(SmallGedcomOverMillers(), GetParam(), import), 20);
}

INSTANTIATE_TEST_SUITE_P(EioAndEnospc, IoErrorSweepOfTheImport, ::testing::Values(EIO, ENOSPC));

// A restore over the family ("--replace") of a backup of it as it was
// changed since, with a driver list and a driver, in the sweep's program.
struct Restore : SweepCommand {
  void operator()(SweepProgram& p) {
    FixedClock clock{"12-20-2026", "10:30:00"};
    SweepCommand::operator()({"restore", "b.tar.gz", "--replace"},
                             [&](std::FILE* out, std::FILE* errors, int argc, char** argv) {
                               CommandLineContext ctx{"Usage: kithly\n", "3.0", clock, stdin, out, errors, p.dir.Path(), &p.files};
                               return RunBackupCommand(ctx, argc, argv);
                             });
  }
};

FolderFiles ABackupBesideMillers() {
  FolderFiles before = MillerFamily();
  TestProgram t;
  for (const auto& [name, bytes] : before) t.dir.Write(name, bytes);
  t.dir.Write("TEST.NOT", before.at("TEST.NOT") + std::string(81, 'n'));
  t.dir.Write("TEST.DRI", "KIN     ");
  t.dir.Write("KIN.DRI", "the purpose of the driver               1    E    ");
  FamilyFileSet set;
  std::optional<std::string> odd;
  EXPECT_EQ(ReadFamilyFileSet(t.dir.Files(), t.prog.errors, "TEST", set, odd), 0);
  std::string archive, error;
  EXPECT_TRUE(MakeBackupArchive(set, 0, archive, error)) << error;
  before["b.tar.gz"] = archive;
  return before;
}

class IoErrorSweepOfTheRestore : public ::testing::TestWithParam<int> {};

TEST_P(IoErrorSweepOfTheRestore, ARestoreStoppedByAFailedCallSaysSoAndLeavesTheOldFamilyOrFinishesTheNewOne) {
  Restore restore;
  FolderFiles done;
  EXPECT_GT(SweepFamilyCommand(ABackupBesideMillers(), GetParam(), restore, &done), 20);
  EXPECT_EQ(done["KIN.DRI"], "the purpose of the driver               1    E    ");
}

INSTANTIATE_TEST_SUITE_P(EioAndEnospc, IoErrorSweepOfTheRestore, ::testing::Values(EIO, ENOSPC));

// A file error while the import builds the new family's persons or children
// index, from the first write of TEST.import.IXP.NEW (or .IXC.NEW) to its
// rename over TEST.import.IXP (the index file's write, close and rename, and
// the reads of the counts and persons between them), ends the import with
// "nothing is changed", and the rollback removes the index file under its
// temporary name too: the folder is as it was.
TEST(IoErrorSweepOfTheImportFinding, AFailedImportLeavesNoTemporaryIndexFileBehind) {
  const FolderFiles before = SmallGedcomOverMillers();
  const FolderFiles old = test::Settled(before);
  Import import;
  test::SweepIoErrors(before, EIO, std::ref(import), [&](const SweepRun& run) {
    if (!run.failed || import.status == 0) return;
    EXPECT_TRUE(run.left == old || import.err.find("not all in place") != std::string::npos)
        << run.Text() << ": " << import.err << StateOf(run.left, old, old);
  });
}

}  // namespace
}  // namespace kithly
