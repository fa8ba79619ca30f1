#include "ui/numbers.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace kithly {

std::string PlainNumber(long n) { return (n < 0 ? "-" : " ") + std::to_string(std::labs(n)) + " "; }

std::string BareNumber(long n) { return std::to_string(n); }

std::string Picture(const std::string& picture, long n) {
  bool commas = picture.find(',') != std::string::npos;
  std::string digits = std::to_string(std::labs(n));
  std::string body;
  if (commas) {
    int count = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
      if (count > 0 && count % 3 == 0) body.insert(body.begin(), ',');
      body.insert(body.begin(), *it);
      ++count;
    }
  } else {
    body = digits;
  }
  if (n < 0) body.insert(body.begin(), '-');
  // A number too wide for its picture is shown whole, marked with "%".
  if (body.size() > picture.size()) return "%" + body;
  return std::string(picture.size() - body.size(), ' ') + body;
}

void AppendBareNumber(std::string& out, long n) {
  char digits[24];
  const auto r = std::to_chars(digits, digits + sizeof digits, n);
  out.append(digits, r.ptr);
}

void AppendPicture(std::string& out, size_t width, long n) {
  // The sign, then the digits of the magnitude, as Picture writes them.
  char body[24];
  char* end = body;
  if (n < 0) *end++ = '-';
  end = std::to_chars(end, body + sizeof body, std::labs(n)).ptr;
  const size_t length = static_cast<size_t>(end - body);
  if (length > width) {
    out.push_back('%');
  } else {
    out.append(width - length, ' ');
  }
  out.append(body, length);
}

int16_t ClampToInt16(long n) { return static_cast<int16_t>(std::clamp<long>(n, INT16_MIN, INT16_MAX)); }

}  // namespace kithly
