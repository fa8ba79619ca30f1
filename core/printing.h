#pragma once
// The program's printing state in one place: where printed bytes go (the
// printer, or the disk file the user chose for the next job), whether the
// user gave up the job at a printer fault, and the settings' PrintToFile
// byte. The byte only records the choice in the settings record; output
// goes to a file only while one was started here.
#include <memory>
#include <string_view>

#include "core/error_recovery.h"
#include "platform/printer.h"
#include "store/records.h"

namespace kithly {

class Printing {
 public:
  Printing(Printer& printer, ErrorHandler& errors, SettingsRecord& settings)
      : printer_(printer), errors_(errors), settings_(settings) {}
  Printing(const Printing&) = delete;
  Printing& operator=(const Printing&) = delete;

  // The disk file while one takes the output, else the printer.
  Printer& printer() { return file_ ? *file_ : printer_; }
  bool ToFile() const { return file_ != nullptr; }
  // True once the user gave up the job at a printer fault: the rest of the
  // job is not sent, and the job's end clears it.
  bool Cancelled() const { return cancelled_; }

  // Sends bytes, through the error handler on failure; once the user has
  // cancelled the job, nothing more is sent until it ends.
  void PrintBytes(std::string_view bytes);
  // Ends the print job; a failed close or printer command goes to the error
  // handler as any printer failure does. A cancelled job is abandoned (a
  // printer command is stopped) and the next job starts afresh.
  void EndPrintJob();
  // Gives up the job without ending it, as a job left early does.
  void AbandonJob();

  // Output goes into file (an open file's printer) until EndFileOutput; the
  // settings' PrintToFile byte is "F" meanwhile.
  void StartFileOutput(std::unique_ptr<Printer> file);
  // Output goes to the printer again; the PrintToFile byte is " ".
  void EndFileOutput();

 private:
  // The handler's answer to a printer failure: true to try again, false
  // when the user cancelled the job.
  bool RetryAfter(int e);

  Printer& printer_;
  ErrorHandler& errors_;
  SettingsRecord& settings_;
  std::unique_ptr<Printer> file_;
  bool cancelled_ = false;
};

}  // namespace kithly
