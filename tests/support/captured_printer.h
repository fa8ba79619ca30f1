#pragma once
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/printer.h"

namespace kithly {

// A printer that keeps every byte; can be told to fail the next sends, each
// after taking its first `taken` bytes.
class CapturedPrinter : public Printer {
 public:
  [[nodiscard]] int Send(std::string_view bytes, size_t& sent) override {
    sent = fails_ > 0 ? std::min(taken_, bytes.size()) : bytes.size();
    bytes_.append(bytes.substr(0, sent));
    if (fails_ > 0) {
      --fails_;
      return err_;
    }
    return 0;
  }
  [[nodiscard]] int EndJob() override {
    ++jobs_;
    return 0;
  }
  void AbandonJob() override { ++abandoned_; }
  void FailSends(int errnoValue, int times = 1, size_t taken = 0) {
    err_ = errnoValue;
    fails_ = times;
    taken_ = taken;
  }
  const std::string& Bytes() const { return bytes_; }
  void Clear() { bytes_.clear(); }
  int Jobs() const { return jobs_; }
  int Abandoned() const { return abandoned_; }

 private:
  std::string bytes_;
  int err_ = 0, fails_ = 0, jobs_ = 0, abandoned_ = 0;
  size_t taken_ = 0;
};

}  // namespace kithly
