#include "store/note_chain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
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

// The plain walk: a mark for every line from the first.
NoteChainEnd PlainWalk(int first, int count, const std::vector<int>& next, std::vector<int>& visited) {
  std::vector<bool> seen(static_cast<size_t>(std::max(count, 0)) + 1, false);
  for (int n = first;;) {
    if (n == 0) return NoteChainEnd::End;
    if (n < 1 || n > count) return NoteChainEnd::Outside;
    if (seen[static_cast<size_t>(n)]) return NoteChainEnd::Loop;
    seen[static_cast<size_t>(n)] = true;
    visited.push_back(n);
    n = next[static_cast<size_t>(n - 1)];
  }
}

// Short chains are kept in a few numbers and longer ones in a mark per
// line: chains of every length, looping back to any line, end as the plain
// walk ends them.
TEST(NoteChain, WalksAsThePlainWalkOverRandomChains) {
  std::mt19937 rng(5);
  for (int round = 0; round < 20000; ++round) {
    const int count = static_cast<int>(rng() % 60);
    std::vector<int> next(static_cast<size_t>(count) + 1);
    // Mostly chains that run on to a later line, some to an earlier one,
    // to nothing or past the file.
    for (int n = 1; n <= count + 1; ++n) {
      const unsigned kind = rng() % 20;
      next[static_cast<size_t>(n - 1)] = kind == 0   ? 0
                                         : kind == 1 ? static_cast<int>(rng() % (count + 4)) - 2
                                         : kind == 2 ? 1 + static_cast<int>(rng() % static_cast<unsigned>(n))
                                                     : n + 1;
    }
    const int first = static_cast<int>(rng() % (count + 2));
    std::vector<int> visited, plainVisited;
    const NoteChainEnd end = WalkNoteChain(first, count, [&](int n) {
      visited.push_back(n);
      return next[static_cast<size_t>(n - 1)];
    });
    ASSERT_EQ(end, PlainWalk(first, count, next, plainVisited)) << round;
    ASSERT_EQ(visited, plainVisited) << round;
  }
}

}  // namespace
}  // namespace kithly
