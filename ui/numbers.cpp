#include "ui/numbers.h"

#include <algorithm>
#include <cstring>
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

namespace {

// The sign and digits of n, written backwards from `end`; returns where
// they begin.
char* SignedDigits(long n, char* end) {
  char* at = numbers_detail::DigitsBefore(end, numbers_detail::Magnitude(n));
  if (n < 0) *--at = '-';
  return at;
}

}  // namespace

void AppendBareNumber(std::string& out, long n) {
  char digits[24];
  out.append(digits, WriteBareNumber(digits, n));
}

void AppendPicture(std::string& out, size_t width, long n) {
  char picture[24];
  if (width <= sizeof picture && FillPicture(picture + width, width, n)) {
    out.append(picture, width);
    return;
  }
  char digits[24];
  char* const end = digits + sizeof digits;
  const char* body = SignedDigits(n, end);
  const size_t length = static_cast<size_t>(end - body);
  const size_t at = out.size();
  if (length > width) {
    // Too wide for its picture: whole, marked with "%", as Picture shows it.
    out.resize(at + 1 + length);
    out[at] = '%';
    std::memcpy(out.data() + at + 1, body, length);
  } else {
    out.resize(at + width, ' ');
    std::memcpy(out.data() + at + width - length, body, length);
  }
}

int16_t ClampToInt16(long n) { return static_cast<int16_t>(std::clamp<long>(n, INT16_MIN, INT16_MAX)); }

}  // namespace kithly
