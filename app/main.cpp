// kithly: the genealogy database on the terminal, working on the family files
// of the current directory or of the one the command line names.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "core/program.h"
#include "app/backup_command.h"
#include "app/check_command.h"
#include "app/shell.h"
#include "gedcom/command.h"
#include "render/command.h"
#include "platform/clock.h"
#include "platform/command_line_path.h"
#include "platform/file_system.h"
#include "platform/printer.h"
#include "platform/terminal.h"

namespace {

constexpr const char* kUsage =
    "Usage: kithly [-C DIR | --dir DIR] [-h | --help | --version]\n"
    "       kithly [-C DIR] export NAME [FILE]\n"
    "       kithly [-C DIR] import FILE NAME [--replace] [--no-notes]\n"
    "       kithly render [--pdf | --text] [--paper a4|letter] [-o FILE] [INPUT]\n"
    "       kithly [-C DIR] chart NAME ID [--ancestors N | --descendants N]\n"
    "                             [--paper a4|letter] [-o FILE]\n"
    "       kithly [-C DIR] check NAME [--strict]\n"
    "       kithly [-C DIR] backup NAME [FILE]\n"
    "       kithly [-C DIR] restore FILE [NAME] [--replace]\n"
    "\n"
    "Keeps the families whose files lie in the current directory, or in DIR\n"
    "(-C DIR, --dir DIR or --dir=DIR, before the command). Started without a\n"
    "command it takes over the terminal (at least 80x25). A FILE or INPUT is\n"
    "taken from the current directory, also with DIR.\n"
    "export writes family NAME as GEDCOM 5.5.1 to FILE (NAME.ged; - for\n"
    "standard output). import makes the new family NAME from a GEDCOM file\n"
    "(a plain file, or - for standard input); --replace lets it replace a\n"
    "family of that name; --no-notes leaves out the note lines that keep\n"
    "what the family files have no field for.\n"
    "render turns a printer stream (INPUT, else standard input) into a PDF\n"
    "(--pdf, or -o FILE ending in .pdf) or UTF-8 text, to FILE or standard\n"
    "output; FILE may hold strftime fields, and a taken name gets -2, -3, ...\n"
    "chart draws person ID of family NAME and the ancestors (5 generations)\n"
    "or descendants (3) as a PDF or, for FILE ending in .svg, SVG (NAME-ID.pdf).\n"
    "check reads family NAME without changing it and reports what is wrong;\n"
    "--strict counts the warnings too.\n"
    "backup writes the family's files and drivers into one .tar.gz archive\n"
    "(NAME-YYYYMMDD-HHMMSS.tar.gz). restore brings a family back from such an\n"
    "archive; --replace lets it replace an existing family.\n"
    "Printed output goes where KITHLY_PRINTER names (a file, or |command);\n"
    "without it, to KITHLY.PRN in the families' directory.\n"
    "KITHLY_DIR, when set, is the directory of the families without -C.\n"
    "KITHLY_BACKUP_DIR, when set, keeps a backup there of each changed family.\n"
    "Exit status: 0 done, 1 failed (or check found faults), 2 a wrong command\n"
    "line or a DIR that cannot be used.\n";
constexpr const char* kVersionNumber = KITHLY_VERSION;
constexpr const char* kNotATerminal = "kithly: standard input and output must be a terminal\n";
constexpr const char* kNoFullScreen = "kithly: the terminal type '%s' cannot show a full screen\n";
constexpr const char* kUnknownType = "kithly: the terminal type '%s' is unknown to terminfo\n";

// Why the terminal was refused, on standard error.
void ReportRefusal(const kithly::Terminal& terminal) {
  using Refusal = kithly::Terminal::Refusal;
  const std::string type = terminal.TypeName();
  switch (terminal.Refused()) {
    case Refusal::NoFullScreen:
      std::fprintf(stderr, kNoFullScreen, type.c_str());
      return;
    case Refusal::UnknownType:
      std::fprintf(stderr, kUnknownType, type.c_str());
      return;
    case Refusal::None:
    case Refusal::NotATerminal:
      std::fputs(kNotATerminal, stderr);
      return;
  }
}

int WrongCommandLine(const std::string& why) { return kithly::WrongCommandLine(stderr, kUsage, why); }

// What a command is given, with dir the families' folder. A file typed on
// the command line lies in the current folder, where the typed name already
// leads unless the families are kept elsewhere.
kithly::CommandLineContext ContextOf(const std::string& dir, kithly::Clock& clock) {
  kithly::CommandLineContext ctx{kUsage, kVersionNumber, clock, stdin, stdout, stderr, dir};
  if (dir != ".") ctx.commandLinePath = kithly::CommandLinePath;
  return ctx;
}

// render reads and writes only the files its command line names.
bool IsRenderAlone(const char* word) { return std::strcmp(word, "render") == 0; }

// A command of the binary: the first words it answers to, how it runs
// (args[0] is the word), and whether it works on the families' folder,
// which is then looked at first.
struct Command {
  bool (*answersTo)(const char* word);
  int (*run)(const kithly::CommandLineContext& ctx, int argc, char** args);
  bool usesFolder;
};
constexpr Command kCommands[] = {
    {kithly::gedcom::IsGedcomCommand, kithly::gedcom::RunGedcomCommand, true},
    {kithly::IsBackupCommand, kithly::RunBackupCommand, true},
    {kithly::IsCheckCommand, kithly::RunCheckCommand, true},
    {IsRenderAlone, kithly::RunRenderCommand, false},
    {kithly::IsRenderCommand, kithly::RunRenderCommand, true},
};

// The families' folder the words before the command ask for: -C DIR,
// --dir DIR or --dir=DIR, and -h, --help or --version, which end the
// command line.
struct TopLevel {
  std::optional<std::string> dir;
  enum class Ask { Work, Help, Version } ask = Ask::Work;
  int command = 0;  // the index of the command's word; argc for none
};

// Reads the words before the command; a wrong one is a status to end with.
std::optional<int> ReadTopLevel(int argc, char** argv, TopLevel& top) {
  int k = 1;
  for (; k < argc && argv[k][0] == '-' && argv[k][1] != '\0'; ++k) {
    const std::string_view a = argv[k];
    if (a == "-C" || a == "--dir" || a.starts_with("--dir=")) {
      const bool joined = a.starts_with("--dir=");
      if (!joined) ++k;
      const char* value = joined ? argv[k] + a.find('=') + 1 : k < argc ? argv[k] : "";
      if (*value == '\0') return WrongCommandLine(std::string(joined ? "--dir" : a) + " takes a folder");
      top.dir = value;
    } else if (a == "-h" || a == "--help" || a == "--version") {
      if (k + 1 < argc) return WrongCommandLine("too many arguments");
      top.ask = a == "--version" ? TopLevel::Ask::Version : TopLevel::Ask::Help;
    } else {
      return WrongCommandLine("unknown argument '" + std::string(a) + "'");
    }
  }
  top.command = k;
  return std::nullopt;
}

// The families' folder: DIR, else KITHLY_DIR when set and not empty, else
// the current one. A folder named so must exist and be readable; otherwise
// the reason is printed and false returned.
bool FindFolder(const TopLevel& top, std::string& dir) {
  const char* env = std::getenv("KITHLY_DIR");
  const bool fromEnv = !top.dir && env && *env;
  dir = top.dir ? *top.dir : fromEnv ? env : ".";
  if (!top.dir && !fromEnv) return true;
  const char* source = fromEnv ? " (KITHLY_DIR)" : "";
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      std::fprintf(stderr, "kithly: %s%s: no such folder\n", dir.c_str(), source);
    } else {
      std::fprintf(stderr, "kithly: %s%s: %s\n", dir.c_str(), source, std::strerror(errno));
    }
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    std::fprintf(stderr, "kithly: %s%s: not a folder\n", dir.c_str(), source);
    return false;
  }
  if (::access(dir.c_str(), R_OK | X_OK) != 0) {
    std::fprintf(stderr, "kithly: %s%s: the folder cannot be read (%s)\n", dir.c_str(), source, std::strerror(errno));
    return false;
  }
  return true;
}

