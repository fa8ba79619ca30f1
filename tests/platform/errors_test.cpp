#include "platform/errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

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

}  // namespace
}  // namespace kithly
