/*
 * Checks both directions between a date stored as three 16-bit numbers and the text of a GEDCOM
 * date. Tables of cases pin down single spellings, and loops over random dates or texts then
 * compare two routes to the same answer: writing and reading back, the short reading and the full
 * one, the writer and plain snprintf formats. The last test covers note lines that keep a date as
 * it was written, which are matched against an event and its stored date. The tests share only the
 * helper D, and each random loop seeds its own generator, so they can run in any order.
 */
#include "gedcom/dates.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

namespace kithly::gedcom {
namespace {

// Takes month, day, year, in that order, so 12 March 1851 is D(3, 12, 1851). The casts keep 16
// bits, so arguments must lie between -32768 and 32767 to arrive unchanged.
StoredDate D(int m, int d, int y) { return {static_cast<int16_t>(m), static_cast<int16_t>(d), static_cast<int16_t>(y)}; }

// A date gets the GEDCOM form only if its parts fit together: a day needs a month, the year must
// be 1 to 9999, and the day must exist in that month and year. So 29 FEB is written for 1852 and 4
// but becomes a phrase for 1851 and 100. All zeros give an empty text.
TEST(GedcomDates, StoredDatesAreWrittenAsGedcomDatesOrAsAPhraseOfTheirNumbers) {
  struct Case {
    StoredDate d;
    const char* text;
  };
  const Case cases[] = {
      {D(3, 12, 1851), "12 MAR 1851"},
      {D(3, 0, 1851), "MAR 1851"},
      {D(0, 0, 1851), "1851"},
      {D(12, 31, 1999), "31 DEC 1999"},
      {D(2, 29, 1852), "29 FEB 1852"},
      {D(0, 0, 0), ""},
      {D(0, 5, 1851), "(month 0, day 5, year 1851)"},    // a day without a month
      {D(3, 12, 0), "(month 3, day 12, year 0)"},        // no year
      {D(2, 29, 1851), "(month 2, day 29, year 1851)"},  // not a leap year
      {D(4, 31, 1900), "(month 4, day 31, year 1900)"},
      {D(13, 1, 1850), "(month 13, day 1, year 1850)"},
      {D(1, 1, 99), "1 JAN 099"},  // GEDCOM years have 3 or 4 digits
      {D(0, 0, 20), "020"},
      {D(7, 0, 5), "JUL 005"},
      {D(2, 29, 4), "29 FEB 004"},
      {D(2, 29, 100), "(month 2, day 29, year 100)"},
      {D(1, 1, 10000), "(month 1, day 1, year 10000)"},
      {D(-1, 0, 1850), "(month -1, day 0, year 1850)"},
  };
  for (const Case& c : cases) EXPECT_EQ(GedcomDate(c.d), c.text) << c.text;
}

// A range or period is read as its first date, so "BET 1 JAN 1850 AND 1860" gives 1 January 1850.
// Text that yields no date gives all zeros with reduced set, which tells it apart from an empty
// text, where reduced stays false.
TEST(GedcomDates, GedcomDatesAreReadAndQualifiedOnesReducedToTheDateTheyName) {
  struct Case {
    const char* text;
    StoredDate d;
    // True when writing the stored date again would not stand for the text as given. That includes
    // dates read completely but spelled out: "June 1850" is reduced, while "May 1850" is not, its
    // month's name being the same as its abbreviation.
    bool reduced;
  };
  // Numbers too large for a field must be refused, not cut down: 4294967297 is one more than 2 to
  // the 32nd and would pass for month 1 if it wrapped in 32 bits. The limits -32768 and 32767
  // themselves are still read exactly.
  const Case cases[] = {
      {"12 MAR 1851", D(3, 12, 1851), false},
      {"12 mar 1851", D(3, 12, 1851), false},
      {"  MAR 1851 ", D(3, 0, 1851), false},
      {"1851", D(0, 0, 1851), false},
      {"020", D(0, 0, 20), false},
      {"1 JAN 099", D(1, 1, 99), false},
      {"", D(0, 0, 0), false},
      {"(month 0, day 5, year 1851)", D(0, 5, 1851), false},
      {"@#DGREGORIAN@ 5 MAY 1700", D(5, 5, 1700), false},
      {"ABT 1850", D(0, 0, 1850), true},
      {"abt 1850", D(0, 0, 1850), true},
      {"BEF MAR 1900", D(3, 0, 1900), true},
      {"AFT 2 JAN 1900", D(1, 2, 1900), true},
      {"EST 1800", D(0, 0, 1800), true},
      {"CAL 1800", D(0, 0, 1800), true},
      {"BET 1 JAN 1850 AND 1860", D(1, 1, 1850), true},
      {"FROM 1850 TO 1860", D(0, 0, 1850), true},
      {"TO 1860", D(0, 0, 1860), true},
      {"INT 5 MAY 1850 (about then)", D(5, 5, 1850), true},
      {"(when the war ended)", D(0, 0, 0), true},
      {"1750/51", D(0, 0, 1750), true},
      {"11 FEB 1731/32", D(2, 11, 1731), true},
      {"@#DJULIAN@ 5 MAY 1700", D(5, 5, 1700), true},
      {"44 B.C.", D(0, 0, 0), true},
      {"12 SMARCH 1851", D(0, 0, 0), true},
      {"32 MAR 1851", D(0, 0, 0), true},
      {"1 2 3 4", D(0, 0, 0), true},
      {"(month 0, day 5, year 1851) later", D(0, 0, 0), true},
      {"(month 4294967297, day 1, year 1851)", D(0, 0, 0), true},
      {"(month 1, day 1, year 99999999999999999999)", D(0, 0, 0), true},
      {"(month -32768, day 32767, year 1851)", D(-32768, 32767, 1851), false},
      // Written out in words: read, and kept as written.
      {"Tuesday, 9th November 1841", D(11, 9, 1841), true},
      {"Friday, 20th November 1992", D(11, 20, 1992), true},
      {"9 November 1841", D(11, 9, 1841), true},
      {"November 9, 1841", D(11, 9, 1841), true},
      {"1st Sept. 1750", D(9, 1, 1750), true},
      {"ABT 3rd March 1850", D(3, 3, 1850), true},
      {"May 1850", D(5, 0, 1850), false},
      {"June 1850", D(6, 0, 1850), true},
      {"Sunday", D(0, 0, 0), true},
      {"Sunday 1st December", D(0, 0, 0), true},
      {"32nd March 1850", D(0, 0, 0), true},
      {"9th Smarch 1841", D(0, 0, 0), true},
      {"November 9, 1841 B.C.", D(0, 0, 0), true},
      {"9th 10th November 1841", D(0, 0, 0), true},
  };
  for (const Case& c : cases) {
    DateReading r = ReadGedcomDate(c.text);
    EXPECT_EQ(r.date, c.d) << c.text;
    EXPECT_EQ(r.reduced, c.reduced) << c.text;
  }
}

TEST(GedcomDates, EveryStoredDateReadsBackExactly) {
  std::mt19937 rng(11);
  // One draw in four comes from the special values, where a repeated 0 has double weight; the
  // others are even over lo to hi, both included.
  const auto pick = [&](std::initializer_list<int> special, int lo, int hi) {
    if (rng() % 4 == 0) return *(special.begin() + rng() % special.size());
    return lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1));
  };
  for (int k = 0; k < 50000; ++k) {
    // The order in which the three picks run is unspecified in C++, so the same seed may give
    // other dates under another compiler. The check must therefore hold for any mixture, including
    // impossible dates.
    StoredDate d = D(pick({0, 0, 13, -3, 32767}, 0, 12), pick({0, 0, 29, 30, 31, 40, -1}, 0, 31),
                     pick({0, 0, 99, 100, 9999, 10000, -5, 32767, -32768}, 1600, 2030));
    DateReading r = ReadGedcomDate(GedcomDate(d));
    // Impossible dates take part too: they travel as the phrase of their numbers, which must read
    // back without counting as reduced.
    ASSERT_EQ(r.date, d) << GedcomDate(d);
    ASSERT_FALSE(r.reduced) << GedcomDate(d);
  }
}

