#pragma once
#include <string>

namespace kithly {

// Where a file named on the command line lies: a relative name is taken from
// the folder the user started KITHLY in, even when the families are kept in
// another folder. "-" (standard input or output), an empty name and an
// absolute path stay as they are, as does every name when the current folder
// cannot be found.
std::string CommandLinePath(const std::string& arg);

}  // namespace kithly
