#include "display/family_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "print/family_tree_print.h"
#include "tests/support/family_fixture.h"
#include "tests/support/printed_lines.h"

namespace kithly {
namespace {

using test::BlankCells;
using test::Cells;
using test::FamilyFixture;
using test::Layout;
using test::TestProgram;

constexpr int16_t kOptionL = 12;

// The code-page-437 lines of the skeleton.
const std::string kDownCorner = "\xDA\xC4";  // 218 196: a father's line
const std::string kUpCorner = "\xC0\xC4";    // 192 196: a mother's line
const std::string kVertical = "\xB3";        // 179

std::string Underscores(int n) { return std::string(static_cast<size_t>(n), '_'); }

// Rows 4 to 20, columns 2 to 78, with no ancestor placed: the skeleton as
// laid out by hand from the tree's geometry.
std::vector<std::string> Skeleton() {
  auto row = [](std::initializer_list<std::pair<int, std::string>> pieces) { return Layout(2, 77, pieces); };
  return {
      row({{68, "Birth Date"}}),                                                         // 4
      row({{31, kDownCorner}, {33, " 8 " + Underscores(32)}}),                                   // 5
      row({{21, kDownCorner}, {23, " 4 " + Underscores(42)}}),                                   // 6
      row({{21, kVertical}, {31, kUpCorner}, {33, " 9 " + Underscores(32)}}),                    // 7
      row({{11, kDownCorner}, {13, " 2 " + Underscores(52)}}),                                   // 8
      row({{11, kVertical}, {21, kVertical}, {31, kDownCorner}, {33, " 10 " + Underscores(31)}}),  // 9
      row({{11, kVertical}, {21, kUpCorner}, {23, " 5 " + Underscores(42)}}),                    // 10
      row({{11, kVertical}, {31, kUpCorner}, {33, " 11 " + Underscores(31)}}),                   // 11
      row({{3, " 1 " + Underscores(62)}}),                                                       // 12
      row({{11, kVertical}, {31, kDownCorner}, {33, " 12 " + Underscores(31)}}),                 // 13
      row({{11, kVertical}, {21, kDownCorner}, {23, " 6 " + Underscores(42)}}),                  // 14
      row({{11, kVertical}, {21, kVertical}, {31, kUpCorner}, {33, " 13 " + Underscores(31)}}),  // 15
      row({{11, kUpCorner}, {13, " 3 " + Underscores(52)}}),                                     // 16
      row({{21, kVertical}, {31, kDownCorner}, {33, " 14 " + Underscores(31)}}),                 // 17
      row({{21, kUpCorner}, {23, " 7 " + Underscores(42)}}),                                     // 18
      row({{31, kUpCorner}, {33, " 15 " + Underscores(31)}}),                                    // 19
      row({}),                                                                           // 20
  };
}
std::string SkeletonRow(int row) { return Skeleton()[static_cast<size_t>(row - 4)]; }
std::string TreeRow(const TestProgram& t, int row) { return Cells(t, row, 2, 77); }

// Shows the tree of `number` until the scripted keys run out; false when
// the screen returned instead.
bool TreeUntilKeysRunOut(TestProgram& t, long number) {
  return test::RunsOutOfKeys([&] { RunDisplayScreens(t.prog, 'L', number); });
}

// The Id of the person on row 12 (slot 1).
int Root(const TestProgram& t) { return std::stoi(Cells(t, 12, 7, 6)); }

std::vector<Cell> AllCells(const Screen& s) {
  std::vector<Cell> v;
  for (int r = 1; r <= Screen::Rows; ++r)
    for (int c = 1; c <= Screen::Cols; ++c) v.push_back(s.CellAt(r, c));
  return v;
}
// Where the screen differs from cells taken before ("" when nowhere).
std::string FirstChange(const Screen& s, const std::vector<Cell>& before) {
  const std::vector<Cell> now = AllCells(s);
  auto same = [](const Cell& a, const Cell& b) {
    // A blank's foreground cannot be seen.
    return a.ch == b.ch && a.bg == b.bg && a.blink == b.blink && (a.ch == ' ' || a.fg == b.fg);
  };
  for (size_t i = 0; i < now.size(); ++i)
    if (!same(now[i], before[i]))
      return "row " + std::to_string(i / Screen::Cols + 1) + ", column " + std::to_string(i % Screen::Cols + 1);
  return "";
}

// ANN (3) is the child of JOHN ADAMS (1, died 1920) and MARY BAKER (2).
void SmallFamily(FamilyFixture& f) {
  f.Person("ADAMS", "JOHN", 1850, 0, 0, 1920);
  f.Person("BAKER", "MARY", 1855);
  f.Person("ADAMS", "ANN", 1880, 1, 2);
}

// A program with the small family saved, for the keys of the screen.
struct SmallFamilyProgram {
  SmallFamilyProgram() {
    SmallFamily(f);
    f.Save();
  }
  TestProgram t;
  FamilyFixture f{t};
};
struct FamilyTreeKeys : ::testing::Test, SmallFamilyProgram {};

// Fifteen persons whose Ids are their slots in the tree of person 1; the
// even ones have died.
void FullTree(FamilyFixture& f) {
  for (int k = 1; k <= 15; ++k) {
    const int16_t father = k <= 7 ? static_cast<int16_t>(2 * k) : 0;
    const int16_t mother = k <= 7 ? static_cast<int16_t>(2 * k + 1) : 0;
    f.Person("P" + std::to_string(k), "G", static_cast<int16_t>(1990 - 20 * k), father, mother,
             k % 2 == 0 ? static_cast<int16_t>(2000 - 20 * k) : int16_t{0});
  }
}

TEST(FamilyTreeScreen, APersonWithoutParentsShowsTheWholeSkeleton) {
  TestProgram t;
  FamilyFixture f(t);
  f.Person("ADAMS", "JOHN", 1850);
  f.Save();
  ASSERT_TRUE(TreeUntilKeysRunOut(t, 1));
  EXPECT_EQ(t.prog.ui.MenuMode, kOptionL);
  EXPECT_EQ(t.prog.ui.HomePerson, 1);
  EXPECT_EQ(Cells(t, 2, 45, 16), " L - Family Tree");
  std::vector<std::string> expected = Skeleton();
  expected[12 - 4] = Layout(2, 77, {{3, " 1 (1)ADAMS, JOHN" + Underscores(51)}, {68, "01/02/1850"}});
  for (int row = 4; row <= 20; ++row) EXPECT_EQ(TreeRow(t, row), expected[static_cast<size_t>(row - 4)]) << row;
  // Colours: slot numbers 14, underscores and connectors 3, the tag 15 and
  // a living person 2.
  const struct {
    int row, col, fg;
  } colours[] = {{4, 68, 14},  {12, 4, 14}, {5, 34, 14}, {9, 34, 14}, {9, 35, 14}, {12, 20, 3}, {5, 36, 3},
                 {19, 67, 3},  {5, 31, 3},  {5, 32, 3},  {9, 11, 3},  {16, 11, 3}, {12, 6, 15}, {12, 8, 15},
                 {12, 9, 2},   {12, 68, 2}, {12, 77, 2}};
  for (const auto& c : colours) EXPECT_EQ(t.screen.CellAt(c.row, c.col).fg, c.fg) << c.row << "," << c.col;
  for (int row = 4; row <= 20; ++row)
    for (int col = 2; col <= 78; ++col) ASSERT_EQ(t.screen.CellAt(row, col).bg, 0) << row << "," << col;
  // The legends of a display screen that prints.
  EXPECT_EQ(Cells(t, 22, 50, 7), "Printer");
  EXPECT_EQ(Cells(t, 23, 50, 9), "Disk File");
  EXPECT_EQ(Cells(t, 22, 63, 14), "(F2) = Display");
}

TEST(FamilyTreeScreen, AKnownFatherWithoutParentsLeavesHisLinesBare) {
  TestProgram t;
  FamilyFixture f(t);
  f.Person("ADAMS", "JOHN", 1850);
  f.Person("ADAMS", "ANN", 1880, 1, 0);
  f.Save();
  ASSERT_TRUE(TreeUntilKeysRunOut(t, 2));
  EXPECT_EQ(TreeRow(t, 8),
            Layout(2, 77, {{11, kDownCorner}, {13, " 2 (1)ADAMS, JOHN" + Underscores(41)}, {68, "01/02/1850"}}));
  for (int row : {5, 6, 7, 9, 10, 11, 16}) EXPECT_EQ(TreeRow(t, row), SkeletonRow(row)) << row;
  EXPECT_EQ(Cells(t, 12, 6, 14), "(2)ADAMS, ANN_");
}

TEST(FamilyTreeScreen, EachAncestorStandsOnTheRowOfHisSlot) {
  TestProgram t;
  FamilyFixture f(t);
  FullTree(f);
  f.Save();
  ASSERT_TRUE(TreeUntilKeysRunOut(t, 1));
  const struct {
    int slot, row, col;
  } places[] = {{1, 12, 6},  {2, 8, 16},  {3, 16, 16}, {4, 6, 26},  {5, 10, 26}, {6, 14, 26}, {7, 18, 26}, {8, 5, 36},
                {9, 7, 36},  {10, 9, 36}, {11, 11, 36}, {12, 13, 36}, {13, 15, 36}, {14, 17, 36}, {15, 19, 36}};
  for (const auto& p : places) {
    SCOPED_TRACE(p.slot);
    const std::string text = "(" + std::to_string(p.slot) + ")P" + std::to_string(p.slot) + ", G";
    EXPECT_EQ(Cells(t, p.row, p.col, static_cast<int>(text.size())), text);
    EXPECT_EQ(Cells(t, p.row, 68, 10), "01/02/" + std::to_string(1990 - 20 * p.slot));
    const int fg = p.slot % 2 == 0 ? 12 : 2;  // the dead in light red
    EXPECT_EQ(t.screen.CellAt(p.row, p.col).fg, 15);
    EXPECT_EQ(t.screen.CellAt(p.row, p.col + static_cast<int>(text.size()) - 1).fg, fg);
    EXPECT_EQ(t.screen.CellAt(p.row, 68).fg, fg);
  }
  // Slots 10 to 15 take one column more; every run still ends at column 67.
  EXPECT_EQ(TreeRow(t, 9), Layout(2, 77, {{11, kVertical}, {21, kVertical}, {31, kDownCorner},
                                          {33, " 10(10)P10, G" + Underscores(22)}, {68, "01/02/1790"}}));
  EXPECT_EQ(TreeRow(t, 5),
            Layout(2, 77, {{31, kDownCorner}, {33, " 8 (8)P8, G" + Underscores(24)}, {68, "01/02/1830"}}));
}

TEST(FamilyTreeScreen, ALongNameRunsUnderTheDateAndStopsBeforeTheFrame) {
  TestProgram t;
  FamilyFixture f(t);
  f.Person("WORTHINGTONSMYTH", "ALEXANDERTHEGREAT", 1810);
  f.Person("ADAMS", "JOHN", 1840, 1);
  f.Person("ADAMS", "OLD", 1870, 2);
  f.Person("ADAMS", "ANN", 1900, 3);
  f.Save();
  ASSERT_TRUE(TreeUntilKeysRunOut(t, 4));
  EXPECT_EQ(Cells(t, 5, 33, 47), " 8 (1)WORTHINGTONSMYT, ALEXANDERTHE01/02/1810 \xBA");
  EXPECT_EQ(t.screen.CellAt(5, 67).fg, 2);
}

TEST(FamilyTreeScreen, AnIdBeyondThePersonsFileShowsAloneAndIsNotFollowed) {
  TestProgram t;
  FamilyFixture f(t);
  f.Person("ADAMS", "ANN", 1880, 3, 2);
  f.Person("BAKER", "MARY", 1855);
  f.Person("BEYOND", "B", 1800, 2, 2);  // in the file but beyond the count
  f.Save();
  t.prog.store.Counts.PersonCount = 2;
  WriteCounts(t.prog.store);
  ASSERT_TRUE(TreeUntilKeysRunOut(t, 1));
  EXPECT_EQ(TreeRow(t, 8), Layout(2, 77, {{11, kDownCorner}, {13, " 2 (3)" + Underscores(49)}}));
  for (int row : {5, 6, 7, 9, 10, 11}) EXPECT_EQ(TreeRow(t, row), SkeletonRow(row)) << row;
  EXPECT_EQ(Cells(t, 16, 16, 13), "(2)BAKER, MAR");
}

TEST(FamilyTreeScreen, APersonWhoIsHisOwnFatherFillsHisLineOnce) {
  TestProgram t;
  FamilyFixture f(t);
  f.Person("LOOP", "L", 1900, 1, 0);
  f.Save();
  ASSERT_TRUE(TreeUntilKeysRunOut(t, 1));
  for (int row : {12, 8, 6, 5}) EXPECT_NE(t.Row(row).find("(1)LOOP, L"), std::string::npos) << row;
  for (int row : {7, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19}) EXPECT_EQ(TreeRow(t, row), SkeletonRow(row)) << row;
}

TEST_F(FamilyTreeKeys, TheTypedNumberIsEchoedAfterItsFirstDigit) {
  t.keys.Type("12");
  ASSERT_TRUE(TreeUntilKeysRunOut(t, 3));
  EXPECT_EQ(Cells(t, 23, 42, 2), "12");
}

TEST_F(FamilyTreeKeys, InvalidRecordIsWrittenOverTheTreeOnView) {
  t.keys.Type("99\r");
  ASSERT_TRUE(TreeUntilKeysRunOut(t, 3));
  EXPECT_EQ(Cells(t, 10, 15, 22), "Invalid Record of  99 ");
  EXPECT_EQ(t.screen.CellAt(10, 15).fg, 15);
  EXPECT_TRUE(t.screen.CellAt(10, 15).blink);
  // The rows are not blanked first; the keys act on the tree drawn last.
  EXPECT_EQ(Root(t), 3);
  EXPECT_EQ(t.prog.ui.HomePerson, 99);
  t.keys.Type("99\rF");
  ASSERT_TRUE(TreeUntilKeysRunOut(t, 3));
  EXPECT_EQ(Root(t), 1);
  EXPECT_EQ(t.screen.Beeps(), 0);
}

TEST(FamilyTreeScreen, AnEmptyFamilyShowsInvalidRecordAndPrintsNothing) {
  TestProgram t;
  t.OpenFamily();
  for (KeyCode k : {KeyCode('F'), KeyCode('P'), KeyCode('D')}) t.keys.Press(k);
  ASSERT_TRUE(TreeUntilKeysRunOut(t, 1));
  EXPECT_EQ(Cells(t, 10, 15, 21), "Invalid Record of  1 ");
  EXPECT_EQ(t.screen.Beeps(), 3);
  EXPECT_TRUE(t.printer.Bytes().empty());
}

TEST(FamilyTreeScreen, PrintingLeavesTheScreenAndItsTreeAsTheyWere) {
  TestProgram t;
  FamilyFixture f(t);
  FullTree(f);
  f.Save();
  t.keys.Press('F');  // the tree of person 2
  ASSERT_TRUE(TreeUntilKeysRunOut(t, 1));
  const std::vector<Cell> before = AllCells(t.screen);
  t.keys.Press('F');
  t.keys.Press('P');
  ASSERT_TRUE(TreeUntilKeysRunOut(t, 1));
  EXPECT_EQ(FirstChange(t.screen, before), "");
  const std::string printed = t.printer.Bytes();
  EXPECT_EQ(test::PrintedLines(printed)[4], std::string(14, ' ') + "Family Tree of (2) P2, G");
  // F after P goes to the father of the tree on view.
  t.keys.Type("FPF");
  ASSERT_TRUE(TreeUntilKeysRunOut(t, 1));
  EXPECT_EQ(Root(t), 4);
  // What the screen printed is the printed tree of its root.
  t.printer.Clear();
  PrintFamilyTree(t.prog, 2);
  EXPECT_EQ(t.printer.Bytes(), printed);
}

TEST_F(FamilyTreeKeys, DiskFilePrintsIntoTheChosenFileAndEscLeaves) {
  t.keys.Type("D");
  t.keys.Type("tree.txt\r");
  t.keys.Press('F');
  ASSERT_TRUE(TreeUntilKeysRunOut(t, 3));
  const std::string inFile = t.dir.Read("tree.txt");
  EXPECT_EQ(test::PrintedLines(inFile)[4], std::string(14, ' ') + "Family Tree of (3) ADAMS, ANN");
  EXPECT_TRUE(t.printer.Bytes().empty());
  EXPECT_FALSE(t.prog.printing.ToFile());
  PrintFamilyTree(t.prog, 3);
  EXPECT_EQ(t.printer.Bytes(), inFile);
  // The legend is back over the file prompt, and the keys go on.
  EXPECT_EQ(Cells(t, 22, 47, 10), "   Printer");
  EXPECT_EQ(Root(t), 1);

  // Esc at the path leaves the screen.
  t.keys.Press('d');
  t.keys.Press(key::Esc);
  EXPECT_FALSE(TreeUntilKeysRunOut(t, 3));
  EXPECT_EQ(Cells(t, 22, 47, 22), "DOS Path/File Name.Ext");
}

TEST_F(FamilyTreeKeys, JumpsOpenTheHomePersonAndComeBackToTheReturnedNumber) {
  // From the father's tree, Ctrl-K opens the browser of ANN (the home
  // person); Esc shows her tree again.
  for (KeyCode k : {KeyCode('F'), key::CtrlK}) t.keys.Press(k);
  ASSERT_TRUE(TreeUntilKeysRunOut(t, 3));
  EXPECT_EQ(t.prog.ui.MenuMode, 11);
  EXPECT_EQ(std::stoi(Cells(t, 5, 18, 4)), 3);
  for (KeyCode k : {KeyCode('F'), key::CtrlK, key::Esc}) t.keys.Press(k);
  ASSERT_TRUE(TreeUntilKeysRunOut(t, 3));
  EXPECT_EQ(t.prog.ui.MenuMode, kOptionL);
  EXPECT_EQ(Cells(t, 2, 45, 16), " L - Family Tree");
  EXPECT_EQ(Root(t), 3);
  EXPECT_EQ(t.prog.ui.HomePerson, 3);

  // Ctrl-L opens another tree, of the home person, not of the one on view.
  for (KeyCode k : {KeyCode('F'), key::CtrlL}) t.keys.Press(k);
  ASSERT_TRUE(TreeUntilKeysRunOut(t, 3));
  EXPECT_EQ(Root(t), 3);
  EXPECT_EQ(t.prog.display.ReturnPerson, 3);
  // A number typed in the inner tree becomes its home person; after Esc the
  // outer tree shows the returned number and takes it as its home.
  for (KeyCode k : {KeyCode('F'), key::CtrlL, KeyCode('2'), key::Enter, key::Esc}) t.keys.Press(k);
  ASSERT_TRUE(TreeUntilKeysRunOut(t, 3));
  EXPECT_EQ(Root(t), 3);
  EXPECT_EQ(t.prog.ui.HomePerson, 3);

  // F2 and K jump as Ctrl-K does; F2 and Esc give the tree back.
  for (KeyCode k : {KeyCode('F'), key::F2, KeyCode('k')}) t.keys.Press(k);
  ASSERT_TRUE(TreeUntilKeysRunOut(t, 3));
  EXPECT_EQ(t.prog.ui.MenuMode, 11);
  t.keys.Press('F');
  ASSERT_TRUE(TreeUntilKeysRunOut(t, 3));
  const std::vector<Cell> before = AllCells(t.screen);
  for (KeyCode k : {KeyCode('F'), key::F2, key::Esc}) t.keys.Press(k);
  ASSERT_TRUE(TreeUntilKeysRunOut(t, 3));
  EXPECT_EQ(FirstChange(t.screen, before), "");
  EXPECT_EQ(t.screen.Beeps(), 0);
  EXPECT_FALSE(t.prog.ui.Saved.held);
}

TEST_F(FamilyTreeKeys, OptionLShowsTheTreeOfThePersonChosenInTheList) {
  t.prog.ui.MenuMode = kOptionL;
  t.keys.Type("3\r");
  EXPECT_TRUE(test::RunsOutOfKeys([&] { RunDisplayOption(t.prog); }));
  EXPECT_EQ(Root(t), 3);
  EXPECT_EQ(Cells(t, 8, 16, 13), "(1)ADAMS, JOH");
  EXPECT_EQ(t.prog.ui.HomePerson, 3);
  // Esc comes back to the list, and Esc there to the main menu.
  t.keys.Type("3\r");
  t.keys.Press(key::Esc);
  t.keys.Press(key::Esc);
  EXPECT_FALSE(test::RunsOutOfKeys([&] { RunDisplayOption(t.prog); }));
}

}  // namespace
}  // namespace kithly
