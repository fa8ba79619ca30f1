/*
 * Runs the backup and restore commands in process over a test folder, and checks the backups made
 * when a family is closed. The command tests lay out family SMITH, run a command through Kithly
 * with a fixed clock, and compare its status, its two outputs and the folder's files. Status 0
 * means done, 1 refused and 2 a wrong command line. Refusals are mostly proved by a snapshot of
 * the folder taken just before and compared afterwards. The closing tests change a file between
 * opening and closing a family, because only a change calls for a backup.
 */
#include "app/backup_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/family.h"
#include "platform/keys.h"
#include "platform/tar_archive.h"
#include "store/family_backup.h"
#include "store/family_list.h"
#include "store/family_lock.h"
#include "store/record_codec.h"
#include "tests/support/folder_files.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

using test::Disk;
using test::Files;
using test::TestFolder;

// The status starts at -1, which no test expects, so a run that never set it cannot pass.
struct CommandRun {
  int status = -1;
  std::string out, err;
};

std::string Drained(std::FILE* f) {
  std::string text;
  // The command leaves the stream at its end, and C requires a repositioning between writing a
  // stream and reading it.
  std::rewind(f);
  // The character is held as an int so that a byte of 0xFF is not mistaken for EOF.
  for (int ch; (ch = std::fgetc(f)) != EOF;) text += static_cast<char>(ch);
  // Closing a tmpfile also deletes it, so each stream can be drained only once.
  std::fclose(f);
  return text;
}

CommandRun Kithly(FileSystem& fs, std::vector<std::string> args, const std::string& time = "10:30:00") {
  FixedClock clock{"12-20-2026", time};
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  CommandLineContext ctx{"Usage: kithly\n", "3.0", clock, stdin, out, err, ".", &fs};
  std::vector<char*> argv;
  // The pointers lead into the strings of args, which is this function's own copy and outlives the
  // call.
  for (std::string& a : args) argv.push_back(a.data());
  CommandRun r;
  r.status = RunBackupCommand(ctx, static_cast<int>(argv.size()), argv.data());
  r.out = Drained(out);
  r.err = Drained(err);
  return r;
}

// Family SMITH with a driver KIN, beside family OTHER.
void WriteSmith(const TestFolder& dir) {
  int k = 0;
  // Each file gets its own length and letter, from 10 times 'a' in .SRT to 19 times 'j' in .FIG,
  // so that a swapped or shortened file shows in a comparison. They are not valid records; a
  // backup carries them as plain bytes.
  for (const char* ext : {".SRT", ".CNT", ".PER", ".NOT", ".MAR", ".DIV", ".DET", ".IXP", ".IXC", ".FIG"})
    dir.Write(std::string("SMITH") + ext, std::string(static_cast<size_t>(10 + k), static_cast<char>('a' + k))), ++k;
  // SMITH.DRI lists the family's drivers and KIN.DRI is the driver it names. With the ten record
  // files they make the 12 files that the summaries count.
  dir.Write("SMITH.DRI", "KIN     ");
  dir.Write("KIN.DRI", "purpose of kin                          12   ");
  // OTHER must stay out of the backup and untouched by it.
  dir.Write("OTHER.PER", "other");
  dir.Write(FamilyListFileName, Fit("SMITH", 15) + Fit("OTHER", 15));
}

// Made of the family name and the clock's date and time: 12-20-2026 and 10:30:00, the default of
// Kithly, become 20261220-103000.
constexpr const char* kDefaultName = "SMITH-20261220-103000.tar.gz";

