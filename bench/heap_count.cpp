/*
 * All the replaced forms of new and delete go through Allocate and Free, which adjust one running
 * total by each block's usable size. A HeapCount zeroes and starts that total, and its destructor
 * stops it. The counters are plain globals, so one HeapCount should stand at a time.
 */
#include "bench/heap_count.h"

#include <malloc.h>

#include <cstdlib>
#include <new>

// The benchmarks' operator new and delete: malloc and free, counted while a
// HeapCount stands. Uncounted they cost one test more than the usual ones.
namespace {

bool counting = false;
// Freeing a block taken before counting began can bring live below zero; peak stays at 0 or above.
int64_t live = 0, peak = 0;

void* Counted(void* p) {
  if (counting && p) {
    live += static_cast<int64_t>(malloc_usable_size(p));
    if (live > peak) peak = live;
  }
  return p;
}

void* Allocate(std::size_t n) {
  for (;;) {
    // malloc(0) may return null, so asking for one byte keeps null meaning failure.
    if (void* p = std::malloc(n ? n : 1)) return Counted(p);
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    // The handler may free memory, so the loop tries again; it may also throw.
    handler();
  }
}

void Free(void* p) noexcept {
  // The size must be read before the block is freed.
  if (counting && p) live -= static_cast<int64_t>(malloc_usable_size(p));
  std::free(p);
}

}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return Allocate(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, std::size_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t) noexcept { Free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Free(p); }

namespace kithly::bench {

HeapCount::HeapCount() {
  live = peak = 0;
  counting = true;
}
HeapCount::~HeapCount() { counting = false; }
int64_t HeapCount::Peak() const { return peak; }

}  // namespace kithly::bench
