/*
 * A table of texts pins how RoundedLeadingNumber passes over leading blanks, stops where the
 * number ends (an exponent included), rounds halves away from zero and clamps to 1000000000 either
 * way.
 */
#include "store/leading_number.h"

#include <gtest/gtest.h>

#include <string>

namespace kithly {
namespace {

TEST(RoundedLeadingNumber, ReadsTheLeadingNumberRoundedAndHeldInRange) {
  const struct {
    std::string text;
    long value;
  } cases[] = {
      {"  12abc", 12},
      {"2.5", 3},
      {"-2.5", -3},
      {"abc", 0},
      {"", 0},
      {"1e5", 1},
      {"999999999", 999999999},
      {"99999999999999999999", 1000000000},
      {"-99999999999999999999", -1000000000},
  };
  for (const auto& c : cases) EXPECT_EQ(RoundedLeadingNumber(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace kithly
