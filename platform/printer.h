#pragma once
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/file_handle.h"
#include "platform/file_system.h"

namespace kithly {

// The line printer: bytes go out as the printing code builds them (lines
// ended by CR LF, form feeds, ESC E / ESC F).
class Printer {
 public:
  virtual ~Printer() = default;
  // Returns 0 or an errno value; `sent` is how many bytes went out, also when
  // the send failed part-way, so that a retry goes on from the first byte
  // that did not.
  [[nodiscard]] virtual int Send(std::string_view bytes, size_t& sent) = 0;
  // The end of a print job: a piped printer command is closed so it can
  // print. Returns 0 or an errno value: a failed close, EIO for a printer
  // command that did not end with status 0, or ENXIO for one that does not
  // end (the printer is not ready; the end is tried again or given up).
  [[nodiscard]] virtual int EndJob() { return 0; }
  // The end of a job the user gave up: whatever is open is let go, and a
  // piped printer command is stopped rather than waited for.
  virtual void AbandonJob() { static_cast<void>(EndJob()); }
};

// The real side, named by the environment variable KITHLY_PRINTER: a file or
// device path that output is appended to, or "|command args" to pipe output
// to a command (run directly, never through a shell). Unset, output is
// appended to KITHLY.PRN in the current directory, or in the families'
// folder the program was given.
//
// A path that leads to no printer (a folder, a missing folder, a FIFO that no
// one reads) is a printer that is not ready (ENXIO), and so is one that takes
// nothing for `stallMs` milliseconds, and a printer command that has not
// ended `stallMs` after the end of its job: the program never waits on it
// without a message. A command given up is sent SIGTERM, and SIGKILL when it
// has not ended `graceMs` later.
class EnvPrinter : public Printer {
 public:
  static constexpr int DefaultStallMs = 10000;
  static constexpr int DefaultGraceMs = 2000;
  EnvPrinter() : EnvPrinter(TargetFromEnvironment(".")) {}
  explicit EnvPrinter(std::string target, int stallMs = DefaultStallMs, int graceMs = DefaultGraceMs)
      : target_(std::move(target)), stallMs_(stallMs), graceMs_(graceMs) {}
  ~EnvPrinter() override;
  [[nodiscard]] int Send(std::string_view bytes, size_t& sent) override;
  // A command still running after stallMs is a printer that is not ready
  // (ENXIO); it is left running, and the next EndJob waits for it again.
  [[nodiscard]] int EndJob() override;
  void AbandonJob() override;
  // What KITHLY_PRINTER names, else KITHLY.PRN in folder dir.
  static std::string TargetFromEnvironment(const std::string& dir);

 private:
  int OpenTarget();
  int CloseTarget();
  void StopCommand();
  std::string target_;
  int stallMs_ = DefaultStallMs;
  int graceMs_ = DefaultGraceMs;
  int fd_ = -1;
  int child_ = -1;
};

// Printer output going into a file instead (the disk-file choice of the
// printing screens): appended from the file's length when it was opened.
// A send that fails is tried again at the same place, so a retried piece
// overwrites what part of it reached the file and nothing is doubled.
class FilePrinter : public Printer {
 public:
  // Takes over an open file; appends from offset `end`.
  FilePrinter(FileHandle file, int64_t end) : file_(std::move(file)), end_(end) {}
  FilePrinter(FileSystem& fs, int handle, int64_t end) : FilePrinter(FileHandle(fs, handle), end) {}
  ~FilePrinter() override { AbandonJob(); }
  FilePrinter(const FilePrinter&) = delete;
  FilePrinter& operator=(const FilePrinter&) = delete;
  [[nodiscard]] int Send(std::string_view bytes, size_t& sent) override {
    sent = 0;
    if (!file_.IsOpen()) return EBADF;
    const int e =
        file_.Files().WriteAt(file_.Get(), end_, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (e != 0) return e;
    end_ += static_cast<int64_t>(bytes.size());
    sent = bytes.size();
    return 0;
  }
  // Closes the file; a failed close is reported (the data may be lost).
  [[nodiscard]] int EndJob() override { return file_.Close(); }
  void AbandonJob() override { static_cast<void>(EndJob()); }

 private:
  FileHandle file_;
  int64_t end_;
};

}  // namespace kithly
