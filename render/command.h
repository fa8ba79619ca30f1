#pragma once
// The commands that draw printouts: "render", which turns a printer stream
// into PDF or plain text, and "chart", which draws a family as a picture.
#include <cstdio>
#include <string>

#include "platform/command_line_path.h"

namespace kithly {


// Whether a first argument names one of these commands.
bool IsRenderCommand(const char* arg);

// Runs "render [--pdf | --text] [--paper a4|letter] [-o FILE] [INPUT]" or
// "chart NAME ID [--ancestors N | --descendants N] [-o FILE]" (args[0] is
// the command; "--" ends the options) and returns the exit status: 0, 1 for
// a failure, 2 for a wrong command line.
int RunRenderCommand(const CommandLineContext& ctx, int argc, char** args);

}  // namespace kithly
