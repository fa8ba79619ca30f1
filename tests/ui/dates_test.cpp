/*
 * Checks the reading of typed dates and the writing of dates as text. CheckDate takes its input
 * from EditValue, puts the parts in DateMonth, DateDay and DateYear, and overwrites EditValue with
 * InvalidDateText when it refuses the date. The clock has a part in this, since a year after the
 * current one is refused. In the other direction FormatDate, DateTextOf and AppendDateText must
 * all give the same text.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>

#include "tests/ui/ui_fixture.h"
#include "ui/dates.h"

namespace kithly {
namespace {

using test::UiFixture;

struct CheckCase {
  std::string typed;
  int month, day, year;
  bool refused;
};
// GoogleTest finds this by overload lookup and prints the typed text in failure messages in place
// of the raw bytes of the struct.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

class CheckDateCases : public ::testing::TestWithParam<CheckCase> {};

// The fixture's clock stands in 2026.
TEST_P(CheckDateCases, ReadByPosition) {
  const CheckCase& c = GetParam();
  UiFixture f;
  // No case expects 77, so a part that CheckDate leaves unset shows up as a failure, even where
  // the expected part is 0.
  f.ui.DateMonth = f.ui.DateDay = f.ui.DateYear = 77;
  f.ui.EditValue = c.typed;
  CheckDate(f.ui);
  EXPECT_EQ(f.ui.DateMonth, c.month);
  EXPECT_EQ(f.ui.DateDay, c.day);
  EXPECT_EQ(f.ui.DateYear, c.year);
  // A refusal shows in EditValue alone; the parts keep what was read, as 13, 1 and 1990 for
  // "13/01/1990".
  EXPECT_EQ(f.ui.EditValue, c.refused ? std::string(InvalidDateText) : c.typed);
}

// The place of a character counts, not just the slashes: "12/5/89   " gives 1909, as the year is
// taken from the seventh character, the 9. Years of one or two digits get 1900 added, so "01/01/05
// " is 1905. Month 13 is refused but day 45 passes, and blank or empty input gives zeros without a
// refusal.
INSTANTIATE_TEST_SUITE_P(Dates, CheckDateCases,
                         ::testing::Values(CheckCase{"12/25/89  ", 12, 25, 1989, false},
                                           CheckCase{"12/25/1989", 12, 25, 1989, false},
                                           CheckCase{"12/25/89 ", 12, 25, 1989, false},
                                           CheckCase{"12/25/8 ", 12, 25, 1908, false},
                                           CheckCase{"3/5/89 ", 3, 5, 1989, false},
                                           CheckCase{"3/5/89", 3, 5, 1989, false},
                                           CheckCase{"03/05/89  ", 3, 5, 1989, false},
                                           CheckCase{"3/5/89    ", 3, 5, 1989, false},
                                           CheckCase{"3/5/1989  ", 3, 5, 1989, false},
                                           CheckCase{"3/05/89   ", 3, 5, 0, false},
                                           CheckCase{"12/5/89   ", 12, 5, 1909, false},
                                           CheckCase{"01/01/05  ", 1, 1, 1905, false},
                                           CheckCase{"13/01/1990", 13, 1, 1990, true},
                                           CheckCase{"12/45/1990", 12, 45, 1990, false},
                                           CheckCase{"12/31/2026", 12, 31, 2026, false},
                                           CheckCase{"01/01/2027", 1, 1, 2027, true},
                                           CheckCase{"00/00/1850", 0, 0, 1850, false},
                                           CheckCase{"  /  /    ", 0, 0, 0, false},
                                           CheckCase{"          ", 0, 0, 0, false},
                                           CheckCase{"12/25", 12, 25, 0, false},
                                           CheckCase{"", 0, 0, 0, false}));

TEST(Dates, CurrentYearComesFromTheClock) {
  UiFixture f;
  // The clock has to be set before CheckDate is called. With 1995 on it, 1995 itself still passes
  // and 1996 is the first year refused.
  f.clock.Set("01-02-1995", "08:00:00");
  f.ui.EditValue = "01/01/1995";
  CheckDate(f.ui);
  EXPECT_EQ(f.ui.EditValue, "01/01/1995");
  f.ui.EditValue = "01/01/1996";
  CheckDate(f.ui);
  EXPECT_EQ(f.ui.EditValue, InvalidDateText);
}

struct FormatCase {
  int month, day, year;
  std::string text;
};

// Zero parts become blanks of the same width, two for a month or day and four for the year. Other
// years are written without padding, so 850 takes three characters and -5 two.
TEST(Dates, FormatDate) {
  const FormatCase cases[] = {
      {12, 25, 1989, "12/25/1989"}, {3, 0, 1890, "03/  /1890"}, {0, 0, 0, "  /  /    "},
      {3, 5, 850, "03/05/850"},     {0, 0, 1850, "  /  /1850"}, {1, 2, -5, "01/02/-5"},
  };
  for (const auto& c : cases) {
    UiFixture f;
    f.ui.FormatMonth = static_cast<int16_t>(c.month);
    f.ui.FormatDay = static_cast<int16_t>(c.day);
    f.ui.FormatYear = static_cast<int16_t>(c.year);
    FormatDate(f.ui);
    EXPECT_EQ(f.ui.DateText, c.text);
    EXPECT_EQ(DateTextOf(c.month, c.day, c.year), c.text);
  }
}

// Keeps the last two decimal digits and drops the sign, so 123 gives "23". The case -32768 is
// there because its positive value does not fit in 16 bits.
TEST(Dates, TwoDigits) {
  const std::pair<int16_t, std::string> cases[] = {{5, "05"}, {12, "12"}, {0, "00"}, {123, "23"}, {-5, "05"},
                                                    {-32768, "68"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(TwoDigits(n), text) << n;
}

// The appending form against DateTextOf, over months, days and years of
// any int (outside the 16-bit range too, as damaged fields give them).
TEST(Dates, AppendDateTextWritesWhatDateTextOfMakes) {
  // A fixed seed makes the generator repeat its sequence, so a failing date comes back on the next
  // run.
  std::mt19937 rng(12);
  std::uniform_int_distribution<int> any(-70000, 70000), small(-3, 120);
  for (int i = 0; i < 20000; ++i) {
    // The differing divisors mix ordinary and extreme parts: at i = 1 all three are drawn from the
    // small ranges, at i = 12 all three from the wide one, and at i = 3 the day alone.
    const int month = i % 2 ? small(rng) : any(rng), day = i % 3 ? small(rng) : any(rng);
    const int year = i % 4 ? std::uniform_int_distribution<int>(-1, 2100)(rng) : any(rng);
    // The line starts with a character of its own to show that the date is added after it and does
    // not replace it.
    std::string line = "x";
    AppendDateText(line, month, day, year);
    ASSERT_EQ(line, "x" + DateTextOf(month, day, year)) << month << " " << day << " " << year;
  }
}

}  // namespace
}  // namespace kithly
