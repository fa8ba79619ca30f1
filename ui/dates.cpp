/*
 * Reads dates by character position and writes them as month/day/year text with blanks for unknown
 * parts. CheckDate stores the three numbers even when it then replaces EditValue with the refusal
 * text. DateTextOf and AppendDateText build the same text by separate code, so a change to one
 * must be made in the other.
 */
#include "ui/dates.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "ui/numbers.h"

namespace kithly {
namespace {

// The number read from the w characters at 1-based position p of text.
int16_t NumberAt(const std::string& text, size_t p, size_t w) {
  // Text too short for this part gives 0; it also keeps substr from throwing when the position is
  // past the end.
  if (p - 1 >= text.size()) return 0;
  long n = RoundedLeadingNumber(text.substr(p - 1, w));
  return static_cast<int16_t>(std::clamp(n, -32768L, 32767L));
}

int CurrentYear(Ui& ui) {
  const std::string today = ui.clock.Date();  // mm-dd-yyyy
  // A shorter clock text gives 0, and CheckDate then refuses every year above 0.
  return today.size() >= 10 ? std::atoi(today.substr(6, 4).c_str()) : 0;
}

}  // namespace

void CheckDate(Ui& ui) {
  const std::string& v = ui.EditValue;
  int16_t month, day, year;
  // A slash in third place selects 12/20/2026; otherwise the digits are taken as 12202026.
  if (v.size() >= 3 && v[2] == '/') {
    month = NumberAt(v, 1, 2);
    day = NumberAt(v, 4, 2);
    year = NumberAt(v, 7, 4);
  } else {
    month = NumberAt(v, 1, 2);
    day = NumberAt(v, 3, 2);
    year = NumberAt(v, 5, 4);
  }
  // 26 becomes 1926, while 0 stays 0 for an unknown year.
  if (year != 0 && year < 100) year = static_cast<int16_t>(year + 1900);
  ui.DateMonth = month;
  ui.DateDay = day;
  ui.DateYear = year;
  if (month > 12 || year > CurrentYear(ui)) ui.EditValue = InvalidDateText;
}

std::string TwoDigits(int16_t n) {
  // The leading 0 pads 7 to "07"; 123 keeps its last two digits, "23".
  const std::string digits = "0" + std::to_string(std::abs(static_cast<int>(n)));
  return digits.substr(digits.size() - 2);
}

std::string DateTextOf(int month, int day, int year) {
  std::string m = TwoDigits(static_cast<int16_t>(month));
  if (m == "00") m = "  ";
  std::string d = TwoDigits(static_cast<int16_t>(day));
  if (d == "00") d = "  ";
  std::string y = std::to_string(static_cast<int16_t>(year));
  if (y == "0") y = "    ";
  return m + "/" + d + "/" + y;
}

void AppendDateText(std::string& out, int month, int day, int year) {
  // The longest text takes 12 characters, with a year such as -32768.
  char text[16];
  char* at = text;
  // The last two digits of a month or day, blank when both are 0.
  auto twoDigits = [&](int n) {
    // Narrowed to 16 bits first, as DateTextOf does, so both agree on numbers out of range.
    const int v = std::abs(static_cast<int>(static_cast<int16_t>(n))) % 100;
    *at++ = v == 0 ? ' ' : static_cast<char>('0' + v / 10);
    *at++ = v == 0 ? ' ' : static_cast<char>('0' + v % 10);
  };
  twoDigits(month);
  *at++ = '/';
  twoDigits(day);
  *at++ = '/';
  const int16_t y = static_cast<int16_t>(year);
  if (y == 0) {
    at = std::copy_n("    ", 4, at);
  } else {
    at = std::to_chars(at, text + sizeof text, y).ptr;
  }
  out.append(text, at);
}

void FormatDate(Ui& ui) { ui.DateText = DateTextOf(ui.FormatMonth, ui.FormatDay, ui.FormatYear); }

}  // namespace kithly
