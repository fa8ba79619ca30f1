#include "platform/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/shell.h"
#include "core/program.h"
#include "platform/errors.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

using test::TempDir;

// A signal ignored while it lives (a command started meanwhile inherits that).
struct SignalIgnored {
  explicit SignalIgnored(int signal) : sig(signal) {
    ignore.sa_handler = SIG_IGN;
    ::sigaction(sig, &ignore, &previous);
  }
  ~SignalIgnored() { ::sigaction(sig, &previous, nullptr); }
  int sig;
  struct sigaction ignore {};
  struct sigaction previous {};
};

// SIGPIPE ignored, as the terminal owner has it in the program, so a printer
// command that has gone away shows as EPIPE.
struct SigpipeIgnored : SignalIgnored {
  SigpipeIgnored() : SignalIgnored(SIGPIPE) {}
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

// The default file lies in the families' folder; KITHLY_PRINTER is taken as
// it is written.
TEST(EnvPrinter, TheDefaultFileLiesInTheFamiliesFolder) {
  ::unsetenv("KITHLY_PRINTER");
  EXPECT_EQ(EnvPrinter::TargetFromEnvironment("."), "KITHLY.PRN");
  EXPECT_EQ(EnvPrinter::TargetFromEnvironment("../families"), "../families/KITHLY.PRN");
  ::setenv("KITHLY_PRINTER", "out.prn", 1);
  EXPECT_EQ(EnvPrinter::TargetFromEnvironment("../families"), "out.prn");
  ::unsetenv("KITHLY_PRINTER");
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

// A path that leads to no printer is a printer that is not ready, which the
// user can mend and retry, never a fatal error or a wait without end.
TEST(EnvPrinter, APathThatLeadsToNoPrinterIsAPrinterNotReady) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.File("unread").c_str(), 0644), 0);
  for (const std::string& target : {dir.Path(), dir.File("missing/out.prn"), dir.File("unread")}) {
    SCOPED_TRACE(target);
    EnvPrinter p(target);
    size_t sent = 99;
    EXPECT_EQ(p.Send("X\r\n", sent), ENXIO);
    EXPECT_EQ(sent, 0u);
    EXPECT_EQ(ErrorCodeFor(ENXIO), err::DeviceFault);
  }
  EXPECT_FALSE(dir.Exists("missing"));
}

// A reader that takes part and then nothing more: the send stops where the
// reader stopped and says the printer is not ready; what follows goes on
// from there once the reader reads again.
TEST(EnvPrinter, AReaderThatStopsReadingIsAPrinterNotReady) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.File("slow").c_str(), 0644), 0);
  const int reader = ::open(dir.File("slow").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EnvPrinter p(dir.File("slow"), 50);
  const std::string bytes(1 << 20, 'x');
  size_t sent = 0;
  EXPECT_EQ(p.Send(bytes, sent), ENXIO);
  EXPECT_GT(sent, 0u);
  EXPECT_LT(sent, bytes.size());
  char buf[4096];
  size_t read = 0;
  for (ssize_t r; (r = ::read(reader, buf, sizeof buf)) > 0;) read += static_cast<size_t>(r);
  EXPECT_EQ(read, sent);
  size_t more = 0;
  EXPECT_EQ(p.Send("end", more), 0);
  EXPECT_EQ(::read(reader, buf, sizeof buf), 3);
  ::close(reader);
}