TEST(GedcomDates, TheShortcutForPlainDatesReadsAsTheFullReading) {
  std::mt19937 rng(5);
  // Mixes words of a plain date with near misses, such as 32767 and 32768 on either side of the
  // 16-bit limit, so that both readings must also agree on what they refuse.
  const char* words[] = {"1", "12", "31", "32", "0", "00007", "1851", "32767", "32768", "123456", "MAR", "mar",
                         "DEC", "SMARCH", "ABT", "AND", "1750/51", "B.C.", "x", "(month", "@#DJULIAN@"};
  // The repeated single blank keeps most texts well formed. The empty gap runs two words together,
  // as in "12MAR".
  const char* gaps[] = {" ", " ", " ", " ", " ", "  ", "\t", ""};
  int plain = 0;
  for (int k = 0; k < 50000; ++k) {
    std::string text = rng() % 4 ? "" : gaps[rng() % std::size(gaps)];
    // Zero to three words; with none, the text is empty or only blanks.
    const int n = static_cast<int>(rng() % 4);
    for (int p = 0; p < n; ++p) {
      if (p > 0) text += gaps[rng() % std::size(gaps)];
      text += words[rng() % std::size(words)];
    }
    const DateReading fast = ReadGedcomDate(text), full = ReadGedcomDateInFull(text);
    ASSERT_EQ(fast.date, full.date) << '"' << text << '"';
    ASSERT_EQ(fast.reduced, full.reduced) << '"' << text << '"';
    plain += full.date.month != 0 && !full.reduced;
  }
  // Without this the loop could pass on texts that are nearly all refused, and prove little about
  // dates.
  EXPECT_GT(plain, 300);  // the shortcut's dates came up often
}

