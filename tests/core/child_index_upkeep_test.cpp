/*
 * Runs code that depends on the children index while that index lags behind the records, and
 * checks whether the index is rebuilt before it is used. NewChild builds the lagging state,
 * Readers pairs each reader with a text that shows the new data was seen, and the tests compare
 * TEST.IXC with bytes encoded from the fixture's own entries. Whether the index counts as current
 * is kept both in the store's Sort record and in TEST.SRT, so both are checked. The last tests
 * cover what a rebuild leaves on the screen.
 */
#include "core/child_index_upkeep.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/lists.h"
#include "entry/marriage_entry.h"
#include "entry/person_entry.h"
#include "print/child_index_listing.h"
#include "print/family_group_sheets.h"
#include "print/family_tree_print.h"
#include "print/reports.h"
#include "store/store.h"
#include "tests/support/family_fixture.h"

namespace kithly {
namespace {

using test::FamilyFixture;
using test::Int16At;
using test::TestProgram;

// JOHN ADAMS (1) and MARY BAKER (2), with both indexes current; their
// daughter ANN (3) and their marriage are then entered on the entry screens
// as a user would, which marks the children index out of date.
struct NewChild {
  // The order matters: Save puts only the two parents on disk, the entry screens then add ANN and
  // the marriage, and the fixture gets the same family last, without another Save. The disk thus
  // keeps the old index while the fixture can already work out the new one.
  NewChild() {
    f.Person("ADAMS", "JOHN", 1850);
    f.Person("BAKER", "MARY", 1855);
    f.Rec(1).Sex = "M";
    f.Rec(2).Sex = "F";
    f.Save();
    t.prog.shell.IndexedPersonCount = 2;

    t.keys.Type("ADAMS\rANN\rF");  // Sex takes one letter and moves on
    t.keys.Press(key::Tab);        // Code
    t.keys.Press(key::Tab);        // Status
    t.keys.Type("1\r2\r01/02/1880\r");
    t.keys.Press(key::Esc);  // finishes the person
    t.keys.Press(key::Esc);  // leaves the command prompt
    PersonEntryScreen(t.prog, RecordStart::Add());
    t.keys.Type("1\r2\r06/07/1879\r");
    t.keys.Press(key::Esc);
    t.keys.Press(key::Esc);
    MarriageEntryScreen(t.prog, RecordStart::Add());

    // The same family as the index should file it.
    f.Person("ADAMS", "ANN", 1880, 1, 2);
    f.Marriage(1, 2, 1879);
  }

  // The children index as a rebuild makes it.
  std::string RebuiltIndex() const {
    // Joins the encoded entries with no header or separator, so the result can be compared with
    // the whole index file.
    std::string bytes;
    for (const ChildIndexEntry& e : f.ChildEntries()) {
      const auto b = Encode(e);
      bytes.append(b.begin(), b.end());
    }
    return bytes;
  }
  int FlagOnDisk() const { return Int16At(t.dir.Read("TEST.SRT"), 0); }

