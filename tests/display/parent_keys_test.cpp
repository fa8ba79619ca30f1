#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/display.h"
#include "tests/support/family_fixture.h"

namespace kithly {
namespace {

using test::Cells;
using test::FamilyFixture;
using test::TestProgram;

// The person a display screen shows: the browser's page, the tree's root
// (slot 1, on row 12) or the family group's root line.
int Shown(const TestProgram& t, char screen) {
  switch (screen) {
    case 'K':
      return std::stoi(Cells(t, 5, 18, 7));
    case 'L':
      return std::stoi(Cells(t, 12, 7, 6));
    default:
      EXPECT_EQ(Cells(t, 4, 2, 5), "*1* (");
      return std::stoi(Cells(t, 4, 7, 6));
  }
}

struct ParentKeyCase {
  const char* name;
  const char* screens;  // the display screens it holds for: K, L, M and N
  std::vector<KeyCode> keys;
  int shown;
  int home;
  int beeps;
};

// Each screen is opened for ANN (3), the child of JOHN (1) and MARY (2); SUE
// (5) is the child of TOM (4) and ANN. The browser keeps the home person it
// was opened for; the tree and the family groups take a typed number as the
// new one.
TEST(DisplayScreenParentKeys, EachScreenGoesToTheParentAndBackHome) {
  const ParentKeyCase cases[] = {
      {"F shows the father", "KLMN", {'F'}, 1, 3, 0},
      {"m shows the mother", "KLMN", {'m'}, 2, 3, 0},
      {"F without a father beeps", "KLMN", {'F', 'f'}, 1, 3, 1},
      {"F and M without parents beep", "KLMN", {'F', 'f', 'M'}, 1, 3, 2},
      {"HOME after F shows the person first chosen", "KLMN", {'F', key::Home}, 3, 3, 0},
      {"a typed number is shown, the home person stays", "K", {'2', key::Enter}, 2, 3, 0},
      {"a typed number is the root and the home person", "LMN", {'2', key::Enter}, 2, 2, 0},
      {"a typed number is the root and the home person", "LMN", {'5', key::Enter}, 5, 5, 0},
      {"HOME after a typed number shows the first person", "K", {'2', key::Enter, key::Home}, 3, 3, 0},
      {"HOME after a typed number and F shows that number", "LMN", {'5', key::Enter, 'F', key::Home}, 5, 5, 0},
      {"a typed 0 shows person 1", "K", {'0', key::Enter}, 1, 3, 0},
      {"a typed 0 shows person 1 and is the home person", "LMN", {'0', key::Enter}, 1, 0, 0},
      {"HOME without a home person beeps", "L", {'0', key::Enter, key::Home}, 1, 0, 1},
      {"HOME without a home person shows person 1", "MN", {'0', key::Enter, key::Home}, 1, 0, 0},
      {"unknown keys beep", "K", {'Q', key::Ins, key::Left}, 3, 3, 3},
      {"unknown keys beep", "L", {'Q', key::Left, key::PgDn, key::Ins}, 3, 3, 4},
      {"unknown keys beep", "MN", {'Q', key::Ins, key::Left, key::Up}, 3, 3, 4},
  };
  for (const ParentKeyCase& c : cases) {
    for (const char* screen = c.screens; *screen != '\0'; ++screen) {
      SCOPED_TRACE(std::string(1, *screen) + ": " + c.name);
      TestProgram t;
      FamilyFixture f(t);
      f.Person("ADAMS", "JOHN", 1850, 0, 0, 1920);
      f.Person("BAKER", "MARY", 1855);
      f.Person("ADAMS", "ANN", 1880, 1, 2);
      f.Person("COLE", "TOM", 1878);
      f.Person("COLE", "SUE", 1901, 4, 3);
      f.Marriage(4, 3, 1900);
      f.Save();
      for (KeyCode k : c.keys) t.keys.Press(k);
      ASSERT_TRUE(test::RunsOutOfKeys([&] { RunDisplayScreens(t.prog, *screen, 3); }));
      EXPECT_EQ(Shown(t, *screen), c.shown);
      EXPECT_EQ(t.prog.ui.HomePerson, c.home);
      EXPECT_EQ(t.screen.Beeps(), c.beeps);
    }
  }
}

}  // namespace
}  // namespace kithly
