/*
 * Turns one family name into a printed report and an exit status. The words are read first, then
 * the name is validated and the family looked for, and only then does CheckFamily run; its
 * findings and counts supply both the output and the status.
 */
#include "app/check_command.h"

#include <string_view>
#include <vector>

#include "platform/command_line_path.h"
#include "store/family_check.h"
#include "store/family_lock.h"
#include "store/family_save.h"

namespace kithly {
namespace {

constexpr std::string_view kCheck = "check", kStrict = "--strict";

std::string Counted(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

}  // namespace

bool IsCheckCommand(const char* arg) { return arg == kCheck; }

int RunCheckCommand(const CommandLineContext& ctx, int argc, char** args) {
  bool strict = false;
  std::vector<std::string> names;
  for (int k = 1; k < argc; ++k) {
    const std::string a = args[k];
    if (a == kStrict)
      strict = true;
    else if (a.size() > 1 && a[0] == '-')
      return WrongCommandLine(ctx, "check does not know '" + a + "'");
    else
      names.push_back(a);
  }
  if (names.size() != 1) return WrongCommandLine(ctx, "check takes one family name");

  const std::string family = CommandLineFamilyName(names[0]);
  // An empty result is how a name that cannot be used is told.
  if (family.empty()) {
    std::fprintf(ctx.err, "kithly: '%s' is not a family name\n", names[0].c_str());
    return 1;
  }

  CommandLineFiles folder(ctx);
  FileSystem& fs = folder.Get();
  // Traces of an interrupted save count as a family too, so it is checked rather than reported as
  // absent.
  if (!FamilyFilesExist(fs, family) && !InterruptedSaveStands(fs, family)) {
    std::fprintf(ctx.err, "kithly: there is no family %s here\n", family.c_str());
    return 1;
  }

  const FamilyCheck check = CheckFamily(fs, family);
  for (const CheckFinding& f : check.findings) std::fprintf(ctx.out, "%s\n", FindingLine(f).c_str());
  const std::string sizes = Counted(check.persons, "person", "persons") + ", " +
                            Counted(check.marriages, "marriage", "marriages") + ", " +
                            Counted(check.divorces, "divorce", "divorces") + ", " +
                            Counted(check.noteLines, "note line", "note lines");
  // Warnings alone already rule out the word "sound", even where the status stays 0.
  if (check.errors == 0 && check.warnings == 0)
    std::fprintf(ctx.out, "Family %s is sound: %s.\n", family.c_str(), sizes.c_str());
  else
    std::fprintf(ctx.out, "Family %s: %s, %s (%s).\n", family.c_str(), Counted(check.errors, "error", "errors").c_str(),
                 Counted(check.warnings, "warning", "warnings").c_str(), sizes.c_str());
  // With 0 errors and 2 warnings the status is 0, or 1 under --strict; a single error gives 1
  // either way.
  return check.errors > 0 || (strict && check.warnings > 0) ? 1 : 0;
}

}  // namespace kithly
