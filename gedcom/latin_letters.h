/*
 * Declares a counted table of letters, each with base and mark.
 */
#pragma once
#include <cstddef>

namespace kithly::gedcom {

struct LatinLetter {
  char32_t letter, base, mark;
};

extern const LatinLetter kLatinLetters[];
extern const size_t kLatinLetterCount;

}  // namespace kithly::gedcom
