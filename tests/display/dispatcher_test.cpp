#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/display.h"
#include "ui/menus.h"
#include "tests/support/family_fixture.h"

namespace kithly {
namespace {

using test::Cells;
using test::FamilyFixture;
using test::TestProgram;

constexpr int16_t kOptionF = 6, kOptionK = 11, kOptionN = 14, kOptionH = 8;

void ThreePersons(TestProgram& t) {
  FamilyFixture f(t);
  f.Person("ADAMS", "JOHN", 1850);
  f.Person("BAKER", "MARY", 1855);
  f.Person("ADAMS", "ANN", 1880, 1, 2);
  f.Marriage(1, 2, 1879);
  f.Save();
}

// Runs the option; true when it came back to the menu, false when the
// scripted keys ran out on the way.
bool RunOption(TestProgram& t, int16_t option) {
  t.prog.ui.MenuMode = option;
  return !test::RunsOutOfKeys([&] { RunDisplayOption(t.prog); });
}

TEST(DisplayDispatcher, ListResultsThatReadAsZeroReturnToTheMenu) {
  const std::vector<std::vector<KeyCode>> cases = {
      {key::Esc},
      {'0', key::Enter},
      {key::F1, key::Enter},  // ";"
      {'x' & 0x1f, '5', key::Enter},  // a control key starts the text
  };
  for (const auto& keys : cases) {
    TestProgram t;
    ThreePersons(t);
    t.prog.ui.HomePerson = 77;
    for (KeyCode k : keys) t.keys.Press(k);
    EXPECT_TRUE(RunOption(t, kOptionK));
    EXPECT_EQ(t.prog.ui.HomePerson, 77);
    EXPECT_EQ(t.keys.Pending(), 0u);
  }
}

TEST(DisplayDispatcher, NumberAboveTheLimitShowsTheListAgain) {
  TestProgram t;
  ThreePersons(t);
  t.prog.ui.HomePerson = 77;
  t.keys.Type("32766\r");
  EXPECT_FALSE(RunOption(t, kOptionK));
  EXPECT_EQ(t.prog.ui.HomePerson, 77);
  EXPECT_EQ(Cells(t, 4, 6, 10), "Id Surname");
  EXPECT_EQ(Cells(t, 2, 46, 12), "K - Persons ");
}

TEST(DisplayDispatcher, HighestNumberRunsTheScreen) {
  TestProgram t;
  ThreePersons(t);
  t.keys.Type("32765\r");
  EXPECT_FALSE(RunOption(t, kOptionK));
  EXPECT_EQ(t.prog.ui.HomePerson, 32765);
  EXPECT_EQ(Cells(t, 10, 15, 25), "Invalid Record of  32765 ");
}

TEST(DisplayDispatcher, BrowserRunsForTheChosenPersonAndEscComesBackToTheList) {
  TestProgram t;
  ThreePersons(t);
  t.keys.Type("3\r");
  EXPECT_FALSE(RunOption(t, kOptionK));
  EXPECT_EQ(std::stoi(Cells(t, 5, 18, 4)), 3);
  EXPECT_EQ(t.prog.ui.HomePerson, 3);

  t.keys.Type("3\r");
  t.keys.Press(key::Esc);  // the browser
  EXPECT_FALSE(RunOption(t, kOptionK));
  EXPECT_EQ(Cells(t, 4, 6, 10), "Id Surname");

  t.keys.Type("3\r");
  t.keys.Press(key::Esc);
  t.keys.Press(key::Esc);  // the list
  EXPECT_TRUE(RunOption(t, kOptionK));
}

TEST(DisplayDispatcher, NegativeNumberShowsTheFirstPerson) {
  TestProgram t;
  ThreePersons(t);
  t.keys.Type("-3\r");
  EXPECT_FALSE(RunOption(t, kOptionK));
  EXPECT_EQ(std::stoi(Cells(t, 5, 18, 4)), 1);
}

TEST(DisplayDispatcher, OptionHMakesTheChosenMarriageNumberTheHomePerson) {
  TestProgram t;
  ThreePersons(t);
  t.prog.ui.HomePerson = 77;
  t.keys.Type("1\r");
  EXPECT_FALSE(RunOption(t, kOptionH));
  EXPECT_EQ(t.prog.ui.HomePerson, 1);
  EXPECT_EQ(t.prog.ui.MenuMode, kOptionH);
}

TEST(DisplayDispatcher, OptionHShowsTheMarriageList) {
  TestProgram t;
  ThreePersons(t);
  EXPECT_FALSE(RunOption(t, kOptionH));
  EXPECT_EQ(Cells(t, 4, 3, 6), "NUMBER");
  EXPECT_EQ(Cells(t, 6, 2, 6), "     1");
}

// The list draws ADAMS JOHN (1), BAKER MARY (2) and their child ZULU ZED (3)
// last. While the number chosen from it is refused, F and M of the screen
// it opens act on the parents of the person on its last row.
TEST(DisplayDispatcher, AfterARefusedNumberParentKeysActOnTheListsLastRow) {
  struct Case {
    const char* name;
    int16_t option;
    std::vector<KeyCode> keys;  // after "9" Enter in the list
    int shownRow, shownCol;     // where the screen shows the Id
    int shown;
  };
  const Case cases[] = {
      {"entry screen, F", kOptionF, {'F'}, 6, 15, 1},
      {"entry screen, M", kOptionF, {'M'}, 6, 15, 2},
      {"browser, F", kOptionK, {'F'}, 5, 18, 1},
      {"browser, M", kOptionK, {'M'}, 5, 18, 2},
      {"browser after a jump and back, F", kOptionK, {key::CtrlL, key::Esc, 'F'}, 5, 18, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram t;
    FamilyFixture f(t);
    f.Person("ADAMS", "JOHN", 1850);
    f.Person("BAKER", "MARY", 1855);
    f.Person("ZULU", "ZED", 1880, 1, 2);
    f.Save();
    t.keys.Type("9\r");
    for (KeyCode k : c.keys) t.keys.Press(k);
    EXPECT_FALSE(RunOption(t, c.option));
    EXPECT_EQ(std::stoi(Cells(t, c.shownRow, c.shownCol, 6)), c.shown);
  }
}

// Each option opens its screen on the record whose number was typed in the
// list, rounded: the Id or number where that screen shows it.
TEST(DisplayDispatcher, EachOptionOpensTheTypedRecord) {
  const struct {
    char option;
    const char* typed;
    int row, col, width;
    std::string shown;
  } cases[] = {
      {'F', "2.6\r", 6, 18, 3, " 3 "},      // person entry: the Id
      {'H', "0.6\r", 4, 28, 3, " 1 "},      // marriage entry: the number
      {'I', "2.6\r", 5, 2, 6, "     3"},    // notes: the Id
      {'K', "2.6\r", 5, 18, 3, " 3 "},      // browser: the Id
      {'L', "2.6\r", 12, 6, 3, "(3)"},      // tree: the root
      {'M', "2.6\r", 4, 2, 7, "*1* (3)"},   // family groups: the root line
      {'N', "2.6\r", 4, 2, 7, "*1* (3)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    TestProgram t;
    ThreePersons(t);
    t.keys.Type(c.typed);
    EXPECT_FALSE(RunOption(t, MenuModeOf(c.option)));
    EXPECT_EQ(Cells(t, c.row, c.col, c.width), c.shown);
    EXPECT_EQ(t.prog.ui.HomePerson, c.option == 'H' ? 1 : 3);
  }
}

}  // namespace
}  // namespace kithly
