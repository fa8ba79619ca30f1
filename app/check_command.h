#pragma once
// "kithly check NAME [--strict]": checks a family's files without the
// screen, reading only, and prints one line per finding and a last line
// summing up.
#include "platform/command_line_path.h"

namespace kithly {


// Whether a first argument names the check command.
bool IsCheckCommand(const char* arg);

// Runs "check NAME [--strict]" (args[0] is the command) and returns the exit
// status: 0 when the family is sound (warnings count only with --strict), 1
// when anything is wrong or the family cannot be checked, 2 for a wrong
// command line.
int RunCheckCommand(const CommandLineContext& ctx, int argc, char** args);

}  // namespace kithly
