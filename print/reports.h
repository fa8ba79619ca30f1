#pragma once
#include "core/program.h"

namespace kithly {

// Main-menu option P: the selection screen, the chosen report, and the
// selection again, until the user quits the selection.
void RunReports(Program& prog);

// Prints the report that prog.selection describes to the output chosen
// (the printer or the disk file), from its first heading to the end of the
// job; a driver without its file is told on the screen instead.
void PrintReport(Program& prog);

// Whether a person passes the selection's limits of sorts "I" and "N": id,
// surname, birth and death dates, in that order.
bool PassesLimits(const ReportSelection& sel, const PersonRecord& p, const DeathRecord& d);

}  // namespace kithly
