// The hidden memory report of the minus key: the program's own free memory,
// then the system's memory listing, on the printer.
#include "app/memory_report.h"

#include "app/shell.h"
#include "print/print_job.h"
#include "platform/memory.h"
#include "ui/numbers.h"

namespace kithly {
namespace {

const std::string kTextSpaceLabel = " FREE String Space ";
const std::string kLargestBlockLabel = " FREE FAR ARRAYS   ";
const std::string kStackSpaceLabel = " FREE Stack Space  ";

}  // namespace

void PrintMemoryFigures(Program& prog, const ProcessMemory& m, const std::vector<std::string>& listing) {
  PrintJob job(prog, JobEnd::LastLine);
  // Each line goes out as soon as it is made, as the report always sent it.
  auto line = [&](const std::string& text) {
    job.Line(text);
    job.Flush();
  };
  line(kTextSpaceLabel + PlainNumber(m.TextSpace));
  line(kLargestBlockLabel + PlainNumber(m.LargestBlock));
  line(kStackSpaceLabel + PlainNumber(m.StackSpace));
  for (const std::string& text : listing) line(text);
  job.Finish();
}

void MemoryReport(Program& prog) { PrintMemoryFigures(prog, MeasureProcessMemory(), SystemMemoryListing()); }

}  // namespace kithly
