#pragma once
#include <string>

#include "platform/errors.h"

namespace kithly::bench {

// The size of a generated family: persons, marriages and divorces, and how
// often a person born after the founders has a known father and mother.
struct FamilyShape {
  int persons = 32765;
  int marriages = 12000;
  int divorces = 3000;
  int fatherPercent = 41;
  int motherPercent = 40;
};

// The full-size family: the most persons a family holds, and a children
// index (about 56,000 entries) that fits the 65,535 entries an index holds,
// so the index benchmarks time a whole build.
inline constexpr FamilyShape kFullFamily{};
// A family whose children index would need about 98,000 entries: its builds
// stop at 65,535 and mark the index cut.
inline constexpr FamilyShape kCutFamily{32765, 16000, 4000, 90, 88};

// Writes a family of that shape, with note lines, into dir under
// familyName. The output depends only on the arguments. Both indexes are
// built and marked current, so the family is ready to open; the name is
// added to the directory's family list when it is not there yet.
void GenerateFamily(const std::string& dir, const std::string& familyName, const FamilyShape& shape = kFullFamily);

// An error sink for a store used outside the program: any failure reports
// its code on standard error and aborts.
class AbortingErrorSink : public ErrorSink {
 public:
  void HandleRuntimeError(int code) override;
};

}  // namespace kithly::bench
