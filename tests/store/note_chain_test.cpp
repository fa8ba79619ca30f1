#include "store/note_chain.h"

#include <gtest/gtest.h>

#include <vector>

namespace kithly {
namespace {

struct ChainCase {
  const char* name;
  std::vector<int> next;  // NextNote of lines 1, 2, ...
  int first;
  int count;
  std::vector<int> visited;
  NoteChainEnd end;
};

TEST(NoteChain, WalksFromTheFirstLineWithinTheCountAndNeverVisitsALineTwice) {
  using E = NoteChainEnd;
  const ChainCase cases[] = {
      {"an empty chain", {0, 0}, 0, 2, {}, E::End},
      {"a chain to its end", {3, 0, 2}, 1, 3, {1, 3, 2}, E::End},
      {"a chain from a later line", {0, 1, 2}, 3, 3, {3, 2, 1}, E::End},
      {"a line linked to itself", {1}, 1, 1, {1}, E::Loop},
      {"a chain back to its second line", {2, 3, 2}, 1, 3, {1, 2, 3}, E::Loop},
      {"a first line beyond the count", {0, 0}, 3, 2, {}, E::Outside},
      {"a negative first line", {0}, -1, 1, {}, E::Outside},
      {"a link beyond the count", {2, 3, 0}, 1, 2, {1, 2}, E::Outside},
      {"a negative link", {-5}, 1, 1, {1}, E::Outside},
      {"no lines counted", {0}, 1, 0, {}, E::Outside},
      {"a negative count", {0}, 1, -3, {}, E::Outside},
  };
  for (const ChainCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> visited;
    const NoteChainEnd end = WalkNoteChain(c.first, c.count, [&](int n) {
      visited.push_back(n);
      return c.next.at(static_cast<size_t>(n - 1));
    });
    EXPECT_EQ(visited, c.visited);
    EXPECT_EQ(end, c.end);
  }
}

}  // namespace
}  // namespace kithly
