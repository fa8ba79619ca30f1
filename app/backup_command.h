#pragma once
#include "platform/command_line_path.h"

namespace kithly {


// Whether a first argument names one of these commands.
bool IsBackupCommand(const char* arg);

// Runs "backup NAME [FILE]" or "restore FILE [NAME] [--replace]" (args[0]
// is the command; FILE "-" is standard output or input) and returns the exit status: 0, 1 for a failure, 2 for a
// wrong command line.
int RunBackupCommand(const CommandLineContext& ctx, int argc, char** args);

}  // namespace kithly
