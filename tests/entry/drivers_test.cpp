#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry/drivers.h"
#include "store/store.h"
#include "tests/support/family_fixture.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

using test::BlankCells;
using test::Cells;
using test::FamilyFixture;
using test::Layout;
using test::RunsOutOfKeys;
using test::TestProgram;

std::string Name8(const std::string& n) { return Fit(n, 8); }
std::string Rec5(const std::string& e) { return Fit(e, 5); }

// The family TEST with eleven persons: 1 DOE JOHN, 2 ROE MARY ANN and nine
// children SMITH CHILD 3 to SMITH CHILD 11.
struct DriverFixture {
  DriverFixture() {
    FamilyFixture fam(t);
    fam.Person("DOE", "JOHN");
    fam.Person("ROE", "MARY ANN");
    for (int id = 3; id <= 11; ++id) fam.Person("SMITH", "CHILD " + std::to_string(id));
    fam.Save();
    t.prog.ui.MenuMode = 17;
  }

  void WriteList(const std::vector<std::string>& names) {
    std::string bytes;
    for (const std::string& n : names) bytes += Name8(n);
    t.dir.Write("TEST.DRI", bytes);
  }
  std::vector<std::string> List() {
    const std::string bytes = t.dir.Read("TEST.DRI");
    std::vector<std::string> names;
    for (size_t off = 0; off + 8 <= bytes.size(); off += 8) names.push_back(bytes.substr(off, 8));
    return names;
  }
  // A driver listed first in the family's list, with its purpose and entries.
  void WriteDriver(const std::string& name, const std::string& purpose, const std::vector<std::string>& entries) {
    WriteList({name});
    std::string bytes = Fit(purpose, 40);
    for (const std::string& e : entries) bytes += Rec5(e);
    t.dir.Write(name + ".DRI", bytes);
  }
  // The driver's entries, record 9 onward.
  std::vector<std::string> Entries(const std::string& name) {
    const std::string bytes = t.dir.Read(name + ".DRI");
    std::vector<std::string> entries;
    for (size_t off = 40; off + 5 <= bytes.size(); off += 5) entries.push_back(bytes.substr(off, 5));
    return entries;
  }

  // Takes the first listed driver and keeps its purpose, then the keys.
  void OpenFirstDriverThen(const std::string& keys) {
    t.keys.Press(key::Enter);  // the name
    t.keys.Press(key::Enter);  // the purpose
    t.keys.Type(keys);
  }
  bool RunsOutOfKeys() {
    return test::RunsOutOfKeys([&] { MakeDriverScreen(t.prog); });
  }
  // The entry number's text on a row, "     1" to "999999".
  std::string NumberOn(int row) { return Cells(t, row, 2, 6); }

  TestProgram t;
};

// ---- the picker ------------------------------------------------------------

struct PickCase {
  const char* what;
  std::vector<std::string> before;
  std::vector<KeyCode> keys;
  std::vector<std::string> after;
  std::string chosen;
  bool enter;  // Enter ended the choice, not Esc
};

class PickDriverChoice : public ::testing::TestWithParam<PickCase> {};

TEST_P(PickDriverChoice, RecordsTheNameAtTheFront) {
  const PickCase& c = GetParam();
  DriverFixture f;
  if (!c.before.empty()) f.WriteList(c.before);
  for (KeyCode k : c.keys) f.t.keys.Press(k);
  EXPECT_EQ(PickDriver(f.t.prog), c.enter);
  std::vector<std::string> after;
  for (const std::string& n : c.after) after.push_back(Name8(n));
  EXPECT_EQ(f.List(), after);
  EXPECT_EQ(f.t.prog.selection.DriverName, Name8(c.chosen));
  EXPECT_EQ(f.t.prog.selection.Purpose, std::string(40, ' '));
  EXPECT_EQ(f.t.keys.Pending(), 0u);
  EXPECT_EQ(f.t.screen.Beeps(), 0);
}

