/*
 * Shows errors on rows 22 and 23, then either returns so that the caller can try again or ends the
 * program. Errno values are first turned into a code, and the handlers then meet in Handle, where
 * RecoverableMessage decides between the two outcomes. For a printer failure the key kept in
 * lastKey_ tells the caller whether to give up. ShowMessageUntilKey borrows the same rows for
 * notices but puts their cells back, while Handle leaves them blank after a key.
 */
#include "core/error_recovery.h"

#include <cstring>
#include <string>
#include <vector>

#include "store/record_codec.h"
#include "ui/numbers.h"

namespace kithly {
namespace {

constexpr const char* kContinue = "press any key to continue";
const std::string kUnanticipated = "Unanticipated ERROR ";
constexpr const char* kTerminating = " ** Program Terminating **";
constexpr const char* kReport = "Please record ERROR code and call Brackenhill (555) 010-4477 ";
const std::string kSystemError = "Operating-system error ";
constexpr const char* kCancelPrinting = "ESC = cancel printing";

const char* RecoverableMessage(int code) {
  switch (code) {
    case err::DeviceFault:
      return "Turn printer ON, then";
    case err::OutOfPaper:
      return "Printer out of paper, load paper then ";
    case err::DeviceIO:
      return "Device I/O error, Fix problem then";
    case err::DiskFull:
      return "Disk full - ";
    case err::DiskNotReady:
      return "Disk not ready - install diskette then ";
    default:
      // Null is what sends Handle down the branch that ends the program, so a code added above
      // becomes one the user can retry.
      return nullptr;
  }
}

}  // namespace

void ClearMessageRows(Ui& ui) {
  // 77 blanks from column 2 reach column 78 and leave the frame in column 79 standing.
  ui.screen.Write(22, 2, std::string(77, ' '));
  ui.screen.Write(23, 2, std::string(77, ' '));
}

void ShowMessageUntilKey(Ui& ui, const std::string& message) {
  constexpr int kLastInnerColumn = 78;  // the frame stands in column 79
  std::vector<Cell> saved;
  for (int r = 22; r <= 23; ++r)
    for (int c = 2; c <= kLastInnerColumn; ++c) saved.push_back(ui.screen.CellAt(r, c));
  ClearMessageRows(ui);
  ui.screen.SetForeground(31);
  ui.screen.Write(22, 3, Fit(message, 75));
  ui.screen.SetForeground(15);
  ui.screen.Write(23, 3, kContinue);
  WaitKey(ui);
  size_t i = 0;
  for (int r = 22; r <= 23; ++r)
    for (int c = 2; c <= kLastInnerColumn; ++c) ui.screen.SetCell(r, c, saved[i++]);
  // The cells come back as they were, but the foreground is left at 14 whatever it was before the
  // call.
  ui.screen.SetForeground(14);
}

void ErrorHandler::HandleRuntimeError(int code) { Handle(code, "", false); }

std::string ErrorHandler::DetailFor(int code, int errnoValue) const {
  // The other codes have a message or number of their own; only this one needs the errno value to
  // tell failures apart.
  if (code != err::InternalError) return "";
  return kSystemError + std::to_string(errnoValue) + " (" + std::strerror(errnoValue) + ")";
}

void ErrorHandler::HandleSystemError(int errnoValue) {
  const int code = ErrorCodeFor(errnoValue);
  Handle(code, DetailFor(code, errnoValue), false);
}

bool ErrorHandler::HandlePrinterError(int errnoValue) {
  const int code = ErrorCodeFor(errnoValue);
  Handle(code, DetailFor(code, errnoValue), true);
  return lastKey_ == key::Esc;
}

void ErrorHandler::Handle(int code, const std::string& detail, bool cancellable) {
  lastCode_ = code;
  Screen& s = ui_.screen;
  ClearMessageRows(ui_);
  s.SetForeground(31);
  if (const char* message = RecoverableMessage(code)) {
    std::string text = message;
    // Some messages end in a blank and some do not; this leaves one blank before the prompt in
    // either case.
    if (text.back() != ' ') text += ' ';
    s.Write(22, 3, text + kContinue);
    if (cancellable) {
      s.SetForeground(15);
      s.Write(23, 3, kCancelPrinting);
    }
    lastKey_ = WaitKey(ui_);
    ClearMessageRows(ui_);
    s.SetForeground(14);
    return;
  }
  std::string number = PlainNumber(code);
  s.SetForeground(2);
  s.Write(22, 3, kUnanticipated);
  s.SetForeground(14);
  // Each part starts where the one before ends: the 20 characters of the first text put the number
  // in column 23, and a two-digit number puts the next text in column 25.
  s.Write(22, 3 + static_cast<int>(kUnanticipated.size()), number);
  s.SetForeground(2);
  s.Write(22, 3 + static_cast<int>(kUnanticipated.size() + number.size()), kTerminating);
  s.SetForeground(15);
  s.Write(23, 3, kReport);
  // No key is awaited on this branch, so the rows must be sent to the terminal here, before the
  // program ends.
  s.Present();
  // The terminal is put back at once, so the two rows are repeated where the
  // user still sees them.
  std::string report = kUnanticipated + number + kTerminating + "\n" + kReport;
  if (!detail.empty()) report += "\n" + detail;
  terminator_.Terminate(1, report);
}

}  // namespace kithly
