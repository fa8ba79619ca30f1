#pragma once
#include <string>

#include "platform/errors.h"
#include "platform/terminator.h"
#include "ui/ui.h"

namespace kithly {

// The run-time error handler: the five conditions a user can fix show a
// message on rows 22 and 23, wait for a key and return so the failed
// operation is retried; every other code ends the program.
class ErrorHandler : public ErrorSink {
 public:
  ErrorHandler(Ui& ui, Terminator& terminator) : ui_(ui), terminator_(terminator) {}
  void HandleRuntimeError(int code) override;
  // As HandleRuntimeError with the number's code; a number without a code of
  // its own is named in the report on standard error.
  void HandleSystemError(int errnoValue) override;
  // A failure of the printer: as HandleSystemError, and the message also
  // offers ESC, which gives up the print job. True when the user pressed
  // ESC; otherwise the send is to be retried.
  bool HandlePrinterError(int errnoValue);
  int LastCode() const { return lastCode_; }
  KeyCode LastKey() const { return lastKey_; }

 private:
  // A cancellable message also offers ESC; the key that ended it is kept.
  void Handle(int code, const std::string& detail, bool cancellable);
  std::string DetailFor(int code, int errnoValue) const;

  Ui& ui_;
  Terminator& terminator_;
  int lastCode_ = 0;
  KeyCode lastKey_ = 0;
};

void ClearMessageRows(Ui& ui);
// A message the user must see before going on: `message` on row 22 in
// blinking white, "press any key to continue" on row 23, a key, and the two
// rows put back as they were, so that the screen's legends stay.
void ShowMessageUntilKey(Ui& ui, const std::string& message);

}  // namespace kithly
