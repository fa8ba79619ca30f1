#pragma once
#include <string>

#include "platform/errors.h"

namespace kithly::bench {

// Writes a family of `persons` persons (with parents), `marriages`
// marriages, `divorces` divorces and note lines into dir under familyName.
// The output depends only on the arguments. Both indexes are built and
// marked current, so the family is ready to open; the name is added to the
// directory's family list when it is not there yet.
void GenerateFamily(const std::string& dir, const std::string& familyName, int persons = 32765,
                    int marriages = 16000, int divorces = 4000);

// An error sink for a store used outside the program: any failure reports
// its code on standard error and aborts.
class AbortingErrorSink : public ErrorSink {
 public:
  void HandleRuntimeError(int code) override;
};

}  // namespace kithly::bench
