#pragma once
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
  std::vector<bool> seen;  // made at the first line, so an empty chain costs nothing
  for (int n = first;;) {
    if (n == 0) return NoteChainEnd::End;
    if (n < 1 || n > count) return NoteChainEnd::Outside;
    if (seen.empty()) seen.assign(static_cast<size_t>(count) + 1, false);
    if (seen[static_cast<size_t>(n)]) return NoteChainEnd::Loop;
    seen[static_cast<size_t>(n)] = true;
    n = visit(n);
  }
}

}  // namespace kithly
