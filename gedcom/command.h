#pragma once
#include <cstdio>
#include <string>

#include "platform/command_line_path.h"

namespace kithly::gedcom {

// The most an import reads, from a file or from standard input: the largest
// family's GEDCOM file (every file of the family at its record limit, every
// text field and note line in full, in characters of three UTF-8 bytes) is
// 46 MiB; this leaves it room.
constexpr size_t GedcomInputLimit = size_t{96} << 20;

// Whether a first argument names one of the GEDCOM commands.
bool IsGedcomCommand(const char* arg);

// Runs "export NAME [FILE]" or "import FILE NAME [--replace] [--no-notes]"
// (args[0] is the command; FILE "-" is standard output or input; "--" ends
// the options) and returns the exit status: 0, 1 for a failure, 2 for a
// wrong command line.
int RunGedcomCommand(const CommandLineContext& ctx, int argc, char** args);

}  // namespace kithly::gedcom
