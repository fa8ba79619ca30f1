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
  // A typed character that has no key code, as the terminal passes over
  // one that code page 437 lacks.
  void TypeCharacterWithoutKey() { keys_.push_back(kWithoutKey); }
  int CharactersWithoutKey() const override { return withoutKey_; }
  KeyCode WaitKey() override {
    for (; !keys_.empty() && (keys_.front() == kPause || keys_.front() == kWithoutKey); keys_.pop_front())
      if (keys_.front() == kWithoutKey) ++withoutKey_;
    if (keys_.empty()) throw KeysExhausted();
    KeyCode k = keys_.front();
    keys_.pop_front();
    return k;
  }
  std::optional<KeyCode> PollKey() override {
    for (; !keys_.empty() && keys_.front() == kWithoutKey; keys_.pop_front()) ++withoutKey_;
    if (keys_.empty() || keys_.front() == kPause) return std::nullopt;
    return WaitKey();
  }
  size_t Pending() const { return keys_.size(); }

 private:
  static constexpr KeyCode kPause = -1;
  static constexpr KeyCode kWithoutKey = -2;
  std::deque<KeyCode> keys_;
  int withoutKey_ = 0;
};

}  // namespace kithly
