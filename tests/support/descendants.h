#pragma once
// Families of descendants for the family group screens and sheets.
#include "tests/support/family_fixture.h"

namespace kithly::test {

// Five generations in one line: JOHN ADAMS (1, born 1850), his daughter ANN
// (2, 1875), her son BEN BROWN (3, 1900), his daughter CAT (4, 1925) and
// her son DAN COLE (5, 1950).
inline void FiveGenerations(FamilyFixture& f) {
  f.Person("ADAMS", "JOHN", 1850);
  f.Person("ADAMS", "ANN", 1875, 1);
  f.Person("BROWN", "BEN", 1900, 0, 2);
  f.Person("BROWN", "CAT", 1925, 3);
  f.Person("COLE", "DAN", 1950, 0, 4);
}

}  // namespace kithly::test