// A command that did its work but whose report could not all reach
// standard output has failed.
int Finish(int status) {
  const int e = std::fflush(stdout) != 0 ? errno : std::ferror(stdout) ? EIO : 0;
  if (status != 0 || e == 0) return status;
  std::fprintf(stderr, "kithly: cannot write to standard output: %s\n", std::strerror(e));
  return 1;
}

int RunScreenProgram(const std::string& dir) {
  kithly::Terminal terminal;
  if (!terminal.Start()) {
    ReportRefusal(terminal);
    return 1;
  }
  kithly::SystemClock clock;
  kithly::PosixFileSystem files(dir);
  kithly::EnvPrinter printer(kithly::EnvPrinter::TargetFromEnvironment(dir));
  kithly::Program prog(kithly::Platform{terminal, terminal, clock, files, printer, terminal});
  if (const char* backups = std::getenv("KITHLY_BACKUP_DIR"); backups && *backups)
    prog.shell.BackupDir = kithly::CommandLinePath(backups);
  kithly::RunProgram(prog);
  terminal.Stop();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  TopLevel top;
  if (const std::optional<int> wrong = ReadTopLevel(argc, argv, top)) return *wrong;
  if (top.ask == TopLevel::Ask::Help) {
    std::fputs(kUsage, stdout);
    return Finish(0);
  }
  if (top.ask == TopLevel::Ask::Version) {
    std::printf("KITHLY %s\n", kVersionNumber);
    return Finish(0);
  }
  std::string dir;
  if (top.command == argc) return FindFolder(top, dir) ? RunScreenProgram(dir) : 2;
  const char* word = argv[top.command];
  for (const Command& command : kCommands) {
    if (!command.answersTo(word)) continue;
    if (command.usesFolder && !FindFolder(top, dir)) return 2;
    kithly::SystemClock clock;
    return Finish(command.run(ContextOf(command.usesFolder ? dir : ".", clock), argc - top.command, argv + top.command));
  }
  return WrongCommandLine(std::string("unknown command '") + word + "'");
}
