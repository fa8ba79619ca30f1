#pragma once
#include <cstdio>
#include <string>

namespace kithly {

// Where a file named on the command line lies: a relative name is taken from
// the folder the user started KITHLY in, even when the families are kept in
// another folder. "-" (standard input or output), an empty name and an
// absolute path stay as they are, as does every name when the current folder
// cannot be found.
std::string CommandLinePath(const std::string& arg);

// A wrong command line: the reason on a line of its own ("kithly: why"),
// then the usage, on err. Returns the exit status for it, 2.
int WrongCommandLine(std::FILE* err, const char* usage, const std::string& why);

}  // namespace kithly
