/*
 * Settles typed file names by joining text alone, without looking at the file, and prints the
 * reason and usage for a wrong command line.
 */
#include "platform/command_line_path.h"

#include <unistd.h>

#include <climits>

namespace kithly {

std::string CommandLinePath(const std::string& arg) {
  if (arg.empty() || arg == "-" || arg.starts_with('/')) return arg;
  char here[PATH_MAX];
  if (::getcwd(here, sizeof here) == nullptr) return arg;
  std::string path = here;
  // In the root folder getcwd already ends in a slash, so "a.ged" there becomes "/a.ged", not
  // "//a.ged".
  if (!path.ends_with('/')) path += '/';
  return path + arg;
}

int WrongCommandLine(std::FILE* err, const char* usage, const std::string& why) {
  std::fprintf(err, "kithly: %s\n", why.c_str());
  std::fputs(usage, err);
  return 2;
}

int WrongCommandLine(const CommandLineContext& ctx, const std::string& why) {
  return WrongCommandLine(ctx.err, ctx.usage, why);
}

std::string TypedFile(const CommandLineContext& ctx, const std::string& typed) {
  return ctx.commandLinePath ? ctx.commandLinePath(typed) : typed;
}

}  // namespace kithly
