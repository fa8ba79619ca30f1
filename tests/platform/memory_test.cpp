/*
 * Checks that the process memory figures are positive and consistent, that stack space falls when
 * measured from a deeper frame, and that the system listing comes as separate lines starting with
 * MemTotal.
 */
#include "platform/memory.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstring>

namespace kithly {
namespace {

// Measures from inside a frame that holds a 256 KiB array.
__attribute__((noinline)) int64_t StackSpaceUnderBigFrame() {
  volatile char big[256 * 1024];
  std::memset(const_cast<char*>(big), 1, sizeof big);
  int64_t space = MeasureProcessMemory().StackSpace;
  // Reading the volatile array after measuring keeps it in the frame until then; its last byte is
  // 1, so the sum adds 1 - 1 = 0.
  return space + big[sizeof big - 1] - 1;
}

TEST(MeasureProcessMemory, GivesPositiveFigures) {
  ProcessMemory m = MeasureProcessMemory();
  EXPECT_GT(m.TextSpace, 0);
  EXPECT_GT(m.LargestBlock, 0);
  EXPECT_GT(m.StackSpace, 0);
  EXPECT_GE(m.TextSpace, m.LargestBlock);
}

TEST(MeasureProcessMemory, StackSpaceShrinksAsTheStackGrows) {
  rlimit lim{};
  if (getrlimit(RLIMIT_STACK, &lim) == 0 && lim.rlim_cur == RLIM_INFINITY) {
    GTEST_SKIP() << "an unlimited stack is limited only by free memory";
  }
  int64_t shallow = MeasureProcessMemory().StackSpace;
  int64_t deep = StackSpaceUnderBigFrame();
  // The drop must be at least the array's 262144 bytes but under twice that, leaving room for the
  // frames' own overhead.
  EXPECT_LE(deep, shallow - 256 * 1024);
  EXPECT_GT(deep, shallow - 512 * 1024);
}

TEST(SystemMemoryListing, HoldsTheSystemsMemoryEntries) {
  std::vector<std::string> lines = SystemMemoryListing();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().rfind("MemTotal:", 0), 0u);
  for (const std::string& line : lines) EXPECT_EQ(line.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace kithly
