#pragma once
#include <string>

namespace kithly::bench {

// Writes a family of `persons` persons (with parents), `marriages`
// marriages, `divorces` divorces and note lines into dir under familyName.
void GenerateFamily(const std::string& dir, const std::string& familyName, int persons = 32765,
                    int marriages = 16000, int divorces = 4000);

}  // namespace kithly::bench
