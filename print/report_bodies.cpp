#include "print/report_run.h"

namespace kithly {

void PrintPersonBody(ReportRun&, const NamedPerson&) {}
void PrintMarriageLine(ReportRun&, int, const NamedPerson&, const NamedPerson&) {}

}  // namespace kithly
