#include "core/printing.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>

#include "core/program.h"
#include "platform/keys.h"
#include "store/store.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

using test::TestProgram;

// The PrintToFile byte of the family's settings record on disk.
char StoredPrintToFileByte(TestProgram& t) { return t.dir.Read("TEST.FIG").at(14); }

std::unique_ptr<Printer> OpenFileOutput(TestProgram& t, const std::string& name) {
  int handle = -1;
  EXPECT_EQ(t.files.Open(name, handle), 0);
  return std::make_unique<FilePrinter>(t.files, handle, 0);
}

// A settings record read with "F" in it sends nothing into a file: only a
// file output started in this run does.
TEST(Printing, AStoredPrintToFileByteDoesNotRedirectTheOutput) {
  TestProgram t;
  t.OpenFamily();
  t.prog.store.Settings.PrintToFile = "F";
  WriteSettings(t.prog.store);
  ReadSettings(t.prog.store);
  EXPECT_FALSE(t.prog.printing.ToFile());
  t.prog.printing.PrintBytes("to the printer\r\n");
  t.prog.printing.EndPrintJob();
  EXPECT_EQ(t.printer.Bytes(), "to the printer\r\n");
  EXPECT_EQ(t.printer.Jobs(), 1);
  EXPECT_EQ(t.prog.store.Settings.PrintToFile, "F");
}

// While a file takes the output the byte is "F", and a settings write then
// stores it so; after the file output ends it is " " again, on disk too once
// the settings are written.
TEST(Printing, TheFileOutputSetsThePrintToFileByteWhileItLasts) {
  TestProgram t;
  t.OpenFamily();
  t.prog.printing.StartFileOutput(OpenFileOutput(t, "OUT.TXT"));
  EXPECT_TRUE(t.prog.printing.ToFile());
  EXPECT_EQ(t.prog.store.Settings.PrintToFile, "F");
  WriteSettings(t.prog.store);
  EXPECT_EQ(StoredPrintToFileByte(t), 'F');
  t.prog.printing.PrintBytes("into the file\r\n");
  t.prog.printing.EndPrintJob();
  t.prog.printing.EndFileOutput();
  EXPECT_FALSE(t.prog.printing.ToFile());
  EXPECT_EQ(t.prog.store.Settings.PrintToFile, " ");
  EXPECT_EQ(StoredPrintToFileByte(t), 'F');
  WriteSettings(t.prog.store);
  EXPECT_EQ(StoredPrintToFileByte(t), ' ');
  t.prog.printing.PrintBytes("to the printer\r\n");
  EXPECT_EQ(t.dir.Read("OUT.TXT"), "into the file\r\n");
  EXPECT_EQ(t.printer.Bytes(), "to the printer\r\n");
}

// A job given up without its end is abandoned and the cancel is cleared:
// the next job prints again.
TEST(Printing, AnAbandonedJobLeavesTheNextOneToPrint) {
  TestProgram t;
  t.printer.FailSends(ENXIO, 1, 2);
  t.keys.Press(key::Esc);
  t.prog.printing.PrintBytes("first\r\n");
  EXPECT_TRUE(t.prog.printing.Cancelled());
  t.prog.printing.AbandonJob();
  EXPECT_FALSE(t.prog.printing.Cancelled());
  EXPECT_EQ(t.printer.Abandoned(), 1);
  t.prog.printing.PrintBytes("second\r\n");
  t.prog.printing.EndPrintJob();
  EXPECT_EQ(t.printer.Bytes(), "fisecond\r\n");
  EXPECT_EQ(t.printer.Jobs(), 1);
}

}  // namespace
}  // namespace kithly
