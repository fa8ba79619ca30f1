#pragma once
#include <optional>
#include <string>

#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/terminator.h"

namespace kithly {

// The real terminal, on ncursesw: shows the 80x25 cells (code page 437 as
// Unicode in a UTF-8 locale), reads raw keys as the program's key codes, and
// puts the terminal back on every way out.
class Terminal : public Screen, public Keyboard, public Terminator {
 public:
  Terminal();
  ~Terminal() override;
  // Takes over the terminal; false when standard input/output is no terminal.
  bool Start();
  // Puts the terminal back in its normal mode; safe to call more than once.
  void Stop();

  KeyCode WaitKey() override;
  std::optional<KeyCode> PollKey() override;
  void Present() override;
  [[noreturn]] void Terminate(int status, const std::string& report) override;

 protected:
  void OnBeep() override;
};

}  // namespace kithly
