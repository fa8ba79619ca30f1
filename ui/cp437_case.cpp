#include "ui/cp437_case.h"

namespace kithly {
namespace {

struct CasePair {
  unsigned char lower, upper;
};

// The accented letters that code page 437 has in both cases.
constexpr CasePair kCasePairs[] = {
    {135, 128},  // c cedilla
    {129, 154},  // u diaeresis
    {130, 144},  // e acute
    {132, 142},  // a diaeresis
    {134, 143},  // a ring
    {145, 146},  // ae
    {148, 153},  // o diaeresis
    {164, 165},  // n tilde
};

}  // namespace

bool IsCp437AccentedLetter(unsigned char c) { return (c >= 128 && c <= 154) || (c >= 160 && c <= 165) || c == 225; }

unsigned char UpperCp437(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 'A');
  for (const auto& p : kCasePairs)
    if (p.lower == c) return p.upper;
  return c;
}

unsigned char LowerCp437(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c - 'A' + 'a');
  for (const auto& p : kCasePairs)
    if (p.upper == c) return p.lower;
  return c;
}

std::string UpperCp437(std::string text) {
  for (char& ch : text) ch = static_cast<char>(UpperCp437(static_cast<unsigned char>(ch)));
  return text;
}

}  // namespace kithly
