#include "platform/file_handle.h"

#include <cerrno>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/faulty_file_system.h"
#include "tests/support/memory_file_system.h"

namespace kithly {
namespace {

// A handle is closed exactly once, by whoever holds it last: a moved-from
// handle closes nothing, and the destructor closes what Close() did not.
TEST(FileHandle, ClosesOnceWhereverItWasMoved) {
  MemoryFileSystem memory;
  FaultyFileSystem fs(memory);
  {
    FileHandle a;
    ASSERT_EQ(a.Open(fs, "TEST.CNT"), 0);
    FileHandle b = std::move(a);
    EXPECT_FALSE(a.IsOpen());
    std::vector<FileHandle> held;
    held.push_back(std::move(b));
    held.reserve(8);
    EXPECT_EQ(fs.Closes(), 0);
    EXPECT_EQ(memory.OpenHandles(), 1u);
  }
  EXPECT_EQ(fs.Closes(), 1);
  EXPECT_EQ(memory.OpenHandles(), 0u);
}

// Close() reports the close's error once; the handle is gone all the same,
// and neither a second Close() nor the destructor closes again.
TEST(FileHandle, CloseReportsTheErrorOnce) {
  MemoryFileSystem memory;
  FaultyFileSystem fs(memory);
  {
    FileHandle h;
    ASSERT_EQ(h.Open(fs, "TEST.CNT"), 0);
    fs.FailCloses(EIO);
    EXPECT_EQ(h.Close(), EIO);
    EXPECT_FALSE(h.IsOpen());
    EXPECT_EQ(h.Close(), 0);
  }
  EXPECT_EQ(fs.Closes(), 1);
  EXPECT_EQ(memory.OpenHandles(), 0u);
}

// A failed open leaves the handle closed; opening again closes what was held.
TEST(FileHandle, OpenReplacesWhatWasHeld) {
  MemoryFileSystem memory;
  FaultyFileSystem fs(memory);
  FileHandle h;
  EXPECT_EQ(h.OpenExisting(fs, "MISSING.CNT"), ENOENT);
  EXPECT_FALSE(h.IsOpen());
  ASSERT_EQ(h.Open(fs, "A.CNT"), 0);
  ASSERT_EQ(h.OpenExisting(fs, "A.CNT"), 0);
  EXPECT_EQ(fs.Closes(), 1);
  EXPECT_EQ(memory.OpenHandles(), 1u);
  FileHandle other;
  ASSERT_EQ(other.Open(fs, "B.CNT"), 0);
  h = std::move(other);
  EXPECT_EQ(fs.Closes(), 2);
  EXPECT_EQ(memory.OpenHandles(), 1u);
}

}  // namespace
}  // namespace kithly
