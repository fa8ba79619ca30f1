#pragma once
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace kithly {

// Bytes that a signal handler may read at any moment while the program
// replaces them. New bytes go into the buffer the handler is not using, and
// only then does that buffer become the current one, so the handler always
// reads one whole sequence: the old one or the new one.
class SignalSafeBytes {
 public:
  static constexpr size_t Capacity = 512;

  // From the program, never from a handler; bytes past Capacity are dropped.
  void Set(std::string_view bytes) {
    const int next = 1 - current_;
    Buffer& b = buffers_[next];
    b.length = std::min(bytes.size(), Capacity);
    std::memcpy(b.bytes, bytes.data(), b.length);
    // The copy is complete before the handler can be pointed at it.
    std::atomic_signal_fence(std::memory_order_release);
    current_ = next;
  }

  // Safe in a signal handler.
  std::string_view Get() const {
    const Buffer& b = buffers_[current_];
    std::atomic_signal_fence(std::memory_order_acquire);
    return {b.bytes, b.length};
  }

 private:
  struct Buffer {
    char bytes[Capacity] = {};
    size_t length = 0;
  };
  Buffer buffers_[2];
  volatile sig_atomic_t current_ = 0;
};

}  // namespace kithly
