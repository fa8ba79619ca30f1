// kithly: the genealogy database on the terminal, working on the family files
// of the current directory.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/program.h"
#include "app/check_command.h"
#include "app/shell.h"
#include "gedcom/command.h"
#include "render/command.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/printer.h"
#include "platform/terminal.h"

namespace {

constexpr const char* kUsage =
    "Usage: kithly [--help | --version]\n"
    "       kithly export NAME [FILE]\n"
    "       kithly import FILE NAME [--replace] [--no-notes]\n"
    "       kithly render [--pdf | --text] [--paper a4|letter] [-o FILE] [INPUT]\n"
    "       kithly chart NAME ID [--ancestors N | --descendants N] [--paper a4|letter]\n"
    "                    [-o FILE]\n"
    "\n"
    "Keeps the families whose files lie in the current directory. Started\n"
    "without arguments it takes over the terminal (at least 80x25).\n"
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
    "Printed output goes where KITHLY_PRINTER names (a file, or |command);\n"
    "without it, to KITHLY.PRN in the current directory.\n";
constexpr const char* kVersionNumber = "3.0";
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

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && kithly::gedcom::IsGedcomCommand(argv[1])) {
    kithly::SystemClock clock;
    return kithly::gedcom::RunGedcomCommand(
        {kUsage, kVersionNumber, {kithly::FamilyNameOf, kithly::IsSafeFamilyName}, clock, stdout, stderr}, argc - 1,
        argv + 1);
  }
  if (argc > 1 && kithly::IsCheckCommand(argv[1]))
    return kithly::RunCheckCommand({kUsage, stdout, stderr}, argc - 1, argv + 1);
  if (argc > 1 && kithly::IsRenderCommand(argv[1])) {
    kithly::SystemClock clock;
    return kithly::RunRenderCommand({kUsage, clock, stdin, stdout, stderr}, argc - 1, argv + 1);
  }
  if (argc > 1) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
      std::printf("KITHLY %s\n", kVersionNumber);
      return 0;
    }
    if (argc > 2) {
      std::fputs("kithly: too many arguments\n", stderr);
    } else {
      std::fprintf(stderr, "kithly: unknown argument '%s'\n", argv[1]);
    }
    std::fputs(kUsage, stderr);
    return 2;
  }

  kithly::Terminal terminal;
  if (!terminal.Start()) {
    ReportRefusal(terminal);
    return 1;
  }
  kithly::SystemClock clock;
  kithly::PosixFileSystem files(".");
  kithly::EnvPrinter printer;
  kithly::Program prog(kithly::Platform{terminal, terminal, clock, files, printer, terminal});
  kithly::RunProgram(prog);
  terminal.Stop();
  return 0;
}
