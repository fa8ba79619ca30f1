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
  int LastCode() const { return lastCode_; }
  KeyCode LastKey() const { return lastKey_; }

 private:
  void Handle(int code, const std::string& detail);

  Ui& ui_;
  Terminator& terminator_;
  int lastCode_ = 0;
  KeyCode lastKey_ = 0;
};

void ClearMessageRows(Ui& ui);

}  // namespace kithly
