#pragma once
#include <string>
#include <vector>

namespace kithly::test {

// Splits printer bytes into lines at CR LF; a test fails when the bytes do not
// end with a whole line.
std::vector<std::string> PrintedLines(const std::string& bytes);

}  // namespace kithly::test
