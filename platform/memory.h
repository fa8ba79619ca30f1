#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kithly {

// Free memory of this process, in bytes, as the hidden memory report shows it.
struct ProcessMemory {
  int64_t TextSpace = 0;     // free heap for texts: malloc's free bytes plus what the heap can still grow by
  int64_t LargestBlock = 0;  // the largest block a large array could still get
  int64_t StackSpace = 0;    // stack left below the current depth
};

ProcessMemory MeasureProcessMemory();

// The system's memory listing, one line per entry, without line ends.
std::vector<std::string> SystemMemoryListing();

}  // namespace kithly
