#include <gtest/gtest.h>

#include <string>

#include "app/shell.h"
#include "tests/support/family_fixture.h"
#include "tests/support/printed_lines.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

using test::Cells;
using test::FamilyFixture;
using test::PrintedLines;
using test::TestProgram;

// Option P from the main menu: the selection screen names the option, a
// report goes to the printer, the selection comes back with the choices
// made, and Esc returns to the main menu.
TEST(ReportsOption, RunsFromTheMainMenuAndReturnsToIt) {
  TestProgram t;
  t.OpenFamily();
  FamilyFixture f(t);
  f.Person("DOE", "JOHN", 1900);
  f.Save();
  t.keys.Press('p');
  t.keys.Type("WI");
  t.keys.Press(key::CtrlEnd);
  t.keys.Type("P");
  t.keys.Pause();
  t.keys.Press(key::Esc);  // the selection again, on its report letter
  EXPECT_THROW(MainMenuLoop(t.prog), KeysExhausted);
  EXPECT_EQ(t.prog.ui.MenuMode, 16);
  EXPECT_EQ(t.Row(23).substr(2, 32), "Press option wanted - ESC = Quit");
  const auto lines = PrintedLines(t.printer.Bytes());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "\x0c");
  EXPECT_EQ(t.prog.selection.ReportLetter, 'W');

  // The selection starts from the choices of the last report.
  t.keys.Press('P');
  t.keys.Press(key::Esc);
  EXPECT_THROW(MainMenuLoop(t.prog), KeysExhausted);
  t.keys.Press('P');
  t.keys.Press(key::Enter);
  EXPECT_THROW(MainMenuLoop(t.prog), KeysExhausted);
  EXPECT_EQ(Cells(t, 18, 22, 1), "W");
  EXPECT_EQ(Cells(t, 5, 48, 1), "I");
  EXPECT_EQ(Cells(t, 2, 45, 4), " P -");
}

}  // namespace
}  // namespace kithly
