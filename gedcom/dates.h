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
// The same written at out, which has room for kGedcomDateRoom bytes;
// returns its end.
inline constexpr size_t kGedcomDateRoom = 64;
char* WriteGedcomDate(char* out, const StoredDate& d);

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

// The note line that keeps a date as a file wrote it where the family
// files hold only the date it names: "Birth date as written: ABT 1897"
// (event Birth, Death, Burial, Marriage or Divorce).
std::string DateAsWrittenNote(std::string_view event, std::string_view written);
// The written date of such a note line about `event` when that date reads
// as `stored`, a known date, and is in the GEDCOM 5.5.1 grammar once its
// keywords and months are in capitals and its blanks single (that spelling
// is given); else empty. The export writes it as the event's date in place
// of the note line.
std::string WrittenDateOf(std::string_view line, std::string_view event, const StoredDate& stored);

}  // namespace kithly::gedcom
