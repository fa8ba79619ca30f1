#pragma once
#include <cstdio>
#include <string>

#include "platform/clock.h"
#include "platform/file_system.h"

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

// What the binary gives each of its command-line commands.
struct CommandLineContext {
  const char* usage;    // printed after a wrong command line
  const char* version;  // of KITHLY, for the GEDCOM header
  Clock& clock;         // for default output names and the GEDCOM header
  std::FILE* in;
  std::FILE* out;
  std::FILE* err;
  std::string dir = ".";  // where the family files are
  // The files of dir and the named files; when null, the POSIX ones of dir.
  FileSystem* files = nullptr;
  // The name files is given for a FILE typed on the command line (messages
  // name it as typed); when null, the typed name, which files takes in dir.
  std::string (*commandLinePath)(const std::string& typed) = nullptr;
};

int WrongCommandLine(const CommandLineContext& ctx, const std::string& why);

// The name the context's files know a FILE typed on the command line by.
std::string TypedFile(const CommandLineContext& ctx, const std::string& typed);

// The context's files, or the POSIX ones of its folder.
class CommandLineFiles {
 public:
  explicit CommandLineFiles(const CommandLineContext& ctx) : posix_(ctx.dir), files_(ctx.files ? *ctx.files : posix_) {}
  CommandLineFiles(const CommandLineFiles&) = delete;
  CommandLineFiles& operator=(const CommandLineFiles&) = delete;
  FileSystem& Get() { return files_; }

 private:
  PosixFileSystem posix_;
  FileSystem& files_;
};

}  // namespace kithly
