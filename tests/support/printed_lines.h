#pragma once
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace kithly::test {

// Splits printer bytes into lines at CR LF; a test fails when the bytes do not
// end with a whole line.
std::vector<std::string> PrintedLines(const std::string& bytes);

// A printed line with each piece starting at its column.
std::string Cols(std::initializer_list<std::pair<int, std::string>> pieces);
// Appends the lines of `more`.
void Append(std::vector<std::string>& to, const std::vector<std::string>& more);

}  // namespace kithly::test