// Dates that a GEDCOM date expresses are written as the plain formats give
// them; the others as the phrase of their numbers.
TEST(GedcomDates, WrittenDatesMatchThePlainFormatsOverRandomDates) {
  const char* months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  std::mt19937 rng(5);
  for (int round = 0; round < 50000; ++round) {
    // A quarter of the years are drawn from 1 to 120, so that those padded to three digits, such
    // as 7 written as 007, come up often.
    const int year = rng() % 4 == 0 ? static_cast<int>(rng() % 120) + 1 : static_cast<int>(rng() % 9999) + 1;
    // Days stop at 28, which exists in every month, and a missing month forces day 0; otherwise
    // the expected text would have to be a phrase.
    const int month = static_cast<int>(rng() % 13), day = month == 0 ? 0 : static_cast<int>(rng() % 29);
    char buf[64];
    if (month == 0) {
      std::snprintf(buf, sizeof buf, "%03d", year);
    } else if (day == 0) {
      std::snprintf(buf, sizeof buf, "%s %03d", months[month - 1], year);
    } else {
      std::snprintf(buf, sizeof buf, "%d %s %03d", day, months[month - 1], year);
    }
    const StoredDate d{static_cast<int16_t>(month), static_cast<int16_t>(day), static_cast<int16_t>(year)};
    ASSERT_EQ(GedcomDate(d), buf);
    // The year is either negative or above 10000, so this date always needs the phrase. The
    // subtraction is unsigned and wraps for small draws, but the cast brings it back: a draw of 2
    // becomes -3.
    const StoredDate odd{static_cast<int16_t>(rng() % 40 - 5), static_cast<int16_t>(rng() % 40 - 5),
                         static_cast<int16_t>(rng() % 2 ? -year : 10000 + year)};
    std::snprintf(buf, sizeof buf, "(month %d, day %d, year %d)", odd.month, odd.day, odd.year);
    ASSERT_EQ(GedcomDate(odd), buf);
  }
}

