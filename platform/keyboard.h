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
  // How many typed characters so far had no key code, because code page 437
  // lacks them: the keyboard beeps and passes them over, so a screen that
  // makes a name of what is typed can tell that some of it is missing.
  virtual int CharactersWithoutKey() const { return 0; }
};

}  // namespace kithly
