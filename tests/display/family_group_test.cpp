#include "display/family_group.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/display.h"
#include "store/store.h"
#include "tests/support/descendants.h"
#include "tests/support/family_fixture.h"
#include "tests/support/printed_lines.h"

namespace kithly {
namespace {

using test::BlankCells;
using test::Cells;
using test::FamilyFixture;
using test::Layout;
using test::TestProgram;

// Shows screen `letter` ('M' or 'N') for `number` until the scripted keys
// run out; false when it returned instead.
bool ShowUntilKeysRunOut(TestProgram& t, char letter, long number) {
  return test::RunsOutOfKeys([&] { RunDisplayScreens(t.prog, letter, number); });
}

// The list area, row by row, from column 2 over 77 columns.
std::string ListRow(const TestProgram& t, int row) { return Cells(t, row, 2, 77); }
std::string Row(int col, const std::string& text, const std::string& date = "") {
  if (date.empty()) return Layout(2, 77, {{col, text}});
  return Layout(2, 77, {{col, text}, {69, date}});
}
std::vector<std::string> ListRows(const TestProgram& t) {
  std::vector<std::string> rows;
  for (int r = 4; r <= 20; ++r) rows.push_back(ListRow(t, r));
  return rows;
}
bool BlankFrom(const TestProgram& t, int row) {
  for (int r = row; r <= 20; ++r)
    if (!BlankCells(t, r, 2, 77)) return false;
  return true;
}

// JOHN ADAMS (1, died 1920) married MARY BAKER (2) in 1879 and was
// divorced in 1885; ANN (3), born 1880, married TOM COLE (4) in 1900 and
// has SUE (5), born 1901.
void SmallFamily(FamilyFixture& f) {
  f.Person("ADAMS", "JOHN", 1850, 0, 0, 1920);
  f.Person("BAKER", "MARY", 1855);
  f.Person("ADAMS", "ANN", 1880, 1, 2);
  f.Person("COLE", "TOM", 1878);
  f.Person("COLE", "SUE", 1901, 4, 3);
  f.Divorce(f.Marriage(1, 2, 1879), 1885);
  f.Marriage(4, 3, 1900);
}

// JOHN ADAMS (1) with `children` children, C1 (2) born 1871 and so on.
void ManyChildren(FamilyFixture& f, int children) {
  f.Person("ADAMS", "JOHN", 1850);
  for (int i = 1; i <= children; ++i) f.Person("ADAMS", "C" + std::to_string(i), static_cast<int16_t>(1870 + i), 1);
}
std::string ChildRow(int level, int i) {
  return Row(2 + 10 * (level - 1), "*" + std::to_string(level) + "* (" + std::to_string(i + 1) + ") ADAMS, C" +
                                       std::to_string(i),
             "01/02/" + std::to_string(1870 + i));
}

TEST(FamilyGroup4Screen, ShowsTheRootAndFourGenerationsInTheirColumnsAndColours) {
  TestProgram t;
  FamilyFixture f(t);
  SmallFamily(f);
  f.Save();
  ASSERT_TRUE(ShowUntilKeysRunOut(t, 'M', 1));
  EXPECT_EQ(t.prog.ui.MenuMode, 13);
  EXPECT_EQ(t.prog.ui.HomePerson, 1);
  EXPECT_EQ(Cells(t, 2, 45, 19), " M - Family Group 4");
  EXPECT_EQ(ListRow(t, 4), Row(2, "*1* (1) ADAMS, JOHN", "01/02/1850"));
  EXPECT_EQ(ListRow(t, 5), Row(7, "(2) BAKER, MARY (Married 1879)", "01/02/1855"));
  EXPECT_EQ(ListRow(t, 6), Row(12, "*2* (3) ADAMS, ANN", "01/02/1880"));
  EXPECT_EQ(ListRow(t, 7), Row(17, "(4) COLE, TOM (Married 1900)", "01/02/1878"));
  EXPECT_EQ(ListRow(t, 8), Row(22, "*3* (5) COLE, SUE", "01/02/1901"));
  EXPECT_EQ(ListRow(t, 9), Row(7, "(2) BAKER, MARY (Divorced 1885)", "01/02/1855"));
  EXPECT_TRUE(BlankFrom(t, 10));
  EXPECT_EQ(Cells(t, 23, 21, 12), "PGUP    PGDN");
  EXPECT_EQ(Cells(t, 22, 50, 7), "Printer");
  EXPECT_EQ(Cells(t, 23, 50, 9), "Disk File");
  EXPECT_EQ(Cells(t, 22, 15, 9), "HOME, Fat");
  const struct {
    int row, col, fg;
  } colours[] = {
      {4, 2, 14},  {4, 6, 15},  {4, 10, 12}, {4, 69, 12},  // the root died: his name and date in 12
      {5, 7, 15},  {5, 11, 2},  {5, 27, 2},  {5, 69, 2},   // a marriage in 2
      {6, 12, 14}, {6, 16, 15}, {6, 20, 14}, {6, 69, 14},  // a living child in 14
      {9, 7, 15},  {9, 11, 12}, {9, 27, 12}, {9, 69, 12},  // a divorce in 12
      {23, 21, 15}, {23, 29, 15},
  };
  for (const auto& c : colours) EXPECT_EQ(t.screen.CellAt(c.row, c.col).fg, c.fg) << c.row << "," << c.col;
}

TEST(FamilyGroup1Screen, ShowsTheRootsOwnEntriesOnly) {
  TestProgram t;
  FamilyFixture f(t);
  SmallFamily(f);
  f.Save();
  ASSERT_TRUE(ShowUntilKeysRunOut(t, 'N', 1));
  EXPECT_EQ(t.prog.ui.MenuMode, 14);
  EXPECT_EQ(Cells(t, 2, 45, 19), " N - Family Group 1");
  EXPECT_EQ(ListRow(t, 4), Row(2, "*1* (1) ADAMS, JOHN", "01/02/1850"));
  EXPECT_EQ(ListRow(t, 5), Row(7, "(2) BAKER, MARY (Married 1879)", "01/02/1855"));
  EXPECT_EQ(ListRow(t, 6), Row(12, "*2* (3) ADAMS, ANN", "01/02/1880"));
  EXPECT_EQ(ListRow(t, 7), Row(7, "(2) BAKER, MARY (Divorced 1885)", "01/02/1855"));
  EXPECT_TRUE(BlankFrom(t, 8));
}

TEST(FamilyGroupScreens, TwentyChildrenPageOnAndBackToTheFirstPage) {
  struct Case {
    char screen;
    int secondPageFirst;  // the child on row 5 of the second page
  };
  // The four-generation screen starts its next page with the line of row 20.
  for (const Case c : {Case{'N', 17}, Case{'M', 16}}) {
    SCOPED_TRACE(c.screen);
    TestProgram t;
    FamilyFixture f(t);
    ManyChildren(f, 20);
    f.Save();
    ASSERT_TRUE(ShowUntilKeysRunOut(t, c.screen, 1));
    const std::vector<std::string> first = ListRows(t);
    for (int i = 1; i <= 16; ++i) EXPECT_EQ(ListRow(t, 4 + i), ChildRow(2, i)) << i;

    t.keys.Press(key::PgDn);
    ASSERT_TRUE(ShowUntilKeysRunOut(t, c.screen, 1));
    EXPECT_EQ(ListRow(t, 4), Row(2, "*1* (1) ADAMS, JOHN", "01/02/1850"));
    int row = 5;
    for (int i = c.secondPageFirst; i <= 20; ++i, ++row) EXPECT_EQ(ListRow(t, row), ChildRow(2, i)) << i;
    EXPECT_TRUE(BlankFrom(t, row));

    for (KeyCode k : {key::PgDn, key::PgDn}) t.keys.Press(k);
    ASSERT_TRUE(ShowUntilKeysRunOut(t, c.screen, 1));
    EXPECT_EQ(ListRows(t), first);
    for (KeyCode k : {key::PgDn, key::PgUp}) t.keys.Press(k);
    ASSERT_TRUE(ShowUntilKeysRunOut(t, c.screen, 1));
    EXPECT_EQ(ListRows(t), first);
    EXPECT_EQ(t.screen.Beeps(), 0);
  }
}

// Sixteen children fill rows 5 to 20 exactly: the one-generation screen's
// next page is empty, and the one after it is the first again.
TEST(FamilyGroup1Screen, EntriesEndingOnRow20GiveAnEmptyNextPage) {
  TestProgram t;
  FamilyFixture f(t);
  ManyChildren(f, 16);
  f.Person("ZED", "OTHER", 1900);
  f.Person("ZED", "CHILD", 1920, 17);  // an entry after JOHN's group
  f.Save();
  ASSERT_TRUE(ShowUntilKeysRunOut(t, 'N', 1));
  const std::vector<std::string> first = ListRows(t);
  t.keys.Press(key::PgDn);
  ASSERT_TRUE(ShowUntilKeysRunOut(t, 'N', 1));
  EXPECT_TRUE(BlankFrom(t, 5));
  for (KeyCode k : {key::PgDn, key::PgDn}) t.keys.Press(k);
  ASSERT_TRUE(ShowUntilKeysRunOut(t, 'N', 1));
  EXPECT_EQ(ListRows(t), first);
}

// JOHN's sixteenth child, on row 20, has two children of his own: the next
// page draws him again on row 5, followed by his family.
void SixteenthChildHasAFamily(FamilyFixture& f) {
  ManyChildren(f, 16);
  f.Person("ADAMS", "G1", 1910, 17);
  f.Person("ADAMS", "G2", 1912, 17);
  f.Person("ADAMS", "H1", 1935, 18);  // a great-grandchild
}

TEST(FamilyGroup4Screen, AChildOnRow20WithAFamilyStartsTheNextPage) {
  TestProgram t;
  FamilyFixture f(t);
  SixteenthChildHasAFamily(f);
  f.Save();
  t.keys.Press(key::PgDn);
  ASSERT_TRUE(ShowUntilKeysRunOut(t, 'M', 1));
  EXPECT_EQ(ListRow(t, 5), ChildRow(2, 16));
  EXPECT_EQ(ListRow(t, 6), Row(22, "*3* (18) ADAMS, G1", "01/02/1910"));
  EXPECT_EQ(ListRow(t, 7), Row(32, "*4* (20) ADAMS, H1", "01/02/1935"));
  EXPECT_EQ(ListRow(t, 8), Row(22, "*3* (19) ADAMS, G2", "01/02/1912"));
  EXPECT_TRUE(BlankFrom(t, 9));
}

TEST(FamilyGroup4Screen, AGreatGrandchildIsShownWithoutHisFamily) {
  TestProgram t;
  FamilyFixture f(t);
  test::FiveGenerations(f);
  f.Save();
  ASSERT_NE(f.Rec(4).FirstChild(), 0);
  ASSERT_TRUE(ShowUntilKeysRunOut(t, 'M', 1));
  EXPECT_EQ(ListRow(t, 5), Row(12, "*2* (2) ADAMS, ANN", "01/02/1875"));
  EXPECT_EQ(ListRow(t, 6), Row(22, "*3* (3) BROWN, BEN", "01/02/1900"));
  EXPECT_EQ(ListRow(t, 7), Row(32, "*4* (4) BROWN, CAT", "01/02/1925"));
  EXPECT_TRUE(BlankFrom(t, 8));
}

TEST(FamilyGroup4Screen, ADivorceOfUnknownYearShowsAZeroInTheLastYearColumn) {
  TestProgram t;
  FamilyFixture f(t);
  f.Person("ADAMS", "JOHN", 1850);
  f.Person("BAKER", "MARY", 1855);
  f.Divorce(f.Marriage(1, 2, 1879), 0);
  f.divorces[0].DivorceMonth = f.divorces[0].DivorceDay = 0;
  f.Save();
  ASSERT_TRUE(ShowUntilKeysRunOut(t, 'M', 1));
  // An unknown date sorts first.
  EXPECT_EQ(ListRow(t, 5), Row(7, "(2) BAKER, MARY (Divorced    0)", "01/02/1855"));
  EXPECT_EQ(t.screen.CellAt(5, 30).fg, 12);
  EXPECT_EQ(ListRow(t, 6), Row(7, "(2) BAKER, MARY (Married 1879)", "01/02/1855"));
}

// Entries without their person: a marriage whose spouse is 0 and a child
// whose Id is 0 each leave an empty row; a child beyond the persons shows
// his number alone.
TEST(FamilyGroup4Screen, EntriesWithoutTheirPersonLeaveAnEmptyRowOrTheNumber) {
  TestProgram t;
  FamilyFixture f(t);
  f.Person("ADAMS", "JOHN", 1850);
  f.Person("BAKER", "MARY", 1855);
  f.Person("ADAMS", "ANN", 1880, 1, 2);
  f.Person("ADAMS", "BOB", 1881, 1, 2);
  f.Person("ADAMS", "CID", 1882, 1, 2);
  f.Marriage(1, 2, 1879);
  f.Save();
  Store& s = t.prog.store;
  ChildIndexEntry e;
  for (int n = 1; n <= 3; ++n) {
    ReadChildEntry(s, n, e);
    ASSERT_EQ(e.PId1, 1);
    if (n == 1) e.PId2 = 0;
    if (n == 2) e.RecordNumber = 0;
    if (n == 3) e.RecordNumber = 700;
    WriteRecord(s.files->IXC, n, e);
  }
  ASSERT_TRUE(ShowUntilKeysRunOut(t, 'M', 1));
  EXPECT_TRUE(BlankCells(t, 5, 2, 77));
  EXPECT_TRUE(BlankCells(t, 6, 2, 77));
  EXPECT_EQ(ListRow(t, 7), Row(12, "*2* (700) "));
  EXPECT_EQ(ListRow(t, 8), Row(12, "*2* (5) ADAMS, CID", "01/02/1882"));
}

// A level-4 child with a long name, and a level-4 spouse line (of a
// grandchild) with a long name and a divorce, run into the date column: they
// are cut before column 69.
TEST(FamilyGroup4Screen, TextsEndBeforeTheDateColumn) {
  TestProgram t;
  FamilyFixture f(t);
  const std::string longName = "ABCDEFGHIJKLMNO";
  f.Person("ADAMS", "JOHN", 1850);
  f.Person("ADAMS", "ANN", 1875, 1);
  f.Person("BROWN", "BEN", 1900, 0, 2);
  f.Person(longName, longName, 1925, 3);
  f.Person(longName, "WXYZWXYZWXYZWXY", 1926);
  f.Divorce(f.Marriage(3, 5, 1950), 1960);
  f.Save();
  ASSERT_TRUE(ShowUntilKeysRunOut(t, 'M', 1));
  const std::string child = "*4* (4) " + longName + ", " + longName;
  EXPECT_EQ(ListRow(t, 7), Row(32, child.substr(0, 37), "01/02/1925"));
  const std::string spouse = "(5) " + longName + ", WXYZWXYZWXYZWXY (Divorced 1960)";
  EXPECT_EQ(ListRow(t, 9), Row(27, spouse.substr(0, 42), "01/02/1926"));
}

TEST(FamilyGroupScreens, ANumberBeyondThePersonsShowsInvalidRecordAndKeepsTheRootLine) {
  TestProgram t;
  FamilyFixture f(t);
  SmallFamily(f);
  f.Save();
  t.keys.Type("99\r");
  ASSERT_TRUE(ShowUntilKeysRunOut(t, 'M', 3));
  EXPECT_EQ(Cells(t, 10, 15, 22), "Invalid Record of  99 ");
  EXPECT_EQ(t.screen.CellAt(10, 15).fg, 15);
  EXPECT_TRUE(t.screen.CellAt(10, 15).blink);
  EXPECT_EQ(ListRow(t, 4), Row(2, "*1* (3) ADAMS, ANN", "01/02/1880"));
  EXPECT_TRUE(BlankCells(t, 5, 2, 77));
  EXPECT_EQ(t.prog.ui.HomePerson, 99);
  // Paging is ignored; F goes on from the root shown before.
  t.keys.Type("99\r");
  for (KeyCode k : {key::PgDn, key::PgUp}) t.keys.Press(k);
  ASSERT_TRUE(ShowUntilKeysRunOut(t, 'M', 3));
  EXPECT_EQ(Cells(t, 10, 15, 22), "Invalid Record of  99 ");
  EXPECT_EQ(t.screen.Beeps(), 0);
  t.keys.Type("99\rF");
  ASSERT_TRUE(ShowUntilKeysRunOut(t, 'M', 3));
  EXPECT_EQ(ListRow(t, 4), Row(2, "*1* (1) ADAMS, JOHN", "01/02/1850"));
}

// Printing walks the family on its own: the screen's page, resume point and
// root are as they were.
TEST(FamilyGroupScreens, PrintingLeavesTheScreensPlace) {
  for (char screen : {'M', 'N'}) {
    SCOPED_TRACE(screen);
    TestProgram t;
    FamilyFixture f(t);
    SixteenthChildHasAFamily(f);
    f.Person("ADAMS", "I1", 1950, 20);  // a fifth generation
    f.Save();
    t.keys.Press(key::PgDn);
    ASSERT_TRUE(ShowUntilKeysRunOut(t, screen, 1));
    const std::vector<std::string> pagedOnly = ListRows(t);
    for (KeyCode k : {KeyCode('P'), key::PgDn}) t.keys.Press(k);
    ASSERT_TRUE(ShowUntilKeysRunOut(t, screen, 1));
    EXPECT_EQ(ListRows(t), pagedOnly);
    EXPECT_EQ(t.printer.Jobs(), 1);
    const std::vector<std::string> printed = test::PrintedLines(t.printer.Bytes());
    ASSERT_GT(printed.size(), 5u);
    EXPECT_EQ(printed[4].substr(14), std::string("Family Group ") + (screen == 'M' ? "4" : "1") +
                                         " of (1) ADAMS, JOHN");
    EXPECT_EQ(Cells(t, 22, 50, 7), "Printer");
  }
}

TEST(FamilyGroupScreens, FatherAfterPrintingIsTheRootsFather) {
  TestProgram t;
  FamilyFixture f(t);
  SmallFamily(f);
  f.Save();
  for (KeyCode k : {KeyCode('p'), KeyCode('F')}) t.keys.Press(k);
  ASSERT_TRUE(ShowUntilKeysRunOut(t, 'M', 3));
  EXPECT_EQ(ListRow(t, 4), Row(2, "*1* (1) ADAMS, JOHN", "01/02/1850"));
  EXPECT_EQ(t.prog.ui.HomePerson, 3);
  EXPECT_EQ(t.printer.Jobs(), 1);
}

TEST(FamilyGroupScreens, EscAtTheDiskFilePromptLeavesTheScreen) {
  for (char screen : {'M', 'N'}) {
    TestProgram t;
    FamilyFixture f(t);
    SmallFamily(f);
    f.Save();
    t.keys.Press('d');
    t.keys.Type("out.txt");
    t.keys.Press(key::Esc);
    EXPECT_FALSE(ShowUntilKeysRunOut(t, screen, 1));
    EXPECT_EQ(Cells(t, 22, 47, 22), "DOS Path/File Name.Ext");
    EXPECT_EQ(t.printer.Bytes(), "");
    EXPECT_FALSE(t.dir.Exists("out.txt"));
  }
}

TEST(FamilyGroupScreens, TheDiskFileTakesTheSheetAndTheScreenStays) {
  TestProgram t;
  FamilyFixture f(t);
  SmallFamily(f);
  f.Save();
  t.keys.Press('D');
  t.keys.Type("out.txt\r");
  ASSERT_TRUE(ShowUntilKeysRunOut(t, 'N', 1));
  EXPECT_EQ(t.printer.Bytes(), "");
  const std::vector<std::string> lines = test::PrintedLines(t.dir.Read("out.txt"));
  ASSERT_GT(lines.size(), 8u);
  EXPECT_EQ(lines[8], "(1) ADAMS, JOHN");
  EXPECT_EQ(lines.back(), "\x0c");
  EXPECT_EQ(Cells(t, 23, 50, 9), "Disk File");
  EXPECT_EQ(ListRow(t, 4), Row(2, "*1* (1) ADAMS, JOHN", "01/02/1850"));
  // The next job goes to the printer again.
  t.keys.Press('P');
  ASSERT_TRUE(ShowUntilKeysRunOut(t, 'N', 1));
  EXPECT_NE(t.printer.Bytes(), "");
}

// Jumps open another display screen for the home person; after it the
// family group screen shows the number handed back, as its new home.
TEST(FamilyGroupScreens, JumpsAndTheDisplayDataPopupComeBack) {
  struct Case {
    const char* name;
    std::vector<KeyCode> keys;
    int root;
  };
  const Case cases[] = {
      {"Ctrl-K to the browser and back", {'F', key::CtrlK, key::Esc}, 3},
      {"Enter to the four-generation screen and back", {'F', key::Enter, key::Esc}, 3},
      {"Ctrl-N to the one-generation screen and back", {'F', key::CtrlN, key::Esc}, 3},
      {"F2 K to the browser and back", {'F', key::F2, KeyCode('k'), key::Esc}, 3},
      {"F2 Esc stays", {'F', key::F2, key::Esc}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram t;
    FamilyFixture f(t);
    SmallFamily(f);
    f.Save();
    for (KeyCode k : c.keys) t.keys.Press(k);
    ASSERT_TRUE(ShowUntilKeysRunOut(t, 'N', 3));
    EXPECT_EQ(Cells(t, 2, 45, 19), " N - Family Group 1");
    EXPECT_EQ(Cells(t, 4, 2, 6), "*1* (" + std::to_string(c.root));
    EXPECT_EQ(t.prog.ui.HomePerson, 3);
  }
}

TEST(FamilyGroupScreens, EnterInTheBrowserOpensTheFamilyGroupOfTheHomePerson) {
  TestProgram t;
  FamilyFixture f(t);
  SmallFamily(f);
  f.Save();
  for (KeyCode k : {KeyCode('F'), key::Enter}) t.keys.Press(k);
  ASSERT_TRUE(test::RunsOutOfKeys([&] { BrowsePerson(t.prog, 3); }));
  EXPECT_EQ(Cells(t, 2, 45, 19), " M - Family Group 4");
  EXPECT_EQ(ListRow(t, 4), Row(2, "*1* (3) ADAMS, ANN", "01/02/1880"));
}

TEST(FamilyGroupScreens, MainMenuOptionsMAndNRunThemForTheChosenPerson) {
  for (char option : {'M', 'N'}) {
    SCOPED_TRACE(option);
    TestProgram t;
    FamilyFixture f(t);
    SmallFamily(f);
    f.Save();
    t.prog.ui.MenuMode = static_cast<int16_t>(option - 'A' + 1);
    t.keys.Type("3\r");
    EXPECT_TRUE(test::RunsOutOfKeys([&] { RunDisplayOption(t.prog); }));
    EXPECT_EQ(Cells(t, 2, 45, 18), std::string(" ") + option + " - Family Group ");
    EXPECT_EQ(ListRow(t, 4), Row(2, "*1* (3) ADAMS, ANN", "01/02/1880"));
    EXPECT_EQ(t.prog.ui.HomePerson, 3);
    // Esc goes back to the list, and Esc there to the menu.
    t.keys.Type("3\r");
    for (KeyCode k : {key::Esc, key::Esc}) t.keys.Press(k);
    EXPECT_FALSE(test::RunsOutOfKeys([&] { RunDisplayOption(t.prog); }));
  }
}

}  // namespace
}  // namespace kithly
