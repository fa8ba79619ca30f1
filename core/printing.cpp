#include <algorithm>

#include "core/program.h"

namespace kithly {

// A send that failed part-way is retried from the first byte that did not go
// out, so nothing is printed twice. ESC at the fault message cancels the job:
// this send and every later one of the job are dropped.
void PrintBytes(Program& prog, std::string_view bytes) {
  while (!prog.PrintJobCancelled) {
    size_t sent = 0;
    const int e = prog.printer().Send(bytes, sent);
    bytes.remove_prefix(std::min(sent, bytes.size()));
    if (e == 0) return;
    if (prog.errors.HandlePrinterError(e)) prog.PrintJobCancelled = true;
  }
}

void EndPrintJob(Program& prog) {
  while (!prog.PrintJobCancelled) {
    const int e = prog.printer().EndJob();
    if (e == 0) return;
    if (prog.errors.HandlePrinterError(e)) prog.PrintJobCancelled = true;
  }
  prog.printer().AbandonJob();
  prog.PrintJobCancelled = false;
}

}  // namespace kithly
