#pragma once
#include <cstdint>
#include <string>

#include "store/leading_number.h"

namespace kithly {

// " 12 ", "-5 ": sign position, digits, one trailing blank.
std::string PlainNumber(long n);
// "12", "-5".
std::string BareNumber(long n);
// A picture of "#" signs (with optional commas, as "#,###,###,###"): the
// number right-aligned in exactly the picture's width.
std::string Picture(const std::string& picture, long n);
// The same as Picture with a picture of `width` "#" signs, appended to out.
void AppendPicture(std::string& out, size_t width, long n);
namespace numbers_detail {
// 10 to the power of k, for k up to 18.
inline constexpr unsigned long kPowersOfTen[] = {
    1UL, 10UL, 100UL, 1000UL, 10000UL, 100000UL, 1000000UL, 10000000UL, 100000000UL, 1000000000UL, 10000000000UL,
    100000000000UL, 1000000000000UL, 10000000000000UL, 100000000000000UL, 1000000000000000UL, 10000000000000000UL,
    100000000000000000UL, 1000000000000000000UL};
inline constexpr size_t kMostDigits = 19;  // of a long's magnitude
inline unsigned long Magnitude(long n) {
  return n < 0 ? 0UL - static_cast<unsigned long>(n) : static_cast<unsigned long>(n);
}
// Whether v has at most `places` digits.
inline bool FitsIn(unsigned long v, size_t places) { return places >= kMostDigits || v < kPowersOfTen[places]; }
// "00" to "99", two digits taken at once.
inline constexpr char kDigitPairs[] =
    "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546474849"
    "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";
// The digits of v written backwards from `end`, two at a time; returns
// where they begin.
inline char* DigitsBefore(char* end, unsigned long v) {
  while (v >= 100) {
    const unsigned long pair = v % 100;
    v /= 100;
    end -= 2;
    end[0] = kDigitPairs[2 * pair];
    end[1] = kDigitPairs[2 * pair + 1];
  }
  if (v >= 10) {
    end -= 2;
    end[0] = kDigitPairs[2 * v];
    end[1] = kDigitPairs[2 * v + 1];
  } else {
    *--end = static_cast<char>('0' + v);
  }
  return end;
}
}  // namespace numbers_detail

// The same picture written into the `width` bytes that end at `end`, for a
// line made in place; false, with nothing written, for a number too wide
// for it (which Picture shows whole, wider than the picture).
inline bool FillPicture(char* end, size_t width, long n) {
  using namespace numbers_detail;
  // Whether it fits is found from the digits' count alone, so that nothing
  // is written for a number too wide; every number takes a place.
  const size_t sign = n < 0 ? 1 : 0;
  if (width <= sign || !FitsIn(Magnitude(n), width - sign)) return false;
  char* at = DigitsBefore(end, Magnitude(n));
  if (sign != 0) *--at = '-';
  while (at != end - width) *--at = ' ';
  return true;
}
// BareNumber written at `at`, for a line made in place; returns its end.
inline char* WriteBareNumber(char* at, long n) {
  using namespace numbers_detail;
  if (n < 0) *at++ = '-';
  const unsigned long v = Magnitude(n);
  size_t digits = 1;
  while (digits < kMostDigits && !FitsIn(v, digits)) ++digits;
  char* const end = at + digits;
  DigitsBefore(end, v);
  return end;
}
// BareNumber appended to out.
void AppendBareNumber(std::string& out, long n);
// The six-place picture of the Id, record number and count fields.
inline constexpr char SixPlacePicture[] = "######";
// A number held to the 16-bit range (-32768 to 32767).
int16_t ClampToInt16(long n);

}  // namespace kithly
