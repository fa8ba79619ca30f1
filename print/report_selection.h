#pragma once
// The report selection screen of main-menu option P: the report, the order
// persons are taken in, the limits or the driver, and printer or disk file.
#include <string>

#include "core/program.h"

namespace kithly {

enum class ReportChoice { Ready, Quit };

// Runs the screen from its first field, starting from prog.selection.
// Ready: the selection is complete and the output is ready (the printer,
// or the disk file chosen). Quit: Esc, or the disk-file dialogue cancelled.
ReportChoice SelectReport(Program& prog);

// The driver picker of sort "D": sets selection.DriverName to a name of the
// family's driver list and moves it to the top of the list. A blank name is
// taken as no driver and recorded nowhere.
void PickReportDriver(Program& prog);

// An id limit's text as the selection screen and the page heading show it:
// five blanks when blank, the columns as typed, "1" for the first id, and a
// count in its sign-blank form (" 123"), which a five-digit count does not
// leave room for ("12345").
std::string IdLimitText(const IdLimit& limit);

}  // namespace kithly
