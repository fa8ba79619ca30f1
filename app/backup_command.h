#pragma once
#include <cstdio>
#include <string>

#include "platform/clock.h"
#include "platform/file_system.h"

namespace kithly {

struct BackupCommandContext {
  const char* usage;  // printed after a wrong command line
  Clock& clock;       // for the default name of a backup
  std::FILE* out;
  std::FILE* err;
  std::string dir = ".";  // where the family files are
  // The files of dir and the named files; when null, the POSIX ones, and a
  // relative FILE is taken from the current folder.
  FileSystem* files = nullptr;
};

// Whether a first argument names one of these commands.
bool IsBackupCommand(const char* arg);

// Runs "backup NAME [FILE]" or "restore FILE [NAME] [--replace]" (args[0]
// is the command; FILE "-" is standard output or input) and returns the exit status: 0, 1 for a failure, 2 for a
// wrong command line.
int RunBackupCommand(const BackupCommandContext& ctx, int argc, char** args);

}  // namespace kithly
