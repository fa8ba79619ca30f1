#pragma once
// The numbers typed or stored as text: an Id in a driver's entry, a number
// typed on a screen.
#include <string>

namespace kithly {

// The numeric value of a text's leading number: leading blanks skipped,
// reading stops at the first character that cannot continue it, no digits
// gives 0.
double LeadingNumber(const std::string& text);
// The leading number rounded to the nearest whole number and held within
// +-1e9, so that no typed text, however long, gives a value out of range.
long RoundedLeadingNumber(const std::string& text);

}  // namespace kithly
