/*
 * Gives back the date and time strings it was last handed, unchanged, so that output showing them
 * is the same however long a test runs.
 */
#pragma once
#include <string>
#include <utility>

#include "platform/clock.h"

namespace kithly {

// A clock that stands still.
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