  TestProgram t;
  // Declared after t because members are initialised in declaration order and the fixture is built
  // on t.
  FamilyFixture f{t};
};

std::string ScreenText(const TestProgram& t) {
  std::string text;
  for (int r = 1; r <= Screen::Rows; ++r) text += t.Row(r) + "\n";
  return text;
}

// One reader of the children index: what it is run with, and a text that
// shows the new child or the new marriage where the reader shows them.
struct Reader {
  const char* name;
  std::function<void(TestProgram&)> run;
  bool printed;  // the text is looked for in the printed bytes, else on the screen
  std::string shows;
};

void Screens(TestProgram& t, char letter) {
  // The display screens keep asking for keys, so running out of them is the expected end and
  // leaves the last screen in place to be read.
  test::RunsOutOfKeys([&] { RunDisplayScreens(t.prog, letter, 1); });
}
void Report(TestProgram& t, char letter, SortOrder sort) {
  t.prog.selection.ReportLetter = letter;
  t.prog.selection.SortKey = sort;
  PrintReport(t.prog);
}

const std::vector<Reader>& Readers() {
  static const std::vector<Reader> readers = {
      {"browser panel", [](TestProgram& t) { Screens(t, 'K'); }, false, "(3) ADAMS, ANN"},
      {"four-generation screen", [](TestProgram& t) { Screens(t, 'M'); }, false, "(3) ADAMS, ANN"},
      {"one-generation screen", [](TestProgram& t) { Screens(t, 'N'); }, false, "(3) ADAMS, ANN"},
      {"marriage list", [](TestProgram& t) { test::RunsOutOfKeys([&] { MarriageList(t.prog); }); }, false,
       "BAKER"},
      {"four-generation sheet", [](TestProgram& t) { PrintFamilyGroup4(t.prog, 1); }, true, "(3) ADAMS, ANN"},
      {"one-generation sheet", [](TestProgram& t) { PrintFamilyGroup1(t.prog, 1); }, true, "(3) ADAMS, ANN"},
      {"printed tree", [](TestProgram& t) { PrintFamilyTree(t.prog, 3); }, true, "Mar: 06/07/1879"},
      {"tree printed from its screen",
       [](TestProgram& t) {
         t.keys.Type("P");
         test::RunsOutOfKeys([&] { RunDisplayScreens(t.prog, 'L', 3); });
       },
       true, "Mar: 06/07/1879"},
      {"report S", [](TestProgram& t) { Report(t, 'S', SortOrder::Id); }, true, "Name: ADAMS, ANN"},
      {"report V", [](TestProgram& t) { Report(t, 'V', SortOrder::Id); }, true, "Child: (3) ADAMS, ANN"},
      {"report Y by surname", [](TestProgram& t) { Report(t, 'Y', SortOrder::Surname); }, true, "BAKER"},
      {"index listing", [](TestProgram& t) { PrintChildIndexListing(t.prog); }, true,
       "       2       1    1880       1       2       2       3       2"},
  };
  return readers;
}

TEST(ChildIndexReaders, EachShowsANewChildAndMarriageWithoutARebuildByHand) {
  for (const Reader& r : Readers()) {
    SCOPED_TRACE(r.name);
    // Each reader gets a fresh family, because the first one to run rebuilds the index and would
    // hide a later one that does not.
    NewChild c;
    ASSERT_EQ(c.FlagOnDisk(), 0);
    ASSERT_EQ(c.t.prog.store.Sort.ChildIndexCurrent, 0);
    r.run(c.t);
    const std::string seen = r.printed ? c.t.printer.Bytes() : ScreenText(c.t);
    EXPECT_NE(seen.find(r.shows), std::string::npos) << seen;
    // The reader's own screen is back once the index is rebuilt.
    EXPECT_EQ(ScreenText(c.t).find("Making Children Index"), std::string::npos);
    EXPECT_EQ(c.t.dir.Read("TEST.IXC"), c.RebuiltIndex());
    // Four entries: the marriage and ANN are filed once under JOHN and once under MARY.
    EXPECT_EQ(Int16At(c.t.dir.Read("TEST.CNT"), 2), 4);  // ChildIndexCount
    EXPECT_EQ(c.FlagOnDisk(), 1);
    EXPECT_EQ(c.t.prog.store.Sort.ChildIndexCurrent, 1);
  }
}

TEST(ChildIndexReaders, EachLeavesAnIndexMarkedCurrentAsItIs) {
  for (const Reader& r : Readers()) {
    SCOPED_TRACE(r.name);
    NewChild c;
    // The index is called current although it lacks ANN and the marriage. Unchanged bytes
    // afterwards show that the readers go by the flag and do not compare the index with the
    // records.
    c.t.prog.store.Sort.ChildIndexCurrent = 1;
    WriteSort(c.t.prog.store);
    const std::string before = c.t.dir.Read("TEST.IXC");
    r.run(c.t);
    EXPECT_EQ(c.t.dir.Read("TEST.IXC"), before);
  }
}

TEST(ChildIndexReaders, ReportsThatDoNotReadTheIndexLeaveItOutOfDate) {
  const struct {
    char letter;
    SortOrder sort;
  } cases[] = {{'P', SortOrder::Id}, {'Q', SortOrder::Surname}, {'U', SortOrder::Id},
               {'W', SortOrder::Surname}, {'Y', SortOrder::Id}};
  // Report Y is sorted by Id here, while Readers has it by surname: the sort order decides whether
  // it uses the index.
  for (const auto& k : cases) {
    SCOPED_TRACE(k.letter);
    NewChild c;
    const std::string before = c.t.dir.Read("TEST.IXC");
    Report(c.t, k.letter, k.sort);
    EXPECT_EQ(c.t.dir.Read("TEST.IXC"), before);
    EXPECT_EQ(c.FlagOnDisk(), 0);
    EXPECT_EQ(c.t.prog.store.Sort.ChildIndexCurrent, 0);
  }
}

TEST(UseCurrentChildIndex, GivesTheReaderItsScreenWindowAndColoursBack) {
  NewChild c;
  Ui& ui = c.t.prog.ui;
  c.t.screen.SetColours(14, 1);
  c.t.screen.Write(5, 6, "THE READER'S OWN SCREEN");
  // The current colours now differ from those of the text just written, so restoring the cells
  // cannot pass for restoring the colours, or the reverse.
  c.t.screen.SetColours(3, 2);
  ui.ScreenWindow = {7, 9, 11, 13};
  const std::string screen = ScreenText(c.t);
  const Cell cell = c.t.screen.CellAt(5, 6);
  UseCurrentChildIndex(c.t.prog);
  EXPECT_EQ(c.t.dir.Read("TEST.IXC"), c.RebuiltIndex());
  EXPECT_EQ(ScreenText(c.t), screen);
  EXPECT_EQ(c.t.screen.CellAt(5, 6), cell);
  EXPECT_EQ(c.t.screen.Foreground(), 3);
  EXPECT_EQ(c.t.screen.Background(), 2);
  EXPECT_EQ(ui.ScreenWindow.Top, 7);
  EXPECT_EQ(ui.ScreenWindow.Right, 13);
}

TEST(RebuildOutOfDateChildIndex, ShowsTheProgressBoxAndLeavesIt) {
  NewChild c;
  RebuildOutOfDateChildIndex(c.t.prog);
  // Columns 9 to 34 of row 5; unlike UseCurrentChildIndex, this call does not put the earlier
  // screen back.
  EXPECT_EQ(c.t.Row(5).substr(8, 26), " Making Children Index  #2");
  EXPECT_EQ(c.t.dir.Read("TEST.IXC"), c.RebuiltIndex());
  EXPECT_EQ(c.FlagOnDisk(), 1);
}

}  // namespace
}  // namespace kithly