// Whether every child this process started has ended and been reaped.
bool NoChildLeft() {
  errno = 0;
  return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

// A command that never ends: the end of the job says the printer is not
// ready after the stall time, as often as it is tried, and giving the job up
// stops the command (with SIGKILL when it ignores SIGTERM) and reaps it.
TEST(EnvPrinter, ACommandThatNeverEndsIsAPrinterNotReadyUntilTheJobIsGivenUp) {
  SigpipeIgnored sigpipe;
  for (const bool ignoresSigterm : {false, true}) {
    SCOPED_TRACE(ignoresSigterm ? "ignores SIGTERM" : "ends on SIGTERM");
    std::optional<SignalIgnored> sigterm;
    if (ignoresSigterm) sigterm.emplace(SIGTERM);
    EnvPrinter p("|sleep 100000", 50, 50);
    EXPECT_EQ(Send(p, "line\r\n"), 0);
    sigterm.reset();
    EXPECT_EQ(p.EndJob(), ENXIO);
    EXPECT_EQ(p.EndJob(), ENXIO);
    EXPECT_EQ(ErrorCodeFor(ENXIO), err::DeviceFault);
    EXPECT_FALSE(NoChildLeft());
    p.AbandonJob();
    EXPECT_TRUE(NoChildLeft());
  }
}

// A printer that goes with its command still running does not leave it.
TEST(EnvPrinter, APrinterThatGoesStopsItsCommand) {
  SigpipeIgnored sigpipe;
  {
    EnvPrinter p("|sleep 100000", 50, 50);
    EXPECT_EQ(Send(p, "line\r\n"), 0);
  }
  EXPECT_TRUE(NoChildLeft());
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
  EXPECT_THROW(t.prog.printing.PrintBytes("X\r\n"), KeysExhausted);
  EXPECT_EQ(t.keys.Pending(), 0u);
  EXPECT_EQ(t.screen.RowText(22).substr(2, kDiskFullLine.size()), kDiskFullLine);
  EXPECT_EQ(t.prog.errors.LastCode(), err::DiskFull);
}

TEST(PrintingThroughTheProgram, AfterTheKeyTheFailedLineIsPrinted) {
  TempDir out;
  FullOnceThenFile printer(out.File("printed"));
  ProgramWithPrinter t(printer);
  t.keys.Press('x');
  t.prog.printing.PrintBytes("X\r\n");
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
    t.prog.printing.PrintBytes("line\r\n");
    EXPECT_THROW(t.prog.printing.EndPrintJob(), KeysExhausted);
    EXPECT_EQ(t.screen.RowText(22).substr(2, message.size()), message);
  }
  {
    // After the key the end is tried again, and the job is over.
    EnvPrinter failing("|grep -q KITHLY-NO-SUCH-TEXT");
    ProgramWithPrinter t(failing);
    t.keys.Press('x');
    t.prog.printing.PrintBytes("line\r\n");
    t.prog.printing.EndPrintJob();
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
    t.prog.printing.PrintBytes("0123456789");
    EXPECT_EQ(t.printer.Bytes(), "0123456789");
    EXPECT_EQ(t.keys.Pending(), 0u);
  }
}

const std::string kNotReadyLine = "Turn printer ON, then press any key to continue";
const std::string kCancelLine = "ESC = cancel printing";

TEST(PrintingThroughTheProgram, APrinterFaultOffersToCancelTheJob) {
  TempDir dir;
  EnvPrinter folder(dir.Path());
  ProgramWithPrinter t(folder);
  EXPECT_THROW(t.prog.printing.PrintBytes("X\r\n"), KeysExhausted);
  EXPECT_EQ(t.screen.RowText(22).substr(2, kNotReadyLine.size()), kNotReadyLine);
  EXPECT_EQ(t.screen.RowText(23).substr(2, kCancelLine.size()), kCancelLine);
  EXPECT_EQ(t.prog.errors.LastCode(), err::DeviceFault);
}

