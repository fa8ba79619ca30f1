#include "platform/file_system.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "tests/support/test_program.h"

namespace kithly {
namespace {

using test::TempDir;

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

}  // namespace
}  // namespace kithly
