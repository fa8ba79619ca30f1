#include "platform/file_system.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "platform/errors.h"
#include "platform/record_file.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

using test::TempDir;
using test::TestProgram;

// Writes bytes to a new file through the file system and closes it.
void WriteThrough(FileSystem& fs, const std::string& name, const std::string& bytes) {
  int h = -1;
  ASSERT_EQ(fs.Open(name, h), 0);
  ASSERT_EQ(fs.WriteAt(h, 0, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
  ASSERT_EQ(fs.Close(h), 0);
}

TEST(PosixFileSystem, NamesLieInItsFolderButAbsolutePathsStayAbsolute) {
  TempDir family, elsewhere;
  PosixFileSystem fs(family.Path());
  WriteThrough(fs, "TEST.CNT", "in the folder");
  WriteThrough(fs, elsewhere.File("print.txt"), "absolute");
  EXPECT_EQ(family.Read("TEST.CNT"), "in the folder");
  EXPECT_EQ(elsewhere.Read("print.txt"), "absolute");
  EXPECT_TRUE(fs.Exists(elsewhere.File("print.txt")));
  EXPECT_EQ(fs.Remove(elsewhere.File("print.txt")), 0);
  EXPECT_FALSE(elsewhere.Exists("print.txt"));
}

TEST(PosixFileSystem, OpenExistingReadsButNeitherCreatesNorWrites) {
  TempDir dir;
  PosixFileSystem fs(dir.Path());
  int h = -1;
  EXPECT_EQ(fs.OpenExisting("MISSING.DRI", h), ENOENT);
  EXPECT_FALSE(dir.Exists("MISSING.DRI"));

  dir.Write("SMITH.DRI", "12345");
  ASSERT_EQ(fs.OpenExisting("SMITH.DRI", h), 0);
  uint8_t buf[8] = {};
  size_t got = 0;
  EXPECT_EQ(fs.ReadAt(h, 1, buf, sizeof buf, got), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), got), "2345");
  EXPECT_EQ(fs.WriteAt(h, 0, buf, 1), EBADF);
  EXPECT_EQ(fs.Close(h), 0);
  EXPECT_EQ(dir.Read("SMITH.DRI"), "12345");
}

// A handle is released even by a close that fails, so the failure is
// reported and not retried.
TEST(RecordFile, AFailedCloseIsReportedOnceAndTheFileIsClosed) {
  TestProgram t;
  RecordFile f(t.files, t.prog.errors, "TEST.CNT", 32);
  f.Open();
  t.files.FailCloses(EIO);
  t.keys.Press('x');
  const int closes = t.files.Closes();
  f.Close();
  EXPECT_FALSE(f.IsOpen());
  EXPECT_EQ(t.files.Closes(), closes + 1);
  EXPECT_EQ(t.prog.errors.LastCode(), err::DeviceIO);
  EXPECT_EQ(t.keys.Pending(), 0u);
}

}  // namespace
}  // namespace kithly
