#pragma once
#include <stdexcept>
#include <string>

namespace kithly {

// How the program ends at once: on the fatal branch of the error handler.
// The real side puts the terminal back, reports on standard error and exits;
// the test side raises ProgramTerminated so a test can look at what happened.
class Terminator {
 public:
  virtual ~Terminator() = default;
  [[noreturn]] virtual void Terminate(int status, const std::string& report) = 0;
};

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
