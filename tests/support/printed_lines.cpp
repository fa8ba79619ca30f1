/*
 * Splits printer output into lines at CR LF and builds lines by column.
 */
#include "tests/support/printed_lines.h"

#include <gtest/gtest.h>

namespace kithly::test {

std::vector<std::string> PrintedLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  // start stands after the last CR LF: "a\r\nb" leaves it at 3 of 4 bytes and fails, while empty
  // input passes.
  EXPECT_EQ(start, bytes.size()) << "every line ends with CR LF";
  return lines;
}

std::string Cols(std::initializer_list<std::pair<int, std::string>> pieces) {
  std::string line;
  for (const auto& [col, text] : pieces) {
    // Columns count from 1: "ab" at 1 and "c" at 5 give "ab  c". A piece that starts inside the
    // line so far cuts it there.
    line.resize(static_cast<size_t>(col - 1), ' ');
    line += text;
  }
  return line;
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

}  // namespace kithly::test
