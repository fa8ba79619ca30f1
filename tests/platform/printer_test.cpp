#include "platform/printer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "core/program.h"
#include "platform/errors.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

using test::TempDir;

// SIGPIPE ignored while it lives, as the terminal owner has it in the
// program, so a printer command that has gone away shows as EPIPE.
struct SigpipeIgnored {
  SigpipeIgnored() {
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);
  }
  ~SigpipeIgnored() { ::sigaction(SIGPIPE, &previous, nullptr); }
  struct sigaction ignore {};
  struct sigaction previous {};
};

void (*SigpipeDisposition())(int) {
  struct sigaction now {};
  ::sigaction(SIGPIPE, nullptr, &now);
  return now.sa_handler;
}

// Sends bytes and gives only the result.
int Send(Printer& p, std::string_view bytes) {
  size_t sent = 0;
  return p.Send(bytes, sent);
}

TEST(EnvPrinter, AppendsToAFileAcrossJobs) {
  TempDir dir;
  dir.Write("out.prn", "old\n");
  EnvPrinter p(dir.File("out.prn"));
  EXPECT_EQ(Send(p, "abc"), 0);
  EXPECT_EQ(Send(p, "def\r\n"), 0);
  EXPECT_EQ(p.EndJob(), 0);
  EXPECT_EQ(Send(p, "\x1b" "Eg\f"), 0);
  EXPECT_EQ(p.EndJob(), 0);
  EXPECT_EQ(dir.Read("out.prn"), "old\nabcdef\r\n\x1b" "Eg\f");
}

TEST(EnvPrinter, TargetComesFromTheEnvironmentOrDefaultsToKithlyPrn) {
  TempDir dir;
  ::setenv("KITHLY_PRINTER", dir.File("env.prn").c_str(), 1);
  {
    EnvPrinter p;
    EXPECT_EQ(Send(p, "to env"), 0);
  }
  EXPECT_EQ(dir.Read("env.prn"), "to env");

  ::unsetenv("KITHLY_PRINTER");
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  {
    EnvPrinter p;
    EXPECT_EQ(Send(p, "to default"), 0);
  }
  std::filesystem::current_path(cwd);
  EXPECT_EQ(dir.Read("KITHLY.PRN"), "to default");
}

// Whether a broken pipe ends the process is the terminal owner's to set,
// once; sending leaves it as it is.
TEST(EnvPrinter, SendingLeavesSigpipeAlone) {
  TempDir dir;
  struct sigaction dfl {}, previous {};
  dfl.sa_handler = SIG_DFL;
  ::sigaction(SIGPIPE, &dfl, &previous);
  EnvPrinter p(dir.File("out.prn"));
  EXPECT_EQ(Send(p, "x"), 0);
  EXPECT_EQ(SigpipeDisposition(), SIG_DFL);
  ::sigaction(SIGPIPE, &previous, nullptr);
}

TEST(EnvPrinter, AFullDiskIsReportedEveryTime) {
  EnvPrinter p("/dev/full");
  EXPECT_EQ(Send(p, "X\r\n"), ENOSPC);
  EXPECT_EQ(Send(p, "X\r\n"), ENOSPC);
  EXPECT_EQ(ErrorCodeFor(ENOSPC), err::DiskFull);
}

