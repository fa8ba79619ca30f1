#include <algorithm>

#include "core/program.h"

namespace kithly {

// A send that failed part-way is retried from the first byte that did not go
// out, so nothing is printed twice.
void PrintBytes(Program& prog, std::string_view bytes) {
  WithRetry(prog.errors, [&] {
    size_t sent = 0;
    const int e = prog.printer().Send(bytes, sent);
    bytes.remove_prefix(std::min(sent, bytes.size()));
    return e;
  });
}

void EndPrintJob(Program& prog) {
  WithRetry(prog.errors, [&] { return prog.printer().EndJob(); });
}

}  // namespace kithly
