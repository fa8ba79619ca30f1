#pragma once
#include <string>

namespace kithly {

// How the program ends at once: on the fatal branch of the error handler.
// The real side puts the terminal back, reports on standard error and exits.
class Terminator {
 public:
  virtual ~Terminator() = default;
  [[noreturn]] virtual void Terminate(int status, const std::string& report) = 0;
};

}  // namespace kithly
