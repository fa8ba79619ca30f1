#pragma once
// The disk-file choice of the printing screens: the user names a file, and
// the next print job goes into it instead of to the printer.
#include "core/program.h"

namespace kithly {

enum class FileOutput { Started, Cancelled };

// Asks for the file at (promptRow, promptColumn) and the row below it.
// Started: the next print job's output is appended to the chosen file until
// the job ends (PrintJob::Finish, or the job left early). Cancelled: Esc at
// the path; nothing was written and nothing is to be printed.
FileOutput ChooseFileOutput(Program& prog, int promptRow, int promptColumn);

}  // namespace kithly
