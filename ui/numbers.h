#pragma once
#include <string>

namespace kithly {

// " 12 ", "-5 ": sign position, digits, one trailing blank.
std::string PlainNumber(long n);
// "12", "-5".
std::string BareNumber(long n);
// A picture of "#" signs (with optional commas, as "#,###,###,###"): the
// number right-aligned in exactly the picture's width.
std::string Picture(const std::string& picture, long n);
// The numeric value of a text's leading number: leading blanks skipped,
// reading stops at the first character that cannot continue it, no digits
// gives 0. A fraction is rounded to the nearest whole number.
double LeadingNumber(const std::string& text);
long RoundedLeadingNumber(const std::string& text);

}  // namespace kithly
