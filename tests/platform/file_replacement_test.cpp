// Renames and folder syncs, the steps that put a file written under a
// temporary name in the place of another, and the test side's abrupt end of
// the program at a chosen change.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "platform/file_system.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

using test::TempDir;

int WriteAt(FileSystem& fs, const std::string& name, int64_t off, const std::string& bytes) {
  int h = -1;
  if (int e = fs.Open(name, h)) return e;
  const int e = fs.WriteAt(h, off, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  static_cast<void>(fs.Close(h));
  return e;
}

TEST(PosixFileSystem, RenameReplacesTheTargetAndFolderSyncReportsItsFolder) {
  TempDir dir;
  PosixFileSystem fs(dir.Path());
  dir.Write("TEST.IXP", "old");
  dir.Write("TEST.IXP.NEW", "new");
  EXPECT_EQ(fs.Rename("TEST.IXP.NEW", "TEST.IXP"), 0);
  EXPECT_EQ(dir.Read("TEST.IXP"), "new");
  EXPECT_FALSE(dir.Exists("TEST.IXP.NEW"));
  EXPECT_EQ(fs.Rename("TEST.IXP.NEW", "TEST.IXP"), ENOENT);
  EXPECT_EQ(dir.Read("TEST.IXP"), "new");
  EXPECT_EQ(fs.SyncFolder(), 0);
  EXPECT_EQ(PosixFileSystem(dir.File("missing")).SyncFolder(), ENOENT);
}

TEST(FaultyFileSystem, TheChosenChangeEndsTheProgramUndoneOrTorn) {
  test::TestFolder dir(test::Disk::Memory);
  for (bool torn : {false, true}) {
    SCOPED_TRACE(torn ? "torn" : "not made");
    FaultyFileSystem fs(dir.Files());
    dir.Write("A", "");
    fs.CrashAtChange(2, torn);
    EXPECT_EQ(WriteAt(fs, "A", 0, "1234"), 0);
    EXPECT_THROW(static_cast<void>(WriteAt(fs, "A", 4, "5678")), SimulatedCrash);
    EXPECT_EQ(dir.Read("A"), torn ? "123456" : "1234");
    // Only the chosen change ends it.
    EXPECT_EQ(WriteAt(fs, "A", 0, "x"), 0);
    EXPECT_EQ(fs.Changes(), 3);
  }

  FaultyFileSystem fs(dir.Files());
  dir.Write("B", "b");
  fs.CrashAtChange(1);
  EXPECT_THROW(static_cast<void>(fs.Rename("B", "A")), SimulatedCrash);
  EXPECT_EQ(dir.Read("A"), "x23456");
  fs.CrashAtChange(1);
  EXPECT_THROW(static_cast<void>(fs.Remove("B")), SimulatedCrash);
  EXPECT_TRUE(dir.Exists("B"));
  EXPECT_EQ(fs.Renames(), 0);
}

}  // namespace
}  // namespace kithly
