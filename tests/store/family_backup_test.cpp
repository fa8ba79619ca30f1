#include "store/family_backup.h"

#include <gtest/gtest.h>

#include "platform/tar_archive.h"
#include "store/family_list.h"
#include "store/family_lock.h"
#include "store/record_codec.h"
#include "tests/store/family_save_fixture.h"
#include "tests/support/folder_files.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

using test::Disk;
using test::Files;
using test::TestFolder;

// Bytes that differ from file to file and from place to place.
std::string Filler(size_t n, int seed) {
  std::string bytes;
  uint32_t x = 2463534242u + static_cast<uint32_t>(seed);
  for (size_t k = 0; k < n; ++k) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    bytes += static_cast<char>(x);
  }
  return bytes;
}

// Family VAN DYKE (files VANDYKE.*) with two drivers, KIN and WAR, beside
// family OTHER, whose files a backup of VAN DYKE leaves out.
void WriteVanDyke(const TestFolder& dir) {
  int seed = 0;
  for (const char* ext : {".SRT", ".CNT", ".PER", ".NOT", ".MAR", ".DIV", ".DET", ".IXP", ".IXC", ".FIG"})
    dir.Write(std::string("VANDYKE") + ext, Filler(static_cast<size_t>(100 + 37 * seed), seed)), ++seed;
  dir.Write("VANDYKE.DRI", "KIN     WAR     MISSING ");
  dir.Write("KIN.DRI", Filler(45, 90));
  dir.Write("WAR.DRI", Filler(60, 91));
  dir.Write("OTHER.PER", "other persons");
  dir.Write("OTHER.DRI", "OTHERDRV");
  dir.Write("OTHERDRV.DRI", "not in the backup");
  dir.Write(FamilyListFileName, Fit("OTHER", 15) + Fit("VAN DYKE", 15));
}

FamilyFileSet ReadSet(const TestFolder& dir, const std::string& family) {
  test::EndingErrorSink errors;
  FamilyFileSet set;
  std::optional<std::string> odd;
  EXPECT_EQ(ReadFamilyFileSet(dir.Files(), errors, family, set, odd), 0);
  EXPECT_FALSE(odd);
  return set;
}

std::string BackupOf(const TestFolder& dir, const std::string& family) {
  std::string archive, error;
  EXPECT_TRUE(MakeBackupArchive(ReadSet(dir, family), 1797379200, archive, error)) << error;
  return archive;
}

// The files of a folder that belong to family `family` and to its drivers.
Files FamilyPart(const Files& all, const std::vector<std::string>& names) {
  Files part;
  for (const std::string& n : names)
    if (all.count(n)) part[n] = all.at(n);
  return part;
}

const std::vector<std::string> kVanDykeNames = {
    "VANDYKE.SRT", "VANDYKE.CNT", "VANDYKE.PER", "VANDYKE.NOT", "VANDYKE.MAR", "VANDYKE.DIV", "VANDYKE.DET",
    "VANDYKE.IXP", "VANDYKE.IXC", "VANDYKE.FIG", "VANDYKE.DRI", "KIN.DRI",     "WAR.DRI"};

TEST(FamilyBackup, HoldsTheTenFilesTheDriverListAndTheDriversItNamesWithTheFamilyListEntry) {
  TestFolder dir(Disk::Memory);
  WriteVanDyke(dir);
  std::vector<TarEntry> entries;
  std::string error;
  ASSERT_TRUE(ReadTar(BackupOf(dir, "VANDYKE"), {100, 1 << 20, 1 << 22}, entries, error)) << error;
  std::vector<std::string> names;
  for (const TarEntry& e : entries) names.push_back(e.name);
  std::vector<std::string> expected = kVanDykeNames;
  expected.push_back("KITHLY.NAM");
  expected.push_back("KITHLY.SUM");
  EXPECT_EQ(names, expected);
  EXPECT_EQ(entries[13].bytes, Fit("VAN DYKE", 15));
  EXPECT_EQ(entries[14].bytes.substr(0, 14), "KITHLY backup\n");
}

