#include "core/printing.h"

#include <algorithm>

namespace kithly {

bool Printing::RetryAfter(int e) {
  if (errors_.HandlePrinterError(e)) cancelled_ = true;
  return !cancelled_;
}

// A send that failed part-way is retried from the first byte that did not go
// out, so nothing is printed twice. ESC at the fault message cancels the job:
// this send and every later one of the job are dropped.
void Printing::PrintBytes(std::string_view bytes) {
  if (cancelled_) return;
  RetryWhile(
      [&] {
        size_t sent = 0;
        const int e = printer().Send(bytes, sent);
        bytes.remove_prefix(std::min(sent, bytes.size()));
        return e;
      },
      [this](int e) { return RetryAfter(e); });
}

void Printing::EndPrintJob() {
  if (!cancelled_ && RetryWhile([this] { return printer().EndJob(); }, [this](int e) { return RetryAfter(e); }) == 0)
    return;
  AbandonJob();
}

void Printing::AbandonJob() {
  printer().AbandonJob();
  cancelled_ = false;
}

void Printing::StartFileOutput(std::unique_ptr<Printer> file) {
  file_ = std::move(file);
  settings_.PrintToFile = "F";
}

void Printing::EndFileOutput() {
  file_.reset();
  settings_.PrintToFile = " ";
}

}  // namespace kithly
