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

// JOHN ADAMS (1, born in YORK, PA, died 1920) married MARY BAKER (2) in
// 1879 and was divorced from her in 1885; ANN (3) is their child, born
// 1880. JOHN's parents are OLD ADAMS (4) and EVE CLARK (5). JOHN's children
// index entries are his marriage, ANN and his divorce, in that order.
inline void AdamsFamily(FamilyFixture& f) {
  f.Person("ADAMS", "JOHN", 1850, 4, 5, 1920);
  f.Person("BAKER", "MARY", 1855);
  f.Person("ADAMS", "ANN", 1880, 1, 2);
  f.Person("ADAMS", "OLD", 1820);
  f.Person("CLARK", "EVE", 1825);
  f.Rec(1).Sex = "M";
  f.Rec(2).Sex = "F";
  f.Rec(3).Sex = "F";
  f.Rec(1).BirthCity = Fit("YORK", 10);
  f.Rec(1).BirthState = Fit("PA", 10);
  f.Divorce(f.Marriage(1, 2, 1879), 1885);
}

}  // namespace kithly::test