// A file that may grow only so far takes part of a send and refuses the
// rest; the printer says how much went out, and the rest follows it once
// there is room. Runs in a child, as the size limit holds for the process.
TEST(EnvPrinter, APartialSendSaysHowMuchWentOut) {
  TempDir dir;
  EXPECT_EXIT(
      {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        rlimit small = limit;
        small.rlim_cur = 4;
        ::setrlimit(RLIMIT_FSIZE, &small);
        EnvPrinter p(dir.File("out.prn"));
        size_t sent = 99;
        const int e = p.Send("0123456789", sent);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        size_t rest = 0;
        const int e2 = p.Send(std::string_view("0123456789").substr(sent), rest);
        std::fprintf(stderr, "%d %zu %d %zu %s", e == EFBIG, sent, e2, rest, dir.Read("out.prn").c_str());
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "^1 4 0 6 0123456789$");
}

TEST(EnvPrinter, PipesToACommandRunDirectly) {
  SigpipeIgnored sigpipe;
  TempDir dir;
  dir.Write("piped", "before|");
  ::setenv("KITHLY_TEST_WORD", "expanded", 1);
  // Blanks split the words (several count as one); nothing is expanded, as
  // no shell is involved: "$KITHLY_TEST_WORD" names a file of that name.
  EnvPrinter p("|tee   -a  " + dir.File("piped") + " " + dir.File("$KITHLY_TEST_WORD"));
  EXPECT_EQ(Send(p, "line 1\r\n"), 0);
  EXPECT_EQ(Send(p, "line 2\r\n"), 0);
  EXPECT_EQ(p.EndJob(), 0);
  EXPECT_EQ(dir.Read("piped"), "before|line 1\r\nline 2\r\n");
  EXPECT_TRUE(dir.Exists("$KITHLY_TEST_WORD"));
  EXPECT_FALSE(dir.Exists("expanded"));
}

// grep -q reads all it is sent and ends with status 1 when nothing matched.
TEST(EnvPrinter, TheEndOfAJobReportsAPrinterCommandThatFailed) {
  SigpipeIgnored sigpipe;
  struct Case {
    const char* command;
    int result;
  };
  const Case cases[] = {{"|grep -q KITHLY-NO-SUCH-TEXT", EIO}, {"|grep -q line", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EnvPrinter p(c.command);
    EXPECT_EQ(Send(p, "line 1\r\n"), 0);
    EXPECT_EQ(p.EndJob(), c.result);
    EXPECT_EQ(p.EndJob(), 0);  // nothing is open any more
  }
}

TEST(EnvPrinter, AMissingOrVanishingCommandIsAnOfflinePrinter) {
  SigpipeIgnored sigpipe;
  EnvPrinter missing("|kithly-no-such-printer-command");
  EXPECT_EQ(ErrorCodeFor(Send(missing, "x")), err::DeviceFault);

  // "true" reads nothing and ends: the write breaks the pipe, and the
  // program lives on to report it.
  EnvPrinter gone("|true");
  EXPECT_EQ(Send(gone, std::string(1 << 20, 'x')), EPIPE);
  EXPECT_EQ(ErrorCodeFor(EPIPE), err::DeviceFault);
}

// A program whose printer is given by the test.
struct ProgramWithPrinter {
  explicit ProgramWithPrinter(Printer& printer)
      : posix(dir.Path()), prog(Platform{screen, keys, clock, posix, printer, terminator}) {}
  TempDir dir;
  MemoryScreen screen;
  ScriptedKeyboard keys;
  FixedClock clock{"12-20-2026", "10:30:00"};
  PosixFileSystem posix;
  TestTerminator terminator;
  Program prog;
};

// Fails the first send as a full disk would, then prints to a file.
class FullOnceThenFile : public Printer {
 public:
  explicit FullOnceThenFile(std::string path) : file_(std::move(path)) {}
  int Send(std::string_view bytes, size_t& sent) override {
    return sends_++ == 0 ? full_.Send(bytes, sent) : file_.Send(bytes, sent);
  }
  int EndJob() override { return file_.EndJob(); }
  int Sends() const { return sends_; }

 private:
  EnvPrinter full_{"/dev/full"};
  EnvPrinter file_;
  int sends_ = 0;
};

const std::string kDiskFullLine = "Disk full - press any key to continue";

TEST(PrintingThroughTheProgram, AFullDiskAsksForAKeyAndRetriesForAsLongAsItFails) {
  EnvPrinter full("/dev/full");
  ProgramWithPrinter t(full);
  t.keys.Press('x');
  // The key is taken, the line is tried again, fails again and waits again.
  EXPECT_THROW(PrintBytes(t.prog, "X\r\n"), KeysExhausted);
  EXPECT_EQ(t.keys.Pending(), 0u);
  EXPECT_EQ(t.screen.RowText(22).substr(2, kDiskFullLine.size()), kDiskFullLine);
  EXPECT_EQ(t.prog.errors.LastCode(), err::DiskFull);
}

TEST(PrintingThroughTheProgram, AfterTheKeyTheFailedLineIsPrinted) {
  TempDir out;
  FullOnceThenFile printer(out.File("printed"));
  ProgramWithPrinter t(printer);
  t.keys.Press('x');
  PrintBytes(t.prog, "X\r\n");
  EXPECT_EQ(printer.EndJob(), 0);
  EXPECT_EQ(printer.Sends(), 2);
  EXPECT_EQ(out.Read("printed"), "X\r\n");
  EXPECT_EQ(t.keys.Pending(), 0u);
  EXPECT_EQ(t.prog.errors.LastKey(), 'x');
  EXPECT_EQ(t.screen.RowText(22).substr(1, 77), std::string(77, ' '));
  EXPECT_EQ(t.screen.RowText(23).substr(1, 77), std::string(77, ' '));
  EXPECT_EQ(t.screen.Foreground(), 14);
}

TEST(PrintingThroughTheProgram, APrinterCommandThatFailsReachesTheHandlerAtTheEndOfTheJob) {
  SigpipeIgnored sigpipe;
  const std::string message = "Device I/O error, Fix problem then press any key to continue";
  {
    EnvPrinter failing("|grep -q KITHLY-NO-SUCH-TEXT");
    ProgramWithPrinter t(failing);
    PrintBytes(t.prog, "line\r\n");
    EXPECT_THROW(EndPrintJob(t.prog), KeysExhausted);
    EXPECT_EQ(t.screen.RowText(22).substr(2, message.size()), message);
  }
  {
    // After the key the end is tried again, and the job is over.
    EnvPrinter failing("|grep -q KITHLY-NO-SUCH-TEXT");
    ProgramWithPrinter t(failing);
    t.keys.Press('x');
    PrintBytes(t.prog, "line\r\n");
    EndPrintJob(t.prog);
    EXPECT_EQ(t.keys.Pending(), 0u);
    EXPECT_EQ(t.prog.errors.LastCode(), err::DeviceIO);
    EXPECT_EQ(t.screen.RowText(22).substr(1, 77), std::string(77, ' '));
  }
}

TEST(PrintingThroughTheProgram, AfterAPartialFailureTheRestFollowsWhatWentOut) {
  struct Case {
    int failures;
    size_t takenEach;
  };
  for (const Case c : {Case{1, 0}, Case{1, 4}, Case{2, 3}, Case{1, 9}}) {
    SCOPED_TRACE(testing::Message() << c.failures << " failures, taking " << c.takenEach);
    test::TestProgram t;
    t.printer.FailSends(ENOSPC, c.failures, c.takenEach);
    for (int i = 0; i < c.failures; ++i) t.keys.Press('x');
    PrintBytes(t.prog, "0123456789");
    EXPECT_EQ(t.printer.Bytes(), "0123456789");
    EXPECT_EQ(t.keys.Pending(), 0u);
  }
}

}  // namespace
}  // namespace kithly
