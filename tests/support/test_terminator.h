#pragma once
#include <stdexcept>
#include <string>

#include "platform/terminator.h"

namespace kithly {

// Raised in place of ending the program, so that a test can look at what
// happened.
struct ProgramTerminated : std::runtime_error {
  ProgramTerminated(int s, const std::string& r) : std::runtime_error(r), status(s) {}
  int status;
};

class TestTerminator : public Terminator {
 public:
  [[noreturn]] void Terminate(int status, const std::string& report) override {
    ++terminations;
    throw ProgramTerminated(status, report);
  }
  int terminations = 0;
};

}  // namespace kithly