std::vector<KeyCode> Typed(const std::string& text, KeyCode end) {
  std::vector<KeyCode> keys(text.begin(), text.end());
  keys.push_back(end);
  return keys;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PickDriverChoice,
    ::testing::Values(
        PickCase{"thirdNameToTheTop", {"A", "B", "C"}, {key::Down, key::Down, key::Enter}, {"C", "B", "A"}, "C", true},
        PickCase{"firstNameStays", {"A", "B"}, {key::Enter}, {"A", "B"}, "A", true},
        PickCase{"newNameAppendedThenFirst", {"A", "B"}, Typed("new", key::Enter), {"NEW", "B", "A"}, "NEW", true},
        PickCase{"escRecordsANewName", {"A"}, Typed("NEW", key::Esc), {"NEW", "A"}, "NEW", false},
        PickCase{"ctrlEndTakesTheLastName", {"A", "B", "C"}, {key::CtrlEnd, key::Enter}, {"C", "B", "A"}, "C", true},
        PickCase{"upStopsAtTheFirstName", {"A", "B"}, {key::Down, key::Up, key::Up, key::Enter}, {"A", "B"}, "A", true},
        PickCase{"emptyListTakesANewName", {}, Typed("KIN", key::Enter), {"KIN"}, "KIN", true},
        PickCase{"escRecordsABlankName", {"A"}, Typed(" ", key::Esc), {"", "A"}, "", false},
        PickCase{"enterRecordsABlankName", {"A", "B"}, Typed(" ", key::Enter), {"", "B", "A"}, "", true},
        PickCase{"aListedBlankNameComesToTheFront", {"A", ""}, Typed(" ", key::Esc), {"", "A"}, "", false},
        PickCase{"emptyListAndBlankName", {}, {key::Enter}, {""}, "", true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(PickDriver, CtrlEndShowsTheLastNameOnTopAndNothingBelow) {
  DriverFixture f;
  f.WriteList({"A", "B", "C"});
  f.t.keys.Press(key::CtrlEnd);
  EXPECT_TRUE(test::RunsOutOfKeys([&] { PickDriver(f.t.prog); }));
  EXPECT_EQ(Cells(f.t, 8, 35, 8), Name8("C"));
  for (int row = 10; row <= 19; ++row) EXPECT_TRUE(BlankCells(f.t, row, 35, 8)) << row;
}

TEST(PickDriver, ScreenShowsTheBoxesTheListAndTheLegend) {
  DriverFixture f;
  f.WriteList({"A", "B"});
  EXPECT_TRUE(test::RunsOutOfKeys([&] { PickDriver(f.t.prog); }));
  EXPECT_EQ(Cells(f.t, 8, 26, 17), "DRIVER:" + std::string(1, char(186)) + " A       ");
  EXPECT_EQ(Cells(f.t, 10, 35, 8), Name8("B"));
  EXPECT_TRUE(BlankCells(f.t, 11, 35, 8));
  EXPECT_EQ(f.t.screen.CharAt(7, 33), 203);
  EXPECT_EQ(f.t.screen.CharAt(9, 33), 206);
  EXPECT_EQ(f.t.screen.CharAt(9, 44), 185);
  EXPECT_EQ(Cells(f.t, 22, 15, 47), "ENTER, Direction keys or Type a new Driver Name");
  EXPECT_EQ(Cells(f.t, 23, 3, 10), "ESC = Quit");
  struct Spot {
    int row, col, fg, bg;
  };
  const Spot spots[] = {{8, 26, 2, 0},  {8, 35, 15, 4},  {10, 35, 14, 0}, {9, 33, 5, 0},
                        {22, 15, 15, 0}, {22, 20, 14, 0}, {23, 3, 15, 0},  {23, 6, 14, 0}};
  for (const Spot& s : spots) {
    EXPECT_EQ(f.t.screen.CellAt(s.row, s.col).fg, s.fg) << s.row << "," << s.col;
    EXPECT_EQ(f.t.screen.CellAt(s.row, s.col).bg, s.bg) << s.row << "," << s.col;
  }
}

// A name that is refused is edited again: one that is not a file name of
// this folder stays in the field, a family's name is blanked.
struct RefusedCase {
  const char* what;
  std::string typed;
  std::string fieldAfter;
};

class PickDriverRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(PickDriverRefused, BeepsAndEditsAgainRecordingNothing) {
  const RefusedCase& c = GetParam();
  DriverFixture f;
  f.t.dir.Write("KITHLY.NAM", Fit("SMITH", 15));
  f.t.dir.Write("JONES.CNT", "");
  f.t.keys.Type(c.typed + "\r");
  EXPECT_TRUE(test::RunsOutOfKeys([&] { PickDriver(f.t.prog); }));
  EXPECT_EQ(f.t.screen.Beeps(), 1);
  EXPECT_EQ(Cells(f.t, 8, 35, 8), Name8(c.fieldAfter));
  EXPECT_EQ(f.t.dir.Read("TEST.DRI"), "");
}

INSTANTIATE_TEST_SUITE_P(Names, PickDriverRefused,
                         ::testing::Values(RefusedCase{"slash", "A/B", "A/B"}, RefusedCase{"dotDot", "../X", "../X"},
                                           RefusedCase{"innerBlank", "A B", "A B"},
                                           RefusedCase{"theFamily", "TEST", ""},
                                           RefusedCase{"aListedFamily", "smith", ""},
                                           RefusedCase{"aFamilyInTheFolder", "JONES", ""}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(PickDriver, RefusedNameThenAGoodOneTakesTheGoodOne) {
  DriverFixture f;
  f.t.keys.Type("TEST\rKIN\r");
  PickDriver(f.t.prog);
  EXPECT_EQ(f.t.screen.Beeps(), 1);
  EXPECT_EQ(f.List(), std::vector<std::string>{Name8("KIN")});
  EXPECT_EQ(f.t.prog.selection.DriverName, Name8("KIN"));
}

// ---- files that are not plain files ------------------------------------------

// What the folder holds under a driver file's name instead of a plain file.
struct OddCase {
  const char* what;
  FileKind kind;
  std::string text;  // how the message names it
};

void MakeOdd(TestProgram& t, const std::string& name, FileKind kind) {
  MemoryFileSystem& fs = t.dir.Memory();
  if (kind == FileKind::Link) {
    t.dir.Write("ELSE.TXT", "kept");
    fs.MakeLink(name, "ELSE.TXT");
  } else if (kind == FileKind::Folder) {
    fs.MakeFolder(name);
  } else {
    fs.MakeNode(name, kind);
  }
}

class OddDriverFile : public ::testing::TestWithParam<OddCase> {};

// The driver screen tells of it as the family picker does and goes back to
// the menu; it neither opens it nor ends the program.
TEST_P(OddDriverFile, IsToldOfOnTheDriverScreenAndLeftAlone) {
  const OddCase& c = GetParam();
  DriverFixture shown;
  shown.WriteList({"KIN"});
  MakeOdd(shown.t, "KIN.DRI", c.kind);
  shown.t.keys.Press(key::Enter);  // KIN
  EXPECT_TRUE(shown.RunsOutOfKeys());  // at the message
  const std::string message = "KIN.DRI is " + c.text + " - KITHLY opens only plain files";
  EXPECT_EQ(shown.t.Row(22).substr(2, message.size() + 1), message + " ");

  DriverFixture f;
  f.WriteList({"KIN"});
  MakeOdd(f.t, "KIN.DRI", c.kind);
  f.t.keys.Press(key::Enter);
  f.t.keys.Press('x');  // the message's key
  MakeDriverScreen(f.t.prog);
  EXPECT_EQ(f.t.keys.Pending(), 0u);
  EXPECT_EQ(f.t.terminator.terminations, 0);
  FileKind kind = FileKind::Missing;
  ASSERT_EQ(f.t.dir.Files().KindOf("KIN.DRI", kind), 0);
  EXPECT_EQ(kind, c.kind);
  EXPECT_EQ(f.t.dir.Read("ELSE.TXT"), c.kind == FileKind::Link ? "kept" : "");
}

// The family's driver list is not read either.
TEST_P(OddDriverFile, AsTheDriverListIsToldOfAndNoNameIsTaken) {
  const OddCase& c = GetParam();
  DriverFixture f;
  MakeOdd(f.t, "TEST.DRI", c.kind);
  f.t.keys.Press('x');  // the message's key
  EXPECT_FALSE(PickDriver(f.t.prog));
  EXPECT_EQ(f.t.keys.Pending(), 0u);
  EXPECT_EQ(f.t.prog.selection.DriverName, std::string(8, ' '));
  EXPECT_EQ(f.t.terminator.terminations, 0);
  FileKind kind = FileKind::Missing;
  ASSERT_EQ(f.t.dir.Files().KindOf("TEST.DRI", kind), 0);
  EXPECT_EQ(kind, c.kind);
}

INSTANTIATE_TEST_SUITE_P(Kinds, OddDriverFile,
                         ::testing::Values(OddCase{"link", FileKind::Link, "a symbolic link"},
                                           OddCase{"folder", FileKind::Folder, "a folder"},
                                           OddCase{"fifo", FileKind::Fifo, "a FIFO"},
                                           OddCase{"device", FileKind::Device, "a device"}),
                         [](const auto& info) { return std::string(info.param.what); });

// ---- the driver screen ---------------------------------------------------------

TEST(MakeDriver, NewDriverHoldsItsPurposeAndOneBlankEntry) {
  DriverFixture f;
  f.t.keys.Type("kin\rFamily of John\r");
  f.t.keys.Press(key::Esc);
  MakeDriverScreen(f.t.prog);
  // The purpose's 40 characters in records 1 to 8, then a blank entry 1.
  EXPECT_EQ(f.t.dir.Read("KIN.DRI"), "Family of John" + std::string(26, ' ') + std::string(5, ' '));
  EXPECT_EQ(f.List(), std::vector<std::string>{Name8("KIN")});
  EXPECT_EQ(f.t.prog.selection.Purpose, Fit("Family of John", 40));
  EXPECT_EQ(f.t.keys.Pending(), 0u);
}

TEST(MakeDriver, EscInThePickerAfterANewNameCreatesNoDriverFile) {
  DriverFixture f;
  f.t.keys.Type("NEW");
  f.t.keys.Press(key::Esc);
  MakeDriverScreen(f.t.prog);
  EXPECT_EQ(f.List(), std::vector<std::string>{Name8("NEW")});
  EXPECT_FALSE(f.t.dir.Exists("NEW.DRI"));

  DriverFixture g;  // Enter on a blank name returns as well
  g.t.keys.Press(key::Enter);
  MakeDriverScreen(g.t.prog);
  EXPECT_EQ(g.t.keys.Pending(), 0u);
  EXPECT_FALSE(g.t.dir.Exists(".DRI"));
}

TEST(MakeDriver, ExistingDriverShowsItsPurposeAndKeepsIt) {
  DriverFixture f;
  f.WriteDriver("KIN", "THE DOES", {"1", "2"});
  f.OpenFirstDriverThen("");
  f.t.keys.Press(key::Esc);
  MakeDriverScreen(f.t.prog);
  EXPECT_EQ(f.t.dir.Read("KIN.DRI"), Fit("THE DOES", 40) + "1    2    ");
  EXPECT_EQ(Cells(f.t, 5, 30, 40), Fit("THE DOES", 40));
}

TEST(MakeDriver, ShortFileGetsItsWholePurposeBeforeTheFirstEntry) {
  DriverFixture f;
  f.WriteList({"KIN"});
  f.t.dir.Write("KIN.DRI", "ABCDEFGHIJKL");  // two records and two bytes
  f.OpenFirstDriverThen("");
  f.t.keys.Press(key::Esc);
  MakeDriverScreen(f.t.prog);
  EXPECT_EQ(f.t.dir.Read("KIN.DRI"), "ABCDEFGHIJ" + std::string(30, ' ') + std::string(5, ' '));
  EXPECT_EQ(f.NumberOn(7), "     1");
}

TEST(MakeDriver, ScreenShowsTheHeadingTheEntriesAndTheLegend) {
  DriverFixture f;
  f.WriteDriver("KIN", "THE DOES", {"1", "P", "abc", "2", "99"});
  f.OpenFirstDriverThen("");
  EXPECT_TRUE(f.RunsOutOfKeys());  // editing entry 1
  const test::TestProgram& t = f.t;
  EXPECT_EQ(Cells(t, 2, 45, 16), " Q - Make Driver");
  EXPECT_EQ(Cells(t, 4, 5, 33), Layout(5, 33, {{5, "Driver:"}, {30, "Purpose:"}}));
  EXPECT_EQ(Cells(t, 5, 5, 33), Layout(5, 33, {{5, "KIN"}, {30, "THE DOES"}}));
  EXPECT_EQ(t.screen.CharAt(6, 1), 204);
  const std::string rows[] = {
      Layout(2, 77, {{2, "     1) "}, {10, "1    "}, {18, "DOE, JOHN"}}),
      Layout(2, 77, {{2, "     2) "}, {10, "P"}}),
      Layout(2, 77, {{2, "     3) "}, {10, "abc"}}),
      Layout(2, 77, {{2, "     4) "}, {10, "2    "}, {18, "ROE, MARY ANN"}}),
      Layout(2, 77, {{2, "     5) "}, {10, "99"}}),
  };
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Cells(t, 7 + i, 2, 77), rows[i]) << "row " << 7 + i;
  for (int row = 12; row <= 20; ++row) EXPECT_TRUE(BlankCells(t, row, 2, 77)) << row;
  EXPECT_EQ(Cells(t, 22, 8, 56), "Direction Keys, P = NEW Page, E = END of file, Id Number");
  EXPECT_EQ(Cells(t, 23, 3, 70), "ESC = Quit    CTL HOME = START of Driver    CTL END = END of Driver   ");
  struct Spot {
    int row, col, fg;
  };
  const Spot spots[] = {{4, 5, 14},   {4, 30, 14},  {5, 5, 2},    {5, 30, 2},    {8, 2, 14},   {8, 10, 2},
                        {10, 18, 14}, {22, 8, 15},  {22, 24, 15}, {22, 25, 14},  {22, 38, 15}, {22, 39, 14},
                        {22, 55, 15}, {23, 3, 15},  {23, 6, 14},  {23, 17, 15},  {23, 25, 14}, {23, 47, 15},
                        {23, 54, 14}};
  for (const Spot& s : spots) EXPECT_EQ(t.screen.CellAt(s.row, s.col).fg, s.fg) << s.row << "," << s.col;
  EXPECT_EQ(t.screen.CursorRow(), 7);
  EXPECT_EQ(t.screen.CursorCol(), 10);
}

// ---- editing the entries ---------------------------------------------------

struct TypedCase {
  const char* what;
  std::string typed;
  std::string stored;  // entry 1 afterwards
  int beeps;
  std::string name;  // shown from column 18
};

class TypedEntry : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedEntry, IsStoredOrRefused) {
  const TypedCase& c = GetParam();
  DriverFixture f;
  f.WriteDriver("KIN", "", {"3"});
  f.OpenFirstDriverThen(c.typed);
  f.t.keys.Press(key::Esc);
  f.t.keys.Press(key::Esc);  // after a refusal, leaves the stored entry
  MakeDriverScreen(f.t.prog);
  EXPECT_EQ(f.Entries("KIN"), std::vector<std::string>{Rec5(c.stored)});
  EXPECT_EQ(f.t.screen.Beeps(), c.beeps);
  EXPECT_EQ(Cells(f.t, 7, 10, 40), Layout(10, 40, {{10, Rec5(c.stored)}, {18, c.name}}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypedEntry,
    ::testing::Values(TypedCase{"aPerson", "11", "11", 0, "SMITH, CHILD 11"},
                      TypedCase{"abovePersonCount", "12", "3", 1, "SMITH, CHILD 3"},
                      TypedCase{"negative", "-2", "3", 1, "SMITH, CHILD 3"},
                      TypedCase{"newPage", "p", "P", 0, ""}, TypedCase{"end", "e", "E", 0, ""},
                      TypedCase{"text", "ab", "AB", 0, ""}, TypedCase{"zero", "0", "0", 0, ""},
                      TypedCase{"blanks", " ", "", 0, ""}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(MakeDriver, StoredEntryOutsideTheFamilyIsPassedUnchanged) {
  for (KeyCode k : {key::Enter, key::Down, key::PgDn}) {
    DriverFixture f;
    f.WriteDriver("KIN", "", {"99", "1"});
    f.OpenFirstDriverThen("");
    f.t.keys.Press(k);
    f.t.keys.Press(key::Esc);
    MakeDriverScreen(f.t.prog);
    EXPECT_EQ(f.Entries("KIN"), (std::vector<std::string>{Rec5("99"), Rec5("1")})) << k;
    EXPECT_EQ(f.t.screen.Beeps(), 0) << k;
    EXPECT_EQ(f.t.keys.Pending(), 0u) << k;
  }
}

TEST(MakeDriver, DownOnTheLastEntryAppendsABlankEntry) {
  DriverFixture f;
  f.WriteDriver("KIN", "", {"1", "2"});
  f.OpenFirstDriverThen("");
  f.t.keys.Press(key::Down);
  f.t.keys.Press(key::Down);  // entry 3 is new
  f.t.keys.Type("p");
  f.t.keys.Press(key::Esc);
  MakeDriverScreen(f.t.prog);
  EXPECT_EQ(f.Entries("KIN"), (std::vector<std::string>{Rec5("1"), Rec5("2"), Rec5("P")}));
  EXPECT_EQ(f.NumberOn(9), "     3");
  EXPECT_EQ(f.t.dir.Read("KIN.DRI").size(), 55u);
}

// Scrolling a driver of 30 entries: which entries rows 7 and 20 show, and
// where the entry being edited stands.
struct ScrollCase {
  const char* what;
  std::vector<KeyCode> keys;
  std::string top, bottom;  // the entry numbers on rows 7 and 20
  int cursorRow;
};

class DriverScroll : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(DriverScroll, ShowsTheEntriesFromTheNewTop) {
  const ScrollCase& c = GetParam();
  DriverFixture f;
  std::vector<std::string> entries;
  for (int i = 1; i <= 30; ++i) entries.push_back(std::to_string(100 + i));
  f.WriteDriver("KIN", "", entries);
  f.OpenFirstDriverThen("");
  for (KeyCode k : c.keys) f.t.keys.Press(k);
  EXPECT_TRUE(f.RunsOutOfKeys());
  EXPECT_EQ(f.NumberOn(7), c.top);
  EXPECT_EQ(f.NumberOn(20), c.bottom);
  EXPECT_EQ(f.t.screen.CursorRow(), c.cursorRow);
  EXPECT_EQ(f.Entries("KIN").size(), 30u);
}

std::vector<KeyCode> Repeat(KeyCode k, int n) { return std::vector<KeyCode>(static_cast<size_t>(n), k); }

INSTANTIATE_TEST_SUITE_P(
    Cases, DriverScroll,
    ::testing::Values(ScrollCase{"atStart", {}, "     1", "    14", 7},
                      ScrollCase{"pgDn", {key::PgDn}, "    14", "    27", 7},
                      ScrollCase{"pgDnTwice", {key::PgDn, key::PgDn}, "    27", "      ", 7},
                      ScrollCase{"pgDnStopsAtTheLast", {key::PgDn, key::PgDn, key::PgDn}, "    30", "      ", 7},
                      ScrollCase{"pgDnThenPgUp", {key::PgDn, key::Enter, key::PgUp}, "     2", "    15", 7},
                      ScrollCase{"pgUpStopsAtTheFirst", {key::PgDn, key::PgUp, key::PgUp}, "     1", "    14", 7},
                      ScrollCase{"ctrlEnd", {key::CtrlEnd}, "    30", "      ", 7},
                      ScrollCase{"ctrlHome", {key::PgDn, key::CtrlHome}, "     1", "    14", 7},
                      ScrollCase{"downToRowTwenty", Repeat(key::Down, 13), "     1", "    14", 20},
                      ScrollCase{"downPastRowTwenty", Repeat(key::Down, 15), "     3", "    16", 20},
                      ScrollCase{"upOnRowSeven", {key::PgDn, key::Up}, "    13", "    26", 7},
                      ScrollCase{"upFromRowEight", {key::Down, key::Up, key::Up}, "     1", "    14", 7}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(MakeDriver, DownAfterCtrlEndAppendsAndMovesToRowEight) {
  DriverFixture f;
  f.WriteDriver("KIN", "", std::vector<std::string>(20, "1"));
  f.OpenFirstDriverThen("");
  f.t.keys.Press(key::CtrlEnd);
  f.t.keys.Press(key::Down);
  EXPECT_TRUE(f.RunsOutOfKeys());
  EXPECT_EQ(f.NumberOn(7), "    20");
  EXPECT_EQ(f.NumberOn(8), "    21");
  EXPECT_EQ(f.t.screen.CursorRow(), 8);
  EXPECT_EQ(f.Entries("KIN").size(), 21u);
}

}  // namespace
}  // namespace kithly