// A restore of the backup into an empty folder and over a changed family
// gives every file of the family byte for byte, driver files too, and puts
// the family first in the family list.
TEST(FamilyBackup, ARestoreGivesBackEveryFileByteForByte) {
  TestFolder dir(Disk::Memory);
  WriteVanDyke(dir);
  const Files original = FamilyPart(test::FilesOf(dir), kVanDykeNames);
  const std::string archive = BackupOf(dir, "VANDYKE");
  FamilyFileSet set;
  std::string error;
  ASSERT_TRUE(ReadBackupArchive(archive, set, error)) << error;
  EXPECT_EQ(set.familyName, "VANDYKE");
  EXPECT_EQ(set.title, Fit("VAN DYKE", 15));

  test::EndingErrorSink errors;
  TestFolder empty(Disk::Memory);
  SaveFamilyFiles(empty.Files(), errors, set);
  Files restored = test::FilesOf(empty);
  EXPECT_EQ(restored.at(FamilyListFileName), Fit("VAN DYKE", 15));
  restored.erase(FamilyListFileName);
  EXPECT_EQ(restored, original);

  // Over the family changed since, and a driver list grown a driver.
  dir.Write("VANDYKE.PER", "changed");
  dir.Write("VANDYKE.DRI", "KIN     WAR     NEW     ");
  dir.Write("KIN.DRI", "changed");
  SaveFamilyFiles(dir.Files(), errors, set);
  EXPECT_EQ(FamilyPart(test::FilesOf(dir), kVanDykeNames), original);
  EXPECT_EQ(dir.Read("OTHERDRV.DRI"), "not in the backup");
  EXPECT_EQ(ReadFamilyList(dir.Files(), errors), (std::vector<std::string>{Fit("VAN DYKE", 15), Fit("OTHER", 15)}));
}

TEST(FamilyBackup, UnderAnotherNameTheFamilysFilesAndListTakeTheNewNameAndTheDriversKeepTheirs) {
  TestFolder dir(Disk::Memory);
  WriteVanDyke(dir);
  const Files original = test::FilesOf(dir);
  FamilyFileSet set;
  std::string error;
  ASSERT_TRUE(ReadBackupArchive(BackupOf(dir, "VANDYKE"), set, error)) << error;
  const FamilyFileSet renamed = RenamedFamily(set, "DYKE COPY");
  EXPECT_EQ(renamed.familyName, "DYKECOPY");
  test::EndingErrorSink errors;
  TestFolder other(Disk::Memory);
  SaveFamilyFiles(other.Files(), errors, renamed);
  Files expected;
  for (const std::string& name : kVanDykeNames) {
    const bool own = name.starts_with("VANDYKE.");
    expected[own ? "DYKECOPY" + name.substr(7) : name] = original.at(name);
  }
  expected[FamilyListFileName] = Fit("DYKE COPY", 15);
  EXPECT_EQ(test::FilesOf(other), expected);
}

// A family without a driver list gets none, and a restore over one that
// has a list since leaves it empty, so no old driver stays with the family.
TEST(FamilyBackup, AFamilyWithoutDriversIsRestoredWithoutThem) {
  TestFolder dir(Disk::Memory);
  WriteVanDyke(dir);
  ASSERT_EQ(dir.Files().Remove("VANDYKE.DRI"), 0);
  FamilyFileSet set;
  std::string error;
  ASSERT_TRUE(ReadBackupArchive(BackupOf(dir, "VANDYKE"), set, error)) << error;
  EXPECT_EQ(set.files.size(), 10u);
  dir.Write("VANDYKE.DRI", "KIN     ");
  test::EndingErrorSink errors;
  SaveFamilyFiles(dir.Files(), errors, set);
  EXPECT_TRUE(dir.Exists("VANDYKE.DRI"));
  EXPECT_EQ(dir.Read("VANDYKE.DRI"), "");
  TestFolder empty(Disk::Memory);
  SaveFamilyFiles(empty.Files(), errors, set);
  EXPECT_FALSE(empty.Exists("VANDYKE.DRI"));
}

