/*
 * Provokes runtime errors and checks what the handler shows, what it records and how it ends. A
 * failing write reaches the handler through the store, while other tests pass an error code to it
 * directly. For a recoverable code it shows a message, waits for a key, clears the message and
 * returns, after which a failed write is tried again; for other codes it ends the program through
 * the terminator. Leaving the keyboard script empty stops the handler with KeysExhausted during
 * the wait, so the message can be read before it is cleared.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "core/error_recovery.h"
#include "platform/errors.h"
#include "store/store.h"
#include "tests/support/scripted_keyboard.h"
#include "tests/support/test_program.h"
#include "tests/support/test_terminator.h"

namespace kithly {
namespace {

using test::Int16At;
using test::TestProgram;

const std::string kBlankMessageRow(77, ' ');

// Columns 2-78 of a row: what ClearMessageRows covers.
std::string MessageArea(const TestProgram& t, int row) { return t.Row(row).substr(1, 77); }

// Something on the message rows beforehand, as a screen legend would be.
void FillMessageRows(TestProgram& t) {
  // Filling the rows with L makes a blank column later on proof that the handler cleared it.
  t.screen.SetColours(2, 0);
  t.screen.Write(22, 1, std::string(80, 'L'));
  t.screen.Write(23, 1, std::string(80, 'L'));
}

TEST(ErrorRecovery, DiskFullMessageShowsWhileTheWriteWaits) {
  TestProgram t;
  t.OpenFamily();
  FillMessageRows(t);
  int writes = t.files.Writes();
  t.prog.store.Counts.PersonCount = 7;
  t.files.FailWrites(ENOSPC, 1);
  // No key scripted: the handler is caught waiting for one.
  EXPECT_THROW(WriteCounts(t.prog.store), KeysExhausted);
  std::string message = "Disk full - press any key to continue";
  // One blank for column 2, then the message from column 3, then padding: 1 + 37 + 39 = 77
  // columns.
  EXPECT_EQ(MessageArea(t, 22), " " + message + std::string(76 - message.size(), ' '));
  EXPECT_EQ(MessageArea(t, 23), kBlankMessageRow);
  EXPECT_EQ(t.screen.CellAt(22, 3).fg, 15);
  EXPECT_TRUE(t.screen.CellAt(22, 3).blink);
  // A failed write is not counted, so the number stands still until a retry succeeds.
  EXPECT_EQ(t.files.Writes(), writes);
  EXPECT_EQ(t.prog.errors.LastCode(), err::DiskFull);
}

TEST(ErrorRecovery, FailedWriteIsRetriedAfterAKeyAndLandsOnce) {
  for (int failures : {1, 2}) {
    SCOPED_TRACE(failures);
    TestProgram t;
    t.OpenFamily();
    FillMessageRows(t);
    int writes = t.files.Writes();
    t.prog.store.Counts.PersonCount = 7;
    t.prog.store.Counts.DeathCount = -3;
    t.files.FailWrites(ENOSPC, failures);
    // Queued beforehand, since each failure, including that of a retry, waits for its own key.
    for (int i = 0; i < failures; ++i) t.keys.Press('x');
    WriteCounts(t.prog.store);

    EXPECT_EQ(t.keys.Pending(), 0u);  // one key per failure
    // One more write even after two failures, as only the attempt that succeeded counts.
    EXPECT_EQ(t.files.Writes(), writes + 1);
    std::string cnt = t.dir.Read("TEST.CNT");
    ASSERT_EQ(cnt.size(), 32u);
    EXPECT_EQ(Int16At(cnt, 0), 7);
    EXPECT_EQ(Int16At(cnt, 10), -3);
    // The rows stay blank, and the foreground 14, until the screen redraws.
    EXPECT_EQ(MessageArea(t, 22), kBlankMessageRow);
    EXPECT_EQ(MessageArea(t, 23), kBlankMessageRow);
    EXPECT_EQ(t.screen.Foreground(), 14);
    EXPECT_EQ(t.prog.errors.LastCode(), err::DiskFull);
    EXPECT_EQ(t.prog.errors.LastKey(), 'x');
    EXPECT_EQ(t.terminator.terminations, 0);
  }
}

TEST(ErrorRecovery, EachRecoverableCodeHasItsMessage) {
  struct Case {
    int code;
    std::string text;
  };
  const std::vector<Case> cases = {
      {25, "Turn printer ON, then press any key to continue"},
      {27, "Printer out of paper, load paper then press any key to continue"},
      {57, "Device I/O error, Fix problem then press any key to continue"},
      {61, "Disk full - press any key to continue"},
      {71, "Disk not ready - install diskette then press any key to continue"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    {
      TestProgram t;
      FillMessageRows(t);
      EXPECT_THROW(t.prog.errors.HandleRuntimeError(c.code), KeysExhausted);
      EXPECT_EQ(MessageArea(t, 22), " " + c.text + std::string(76 - c.text.size(), ' '));
      EXPECT_EQ(MessageArea(t, 23), kBlankMessageRow);
      // The last character of the message: with code 61 its 37 characters fill columns 3 to 39.
      EXPECT_EQ(t.screen.CellAt(22, 3 + static_cast<int>(c.text.size()) - 1).fg, 15);
      EXPECT_TRUE(t.screen.CellAt(22, 3).blink);
    }
    {
      TestProgram t;
      t.keys.Press(key::Esc);
      // With a key waiting, the handler returns to its caller, even when that key is Esc.
      t.prog.errors.HandleRuntimeError(c.code);
      EXPECT_EQ(MessageArea(t, 22), kBlankMessageRow);
      EXPECT_EQ(t.screen.Foreground(), 14);
      EXPECT_EQ(t.prog.errors.LastCode(), c.code);
      EXPECT_EQ(t.prog.errors.LastKey(), key::Esc);
      EXPECT_EQ(t.terminator.terminations, 0);
    }
  }
}

TEST(ErrorRecovery, OtherCodesShowTheCodeAndEndTheProgram) {
  struct Case {
    int code;
    std::string number;
  };
  const std::vector<Case> cases = {{53, " 53 "}, {6, " 6 "}, {76, " 76 "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    TestProgram t;
    FillMessageRows(t);
    // Changed only when the termination is caught, so the check for a non-zero status also fails
    // if the handler returns.
    int status = 0;
    try {
      t.prog.errors.HandleRuntimeError(c.code);  // no key is waited for
      ADD_FAILURE() << "the handler returned";
    } catch (const ProgramTerminated& e) {
      status = e.status;
    }
    EXPECT_NE(status, 0);
    EXPECT_EQ(t.terminator.terminations, 1);
    EXPECT_EQ(t.prog.errors.LastCode(), c.code);

    std::string row22 = "Unanticipated ERROR " + c.number + " ** Program Terminating **";
    EXPECT_EQ(MessageArea(t, 22), " " + row22 + std::string(76 - row22.size(), ' '));
    std::string row23 = "Please record ERROR code and call Brackenhill (555) 010-4477 ";
    EXPECT_EQ(MessageArea(t, 23), " " + row23 + std::string(76 - row23.size(), ' '));

    // The text before the number is 20 characters long and starts in column 3. For code 53 the
    // field " 53 " fills columns 23 to 26, so the digits start at 24 and the text after the field,
    // past its own blank, at 28.
    const int numberCol = 3 + 20;
    EXPECT_EQ(t.screen.CellAt(22, 3).fg, 2);
    EXPECT_EQ(t.screen.CellAt(22, numberCol + 1).fg, 14);
    EXPECT_EQ(t.screen.CellAt(22, numberCol + static_cast<int>(c.number.size()) + 1).fg, 2);
    EXPECT_EQ(t.screen.CellAt(23, 3).fg, 15);
  }
}

// A disk fault keeps its plain retry: Esc is a key like any other there, and
// the message offers no cancel.
TEST(ErrorRecovery, EscAtADiskFaultRetriesAsAnyKey) {
  TestProgram t;
  t.OpenFamily();
  t.prog.store.Counts.PersonCount = 7;
  t.files.FailWrites(ENOSPC, 1);
  t.keys.Press(key::Esc);
  WriteCounts(t.prog.store);
  EXPECT_EQ(Int16At(t.dir.Read("TEST.CNT"), 0), 7);
  EXPECT_EQ(t.prog.errors.LastKey(), key::Esc);
  EXPECT_FALSE(t.prog.printing.Cancelled());

  // The script is empty now, so the handler stops with its message showing and row 23 can be
  // checked for a cancel offer.
  t.files.FailWrites(ENOSPC, 1);
  EXPECT_THROW(WriteCounts(t.prog.store), KeysExhausted);
  EXPECT_EQ(MessageArea(t, 23), kBlankMessageRow);
}

}  // namespace
}  // namespace kithly
