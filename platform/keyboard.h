#pragma once
#include <optional>

#include "platform/keys.h"

namespace kithly {

// The keyboard: a blocking wait for one key and a check that does not wait
// (the stop key of printing).
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  virtual KeyCode WaitKey() = 0;
  virtual std::optional<KeyCode> PollKey() = 0;
};

}  // namespace kithly
