#include "gedcom/dates.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <vector>

namespace kithly::gedcom {
namespace {

constexpr std::array<const char*, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                 "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
// GEDCOM years have three or four digits: years below 100 are written
// with leading zeros (020).
constexpr int kFirstYear = 1, kLastYear = 9999;
constexpr std::string_view kAsWritten = " date as written: ";

int DaysIn(int month, int year) {
  static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

bool Expressible(const StoredDate& d) {
  if (d.year < kFirstYear || d.year > kLastYear) return false;
  if (d.month == 0) return d.day == 0;
  if (d.month < 0 || d.month > 12) return false;
  return d.day == 0 || (d.day > 0 && d.day <= DaysIn(d.month, d.year));
}

std::string Upper(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

std::vector<std::string> Words(std::string_view s) {
  std::vector<std::string> w;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    size_t b = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
    if (i > b) w.push_back(Upper(s.substr(b, i - b)));
  }
  return w;
}

bool Number(const std::string& w, int& n) {
  if (w.empty() || w.size() > 5) return false;
  n = 0;
  for (char c : w) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  return true;
}

int MonthOf(const std::string& w) {
  for (size_t m = 0; m < kMonths.size(); ++m)
    if (w == kMonths[m]) return static_cast<int>(m) + 1;
  return 0;
}

// Reads "[day] [month] year" from words[at, end); false when they are not a
// date. A dual year (1750/51), B.C. and a month of another calendar mark the
// date as reduced.
bool ReadPlainDate(const std::vector<std::string>& w, size_t at, size_t end, StoredDate& d, bool& reduced) {
  if (at >= end) return false;
  if (end - at >= 1 && (w[end - 1] == "B.C." || w[end - 1] == "BC" || w[end - 1] == "(B.C.)")) return false;
  std::string yearWord = w[end - 1];
  size_t slash = yearWord.find('/');
  if (slash != std::string::npos) {
    yearWord = yearWord.substr(0, slash);
    reduced = true;
  }
  int year = 0;
  if (!Number(yearWord, year) || year > 32767) return false;
  int month = 0, day = 0;
  size_t n = end - at;
  if (n >= 2) {
    month = MonthOf(w[end - 2]);
    if (month == 0) return false;
  }
  if (n == 3) {
    if (!Number(w[at], day) || day < 1 || day > 31) return false;
  }
  if (n > 3) return false;
  d = StoredDate{static_cast<int16_t>(month), static_cast<int16_t>(day), static_cast<int16_t>(year)};
  return true;
}

// A date written out in words as some programs write it: "Tuesday, 9th
// November 1841", "9 November 1841" or "November 9, 1841" (the weekday left
// out, commas and full stops after words, ordinal endings, full month
// names). False for any other words.
bool ReadWordedDate(const std::vector<std::string>& w, size_t at, size_t end, StoredDate& d) {
  static constexpr std::array<const char*, 7> kWeekdays = {"MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY",
                                                           "FRIDAY", "SATURDAY", "SUNDAY"};
  static constexpr std::array<const char*, 12> kFullMonths = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",
                                                              "MAY",     "JUNE",     "JULY",      "AUGUST",
                                                              "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
  std::vector<std::string> v;
  for (size_t k = at; k < end; ++k) {
    std::string word = w[k];
    while (!word.empty() && (word.back() == ',' || word.back() == '.')) word.pop_back();
    if (word.empty() || std::find(kWeekdays.begin(), kWeekdays.end(), word) != kWeekdays.end()) continue;
    for (size_t m = 0; m < kFullMonths.size(); ++m)
      if (word == kFullMonths[m] || (m == 8 && word == "SEPT")) word = kMonths[m];
    for (const char* ending : {"ST", "ND", "RD", "TH"})
      if (word.size() > 2 && word.ends_with(ending) && word[word.size() - 3] >= '0' && word[word.size() - 3] <= '9')
        word.resize(word.size() - 2);
    v.push_back(word);
  }
  if (v.size() == 3 && MonthOf(v[0]) && !MonthOf(v[1])) std::swap(v[0], v[1]);
  bool reduced = false;
  return v != std::vector<std::string>(w.begin() + static_cast<long>(at), w.begin() + static_cast<long>(end)) &&
         ReadPlainDate(v, 0, v.size(), d, reduced) && !reduced;
}

// The phrase GedcomDate writes for numbers no date expresses. Each number
// is read as at most 6 characters, so that a longer one cannot overflow.
bool ReadStoredPhrase(std::string_view text, StoredDate& d) {
  int m = 0, dd = 0, y = 0, used = 0;
  std::string t(text);
  if (std::sscanf(t.c_str(), "(month %6d, day %6d, year %6d)%n", &m, &dd, &y, &used) != 3) return false;
  if (static_cast<size_t>(used) != t.size()) return false;
  auto fits = [](int v) { return v >= -32768 && v <= 32767; };
  if (!fits(m) || !fits(dd) || !fits(y)) return false;
  d = StoredDate{static_cast<int16_t>(m), static_cast<int16_t>(dd), static_cast<int16_t>(y)};
  return true;
}

// The digits of a word of at most 5 of them, else -1.
int Digits(std::string_view w) {
  if (w.empty() || w.size() > 5) return -1;
  int n = 0;
  for (char c : w) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

// Trimmed "[[day] MON] year" with single blanks and the month in capitals,
// the form nearly every date has; false for any other.
bool ReadCommonDate(std::string_view text, StoredDate& d) {
  size_t last = text.rfind(' ');
  int year = Digits(last == std::string_view::npos ? text : text.substr(last + 1));
  if (year < 0 || year > 32767) return false;
  int month = 0, day = 0;
  if (last != std::string_view::npos) {
    if (last < 3) return false;
    std::string_view mon = text.substr(last - 3, 3);
    for (size_t m = 0; m < kMonths.size() && month == 0; ++m)
      if (mon == kMonths[m]) month = static_cast<int>(m) + 1;
    if (month == 0) return false;
    if (last > 3) {
      if (last < 5 || text[last - 4] != ' ') return false;
      day = Digits(text.substr(0, last - 4));
      if (day < 1 || day > 31) return false;
    }
  }
  d = StoredDate{static_cast<int16_t>(month), static_cast<int16_t>(day), static_cast<int16_t>(year)};
  return true;
}

std::string_view Trimmed(std::string_view text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A date as written in the GEDCOM 5.5.1 grammar, spelt as the grammar has
// it: keywords and months in capitals, single blanks, an interpreted date's
// phrase as written. Empty for any other text ("abt   1897" gives
// "ABT 1897"; "BET 1850", "ABT 20", "30 FEB 1850" and a calendar escape
// give nothing; 29 FEB is let through in any year).
std::string GrammarDate(std::string_view text) {
  text = Trimmed(text);
  const size_t open = text.find('(');
  const std::string_view phrase = open == std::string_view::npos ? std::string_view() : Trimmed(text.substr(open));
  if (!phrase.empty() && (phrase.back() != ')' || phrase.find_first_of("()", 1) != phrase.size() - 1)) return {};
  const std::vector<std::string> w = Words(text.substr(0, open == std::string_view::npos ? text.size() : open));
  size_t k = 0;
  auto year = [](const std::string& s) {
    const size_t slash = s.find('/');
    const std::string y = s.substr(0, slash);
    if (y.size() < 3 || y.size() > 4 || Digits(y) < 0) return false;
    return slash == std::string::npos || (s.size() - slash - 1 == 2 && Digits(s.substr(slash + 1)) >= 0);
  };
  auto date = [&] {
    const size_t left = w.size() - k;
    const int day = left >= 3 && w[k].size() <= 2 ? Digits(w[k]) : -1;
    if (day >= 1 && MonthOf(w[k + 1]) && day <= DaysIn(MonthOf(w[k + 1]), 4) && year(w[k + 2])) return k += 3, true;
    if (left >= 2 && MonthOf(w[k]) && year(w[k + 1])) return k += 2, true;
    if (left >= 1 && year(w[k])) return k += 1, true;
    return false;
  };
  auto word = [&](const char* s) { return k < w.size() && w[k] == s ? (++k, true) : false; };
  bool ok = false;
  if (word("ABT") || word("CAL") || word("EST") || word("BEF") || word("AFT") || word("TO")) ok = date();
  else if (word("BET")) ok = date() && word("AND") && date();
  else if (word("FROM")) ok = date() && (k == w.size() || (word("TO") && date()));
  else if (word("INT")) ok = date() && !phrase.empty();
  else ok = date();
  if (!ok || k != w.size() || (!phrase.empty() && w.front() != "INT")) return {};
  std::string r;
  for (const std::string& s : w) r += (r.empty() ? "" : " ") + s;
  if (!phrase.empty()) r += " " + std::string(phrase);
  return r;
}

}  // namespace

char* WriteGedcomDate(char* out, const StoredDate& d) {
  if (!d.Known()) return out;
  if (!Expressible(d))
    return out + std::snprintf(out, kGedcomDateRoom, "(month %d, day %d, year %d)", d.month, d.day, d.year);
  // An expressible date's numbers are positive: written without a format.
  char* const end = out + kGedcomDateRoom;
  if (d.day != 0) {
    out = std::to_chars(out, end, d.day).ptr;
    *out++ = ' ';
  }
  if (d.month != 0) {
    const char* month = kMonths[static_cast<size_t>(d.month - 1)];
    out = std::copy(month, month + 3, out);
    *out++ = ' ';
  }
  if (d.year < 100) *out++ = '0';
  if (d.year < 10) *out++ = '0';
  return std::to_chars(out, end, d.year).ptr;
}

std::string GedcomDate(const StoredDate& d) {
  char buf[kGedcomDateRoom];
  return std::string(buf, WriteGedcomDate(buf, d));
}

std::string DateAsWrittenNote(std::string_view event, std::string_view written) {
  std::string line(event);
  line += kAsWritten;
  line += written;
  return line;
}

std::string WrittenDateOf(std::string_view line, std::string_view event, const StoredDate& stored) {
  if (!stored.Known() || line.size() <= event.size() + kAsWritten.size() || !line.starts_with(event) ||
      line.substr(event.size(), kAsWritten.size()) != kAsWritten)
    return {};
  std::string written = GrammarDate(line.substr(event.size() + kAsWritten.size()));
  return ReadGedcomDate(written).date == stored ? written : std::string();
}

DateReading ReadGedcomDate(std::string_view text) {
  DateReading r;
  if (ReadCommonDate(Trimmed(text), r.date)) return r;
  return ReadGedcomDateInFull(text);
}

DateReading ReadGedcomDateInFull(std::string_view text) {
  DateReading r;
  text = Trimmed(text);
  if (text.empty()) return r;
  if (ReadStoredPhrase(text, r.date)) return r;

  std::vector<std::string> w = Words(text);
  size_t at = 0, end = w.size();
  if (at < end && w[at].size() > 3 && w[at].rfind("@#D", 0) == 0) {
    if (w[at] != "@#DGREGORIAN@") r.reduced = true;
    ++at;
  }
  if (at < end) {
    const std::string& q = w[at];
    if (q == "ABT" || q == "CAL" || q == "EST" || q == "BEF" || q == "AFT" || q == "INT" || q == "FROM" ||
        q == "TO" || q == "BET") {
      r.reduced = true;
      ++at;
    }
  }
  // The second date of a range or period, and the phrase of an
  // interpreted date, are left out.
  for (size_t k = at; k < end; ++k) {
    if (w[k] == "AND" || w[k] == "TO" || w[k].front() == '(') {
      end = k;
      r.reduced = true;
      break;
    }
  }
  if (at < end && w[at].size() > 3 && w[at].rfind("@#D", 0) == 0) {
    if (w[at] != "@#DGREGORIAN@") r.reduced = true;
    ++at;
  }
  if (!ReadPlainDate(w, at, end, r.date, r.reduced)) {
    if (!ReadWordedDate(w, at, end, r.date)) r.date = StoredDate{};
    r.reduced = true;
  }
  return r;
}

}  // namespace kithly::gedcom