TEST(BackupCommand, ABackupWithTheDefaultNameRestoresUnderAnotherNameAndOverTheFamilyWithReplace) {
  TestFolder dir(Disk::Memory);
  WriteSmith(dir);
  const Files before = test::FilesOf(dir);
  // The lower-case name has to find SMITH.
  CommandRun r = Kithly(dir.Files(), {"backup", "smith"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, std::string("Backed up family SMITH to ") + kDefaultName + ": 12 files.\n");
  EXPECT_EQ(r.err, "");
  ASSERT_TRUE(dir.Exists(kDefaultName));
  // Apart from the archive and the lock file, a backup must leave the folder as it was, so these
  // two are taken out before the comparison.
  Files withBackup = test::FilesOf(dir);
  withBackup.erase(kDefaultName);
  withBackup.erase("SMITH.LCK");  // the lock file it took
  EXPECT_EQ(withBackup, before);

  // For the file names the new name loses its space, is put in capitals and is cut to eight
  // characters: SMITHCOP. The family list keeps it as SMITH COPY. KIN.DRI is still the same as in
  // the archive, so it does not stand in the way.
  r = Kithly(dir.Files(), {"restore", kDefaultName, "Smith Copy"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, std::string("Restored family SMITHCOP from ") + kDefaultName + ": 12 files.\n");
  for (const char* ext : {".SRT", ".CNT", ".PER", ".NOT", ".MAR", ".DIV", ".DET", ".IXP", ".IXC", ".FIG", ".DRI"})
    EXPECT_EQ(dir.Read(std::string("SMITHCOP") + ext), before.at(std::string("SMITH") + ext)) << ext;
  // The restored family takes the first place in the list, and SMITH, which was there, moves to
  // the end.
  EXPECT_EQ(dir.Read(FamilyListFileName), Fit("SMITH COPY", 15) + Fit("OTHER", 15) + Fit("SMITH", 15));

  // Content unlike the backup's tells the two restores below apart: the refused one must leave it,
  // and the one with --replace must bring the old bytes back.
  dir.Write("SMITH.PER", "a mistaken deletion");
  r = Kithly(dir.Files(), {"restore", kDefaultName});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kithly: there is a family SMITH here already; --replace replaces it\n");
  EXPECT_EQ(dir.Read("SMITH.PER"), "a mistaken deletion");
  r = Kithly(dir.Files(), {"restore", kDefaultName, "--replace"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(dir.Read("SMITH.PER"), before.at("SMITH.PER"));
}

// "-" backs up to standard output, with the summary on standard error, and
// restores from standard input.
TEST(BackupCommand, StandardOutputAndInputCarryABackup) {
  TestFolder dir(Disk::Memory);
  WriteSmith(dir);
  CommandRun r = Kithly(dir.Files(), {"backup", "SMITH", "-"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "Backed up family SMITH to standard output: 12 files.\n");
  // The archive goes through the file system's own standard output, while the messages go to the
  // streams Kithly passes. That is why r.out is empty although a backup was written.
  const std::string archive = dir.Memory().StandardOutput();
  // The dash must not be taken as the name of a file.
  EXPECT_FALSE(dir.Exists("-"));
  dir.Memory().SetStandardInput(archive);
  r = Kithly(dir.Files(), {"restore", "-", "PIPED"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Standard output carries no archive in a restore, so the summary goes there again.
  EXPECT_EQ(r.out, "Restored family PIPED from standard input: 12 files.\n");
  EXPECT_EQ(dir.Read("PIPED.PER"), dir.Read("SMITH.PER"));
}

TEST(BackupCommand, WrongCommandLinesAreStatusTwoWithTheUsage) {
  TestFolder dir(Disk::Memory);
  WriteSmith(dir);
  // The cases are a missing name, one argument too many, an option that belongs to restore, a
  // missing archive, again one argument too many, and an unknown option. The first element spells
  // out its type so that the type of the whole braced list can be deduced.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"backup"},
                                               {"backup", "SMITH", "a.tar.gz", "b.tar.gz"},
                                               {"backup", "SMITH", "--replace"},
                                               {"restore"},
                                               {"restore", "a.tar.gz", "SMITH", "extra"},
                                               {"restore", "a.tar.gz", "--force"}}) {
    const CommandRun r = Kithly(dir.Files(), args);
    EXPECT_EQ(r.status, 2) << args.size();
    EXPECT_TRUE(r.err.starts_with("kithly: ")) << r.err;
    EXPECT_TRUE(r.err.ends_with("Usage: kithly\n")) << r.err;
  }
}

// A family open in a program (its lock held) is neither backed up nor
// restored over, and nothing is written.
TEST(BackupCommand, AFamilyOpenElsewhereIsRefused) {
  TestFolder dir(Disk::Memory);
  WriteSmith(dir);
  // Made before the lock is taken, since no backup is possible afterwards and the restore below
  // needs an archive to read.
  ASSERT_EQ(Kithly(dir.Files(), {"backup", "SMITH", "kept.tar.gz"}).status, 0);
  FileLock lock;
  ASSERT_EQ(LockFamily(dir.Files(), "SMITH", lock), 0);
  // Taken with the lock held, so that the lock file and kept.tar.gz count as already there.
  const Files before = test::FilesOf(dir);
  CommandRun r = Kithly(dir.Files(), {"backup", "SMITH", "new.tar.gz"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kithly: family SMITH is in use by another KITHLY; no backup is made\n");
  r = Kithly(dir.Files(), {"restore", "kept.tar.gz", "--replace"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kithly: family SMITH is in use by another KITHLY; nothing is restored\n");
  EXPECT_EQ(test::FilesOf(dir), before);
}

TEST(BackupCommand, ABackupIsNeverWrittenOverAFilesOfTheFamilies) {
  TestFolder dir(Disk::Memory);
  WriteSmith(dir);
  const Files before = test::FilesOf(dir);
  // The name other.per shows that case does not matter, and SMITH.import.PER that a name can be
  // refused for its form alone, as no such file exists here. The message repeats the name as it
  // was typed.
  const struct {
    const char* file;
    const char* why;
  } cases[] = {
      {"SMITH.PER", "it is one of the files of family SMITH"},
      {"other.per", "it is one of the files of family OTHER"},
      {"KITHLY.NAM", "it is the family list"},
      {"KIN.DRI", "it is a driver file"},
      {"SMITH.import.PER", "it is a temporary name of a family's files"},
  };
  for (const auto& c : cases) {
    const CommandRun r = Kithly(dir.Files(), {"backup", "SMITH", c.file});
    EXPECT_EQ(r.status, 1) << c.file;
    EXPECT_EQ(r.err, std::string("kithly: cannot write ") + c.file + ": " + c.why + "; no backup is made\n");
  }
  // The snapshot holds no SMITH.LCK, so these refusals must not leave a lock file behind either.
  EXPECT_EQ(test::FilesOf(dir), before);
  // The command line is well formed here, so an unknown family gives status 1 without the usage.
  const CommandRun r = Kithly(dir.Files(), {"backup", "NOBODY"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kithly: there is no family NOBODY here\n");
}

// A damaged or hostile archive is refused with its reason, and nothing of
// it is written.
TEST(BackupCommand, ADamagedOrForeignArchiveRestoresNothing) {
  TestFolder dir(Disk::Memory);
  WriteSmith(dir);
  ASSERT_EQ(Kithly(dir.Files(), {"backup", "SMITH", "good.tar.gz"}).status, 0);
  std::string good = dir.Read("good.tar.gz");
  std::string damaged = good;
  // The exclusive-or flips one bit, so the byte is sure to change while the length stays the same.
  damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x40);
  dir.Write("damaged.tar.gz", damaged);
  // A gzip stream ends in eight bytes of checksum and length. Cutting ten removes these and the
  // last two bytes before them.
  dir.Write("cut.tar.gz", good.substr(0, good.size() - 10));
  // These archives are intact, and only the second member's path leads out of the folder. The
  // ordinary member before it must not be written either.
  for (const char* evil : {"../x", "/etc/x"}) {
    std::string archive, error;
    ASSERT_TRUE(WriteTarGz({{"SMITH.PER", "p", 0644, 0}, {evil, "evil", 0644, 0}}, archive, error));
    dir.Write(evil[0] == '/' ? "absolute.tar.gz" : "parent.tar.gz", archive);
  }
  // With SMITH.PER gone, a member written under its own name would show up as a new file.
  ASSERT_EQ(dir.Files().Remove("SMITH.PER"), 0);
  const Files before = test::FilesOf(dir);
  // SMITH.CNT stands for a file that is no archive at all. NEW does not exist and --replace is
  // given, so the refusal can only come from the archive.
  for (const char* file : {"damaged.tar.gz", "cut.tar.gz", "parent.tar.gz", "absolute.tar.gz", "SMITH.CNT"}) {
    const CommandRun r = Kithly(dir.Files(), {"restore", file, "NEW", "--replace"});
    EXPECT_EQ(r.status, 1) << file;
    EXPECT_TRUE(r.err.starts_with(std::string("kithly: ") + file + " is not a backup KITHLY can restore: ")) << r.err;
    EXPECT_TRUE(r.err.ends_with("; nothing is restored\n")) << r.err;
  }
  EXPECT_EQ(test::FilesOf(dir), before);
}

// The driver files keep their names: one that would overwrite another
// driver of that name, or be another family's driver list, is refused.
TEST(BackupCommand, ADriverOfTheBackupNeverTakesTheFileOfAnother) {
  TestFolder dir(Disk::Memory);
  WriteSmith(dir);
  ASSERT_EQ(Kithly(dir.Files(), {"backup", "SMITH", "b.tar.gz"}).status, 0);
  // The driver now differs from the one in the archive. An identical one would not be refused, as
  // the first test shows.
  dir.Write("KIN.DRI", "another family's driver KIN");
  CommandRun r = Kithly(dir.Files(), {"restore", "b.tar.gz", "COPY"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kithly: there is another driver KIN.DRI here; --replace writes over it; nothing is restored\n");
  // The refusal must come before any file of the new family is written.
  EXPECT_FALSE(dir.Exists("COPY.PER"));
  // As family KIN, the restored driver list would need the name KIN.DRI, which the archive's
  // driver KIN also has. Even --replace cannot settle that, because both come from the same
  // backup.
  r = Kithly(dir.Files(), {"restore", "b.tar.gz", "KIN", "--replace"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "kithly: its driver KIN has the name of a family, whose driver list is KIN.DRI; nothing is restored\n");
  EXPECT_EQ(dir.Read("KIN.DRI"), "another family's driver KIN");
}

// Closing a family while backups are kept: a backup when the family changed
// since it was opened, none when it did not, the last ten kept.
struct KeptBackups {
  test::TestProgram t;
  // The kept archives go to a file system of their own, so Names lists them without the family's
  // files.
  MemoryFileSystem backups;
  KeptBackups() {
    t.prog.shell.BackupDir = "backups";
    t.prog.shell.BackupFiles = &backups;
  }
  std::vector<std::string> Names() { return backups.Names(); }
};

TEST(ClosingBackups, AChangedFamilyIsBackedUpAtItsCloseAndTheLastTenAreKept) {
  KeptBackups k;
  std::vector<std::string> made;
  for (int n = 0; n < 12; ++n) {
    // Eight characters such as 10:11:00 and the closing null. Each round has its own minute and so
    // its own backup name.
    char time[9];
    std::snprintf(time, sizeof time, "10:%02d:00", n);
    k.t.clock.Set("12-20-2026", time);
    k.t.OpenFamily();
    // Written after the opening, so that the family differs at its close. The file grows by 81
    // bytes a round, from 81 to 972, so no round repeats the content of the one before.
    k.t.dir.Write("TEST.NOT", std::string(static_cast<size_t>(n + 1) * 81, 'n'));
    CloseFamily(k.t.prog);
    made.push_back(BackupFileName("TEST", "12-20-2026", time));
  }
  // Twelve backups were made and ten are kept, so those of 10:00 and 10:01 are gone.
  EXPECT_EQ(k.Names(), std::vector<std::string>(made.begin() + 2, made.end()));
  // The last holds the family as it was closed.
  std::string archive;
  ASSERT_EQ(k.backups.ReadNamedFile(made.back(), archive, BackupArchiveLimit), 0);
  FamilyFileSet set;
  std::string error;
  ASSERT_TRUE(ReadBackupArchive(archive, set, error)) << error;
  for (const NamedFile& f : set.files) EXPECT_EQ(f.bytes, k.t.dir.Read(f.name)) << f.name;
  // TEST has no drivers, which leaves the ten record files. The count also keeps the loop above
  // from passing on an empty set.
  EXPECT_EQ(set.files.size(), 10u);

  // Opened and closed again without a change: no backup.
  k.t.clock.Set("12-20-2026", "11:00:00");
  // The clock has moved on, so a needless backup would appear under a new name instead of
  // replacing the last one.
  k.t.OpenFamily();
  CloseFamily(k.t.prog);
  EXPECT_EQ(k.Names(), std::vector<std::string>(made.begin() + 2, made.end()));
}

TEST(ClosingBackups, NoneAreKeptWithoutABackupFolder) {
  test::TestProgram t;
  t.OpenFamily();
  t.dir.Write("TEST.NOT", std::string(81, 'n'));
  // Taken after the change, so that only what the close itself does is compared.
  const std::vector<std::string> before = t.dir.Names();
  CloseFamily(t.prog);
  EXPECT_EQ(t.dir.Names(), before);
}

// A backup that cannot be written is told on the screen, and the family is
// closed all the same.
TEST(ClosingBackups, AFailedBackupIsToldAndTheFamilyIsClosed) {
  // The first round gives no key and must stop at the message waiting for one; the second presses
  // Esc and must get through to the end of the close.
  for (bool key : {false, true}) {
    test::TestProgram t(Disk::Real);
    // The folder's path leads through TEST.PER, a regular file, so it cannot be made. The error
    // text comes from the real file system, hence Disk::Real.
    t.prog.shell.BackupDir = t.dir.File("TEST.PER") + "/backups";
    t.OpenFamily();
    // The lock is taken by hand so that the checks at the end can see it released.
    ASSERT_EQ(LockFamily(t.prog.platform.files, "TEST", t.prog.shell.FamilyLock), 0);
    t.dir.Write("TEST.NOT", std::string(81, 'n'));
    if (key) t.keys.Press(key::Esc);
    const bool waited = test::RunsOutOfKeys([&] { CloseFamily(t.prog); });
    EXPECT_EQ(waited, !key);
    if (!key) {
      // The message is exactly 39 characters long. In this round the close was cut short at the
      // wait, so the checks for a closed family are left to the other one.
      EXPECT_EQ(t.Row(22).substr(2, 39), "No backup of TEST kept: Not a directory");
      continue;
    }
    EXPECT_FALSE(t.prog.shell.FamilyLock.Held());
    EXPECT_FALSE(t.prog.store.files);
  }
}

}  // namespace
}  // namespace kithly
