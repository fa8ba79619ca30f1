#pragma once
#include <string>

namespace kithly {

// Letters of code page 437 beyond plain ASCII: the accented letters 128-154
// and 160-165, and 225 (sharp s).
bool IsCp437AccentedLetter(unsigned char c);
// Case changes for ASCII letters and for the accented letters that code
// page 437 holds in both cases; every other byte is returned unchanged.
unsigned char UpperCp437(unsigned char c);
unsigned char LowerCp437(unsigned char c);
std::string UpperCp437(std::string text);

}  // namespace kithly
