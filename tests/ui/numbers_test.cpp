#include <gtest/gtest.h>

#include <string>

#include "ui/numbers.h"

namespace kithly {
namespace {

TEST(ClampToInt16, HoldsNumbersToSixteenBits) {
  EXPECT_EQ(ClampToInt16(5), 5);
  EXPECT_EQ(ClampToInt16(-5), -5);
  EXPECT_EQ(ClampToInt16(40000), 32767);
  EXPECT_EQ(ClampToInt16(-40000), -32768);
  EXPECT_EQ(ClampToInt16(1000000000), 32767);
}

}  // namespace
}  // namespace kithly
