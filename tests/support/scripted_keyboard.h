#pragma once
#include <deque>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "platform/keyboard.h"

namespace kithly {

// Raised by the scripted keyboard when a test has run out of keys, so that a
// screen waiting for input ends the test instead of hanging it.
struct KeysExhausted : std::runtime_error {
  KeysExhausted() : std::runtime_error("scripted keyboard ran out of keys") {}
};

// A queue of keys a test types.
class ScriptedKeyboard : public Keyboard {
 public:
  void Press(KeyCode k) { keys_.push_back(k); }
  // Each byte of text is one ordinary key.
  void Type(std::string_view text) {
    for (unsigned char c : text) keys_.push_back(c);
  }
  // The keys after this point come only to a wait, not to a poll: the
  // user types them after a print job, not during it.
  void Pause() { keys_.push_back(kPause); }
  KeyCode WaitKey() override {
    while (!keys_.empty() && keys_.front() == kPause) keys_.pop_front();
    if (keys_.empty()) throw KeysExhausted();
    KeyCode k = keys_.front();
    keys_.pop_front();
    return k;
  }
  std::optional<KeyCode> PollKey() override {
    if (keys_.empty() || keys_.front() == kPause) return std::nullopt;
    return WaitKey();
  }
  size_t Pending() const { return keys_.size(); }

 private:
  static constexpr KeyCode kPause = -1;
  std::deque<KeyCode> keys_;
};

}  // namespace kithly
