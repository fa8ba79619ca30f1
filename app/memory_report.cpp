// The hidden memory report of the minus key: the program's own free memory,
// then the system's memory listing, on the printer.
#include "app/memory_report.h"

#include "app/shell.h"
#include "platform/memory.h"
#include "ui/numbers.h"

namespace kithly {
namespace {

const std::string kTextSpaceLabel = " FREE String Space ";
const std::string kLargestBlockLabel = " FREE FAR ARRAYS   ";
const std::string kStackSpaceLabel = " FREE Stack Space  ";
const std::string kLineEnd = "\r\n";

}  // namespace

void PrintMemoryFigures(Program& prog, const ProcessMemory& m, const std::vector<std::string>& listing) {
  PrintBytes(prog, kTextSpaceLabel + PlainNumber(m.TextSpace) + kLineEnd);
  PrintBytes(prog, kLargestBlockLabel + PlainNumber(m.LargestBlock) + kLineEnd);
  PrintBytes(prog, kStackSpaceLabel + PlainNumber(m.StackSpace) + kLineEnd);
  for (const std::string& line : listing) PrintBytes(prog, line + kLineEnd);
  EndPrintJob(prog);
}

void MemoryReport(Program& prog) { PrintMemoryFigures(prog, MeasureProcessMemory(), SystemMemoryListing()); }

}  // namespace kithly
