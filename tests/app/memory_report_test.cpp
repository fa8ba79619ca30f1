#include "app/memory_report.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/printer.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

const ProcessMemory kFigures{123456, 7890, 42};
const std::vector<std::string> kListing = {"MemTotal:  16 kB", "MemFree:    8 kB"};
const std::string kPrinted =
    " FREE String Space  123456 \r\n"
    " FREE FAR ARRAYS    7890 \r\n"
    " FREE Stack Space   42 \r\n"
    "MemTotal:  16 kB\r\n"
    "MemFree:    8 kB\r\n";

// The figures as plain numbers after their labels, the listing's lines as
// they are, one job ended after the last line: no form feed, and the disk
// file output and the settings' PrintToFile byte left as they were.
TEST(MemoryFigures, PrintExactlyTheFiguresAndTheListingAndEndTheJob) {
  test::TestProgram t;
  t.prog.store.Settings.PrintToFile = "F";
  PrintMemoryFigures(t.prog, kFigures, kListing);
  EXPECT_EQ(t.printer.Bytes(), kPrinted);
  EXPECT_EQ(t.printer.Jobs(), 1);
  EXPECT_EQ(t.printer.Abandoned(), 0);
  EXPECT_EQ(t.prog.store.Settings.PrintToFile, "F");
}

// A printer that keeps each send apart.
class SendsKept : public Printer {
 public:
  explicit SendsKept(std::vector<std::string>& sends) : sends_(sends) {}
  int Send(std::string_view bytes, size_t& sent) override {
    sends_.emplace_back(bytes);
    sent = bytes.size();
    return 0;
  }

 private:
  std::vector<std::string>& sends_;
};

// The lines go out one send each, as they are made, and into a disk file
// when one takes the output, which the report leaves taking it.
TEST(MemoryFigures, EachLineIsSentOnItsOwn) {
  test::TestProgram t;
  std::vector<std::string> sends;
  t.prog.printing.StartFileOutput(std::make_unique<SendsKept>(sends));
  PrintMemoryFigures(t.prog, kFigures, kListing);
  EXPECT_EQ(sends, (std::vector<std::string>{" FREE String Space  123456 \r\n", " FREE FAR ARRAYS    7890 \r\n",
                                             " FREE Stack Space   42 \r\n", "MemTotal:  16 kB\r\n",
                                             "MemFree:    8 kB\r\n"}));
  EXPECT_TRUE(t.prog.printing.ToFile());
  EXPECT_EQ(t.printer.Bytes(), "");
}

// Each line is sent on its own: a send that fails part-way is finished
// after the key, and Esc at a fault drops the lines not yet sent.
TEST(MemoryFigures, APrinterFaultRetriesTheLineOrCancelsTheRest) {
  {
    test::TestProgram t;
    t.printer.FailSends(ENOSPC, 1, 5);
    t.keys.Press('x');
    PrintMemoryFigures(t.prog, kFigures, kListing);
    EXPECT_EQ(t.printer.Bytes(), kPrinted);
    EXPECT_EQ(t.printer.Jobs(), 1);
  }
  {
    test::TestProgram t;
    t.printer.FailSends(ENXIO, 2, 0);
    t.keys.Press('x');  // the first line's fault: tried again
    t.keys.Press(key::Esc);
    PrintMemoryFigures(t.prog, kFigures, kListing);
    EXPECT_EQ(t.printer.Bytes(), "");
    EXPECT_EQ(t.printer.Jobs(), 0);
    EXPECT_EQ(t.printer.Abandoned(), 1);
    EXPECT_EQ(t.keys.Pending(), 0u);
  }
}

}  // namespace
}  // namespace kithly
