#include "gedcom/xref_index.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace kithly::gedcom {
namespace {

// The tables by number against a plain map, over random cross-references
// of the shapes files hold and of shapes the tables must leave alone.
TEST(GedcomXrefIndex, FindsWhatAPlainMapFinds) {
  std::mt19937 rng(9);
  const char* prefixes[] = {"I", "F", "N", "S", "P", "IND", "_X", "ab", "Q", "R", "T", "U", "V", "W", ""};
  for (int round = 0; round < 200; ++round) {
    XrefIndex index;
    std::map<std::string, size_t> plain;
    std::vector<std::string> names;
    names.reserve(300);  // the index keeps views of the names
    for (int k = 0; k < 300; ++k) {
      std::string x = prefixes[rng() % 15];
      switch (rng() % 6) {
        case 0: x += "0" + std::to_string(rng() % 50); break;       // a leading zero
        case 1: x += std::to_string(rng() % 10000000); break;        // too many digits at times
        case 2: x += std::to_string(rng() % 60) + "x"; break;        // not a number at the end
        default: x += std::to_string(1 + rng() % 400); break;
      }
      names.push_back(x);
      size_t line = static_cast<size_t>(k);
      bool fresh = plain.emplace(x, line).second;
      ASSERT_EQ(index.Insert(names.back(), line), fresh) << x;
    }
    for (int k = 0; k < 600; ++k) {
      std::string x = k < 300 ? names[static_cast<size_t>(k)] : std::string(prefixes[rng() % 15]) + std::to_string(rng() % 500);
      auto it = plain.find(x);
      ASSERT_EQ(index.Find(x), it == plain.end() ? XrefIndex::kNone : it->second) << x;
    }
  }
}

}  // namespace
}  // namespace kithly::gedcom