// Any other key retries; Esc drops the rest of the job, its end abandons
// it, and the next job prints again.
TEST(PrintingThroughTheProgram, EscCancelsTheRestOfTheJobAndTheNextJobPrints) {
  test::TestProgram t;
  t.printer.FailSends(ENXIO, 2, 2);
  t.keys.Press('x');
  t.keys.Press(key::Esc);
  t.prog.printing.PrintBytes("line 1\r\n");
  EXPECT_TRUE(t.prog.printing.Cancelled());
  t.prog.printing.PrintBytes("line 2\r\n");  // no key needed: nothing is tried
  t.prog.printing.EndPrintJob();
  EXPECT_EQ(t.printer.Bytes(), "line");
  EXPECT_EQ(t.printer.Abandoned(), 1);
  EXPECT_EQ(t.printer.Jobs(), 0);
  EXPECT_FALSE(t.prog.printing.Cancelled());
  EXPECT_EQ(t.screen.RowText(23).substr(1, 77), std::string(77, ' '));

  t.printer.Clear();
  t.prog.printing.PrintBytes("next\r\n");
  t.prog.printing.EndPrintJob();
  EXPECT_EQ(t.printer.Bytes(), "next\r\n");
  EXPECT_EQ(t.printer.Jobs(), 1);
  EXPECT_EQ(t.keys.Pending(), 0u);
}

TEST(PrintingThroughTheProgram, EscAtTheEndOfAJobAbandonsIt) {
  SigpipeIgnored sigpipe;
  EnvPrinter failing("|grep -q KITHLY-NO-SUCH-TEXT");
  ProgramWithPrinter t(failing);
  t.keys.Press(key::Esc);
  t.prog.printing.PrintBytes("line\r\n");
  t.prog.printing.EndPrintJob();
  EXPECT_EQ(t.prog.errors.LastCode(), err::DeviceIO);
  EXPECT_FALSE(t.prog.printing.Cancelled());
  EXPECT_EQ(t.keys.Pending(), 0u);
}

// The end of a job on a command that never ends: the printer message, a key
// waits once more, Esc gives the job up and the command is gone.
TEST(PrintingThroughTheProgram, EscAtTheEndOfAJobStopsACommandThatNeverEnds) {
  SigpipeIgnored sigpipe;
  {
    EnvPrinter hung("|sleep 100000", 50, 50);
    ProgramWithPrinter t(hung);
    t.prog.printing.PrintBytes("line\r\n");
    EXPECT_THROW(t.prog.printing.EndPrintJob(), KeysExhausted);
    EXPECT_EQ(t.screen.RowText(22).substr(2, kNotReadyLine.size()), kNotReadyLine);
    EXPECT_EQ(t.screen.RowText(23).substr(2, kCancelLine.size()), kCancelLine);
  }
  EnvPrinter hung("|sleep 100000", 50, 50);
  ProgramWithPrinter t(hung);
  t.keys.Press('x');
  t.keys.Press(key::Esc);
  t.prog.printing.PrintBytes("line\r\n");
  t.prog.printing.EndPrintJob();
  EXPECT_EQ(t.keys.Pending(), 0u);
  EXPECT_EQ(t.prog.errors.LastCode(), err::DeviceFault);
  EXPECT_FALSE(t.prog.printing.Cancelled());
  EXPECT_TRUE(NoChildLeft());
  EXPECT_EQ(t.screen.RowText(22).substr(1, 77), std::string(77, ' '));
}

// The hidden memory report on a printer that never comes back: one Esc and
// the program goes on, the job over.
TEST(PrintingThroughTheProgram, TheMemoryReportOnAMissingPrinterIsLeftWithEsc) {
  for (const char* target : {"|kithly-no-such-printer-command", "/dev/full"}) {
    SCOPED_TRACE(target);
    SigpipeIgnored sigpipe;
    EnvPrinter printer(target);
    ProgramWithPrinter t(printer);
    t.keys.Press('x');  // retried, fails again
    t.keys.Press(key::Esc);
    MemoryReport(t.prog);
    EXPECT_EQ(t.keys.Pending(), 0u);
    EXPECT_FALSE(t.prog.printing.Cancelled());
    EXPECT_EQ(t.screen.RowText(22).substr(1, 77), std::string(77, ' '));
  }
}

}  // namespace
}  // namespace kithly
