#include "store/family_save.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "store/record_codec.h"
#include "tests/gedcom/gedcom_fixture.h"
#include "tests/store/family_save_fixture.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

using test::Ended;
using test::EndingErrorSink;
using test::FilesIn;
using test::SaveEndedBefore;
using test::TempDir;

// A file error while the family is written leaves the family as it was and
// no temporary file behind.
TEST(FamilySave, AFailedWriteLeavesTheFamilyAsItWas) {
  TempDir dir;
  PosixFileSystem posix(dir.Path());
  FaultyFileSystem faulty(posix);
  EndingErrorSink errors;
  bool cut = false;
  FamilyRecords family = gedcom::test::MullerFamily();
  SaveFamily(posix, errors, dir.Path(), "MULLER", "MULLER", family, cut);
  const std::map<std::string, std::string> before = FilesIn(dir);

  family.persons.resize(3);
  faulty.FailWrites(28);  // disk full
  EXPECT_THROW(SaveFamily(faulty, errors, dir.Path(), "MULLER", "MULLER", family, cut), Ended);
  EXPECT_EQ(FinishInterruptedSave(posix, "MULLER"), SaveEnd::RolledBack);
  EXPECT_EQ(FilesIn(dir), before);
}

// A replace ended at any step of putting the files in place (the process
// killed, or a file error it cannot get past) leaves, once settled, either
// the old family whole or the new one whole: the old one when it ended
// before the marker was made, the new one after.
TEST(FamilySave, AReplaceEndedAtAnyStepLeavesTheOldOrTheNewFamilyWhole) {
  EndingErrorSink errors;
  const FamilyRecords before = gedcom::test::MullerFamily();
  FamilyRecords after = before;
  after.persons.resize(4);
  after.persons[3].GivenNames = Fit("Rosalind", 15);
  after.marriages.resize(1);
  after.divorces.clear();
  bool cut = false;
  const auto saved = [&](const FamilyRecords& f) {
    TempDir dir;
    PosixFileSystem fs(dir.Path());
    SaveFamily(fs, errors, dir.Path(), "MULLER", "MULLER", f, cut);
    return FilesIn(dir);
  };
  const auto oldFiles = saved(before), newFiles = saved(after);
  ASSERT_EQ(oldFiles.size(), 11u);
  ASSERT_NE(oldFiles, newFiles);

  std::vector<std::string> steps;
  {
    TempDir dir;
    PosixFileSystem fs(dir.Path());
    SaveFamily(fs, errors, dir.Path(), "MULLER", "MULLER", after, cut,
               [&](const std::string& file) { steps.push_back(file); });
  }
  ASSERT_EQ(steps.size(), 13u);  // the marker, ten renames, the family list, the marker's removal
  for (size_t stop = 0; stop < steps.size(); ++stop) {
    TempDir dir;
    PosixFileSystem fs(dir.Path());
    SaveFamily(fs, errors, dir.Path(), "MULLER", "MULLER", before, cut);
    SaveEndedBefore(fs, dir.Path(), "MULLER", after, stop);
    const SaveEnd end = FinishInterruptedSave(fs, "MULLER");
    EXPECT_EQ(end, stop == 0 ? SaveEnd::RolledBack : SaveEnd::Finished) << steps[stop];
    EXPECT_EQ(FilesIn(dir), stop == 0 ? oldFiles : newFiles) << "ended before " << steps[stop] << " (" << stop << ")";
    EXPECT_EQ(FinishInterruptedSave(fs, "MULLER"), SaveEnd::None);
  }
}

