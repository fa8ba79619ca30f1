#include "core/program.h"

namespace kithly {

void PrintBytes(Program& prog, std::string_view bytes) {
  WithRetry(prog.errors, [&] { return prog.printer().Send(bytes); });
}

}  // namespace kithly
