#include "bench/family_generator.h"

namespace kithly::bench {
void GenerateFamily(const std::string&, const std::string&, int, int, int) {}
}  // namespace kithly::bench
