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

// Test side: a clock that stands still.
class FixedClock : public Clock {
 public:
  FixedClock(std::string date, std::string time) : date_(std::move(date)), time_(std::move(time)) {}
  std::string Date() override { return date_; }
  std::string Time() override { return time_; }
  void Set(std::string date, std::string time) {
    date_ = std::move(date);
    time_ = std::move(time);
  }

 private:
  std::string date_, time_;
};

}  // namespace kithly
