#pragma once
// The commands that draw printouts: "render", which turns a printer stream
// into PDF or plain text, and "chart", which draws a family as a picture.
#include <cstdio>
#include <string>

#include "platform/clock.h"

namespace kithly {

struct RenderCommandContext {
  const char* usage;  // printed after a wrong command line
  Clock& clock;       // for the time fields of an output name
  std::FILE* in;
  std::FILE* out;
  std::FILE* err;
  std::string dir = ".";  // where the family files are
  // Where a FILE typed on the command line lies (messages name it as
  // typed); when null, a relative name lies in dir.
  std::string (*commandLinePath)(const std::string& typed) = nullptr;
};

// Whether a first argument names one of these commands.
bool IsRenderCommand(const char* arg);

// Runs "render [--pdf | --text] [--paper a4|letter] [-o FILE] [INPUT]" or
// "chart NAME ID [--ancestors N | --descendants N] [-o FILE]" (args[0] is
// the command; "--" ends the options) and returns the exit status: 0, 1 for
// a failure, 2 for a wrong command line.
int RunRenderCommand(const RenderCommandContext& ctx, int argc, char** args);

}  // namespace kithly