// A save killed while it builds an index leaves that index under its build
// name beside the temporary files; settling removes it with them before the
// marker, and as a leftover after it.
TEST(FamilySave, SettlingRemovesTheIndexFileABuildCutShortLeft) {
  EndingErrorSink errors;
  const FamilyRecords before = gedcom::test::MullerFamily();
  FamilyRecords after = before;
  after.persons.resize(4);
  bool cut = false;
  const auto saved = [&](const FamilyRecords& f) {
    TempDir dir;
    PosixFileSystem fs(dir.Path());
    SaveFamily(fs, errors, "MULLER", "MULLER", f, cut);
    return FilesIn(dir);
  };
  const auto oldFiles = saved(before), newFiles = saved(after);
  struct Case {
    size_t stop;  // the save's step it ends before: 0 is the marker's
    const char* left;
    SaveEnd end;
  };
  const Case cases[] = {
      {0, "MULLER.import.IXP.NEW", SaveEnd::RolledBack},
      {0, "MULLER.import.IXC.NEW", SaveEnd::RolledBack},
      {1, "MULLER.import.IXC.NEW", SaveEnd::Finished},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    TempDir dir;
    PosixFileSystem fs(dir.Path());
    SaveFamily(fs, errors, "MULLER", "MULLER", before, cut);
    SaveEndedBefore(fs, dir.Path(), "MULLER", after, c.stop);
    dir.Write(c.left, std::string(93, 'x'));
    EXPECT_EQ(FinishInterruptedSave(fs, "MULLER"), c.end);
    EXPECT_EQ(FilesIn(dir), c.end == SaveEnd::Finished ? newFiles : oldFiles);
  }
  // Only the index file left: the save is still undone.
  TempDir dir;
  PosixFileSystem fs(dir.Path());
  SaveFamily(fs, errors, "MULLER", "MULLER", before, cut);
  dir.Write("MULLER.import.IXP.NEW", "");
  EXPECT_EQ(FinishInterruptedSave(fs, "MULLER"), SaveEnd::RolledBack);
  EXPECT_EQ(FilesIn(dir), oldFiles);
}

// Each file is read up to its count, or to its end when it holds fewer
// records; without a counts file, to its end; without a persons file there
// is no family.
TEST(FamilySave, AFamilyIsLoadedUpToItsCountsOrItsFilesEnds) {
  TempDir dir;
  PosixFileSystem fs(dir.Path());
  EndingErrorSink errors;
  bool cut = false;
  const FamilyRecords muller = gedcom::test::MullerFamily();
  SaveFamily(fs, errors, "MULLER", "MULLER", muller, cut);
  const std::string counts = dir.Read("MULLER.CNT");
  const struct {
    const char* what;
    CountsRecord counts;
    bool countsFile;
    size_t persons, deaths, notes, marriages, divorces;
  } cases[] = {
      {"fewer", {3, 0, 1, 1, 0, 0}, true, 3, 0, 1, 1, 0},
      {"more than the files hold", {99, 0, 99, 99, 99, 99}, true, muller.persons.size(), muller.deaths.size(),
       muller.notes.size(), muller.marriages.size(), muller.divorces.size()},
      {"no counts file", {}, false, muller.persons.size(), muller.deaths.size(), muller.notes.size(),
       muller.marriages.size(), muller.divorces.size()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(dir.File("MULLER.CNT"));
    if (c.countsFile) {
      const auto b = Encode(c.counts);
      dir.Write("MULLER.CNT", std::string(b.begin(), b.end()));
    }
    FamilyRecords f;
    ASSERT_TRUE(LoadFamily(fs, "MULLER", f));
    EXPECT_EQ(f.persons.size(), c.persons);
    EXPECT_EQ(f.deaths.size(), c.deaths);
    EXPECT_EQ(f.notes.size(), c.notes);
    EXPECT_EQ(f.marriages.size(), c.marriages);
    EXPECT_EQ(f.divorces.size(), c.divorces);
    if (!f.persons.empty()) {
      EXPECT_EQ(f.persons.back().GivenNames, muller.persons[f.persons.size() - 1].GivenNames);
    }
  }
  dir.Write("MULLER.CNT", counts);
  std::filesystem::remove(dir.File("MULLER.PER"));
  FamilyRecords f;
  EXPECT_FALSE(LoadFamily(fs, "MULLER", f));
}

// Any one of the ten files, or the driver list, is a family's file; the
// lock file alone is not.
TEST(FamilySave, AFamilyExistsWithAnyOneOfItsFiles) {
  TempDir dir;
  PosixFileSystem fs(dir.Path());
  EXPECT_FALSE(FamilyFilesExist(fs, "SMITH"));
  dir.Write("SMITH.LCK", "");
  EXPECT_FALSE(FamilyFilesExist(fs, "SMITH"));
  for (const char* ext : {".SRT", ".CNT", ".PER", ".NOT", ".MAR", ".DIV", ".DET", ".IXP", ".IXC", ".FIG", ".DRI"}) {
    TempDir one;
    PosixFileSystem oneFs(one.Path());
    one.Write(std::string("SMITH") + ext, "");
    EXPECT_TRUE(FamilyFilesExist(oneFs, "SMITH")) << ext;
    EXPECT_FALSE(FamilyFilesExist(oneFs, "SMIT")) << ext;
  }
}

}  // namespace
}  // namespace kithly