// No byte of an archive can change without the restore refusing it or
// reading the very same family: the checksums catch what gzip's reader lets
// through.
TEST(FamilyBackup, ADamagedOrTruncatedArchiveIsRefusedOrReadsTheSameFamily) {
  TestFolder dir(Disk::Memory);
  WriteVanDyke(dir);
  const std::string archive = BackupOf(dir, "VANDYKE");
  FamilyFileSet whole;
  std::string error;
  ASSERT_TRUE(ReadBackupArchive(archive, whole, error));
  int refused = 0;
  for (size_t at = 0; at < archive.size(); ++at) {
    std::string damaged = archive;
    damaged[at] = static_cast<char>(damaged[at] ^ 0x10);
    FamilyFileSet set;
    if (!ReadBackupArchive(damaged, set, error)) {
      ++refused;
      EXPECT_TRUE(set.files.empty());
      continue;
    }
    EXPECT_EQ(BackupSums(set), BackupSums(whole)) << "byte " << at;
  }
  EXPECT_GT(refused, static_cast<int>(archive.size() * 3 / 4));
  for (size_t n = 0; n < archive.size(); n += 7) {
    FamilyFileSet set;
    EXPECT_FALSE(ReadBackupArchive(archive.substr(0, n), set, error)) << "cut at " << n;
  }
}

