#include "platform/errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "core/program.h"
#include "store/store.h"
#include "tests/support/scripted_keyboard.h"
#include "tests/support/test_program.h"
#include "tests/support/test_terminator.h"

namespace kithly {
namespace {

using test::TestProgram;

TEST(ErrorCodeFor, TheFiveRecoverableConditions) {
  struct Case {
    int errnoValue;
    int code;
  };
  const Case cases[] = {
      {ENOSPC, 61}, {EIO, 57}, {EPIPE, 25}, {ENXIO, 25}, {ENOMEDIUM, 71},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorCodeFor(c.errnoValue), c.code) << c.errnoValue;
}

// Numbers the program has no code for must not pass for a condition the user
// can fix, or a permanent error would be retried for ever.
TEST(ErrorCodeFor, AnUnknownNumberIsNoRecoverableCondition) {
  for (int e : {ENOTTY, ESPIPE, EXDEV, ELOOP, 4095}) {
    SCOPED_TRACE(e);
    const int code = ErrorCodeFor(e);
    EXPECT_EQ(code, err::InternalError);
    for (int recoverable : {err::DeviceFault, err::OutOfPaper, err::DeviceIO, err::DiskFull, err::DiskNotReady})
      EXPECT_NE(code, recoverable);
  }
}

// What the fatal branch reported, or "" when the handler returned or waited.
struct Ending {
  bool terminated = false;
  bool waitedForAKey = false;
  std::string report;
};

template <class Run>
Ending EndingOf(Run&& run) {
  Ending e;
  try {
    run();
  } catch (const ProgramTerminated& t) {
    e.terminated = true;
    e.report = t.what();
  } catch (const KeysExhausted&) {
    e.waitedForAKey = true;
  }
  return e;
}

const std::string kFatalRows =
    "Unanticipated ERROR  51  ** Program Terminating **\n"
    "Please record ERROR code and call Brackenhill (555) 010-4477 ";

TEST(UnknownSystemErrors, EndTheProgramWithTheNumberInTheReport) {
  TestProgram t;
  t.OpenFamily();
  t.files.FailWrites(EXDEV, 1);
  Ending e = EndingOf([&] { WriteCounts(t.prog.store); });
  EXPECT_FALSE(e.waitedForAKey);
  ASSERT_TRUE(e.terminated);
  EXPECT_EQ(e.report.rfind(kFatalRows + "\n", 0), 0u) << e.report;
  EXPECT_NE(e.report.find("Operating-system error " + std::to_string(EXDEV) + " ("), std::string::npos) << e.report;
  EXPECT_EQ(t.Row(22).substr(2, 50), kFatalRows.substr(0, 50));
}

TEST(UnknownSystemErrors, KnownNumbersKeepTheirPlainReport) {
  TestProgram t;
  Ending e = EndingOf([&] { WithRetry(t.prog.errors, [] { return ENOENT; }); });
  ASSERT_TRUE(e.terminated);
  EXPECT_EQ(e.report,
            "Unanticipated ERROR  53  ** Program Terminating **\n"
            "Please record ERROR code and call Brackenhill (555) 010-4477 ");
}

// A sink that keeps the codes it was given and returns (a retry).
struct RecordingSink : ErrorSink {
  std::vector<int> codes;
  void HandleRuntimeError(int code) override { codes.push_back(code); }
};

// The retry loop over a scripted run of results: each retried failure
// reaches the handler once, and a failure the caller does not count as
// retryable ends the loop at once with its number and no report.
TEST(WithRetry, RetriesWhatIsRetryableAndReturnsTheFirstErrorThatIsNot) {
  const auto diskFull = [](int e) { return e == ENOSPC; };
  struct Case {
    const char* what;
    std::vector<int> results;
    bool onlyDiskFull;
    int returned;
    size_t tries;
    std::vector<int> reported;
  };
  const Case cases[] = {
      {"at once", {0}, true, 0, 1, {}},
      {"after two disk-full", {ENOSPC, ENOSPC, 0}, true, 0, 3, {err::DiskFull, err::DiskFull}},
      {"not retryable", {ENOENT, 0}, true, ENOENT, 1, {}},
      {"retried, then not retryable", {ENOSPC, EACCES, 0}, true, EACCES, 2, {err::DiskFull}},
      {"every failure retried", {ENOENT, EACCES, 0}, false, 0, 3, {err::FileNotFound, err::PermissionDenied}},
  };
  for (const Case& c : cases) {
    RecordingSink sink;
    size_t tries = 0;
    const auto op = [&] { return c.results.at(tries++); };
    int returned = 0;
    if (c.onlyDiskFull)
      returned = WithRetry(sink, op, diskFull);
    else
      WithRetry(sink, op);
    EXPECT_EQ(returned, c.returned) << c.what;
    EXPECT_EQ(tries, c.tries) << c.what;
    EXPECT_EQ(sink.codes, c.reported) << c.what;
  }
}

}  // namespace
}  // namespace kithly