// The text is given back only if the line starts with exactly this event's name and wording, and
// the date reads as the stored one. For a range that means its first date alone. An empty result
// means the line is not used.
TEST(GedcomDates, ADateAsWrittenIsTakenOnlyForItsEventAndTheDateItReadsAs) {
  EXPECT_EQ(DateAsWrittenNote("Birth", "ABT 1897"), "Birth date as written: ABT 1897");
  struct Case {
    const char* line;
    const char* event;
    StoredDate stored;
    const char* written;
  };
  // The grammar is stricter than the reader: "ABT 20" is refused for its two-digit year although
  // "ABT 020" is taken. Days are checked against the month but not the year, so 29 FEB 1850 passes
  // and 30 FEB 1850 does not.
  const Case cases[] = {
      {"Birth date as written: ABT 1897", "Birth", D(0, 0, 1897), "ABT 1897"},
      {"Marriage date as written:  BET 3 MAR 1850 AND 1852 ", "Marriage", D(3, 3, 1850), "BET 3 MAR 1850 AND 1852"},
      {"Birth date as written: ABT 1897", "Death", D(0, 0, 1897), ""},    // another event's
      {"Birth date as written: ABT 1897", "Birth", D(0, 0, 1898), ""},    // the date was changed since
      {"Birth date as written: Easter", "Birth", D(0, 0, 0), ""},         // no date kept
      {"Birth date as written: ", "Birth", D(0, 0, 1897), ""},
      {"Birth date as written ABT 1897", "Birth", D(0, 0, 1897), ""},
      {"Births date as written: ABT 1897", "Birth", D(0, 0, 1897), ""},
      {"  Birth date as written: ABT 1897", "Birth", D(0, 0, 1897), ""},
      // Given in the grammar's spelling, and only when the grammar has it.
      {"Death date as written: abt    1957", "Death", D(0, 0, 1957), "ABT 1957"},
      {"Birth date as written: bet 3 mar 1850 and 1852", "Birth", D(3, 3, 1850), "BET 3 MAR 1850 AND 1852"},
      {"Birth date as written: from 1850 to 1750/51", "Birth", D(0, 0, 1850), "FROM 1850 TO 1750/51"},
      {"Birth date as written: Int 2 Jan 1900  (Circa, Easter) ", "Birth", D(1, 2, 1900),
       "INT 2 JAN 1900 (Circa, Easter)"},
      {"Birth date as written: 1750/51", "Birth", D(0, 0, 1750), "1750/51"},
      {"Birth date as written: ABT 020", "Birth", D(0, 0, 20), "ABT 020"},
      {"Birth date as written: BET 1850", "Birth", D(0, 0, 1850), ""},
      {"Birth date as written: FROM 1850 TO", "Birth", D(0, 0, 1850), ""},
      {"Birth date as written: TO 1850 AND 1860", "Birth", D(0, 0, 1850), ""},
      {"Birth date as written: ABT 1850 (circa)", "Birth", D(0, 0, 1850), ""},
      {"Birth date as written: INT 1850", "Birth", D(0, 0, 1850), ""},
      {"Birth date as written: INT 1850 (a) (b)", "Birth", D(0, 0, 1850), ""},
      {"Birth date as written: ABT 20", "Birth", D(0, 0, 20), ""},
      {"Birth date as written: ABT 1750/5", "Birth", D(0, 0, 1750), ""},
      {"Birth date as written: ABT 30 FEB 1850", "Birth", D(2, 30, 1850), ""},
      {"Birth date as written: ABT 29 FEB 1850", "Birth", D(2, 29, 1850), "ABT 29 FEB 1850"},
      {"Birth date as written: ABT ABT 1850", "Birth", D(0, 0, 1850), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(WrittenDateOf(c.line, c.event, c.stored), c.written) << c.line;
}

}  // namespace
}  // namespace kithly::gedcom