// Archives that are no backup of one family: each is refused with a reason.
TEST(FamilyBackup, ForeignArchivesAreRefused) {
  TestFolder dir(Disk::Memory);
  WriteVanDyke(dir);
  std::vector<TarEntry> good;
  std::string error;
  ASSERT_TRUE(ReadTar(BackupOf(dir, "VANDYKE"), {100, 1 << 20, 1 << 22}, good, error));
  const auto without = [&](const std::string& name) {
    std::vector<TarEntry> e;
    for (const TarEntry& t : good)
      if (t.name != name) e.push_back(t);
    return e;
  };
  const auto with = [&](TarEntry extra) {
    std::vector<TarEntry> e = good;
    e.insert(e.begin(), std::move(extra));
    return e;
  };
  const auto changed = [&](const std::string& name, const std::string& bytes) {
    std::vector<TarEntry> e = good;
    for (TarEntry& t : e)
      if (t.name == name) t.bytes = bytes;
    return e;
  };
  const struct {
    const char* what;
    std::vector<TarEntry> entries;
  } cases[] = {
      {"other files", {{"notes.txt", "hello", 0644, 0}}},
      {"no checksums", without("KITHLY.SUM")},
      {"no family list entry", without("KITHLY.NAM")},
      {"a listed file missing", without("WAR.DRI")},
      {"an entry not in the checksums", with({"EXTRA.DRI", "x", 0644, 0})},
      {"a changed file", changed("VANDYKE.PER", "other bytes")},
      {"a bad family list entry", changed("KITHLY.NAM", "../..")},
  };
  for (const auto& c : cases) {
    std::string archive;
    ASSERT_TRUE(WriteTarGz(c.entries, archive, error));
    FamilyFileSet set;
    EXPECT_FALSE(ReadBackupArchive(archive, set, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

// Each line of the checksums: CRC-32 as gzip computes it (the check value of
// "123456789" is cbf43926), the length and the name.
TEST(FamilyBackup, TheChecksumsAreTheCrc32AndLengthOfEachFile) {
  FamilyFileSet set{"A", Fit("A", 15), {{"A.PER", "123456789"}, {"A.NOT", ""}}};
  EXPECT_EQ(BackupSums(set), "KITHLY backup\ncbf43926 9 A.PER\n00000000 0 A.NOT\n"
                             "4ffbd94f 15 KITHLY.NAM\n");
}

TEST(FamilyBackup, DefaultNamesSortByTheirTimeAndOnlyTheFamilysOwnAreTaken) {
  EXPECT_EQ(BackupFileName("SMITH", "12-20-2026", "10:30:05"), "SMITH-20261220-103005.tar.gz");
  EXPECT_EQ(BackupTime("01-01-1970", "00:00:01"), 1);
  EXPECT_EQ(BackupTime("12-20-2026", "10:30:05"), 1797762605);
  const std::vector<std::string> names = {"SMITH-20261220-103005.tar.gz",     "SMITH-20251231-235959.tar.gz",
                                          "SMITHS-20261220-103005.tar.gz",    "SMITH-2026122X-103005.tar.gz",
                                          "SMITH-20261220-103005.tar.gz.tmp", "SMITH.PER",
                                          "JONES-20261220-103005.tar.gz"};
  EXPECT_EQ(BackupsOf(names, "SMITH"),
            (std::vector<std::string>{"SMITH-20251231-235959.tar.gz", "SMITH-20261220-103005.tar.gz"}));
}

}  // namespace
}  // namespace kithly

namespace kithly {
namespace {

// The old family VAN DYKE and the folder a restore of a changed one over it
// leaves.
struct RestoreOver {
  FamilyFileSet changed;
  Files old, restored;
  RestoreOver() {
    TestFolder dir(Disk::Memory);
    WriteVanDyke(dir);
    std::string error;
    EXPECT_TRUE(ReadBackupArchive(BackupOf(dir, "VANDYKE"), changed, error)) << error;
    for (NamedFile& f : changed.files) f.bytes += "+";
    old = test::FilesOf(dir);
    test::EndingErrorSink errors;
    SaveFamilyFiles(dir.Files(), errors, changed);
    restored = test::FilesOf(dir);
    EXPECT_NE(old, restored);
  }
};

// A restore ended at any step of putting the files in place, or killed at
// any change it makes (a write torn half-way or not), leaves once settled the
// old family whole or the new one, driver list and driver files included.
TEST(FamilyBackup, ARestoreEndedAtAnyStepOrChangeLeavesTheOldOrTheNewFamily) {
  const RestoreOver r;
  std::vector<std::string> steps;
  {
    TestFolder dir(Disk::Memory);
    WriteVanDyke(dir);
    test::EndingErrorSink errors;
    SaveFamilyFiles(dir.Files(), errors, r.changed, [&](const std::string& file) { steps.push_back(file); });
  }
  // The marker, the ten renames, the two drivers and the list, the family
  // list, the marker's removal.
  ASSERT_EQ(steps.size(), 16u);
  for (size_t stop = 0; stop < steps.size(); ++stop) {
    TestFolder dir(Disk::Memory);
    WriteVanDyke(dir);
    test::EndingErrorSink errors;
    size_t step = 0;
    EXPECT_THROW(SaveFamilyFiles(dir.Files(), errors, r.changed,
                                 [&](const std::string&) {
                                   if (step++ == stop) throw test::Ended{};
                                 }),
                 test::Ended);
    EXPECT_EQ(FinishInterruptedSave(dir.Files(), "VANDYKE"), stop == 0 ? SaveEnd::RolledBack : SaveEnd::Finished);
    EXPECT_EQ(test::FilesOf(dir), stop == 0 ? r.old : r.restored) << "ended before " << steps[stop];
  }
  int crashes = 0;
  for (bool torn : {false, true}) {
    for (int change = 1;; ++change) {
      TestFolder dir(Disk::Memory);
      WriteVanDyke(dir);
      FaultyFileSystem faulty(dir.Files());
      faulty.CrashAtChange(change, torn);
      test::EndingErrorSink errors;
      try {
        SaveFamilyFiles(faulty, errors, r.changed);
        break;
      } catch (const SimulatedCrash&) {
        ++crashes;
      }
      FinishInterruptedSave(dir.Files(), "VANDYKE");
      // The family list is left to its own update, which a kill inside
      // keeps no further than it always has (a marker cut short names the
      // family by its file name; a write of the list torn half-way).
      Files left = test::FilesOf(dir), oldFiles = r.old, newFiles = r.restored;
      const std::string list = left[FamilyListFileName];
      for (Files* f : {&left, &oldFiles, &newFiles}) f->erase(FamilyListFileName);
      EXPECT_TRUE(left == oldFiles || left == newFiles) << "killed at change " << change << (torn ? " (torn)" : "");
      if (left == newFiles) {
        EXPECT_EQ(FamilyNameOf(list.substr(0, 15)), "VANDYKE") << list;
      }
    }
  }
  EXPECT_GT(crashes, 40);
}

}  // namespace
}  // namespace kithly
