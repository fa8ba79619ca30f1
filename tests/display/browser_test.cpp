/*
 * Drives the person browser with scripted keys and reads the text screen it leaves behind. A test
 * builds a family, saves it, may then patch single records on disk, queues its keys and browses
 * until they run out, which freezes the last page for checking. The left side of that page holds
 * the person and the parents; the right side holds birth and death above a panel, on rows 10 to
 * 20, that is filled from the person's group in the children index. HomePerson and ReturnPerson
 * carry over between the browser and the screens it jumps to, and the later tests follow them
 * through nested jumps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/display.h"
#include "tests/support/family_fixture.h"
#include "ui/screen_primitives.h"

namespace kithly {
namespace {

using test::BlankCells;
using test::Cells;
using test::FamilyFixture;
using test::Layout;
using test::TestProgram;

// Shows person `number` in the browser until the scripted keys run out;
// false when the browser returned instead.
bool BrowseUntilKeysRunOut(TestProgram& t, long number) {
  return test::RunsOutOfKeys([&] { BrowsePerson(t.prog, number); });
}

// Reads the number after "Id:" on row 5. The conversion skips the leading blank, but throws when
// the whole field is blank, as on the page for an invalid number, so call it only when a person is
// shown.
int ShownId(const TestProgram& t) { return std::stoi(Cells(t, 5, 18, 7)); }

// What the screen shows, one text line per row followed by the cell colours,
// so a difference shows where it is.
std::vector<std::string> Snapshot(const Screen& s) {
  std::vector<std::string> v;
  for (int r = 1; r <= Screen::Rows; ++r) {
    std::string colours;
    for (int c = 1; c <= Screen::Cols; ++c) {
      Cell cell = s.CellAt(r, c);
      // A blank's foreground cannot be seen.
      colours += cell.ch == ' ' ? '.' : "0123456789ABCDEF"[cell.fg & 15];
      // The background digit moves up by 8 for a blinking cell, so background 1 gives '1' when
      // steady and '9' when blinking, and a change of blinking alone still makes the rows differ.
      colours += static_cast<char>('0' + cell.bg + (cell.blink ? 8 : 0));
    }
    v.push_back(s.RowText(r) + "|" + colours);
  }
  return v;
}

// The first row where two snapshots differ, or 0.
int FirstDifferentRow(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  // Rows are numbered from 1 on the screen, hence the + 1, which also keeps 0 free to mean no
  // difference. Rows beyond the shorter snapshot are not compared; two results of Snapshot have
  // the same length.
  for (size_t r = 0; r < a.size() && r < b.size(); ++r)
    if (a[r] != b[r]) return static_cast<int>(r + 1);
  return 0;
}

// JOHN ADAMS (1, died 1920) married MARY BAKER (2) in 1879; ANN (3) is
// their child, born 1880.
void SmallFamily(FamilyFixture& f) {
  // Numbers follow the order of these calls, so both parents must come before ANN, who refers to
  // them as 1 and 2. The caller still has to call Save before browsing.
  f.Person("ADAMS", "JOHN", 1850, 0, 0, 1920);
  f.Person("BAKER", "MARY", 1855);
  f.Person("ADAMS", "ANN", 1880, 1, 2);
  f.Rec(1).Sex = "M";
  f.Rec(1).Code = "C";
  f.Rec(1).Status = "S";
  f.Rec(1).BirthCity = Fit("YORK", 10);
  f.Marriage(1, 2, 1879);
}

TEST(PersonBrowser, PageShowsPersonParentsAndEvents) {
  TestProgram t;
  FamilyFixture f(t);
  SmallFamily(f);
  f.Save();
  ASSERT_TRUE(BrowseUntilKeysRunOut(t, 3));
  EXPECT_EQ(t.prog.ui.MenuMode, 11);
  EXPECT_EQ(t.prog.ui.HomePerson, 3);
  EXPECT_EQ(Cells(t, 4, 3, 7), "Person:");
  // Layout takes screen columns, not offsets: the first is where the text starts, the second its
  // width, and each piece names the column it stands in. Columns without a piece are expected to
  // be blank.
  EXPECT_EQ(Cells(t, 5, 12, 10), Layout(12, 10, {{12, "Id:"}, {18, " 3 "}}));
  EXPECT_EQ(Cells(t, 6, 3, 28), "    Surname: ADAMS          ");
  EXPECT_EQ(Cells(t, 7, 3, 16), "Given Names: ANN");
  EXPECT_EQ(Cells(t, 10, 3, 7), "Father:");
  EXPECT_EQ(Cells(t, 11, 12, 10), Layout(12, 10, {{12, "Id:"}, {18, " 1 "}}));
  EXPECT_EQ(Cells(t, 12, 16, 5), "ADAMS");
  EXPECT_EQ(Cells(t, 13, 16, 4), "JOHN");
  EXPECT_EQ(Cells(t, 14, 3, 30), Layout(3, 30, {{3, "Dates:"}, {10, "01/02/1850"}, {23, "03/04/1920"}}));
  EXPECT_EQ(t.screen.CellAt(14, 23).fg, 12);
  EXPECT_EQ(Cells(t, 16, 3, 7), "Mother:");
  EXPECT_EQ(Cells(t, 17, 12, 10), Layout(12, 10, {{12, "Id:"}, {18, " 2 "}}));
  EXPECT_EQ(Cells(t, 18, 16, 5), "BAKER");
  EXPECT_EQ(Cells(t, 20, 3, 30), Layout(3, 30, {{3, "Dates:"}, {10, "01/02/1855"}}));
  EXPECT_EQ(Cells(t, 4, 48, 19), "Birth         Death");
  EXPECT_EQ(Cells(t, 5, 37, 20), Layout(37, 20, {{37, "  Date:"}, {46, "01/02/1880"}}));
  EXPECT_TRUE(BlankCells(t, 5, 60, 10));  // ANN has no death
  EXPECT_EQ(t.screen.CellAt(5, 18).fg, 15);
  EXPECT_EQ(t.screen.CellAt(6, 16).fg, 2);
  EXPECT_EQ(t.screen.CellAt(4, 3).fg, 9);
  EXPECT_EQ(t.screen.CellAt(5, 12).fg, 14);
  // Frame lines: the column divider crosses the row divider at row 9.
  EXPECT_EQ(t.screen.CharAt(9, 35), 206);
  EXPECT_EQ(t.screen.CharAt(12, 35), 186);
  // The row 15 divider between father and mother stops at the column divider, so column 35 holds a
  // different character there than at the crossing on row 9.
  EXPECT_EQ(t.screen.CharAt(15, 1), 204);
  EXPECT_EQ(t.screen.CharAt(15, 35), 185);
  EXPECT_EQ(Cells(t, 22, 50, 8), "UP  PGUP");
  EXPECT_EQ(Cells(t, 23, 50, 8), "DN  PGDN");
  // Colours by place: titles 9, labels 14, numbers and legends 15, values 2,
  // the father's death 12.
  const struct {
    int row, col, fg;
  } colours[] = {{10, 3, 9},  {16, 3, 9},  {11, 12, 14}, {12, 3, 14}, {13, 3, 14}, {14, 3, 14}, {4, 48, 14},
                 {5, 37, 14}, {8, 37, 14}, {11, 19, 15}, {17, 19, 15}, {12, 16, 2}, {13, 16, 2}, {14, 10, 2},
                 {18, 16, 2}, {20, 10, 2}, {5, 46, 2},   {22, 50, 15}, {23, 57, 15}};
  for (const auto& c : colours) EXPECT_EQ(t.screen.CellAt(c.row, c.col).fg, c.fg) << c.row << "," << c.col;
  // ASSERT ends the test at the first wrong cell; 21 rows of 77 columns could otherwise report up
  // to 1617 failures.
  for (int row = 3; row <= 23; ++row)
    for (int col = 2; col <= 78; ++col) ASSERT_EQ(t.screen.CellAt(row, col).bg, 0) << row << "," << col;
}

TEST(PersonBrowser, PageOfAPersonWithDeathAndNoParents) {
  TestProgram t;
  FamilyFixture f(t);
  SmallFamily(f);
  f.Save();
  ASSERT_TRUE(BrowseUntilKeysRunOut(t, 1));
  EXPECT_EQ(Cells(t, 8, 3, 31),
            Layout(3, 31, {{3, "Sex:"}, {8, "M"}, {13, "Code:"}, {19, "C"}, {24, "Status:"}, {32, "S"}}));
  EXPECT_EQ(Cells(t, 5, 37, 33), Layout(37, 33, {{37, "  Date:"}, {46, "01/02/1850"}, {60, "03/04/1920"}}));
  // YORK is set by SmallFamily, while DOVER is the city the fixture gives a death.
  EXPECT_EQ(Cells(t, 6, 37, 33), Layout(37, 33, {{37, "  City:"}, {46, "YORK"}, {60, "DOVER"}}));
  EXPECT_EQ(t.screen.CellAt(6, 60).fg, 12);
  // A parent number of 0 means no parent: the Id is still shown as 0, but the name and the dates
  // stay blank.
  EXPECT_EQ(Cells(t, 11, 12, 10), Layout(12, 10, {{12, "Id:"}, {18, " 0 "}}));
  EXPECT_TRUE(BlankCells(t, 12, 16, 15));
  EXPECT_TRUE(BlankCells(t, 14, 10, 23));
}

TEST(PersonBrowser, PanelListsMarriagesWithSpouseAndChildren) {
  TestProgram t;
  FamilyFixture f(t);
  SmallFamily(f);
  // TOM becomes person 4 and names only a father, yet he is listed under JOHN's marriage beside
  // ANN, because the panel follows JOHN's entries and not the couple.
  f.Person("ADAMS", "TOM", 1882, 1, 0, 1883);  // died as a child
  f.Divorce(1, 1890);
  f.Save();
  ASSERT_TRUE(BrowseUntilKeysRunOut(t, 1));
  // A marriage or divorce takes two rows, the second for the spouse, and a child takes one. The
  // marriage, two children and the divorce use 2 + 1 + 1 + 2 = 6 rows, 10 to 15, which leaves 16
  // to 20 blank.
  EXPECT_EQ(Cells(t, 10, 37, 42), Layout(37, 42, {{37, "(1) Marriage 06/07/1879"}}));
  EXPECT_EQ(Cells(t, 11, 37, 42), Layout(37, 42, {{45, "to (2) BAKER, MARY"}}));
  EXPECT_EQ(t.screen.CellAt(10, 37).fg, 2);
  EXPECT_EQ(t.screen.CellAt(11, 45).fg, 2);
  EXPECT_EQ(t.screen.CellAt(11, 48).fg, 15);
  EXPECT_EQ(t.screen.CellAt(11, 52).fg, 2);
  EXPECT_EQ(Cells(t, 12, 37, 42), Layout(37, 42, {{39, "(3) ADAMS, ANN"}, {69, "01/02/1880"}}));
  EXPECT_EQ(t.screen.CellAt(12, 39).fg, 15);
  EXPECT_EQ(t.screen.CellAt(12, 43).fg, 14);
  EXPECT_EQ(Cells(t, 13, 37, 42), Layout(37, 42, {{39, "(4) ADAMS, TOM"}, {69, "01/02/1882"}}));
  // TOM's name and date are in 12, the colour of a death, while ANN, who has none, is in 14.
  EXPECT_EQ(t.screen.CellAt(13, 43).fg, 12);
  EXPECT_EQ(t.screen.CellAt(13, 69).fg, 12);
  EXPECT_EQ(Cells(t, 14, 37, 42), Layout(37, 42, {{37, "(1) Divorce 08/09/1890"}}));
  EXPECT_EQ(Cells(t, 15, 37, 42), Layout(37, 42, {{45, "from (2) BAKER, MARY"}}));
  EXPECT_EQ(t.screen.CellAt(14, 37).fg, 12);
  for (int row = 16; row <= 20; ++row) EXPECT_TRUE(BlankCells(t, row, 37, 42)) << row;
}

TEST(PersonBrowser, SpouseNamesAreCutToTheirWidths) {
  TestProgram t;
  FamilyFixture f(t);
  SmallFamily(f);
  f.Rec(2).Surname = Fit("BAKERSFIELDXXXX", 15);
  f.Rec(2).GivenNames = Fit("MARYANNELOUISEX", 15);
  f.Divorce(1, 1890);
  f.Save();
  ASSERT_TRUE(BrowseUntilKeysRunOut(t, 1));
  // The surname keeps its 15 characters and the given names take the cut. After "to" the whole
  // name has 25 characters, 15 + 2 + 8; after the longer "from" it has 24, so one letter fewer of
  // the given names is left.
  EXPECT_EQ(Cells(t, 11, 37, 42), Layout(37, 42, {{45, "to (2) BAKERSFIELDXXXX, MARYANNE"}}));
  EXPECT_EQ(Cells(t, 14, 37, 42), Layout(37, 42, {{45, "from (2) BAKERSFIELDXXXX, MARYANN"}}));
  EXPECT_EQ(t.screen.CellAt(14, 45).fg, 12);
  // "from " is two characters longer than "to ", so the number starts in column 50 here and not in
  // 48, and the name in 54 and not in 52.
  EXPECT_EQ(t.screen.CellAt(14, 50).fg, 15);
  EXPECT_EQ(t.screen.CellAt(14, 54).fg, 12);
}

// Entries the index holds but that name no child, or are of no known kind.
TEST(PersonBrowser, ChildEntryWithoutAChildAndEntriesOfUnknownKind) {
  struct Case {
    const char* name;
    int16_t kind;
    int16_t record;
    std::string row12;  // columns 37 to 78
    int colourCol;
    int colour;
  };
  const Case cases[] = {
      {"child number 0", 2, 0, Layout(37, 42, {{69, "01/02/1880"}}), 69, 14},
      {"child number below 0", 2, -4, Layout(37, 42, {{69, "01/02/1880"}}), 69, 14},
      // Nothing drawn: the next entry, the divorce, takes the row.
      {"unknown kind", 7, 3, Layout(37, 42, {{37, "(1) Divorce 08/09/1890"}}), 37, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram t;
    FamilyFixture f(t);
    SmallFamily(f);
    f.Divorce(1, 1890);
    f.Save();
    // Person 1's entries: 1 marriage, 2 the child ANN, 3 the divorce.
    Store& s = t.prog.store;
    // The entry is patched on disk after Save has written the index. The marriage takes rows 10
    // and 11, so whatever entry 2 draws lands on row 12, and the check of its kind makes sure that
    // it is ANN's entry before it is changed.
    ChildIndexEntry e;
    ReadChildEntry(s, 2, e);
    ASSERT_EQ(e.FileKind, 2);
    e.FileKind = c.kind;
    e.RecordNumber = c.record;
    WriteRecord(s.files->IXC, 2, e);
    ASSERT_TRUE(BrowseUntilKeysRunOut(t, 1));
    EXPECT_EQ(Cells(t, 12, 37, 42), c.row12);
    EXPECT_EQ(t.screen.CellAt(12, c.colourCol).fg, c.colour);
  }
}

// A father (1) with `children` children born in 1881, 1882, ... (Ids 2 on).
void FatherOf(FamilyFixture& f, int children) {
  f.Person("ADAMS", "JOHN", 1850);
  // Child i gets Id i + 1 and names no mother. There is no marriage either, so each child is one
  // entry on one row, and twelve children have the Ids 2 to 13.
  for (int i = 1; i <= children; ++i) f.Person("ADAMS", "C" + std::to_string(i), static_cast<int16_t>(1880 + i), 1);
}

// The Id of the child on a panel row, or 0 for a blank row.
int ChildOnRow(const TestProgram& t, int row) {
  // A child's "(Id)" starts in column 39, and the conversion stops at the closing bracket. A
  // marriage or divorce starts in column 37, so column 39 then holds no opening bracket and the
  // row also gives 0.
  std::string tag = Cells(t, row, 39, 6);
  if (tag[0] != '(') return 0;
  return std::stoi(tag.substr(1));
}

// One page holds ten child entries, on rows 10 to 19, and row 20 stays blank even when more
// follow. PgDn moves ten entries on but stops at the last: with twelve children the first entry
// shown goes from 1 to 11 and then to 12, which are the Ids 2, 12 and 13. With three children it
// goes straight to entry 3, Id 4.
TEST(PersonBrowser, PanelScrolling) {
  struct Case {
    const char* name;
    int children;
    std::vector<KeyCode> keys;
    int firstChildShown;  // Id on row 10
    int rowsUsed;
  };
  const Case cases[] = {
      {"first ten of twelve", 12, {}, 2, 10},
      {"PgDn starts at the eleventh", 12, {key::PgDn}, 12, 2},
      {"PgDn at the end leaves the last alone", 12, {key::PgDn, key::PgDn}, 13, 1},
      {"PgDn with all shown", 3, {key::PgDn}, 4, 1},
      {"Up at the start", 12, {key::Up}, 2, 10},
      {"Down one", 12, {key::Down}, 3, 10},
      {"Down to the last entry alone", 3, {key::Down, key::Down}, 4, 1},
      {"Down past the last changes nothing", 3, {key::Down, key::Down, key::Down, key::Down}, 4, 1},
      {"PgUp back to the start", 12, {key::PgDn, key::PgUp}, 2, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram t;
    FamilyFixture f(t);
    FatherOf(f, c.children);
    f.Save();
    for (KeyCode k : c.keys) t.keys.Press(k);
    ASSERT_TRUE(BrowseUntilKeysRunOut(t, 1));
    EXPECT_EQ(ChildOnRow(t, 10), c.firstChildShown);
    // The Ids rise by one from row to row, so a skipped or repeated entry shows up as a wrong
    // number.
    for (int row = 10; row < 10 + c.rowsUsed; ++row) EXPECT_EQ(ChildOnRow(t, row), c.firstChildShown + row - 10);
    for (int row = 10 + c.rowsUsed; row <= 20; ++row) EXPECT_TRUE(BlankCells(t, row, 37, 42)) << row;
    // A scroll key that cannot move any further is ignored silently.
    EXPECT_EQ(t.screen.Beeps(), 0);
  }
}

// JOHN (1) has one child, ANN (3); MARY (2), not his wife, has one child,
// BOB (4). Their groups follow each other directly in the children index:
// entry 1 is JOHN's ANN, entry 2 MARY's BOB. Scrolling JOHN's panel stays
// within his own group and never reaches BOB.
TEST(PersonBrowser, ScrollingStopsAtTheEndOfThePersonsGroup) {
  const std::vector<KeyCode> keyCases[] = {
      {},
      {key::Down},
      {key::Down, key::Down, key::Down},
      {key::PgDn},
      {key::PgDn, key::PgDn},
      {key::Down, key::Up},
      {key::PgDn, key::PgUp},
  };
  for (const auto& keys : keyCases) {
    SCOPED_TRACE(::testing::Message() << keys.size() << " keys, first " << (keys.empty() ? 0 : keys[0]));
    TestProgram t;
    FamilyFixture f(t);
    f.Person("ADAMS", "JOHN", 1850);
    f.Person("BAKER", "MARY", 1852);
    f.Person("ADAMS", "ANN", 1880, 1, 0);
    f.Person("BAKER", "BOB", 1881, 0, 2);
    f.Save();
    // Exactly two entries, so BOB's comes directly after ANN's and a scroll one step too far would
    // show him.
    ASSERT_EQ(t.prog.store.Counts.ChildEntries(), 2);
    for (KeyCode k : keys) t.keys.Press(k);
    ASSERT_TRUE(BrowseUntilKeysRunOut(t, 1));
    // JOHN's group has a single entry, which is both its first and its last, so every key sequence
    // must leave the same page.
    EXPECT_EQ(Cells(t, 10, 37, 42), Layout(37, 42, {{39, "(3) ADAMS, ANN"}, {69, "01/02/1880"}}));
    for (int row = 11; row <= 20; ++row) EXPECT_TRUE(BlankCells(t, row, 37, 42)) << row;
    EXPECT_EQ(t.screen.Beeps(), 0);
  }
}

TEST(PersonBrowser, MarriageOnRow19PutsItsSpouseOnRow20AndNothingBelow) {
  TestProgram t;
  FamilyFixture f(t);
  FatherOf(f, 9);  // children on rows 10 to 18
  int wife = f.Person("BAKER", "MARY");
  f.Marriage(1, static_cast<int16_t>(wife), 1890);
  // LATE is born after the marriage and is filed behind it as the eleventh entry. Nine children
  // and the two rows of the marriage already fill rows 10 to 20, so drawing LATE would run into
  // the divider on row 21.
  f.Person("ADAMS", "LATE", 1895, 1);
  f.Save();
  ASSERT_TRUE(BrowseUntilKeysRunOut(t, 1));
  EXPECT_EQ(ChildOnRow(t, 18), 10);
  EXPECT_EQ(Cells(t, 19, 37, 23), "(1) Marriage 06/07/1890");
  EXPECT_EQ(Cells(t, 20, 45, 18), "to (11) BAKER, MAR");
  EXPECT_EQ(t.screen.CharAt(21, 50), 205);  // the heading's divider is untouched
}

TEST(PersonBrowser, PanelWithoutEntriesIgnoresScrollKeys) {
  TestProgram t;
  FamilyFixture f(t);
  SmallFamily(f);
  f.Save();
  for (KeyCode k : {key::Down, key::PgDn, key::Up, key::PgUp}) t.keys.Press(k);
  ASSERT_TRUE(BrowseUntilKeysRunOut(t, 3));
  for (int row = 10; row <= 20; ++row) EXPECT_TRUE(BlankCells(t, row, 37, 42)) << row;
  EXPECT_EQ(t.screen.Beeps(), 0);
}

TEST(PersonBrowser, TypedNumberIsEchoedAfterItsFirstDigit) {
  TestProgram t;
  FamilyFixture f(t);
  SmallFamily(f);
  f.Save();
  // No Enter follows, so the number is still being typed when the keys run out. It is not looked
  // up, though the file holds only three persons.
  t.keys.Type("12");
  ASSERT_TRUE(BrowseUntilKeysRunOut(t, 3));
  EXPECT_EQ(Cells(t, 23, 41, 4), " 12 ");
  EXPECT_EQ(t.screen.CellAt(23, 42).fg, 14);
}

TEST(PersonBrowser, NumbersOutsideTheFile) {
  TestProgram t;
  FamilyFixture f(t);
  SmallFamily(f);
  f.Save();
  // Below 1 shows person 1.
  ASSERT_TRUE(BrowseUntilKeysRunOut(t, -5));
  EXPECT_EQ(ShownId(t), 1);

  // Beyond the file: the message on an empty page; F then acts on the
  // person shown before (ANN, whose father is 1).
  t.keys.Type("9\r");
  ASSERT_TRUE(BrowseUntilKeysRunOut(t, 3));
  EXPECT_EQ(Cells(t, 10, 15, 21), "Invalid Record of  9 ");
  EXPECT_TRUE(BlankCells(t, 5, 3, 30));
  // The 9 is typed again because each call starts afresh with person 3. F then goes to ANN's
  // father, since the failed lookup did not replace the person the keys act on.
  t.keys.Type("9\rF");
  ASSERT_TRUE(BrowseUntilKeysRunOut(t, 3));
  EXPECT_EQ(ShownId(t), 1);
}

TEST(PersonBrowser, BadChildIndexDataShowsNoStrayEntries) {
  struct Case {
    const char* name;
    int firstChildEntry;  // for person 1
  };
  // With four entries, 30000 lies past the end of the file, and 5 lies past the count although the
  // stray record below makes it readable. Entry 3 exists but belongs to MARY.
  const Case cases[] = {
      {"group beyond the file", 30000},
      {"group beyond the count", 5},
      {"group of another person", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram t;
    FamilyFixture f(t);
    SmallFamily(f);
    f.Save();
    Store& s = t.prog.store;
    ASSERT_EQ(s.Counts.ChildEntries(), 4);  // 1: marriage, child; 2: marriage, child
    // An entry of person 1 after the count must not be listed.
    ChildIndexEntry stray;
    // The stray looks like a proper child entry of person 1, so only the count can keep it off the
    // panel.
    stray.PId1 = 1;
    stray.FileKind = 2;
    stray.RecordNumber = 2;
    WriteRecord(s.files->IXC, 5, stray);
    PersonRecord p;
    ReadPerson(s, 1, p);
    p.SetFirstChild(c.firstChildEntry);
    WritePerson(s, p);
    // Scrolling must not walk from a bad starting entry into entries that do exist.
    for (KeyCode k : {key::Down, key::PgDn, key::Up}) t.keys.Press(k);
    ASSERT_TRUE(BrowseUntilKeysRunOut(t, 1));
    for (int row = 10; row <= 20; ++row) EXPECT_TRUE(BlankCells(t, row, 37, 42)) << row;
  }
}

TEST(PersonBrowser, LongNumbersStayInsideThePanel) {
  TestProgram t;
  FamilyFixture f(t);
  SmallFamily(f);
  f.Save();
  // Let MARY's Id in the marriage entry read as a five-digit number.
  Store& s = t.prog.store;
  PersonRecord mary;
  ReadPerson(s, 2, mary);
  mary.Id = 12345;
  mary.GivenNames = Fit("MARYMARYMARYMARY", 15);
  // The record's place in the file comes from its Id, so this adds a record and leaves record 2 as
  // it was. The marriage entry must then be pointed at the new number as well.
  WritePerson(s, PersonRecord(mary));  // as record 12345
  ChildIndexEntry e;
  ReadChildEntry(s, 1, e);
  ASSERT_EQ(e.FileKind, 1);
  e.PId2 = 12345;
  WriteRecord(s.files->IXC, 1, e);
  ASSERT_TRUE(BrowseUntilKeysRunOut(t, 1));
  // "to (12345) " has 11 characters, "BAKER, " 7 and the given names 15; with the closing blank
  // that makes 34, which fills columns 45 to 78 exactly. The frame in column 79 must survive.
  EXPECT_EQ(Cells(t, 11, 45, 34), "to (12345) BAKER, MARYMARYMARYMAR ");
  EXPECT_EQ(t.screen.CharAt(11, 79), 186);
}

TEST(PersonBrowser, DisplayDataPopupRestoresTheScreenOnEsc) {
  TestProgram t;
  FamilyFixture f(t);
  SmallFamily(f);
  f.Save();
  ASSERT_TRUE(BrowseUntilKeysRunOut(t, 1));
  std::vector<std::string> before = Snapshot(t.screen);

  // With no key after F2 the run ends while the popup is open, so its title can be read and the
  // screen must differ from the snapshot.
  t.keys.Press(key::F2);
  ASSERT_TRUE(BrowseUntilKeysRunOut(t, 1));
  EXPECT_EQ(Cells(t, 9, 32, 12), "DISPLAY DATA");
  EXPECT_NE(FirstDifferentRow(Snapshot(t.screen), before), 0);

  // The second F2 leaves the popup open without a beep. Had it closed the popup, the Esc would
  // have left the browser itself and the run would not have ended for want of keys.
  for (KeyCode k : {key::F2, key::F2, KeyCode('x'), key::Esc}) t.keys.Press(k);
  ASSERT_TRUE(BrowseUntilKeysRunOut(t, 1));
  EXPECT_EQ(FirstDifferentRow(Snapshot(t.screen), before), 0);
  EXPECT_EQ(t.screen.Beeps(), 1);  // the x
  EXPECT_FALSE(t.prog.ui.Saved.held);
}

TEST(PersonBrowser, DisplayDataPopupJumpsToTheBrowserOfTheHomePerson) {
  TestProgram t;
  FamilyFixture f(t);
  SmallFamily(f);
  f.Save();
  // The browser starts with ANN, which makes her the home person. F moves on to her father without
  // changing that, so the jump opens ANN again; the letter works in either case.
  for (KeyCode k : {KeyCode('F'), key::F2, KeyCode('k')}) t.keys.Press(k);
  ASSERT_TRUE(BrowseUntilKeysRunOut(t, 3));
  EXPECT_EQ(ShownId(t), 3);
  EXPECT_FALSE(t.prog.ui.Saved.held);
  // The Esc closes only the browser that the jump opened, and the first one goes on waiting for
  // keys.
  for (KeyCode k : {KeyCode('F'), key::F2, KeyCode('K'), key::Esc}) t.keys.Press(k);
  ASSERT_TRUE(BrowseUntilKeysRunOut(t, 3));
  EXPECT_EQ(ShownId(t), 3);
}

TEST(PersonBrowser, CtrlKJumpsWithTheHomePersonAndComesBackToTheReturnPerson) {
  TestProgram t;
  FamilyFixture f(t);
  SmallFamily(f);
  f.Save();
  // From ANN's father, Ctrl-K opens ANN (the home person).
  for (KeyCode k : {KeyCode('F'), key::CtrlK}) t.keys.Press(k);
  ASSERT_TRUE(BrowseUntilKeysRunOut(t, 3));
  EXPECT_EQ(ShownId(t), 3);
  EXPECT_EQ(t.prog.display.ReturnPerson, 3);

  // The inner browser moves to the mother; Esc shows ANN again, and Esc
  // once more leaves.
  for (KeyCode k : {KeyCode('F'), key::CtrlK, KeyCode('M'), key::Esc}) t.keys.Press(k);
  ASSERT_TRUE(BrowseUntilKeysRunOut(t, 3));
  EXPECT_EQ(ShownId(t), 3);
  EXPECT_EQ(t.prog.ui.HomePerson, 3);
  t.keys.Press(key::Esc);
  EXPECT_FALSE(BrowseUntilKeysRunOut(t, 3));
}

TEST(PersonBrowser, JumpToScreenRunsTheTargetAndHandsBackTheReturnPerson) {
  TestProgram t;
  FamilyFixture f(t);
  SmallFamily(f);
  f.Save();
  // Set by hand because no browser has run yet; the jump opens its target for this person.
  t.prog.ui.HomePerson = 3;
  for (KeyCode k : {KeyCode('F'), key::Esc}) t.keys.Press(k);
  EXPECT_TRUE(JumpToScreen(t.prog, 'K'));
  // The inner browser had moved to the father before Esc, yet the person handed back is the one
  // the jump started with.
  EXPECT_EQ(t.prog.display.ReturnPerson, 3);

  // An unknown letter is refused with a beep and reads no key; the two queued keys were used up by
  // the first jump.
  EXPECT_FALSE(JumpToScreen(t.prog, 'Q'));  // no display screen has that letter
  EXPECT_EQ(t.screen.Beeps(), 1);
  EXPECT_EQ(t.keys.Pending(), 0u);
}

TEST(PersonBrowser, ThousandsOfNestedJumpsComeBackOneByOne) {
  TestProgram t;
  FamilyFixture f(t);
  SmallFamily(f);
  f.Save();
  constexpr int depth = 3000;
  for (int i = 0; i < depth; ++i) t.keys.Press(key::CtrlK);
  for (int i = 0; i < depth; ++i) t.keys.Press(key::Esc);
  // Running out of keys here shows that 3000 Escs undo 3000 jumps and no more. Had one Esc too
  // many reached the outermost browser, it would have returned and the result would be false.
  ASSERT_TRUE(BrowseUntilKeysRunOut(t, 2));
  EXPECT_EQ(ShownId(t), 2);
  // One further Esc, with no jump left to undo, does leave the browser.
  t.keys.Press(key::Esc);
  EXPECT_FALSE(BrowseUntilKeysRunOut(t, 2));
  EXPECT_EQ(t.screen.Beeps(), 0);
}

}  // namespace
}  // namespace kithly
