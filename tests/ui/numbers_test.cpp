#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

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

// The appending forms against the plain ones, over numbers of every size
// and sign (too wide for the picture included) and pictures of 1 to 12 places,
// appended after text already in the line.
TEST(AppendPicture, WritesWhatPictureMakes) {
  std::mt19937 rng(21);
  std::uniform_int_distribution<int> digits(0, 12);
  std::uniform_int_distribution<size_t> widths(1, 12);
  for (int i = 0; i < 20000; ++i) {
    long n = std::uniform_int_distribution<long>(-999999999999L, 999999999999L)(rng);
    for (int d = digits(rng); d < 12; ++d) n /= 10;
    const size_t width = widths(rng);
    std::string line = "ab";
    AppendPicture(line, width, n);
    ASSERT_EQ(line, "ab" + Picture(std::string(width, '#'), n)) << n << " in " << width;
    // In place: the same picture between untouched bytes, or nothing
    // written when Picture shows the number wider than its picture.
    std::string place(width + 2, '*');
    const std::string picture = Picture(std::string(width, '#'), n);
    const bool fits = picture.size() == width;
    ASSERT_EQ(FillPicture(place.data() + 1 + width, width, n), fits) << n << " in " << width;
    ASSERT_EQ(place, fits ? "*" + picture + "*" : std::string(width + 2, '*')) << n << " in " << width;
    line = "c";
    AppendBareNumber(line, n);
    ASSERT_EQ(line, "c" + BareNumber(n)) << n;
  }
  for (long n : {0L, -1L, 9L, -9L, 32767L, -32768L, LONG_MAX, LONG_MIN + 1}) {
    std::string line;
    AppendPicture(line, 6, n);
    EXPECT_EQ(line, Picture("######", n)) << n;
  }
}

// In place and bare, at the edges of each count of digits and of a long's range,
// in pictures up to wider than the widest number.
TEST(FillPicture, FitsExactlyWhatPictureShowsInItsWidth) {
  std::vector<long> numbers = {0, LONG_MAX, LONG_MIN + 1, -LONG_MAX / 10, LONG_MAX / 10};
  for (long p = 1; p <= LONG_MAX / 10; p *= 10) {
    for (long n : {p - 1, p, 10 * p - 1}) {
      numbers.push_back(n);
      numbers.push_back(-n);
    }
  }
  for (long n : numbers) {
    char digits[24];
    EXPECT_EQ(std::string(digits, WriteBareNumber(digits, n)), BareNumber(n)) << n;
    for (size_t width = 0; width <= 22; ++width) {
      const std::string picture = Picture(std::string(width, '#'), n);
      const bool fits = picture.size() == width;
      std::string place(width + 2, '*');
      ASSERT_EQ(FillPicture(place.data() + 1 + width, width, n), fits) << n << " in " << width;
      ASSERT_EQ(place, fits ? "*" + picture + "*" : std::string(width + 2, '*')) << n << " in " << width;
    }
  }
}

}  // namespace
}  // namespace kithly
