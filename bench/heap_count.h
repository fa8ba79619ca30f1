#pragma once
#include <cstddef>
#include <cstdint>

namespace kithly::bench {

// The heap's high-water mark over a stretch of a benchmark: the bytes that
// operator new handed out there (as the allocator counts them, with their
// rounding) less those given back, at their most. Only what goes through
// operator new is counted, which is all the containers of the program take;
// the program's code and libraries, and the allocator's free pages, are not.
class HeapCount {
 public:
  HeapCount();  // counting from here
  ~HeapCount();
  HeapCount(const HeapCount&) = delete;
  HeapCount& operator=(const HeapCount&) = delete;
  int64_t Peak() const;  // in bytes, above what was taken when counting began
};

}  // namespace kithly::bench
