#pragma once
#include <cstdint>
#include <string>

namespace kithly {

// " 12 ", "-5 ": sign position, digits, one trailing blank.
std::string PlainNumber(long n);
// "12", "-5".
std::string BareNumber(long n);
// A picture of "#" signs (with optional commas, as "#,###,###,###"): the
// number right-aligned in exactly the picture's width.
std::string Picture(const std::string& picture, long n);
// The six-place picture of the Id, record number and count fields.
inline constexpr char SixPlacePicture[] = "######";
// The numeric value of a text's leading number: leading blanks skipped,
// reading stops at the first character that cannot continue it, no digits
// gives 0.
double LeadingNumber(const std::string& text);
// The leading number rounded to the nearest whole number and held within
// +-1e9, so that no typed text, however long, gives a value out of range.
long RoundedLeadingNumber(const std::string& text);
// A number held to the 16-bit range (-32768 to 32767).
int16_t ClampToInt16(long n);

}  // namespace kithly
