#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

namespace kithly {

// How a walk along a note chain ended.
enum class NoteChainEnd {
  End,      // at a link of 0
  Outside,  // at a link outside lines 1 to count
  Loop,     // at a line the walk had already visited
};

// Walks a person's note chain from line `first` through lines 1 to `count`:
// calls next = visit(n) for each line n in turn, where visit reads line n
// (from the file or from memory, as the caller likes) and returns its
// NextNote. No line is visited twice, so a damaged chain cannot loop.
template <class Visit>
NoteChainEnd WalkNoteChain(int first, int count, Visit visit) {
  // The lines visited: those of a short chain, as most are, in a few
  // numbers searched in turn; past them, a mark for every line of the file,
  // made only then.
  constexpr size_t kFew = 16;
  int few[kFew];
  size_t fewCount = 0;
  std::vector<bool> seen;
  for (int n = first;;) {
    if (n == 0) return NoteChainEnd::End;
    if (n < 1 || n > count) return NoteChainEnd::Outside;
    if (seen.empty()) {
      if (std::find(few, few + fewCount, n) != few + fewCount) return NoteChainEnd::Loop;
      if (fewCount < kFew) {
        few[fewCount++] = n;
      } else {
        seen.assign(static_cast<size_t>(count) + 1, false);
        for (int line : few) seen[static_cast<size_t>(line)] = true;
        seen[static_cast<size_t>(n)] = true;
      }
    } else {
      if (seen[static_cast<size_t>(n)]) return NoteChainEnd::Loop;
      seen[static_cast<size_t>(n)] = true;
    }
    n = visit(n);
  }
}

}  // namespace kithly
