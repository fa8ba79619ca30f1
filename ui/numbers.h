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
// The same picture written into the `width` bytes that end at `end`, for a
// line made in place; false, with nothing written, for a number too wide
// for it (which Picture shows whole, wider than the picture).
inline bool FillPicture(char* end, size_t width, long n) {
  unsigned long v = n < 0 ? 0UL - static_cast<unsigned long>(n) : static_cast<unsigned long>(n);
  // The width counted first, so that nothing is written for a number too wide.
  size_t length = n < 0 ? 2 : 1;
  for (unsigned long rest = v / 10; rest != 0; rest /= 10) ++length;
  if (length > width) return false;
  char* at = end;
  do {
    *--at = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  if (n < 0) *--at = '-';
  while (at != end - width) *--at = ' ';
  return true;
}
// BareNumber appended to out.
void AppendBareNumber(std::string& out, long n);
// The six-place picture of the Id, record number and count fields.
inline constexpr char SixPlacePicture[] = "######";
// A number held to the 16-bit range (-32768 to 32767).
int16_t ClampToInt16(long n);

}  // namespace kithly
