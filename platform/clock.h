#pragma once
#include <string>

namespace kithly {

// The system clock, as the screens and page headings want it.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::string Date() = 0;  // mm-dd-yyyy
  virtual std::string Time() = 0;  // hh:mm:ss
};

class SystemClock : public Clock {
 public:
  std::string Date() override;
  std::string Time() override;
};

}  // namespace kithly
