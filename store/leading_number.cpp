/*
 * A hand-written scan picks the span of text that strtod converts, and the rounding function
 * builds on that.
 */
#include "store/leading_number.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace kithly {

double LeadingNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  size_t start = i;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return 0;
  // Only the scanned span is converted, so exponents and hex are not read: "1e5" gives 1.
  return std::strtod(text.substr(start, i - start).c_str(), nullptr);
}

long RoundedLeadingNumber(const std::string& text) {
  constexpr double kLimit = 1e9;
  // Clamping comes first because lround's result is unspecified beyond the range of long.
  return std::lround(std::clamp(LeadingNumber(text), -kLimit, kLimit));
}

}  // namespace kithly
