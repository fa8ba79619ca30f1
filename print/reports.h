#pragma once
#include "core/program.h"

namespace kithly {

// Main-menu option P: the selection screen, the chosen report, and the
// selection again, until the user quits the selection.
void RunReports(Program& prog);

// Whether a person passes the selection's limits of sorts "I" and "N": id,
// surname, birth and death dates, in that order.
bool PassesLimits(const ReportSelection& sel, const PersonRecord& p, const DeathRecord& d);

}  // namespace kithly
