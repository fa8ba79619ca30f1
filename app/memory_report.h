#pragma once
// The hidden memory report's printing, apart from the measuring, so that
// what it prints can be checked against known figures.
#include <string>
#include <vector>

#include "core/program.h"
#include "platform/memory.h"

namespace kithly {

// The three figures, then the listing's lines, each ended by CR LF and sent
// as it is made; the job ends after the last line, with no form feed.
void PrintMemoryFigures(Program& prog, const ProcessMemory& m, const std::vector<std::string>& listing);

}  // namespace kithly
