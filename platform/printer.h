#pragma once
#include <string>
#include <string_view>

namespace kithly {

// The line printer: bytes go out as the printing code builds them (lines
// ended by CR LF, form feeds, ESC E / ESC F). Send returns 0 or an errno value.
class Printer {
 public:
  virtual ~Printer() = default;
  virtual int Send(std::string_view bytes) = 0;
  // The end of a print job: a piped printer command is closed so it can print.
  virtual void EndJob() {}
};

// The real side, named by the environment variable KITHLY_PRINTER: a file or
// device path that output is appended to, or "|command args" to pipe output
// to a command (run directly, never through a shell). Unset, output is
// appended to KITHLY.PRN in the current directory.
class EnvPrinter : public Printer {
 public:
  EnvPrinter();
  explicit EnvPrinter(std::string target) : target_(std::move(target)) {}
  ~EnvPrinter() override;
  int Send(std::string_view bytes) override;
  void EndJob() override;

 private:
  int OpenTarget();
  void CloseTarget();
  std::string target_;
  int fd_ = -1;
  int child_ = -1;
};

// Test side: keeps every byte; can be told to fail the next sends.
class CapturedPrinter : public Printer {
 public:
  int Send(std::string_view bytes) override {
    if (fails_ > 0) {
      --fails_;
      return err_;
    }
    bytes_.append(bytes);
    return 0;
  }
  void EndJob() override { ++jobs_; }
  void FailSends(int errnoValue, int times = 1) { err_ = errnoValue; fails_ = times; }
  const std::string& Bytes() const { return bytes_; }
  void Clear() { bytes_.clear(); }
  int Jobs() const { return jobs_; }

 private:
  std::string bytes_;
  int err_ = 0, fails_ = 0, jobs_ = 0;
};

}  // namespace kithly
