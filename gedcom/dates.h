#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace kithly::gedcom {

// Dates as the family files keep them: month, day and year, 0 when unknown.
struct StoredDate {
  int16_t month = 0, day = 0, year = 0;
  bool Known() const { return month != 0 || day != 0 || year != 0; }
  bool operator==(const StoredDate&) const = default;
};

// The GEDCOM date of a stored date: "12 MAR 1851", "MAR 1851" or "1851"
// (a year below 100 with three digits: "020");
// numbers that no GEDCOM date expresses (a day without a month, no year, a
// day the month does not have) as the date phrase "(month M, day D, year
// Y)". Empty for an unknown date.
std::string GedcomDate(const StoredDate& d);

// The stored date for a GEDCOM date. A qualified date (ABT, BEF, ...), a
// range, a period, another calendar or a date phrase is reduced to the date
// it names; `reduced` then says so ("ABT 1850" gives 1850). The phrase that
// GedcomDate writes reads back exactly.
struct DateReading {
  StoredDate date;
  bool reduced = false;
};
DateReading ReadGedcomDate(std::string_view text);
// The same reading without the shortcut ReadGedcomDate takes for the plain
// "12 MAR 1851", "MAR 1851" and "1851" in capitals; the tests hold the two
// against each other.
DateReading ReadGedcomDateInFull(std::string_view text);

}  // namespace kithly::gedcom
