#include "print/family_tree_print.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "store/store.h"
#include "tests/support/family_fixture.h"
#include "tests/support/printed_lines.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

using test::FamilyFixture;
using test::PrintedLines;
using test::TestProgram;

// A line of a box: 79 columns, "!" at the columns named, text from col.
std::string Box(std::initializer_list<int> bangs, int col = 0, const std::string& text = "") {
  std::string line(79, ' ');
  for (int c : bangs) line[static_cast<size_t>(c - 1)] = '!';
  if (col > 0) line.replace(static_cast<size_t>(col - 1), text.size(), text);
  return line;
}

// The "!" columns of each slot's box.
const std::initializer_list<int> kEdge = {61};                 // slots 8 and 15
const std::initializer_list<int> kOuter = {41, 61};            // slots 4, 9, 14 and 7
const std::initializer_list<int> kInner = {21, 41, 61};        // slots 2, 10, 5, 11, 12, 6, 13 and 3
const std::initializer_list<int> kMiddle = {1, 21, 41, 61};    // slot 1

std::vector<std::string> Heading(const std::string& familyTitle15, const std::string& treeOf) {
  return {
      "KITHLY from Brackenhill Software" + std::string(10, ' ') + familyTitle15 + " Family",
      "",
      std::string(14, ' ') + "Date: 12-20-2026" + std::string(12, ' ') + "Time: 10:30:00",
      "",
      std::string(14, ' ') + "Family Tree of " + treeOf,
      "",
  };
}

std::vector<std::string> Printed(TestProgram& t, int root) {
  PrintFamilyTree(t.prog, root);
  return PrintedLines(t.printer.Bytes());
}

// The lines of the boxes from the one of slot `first` on, until the box
// of slot `last` begins.
std::vector<std::string> LinesBetween(const std::vector<std::string>& lines, const std::string& first,
                                      const std::string& last) {
  std::vector<std::string> out;
  bool in = false;
  for (const std::string& l : lines) {
    if (l == last) break;
    if (l == first) in = true;
    if (in) out.push_back(l);
  }
  return out;
}

// The box of slot 1.
std::vector<std::string> RootBox(const std::vector<std::string>& lines) {
  return LinesBetween(lines, Box(kMiddle, 2, " 1 ---------------"), Box(kInner, 62, " 12 --------------"));
}

TEST(PrintedFamilyTree, APersonWithoutParents) {
  TestProgram t;
  FamilyFixture f(t);
  f.Person("ADAMS", "JOHN", 1850);
  f.Rec(1).BirthCity = Fit("YORK", 10);
  f.Rec(1).BirthState = Fit("KENT", 10);
  f.Save();
  t.prog.ui.FamilyTitle = Fit("SMITH CLAN", 15);
  std::vector<std::string> expected = Heading("SMITH CLAN     ", "(1) ADAMS, JOHN");
  const std::vector<std::string> boxes = {
      Box(kEdge, 62, " 8 ---------------"),
      Box(kOuter, 42, " 4 ---------------"),
      Box(kOuter, 62, " 9 ---------------"),
      Box(kInner, 22, " 2 ---------------"),
      Box(kInner, 62, " 10 --------------"),
      Box(kInner, 42, " 5 ---------------"),
      Box(kInner, 62, " 11 --------------"),
      Box(kMiddle, 2, " 1 ---------------"),
      Box(kMiddle, 2, "(1) ADAMS, JOHN"),
      Box(kMiddle, 2, "Birth: 01/02/1850"),
      Box(kMiddle, 2, " City: YORK"),
      Box(kMiddle, 2, "State: KENT"),
      Box(kInner, 62, " 12 --------------"),
      Box(kInner, 42, " 6 ---------------"),
      Box(kInner, 62, " 13 --------------"),
      Box(kInner, 22, " 3 ---------------"),
      Box(kOuter, 62, " 14 --------------"),
      Box(kOuter, 42, " 7 ---------------"),
      Box(kEdge, 62, " 15 --------------"),
      "\x0c",
  };
  expected.insert(expected.end(), boxes.begin(), boxes.end());
  EXPECT_EQ(Printed(t, 1), expected);
  // Spelled out once: the box of slot 8 reaches the last of the 79 columns.
  EXPECT_EQ(boxes[0], std::string(60, ' ') + "! 8 ---------------");
  EXPECT_EQ(boxes[9], "!Birth: 01/02/1850  !                   !                   !" + std::string(18, ' '));
  EXPECT_EQ(t.printer.Jobs(), 1);
}

// ANN (1) is the child of JOHN ADAMS (2) and MARY BAKER (3), who married in
// 1879 and divorced in a year not known; JOHN married JANE COOPER (4) in
// 1895 and divorced her in 1899. JOHN died in 1920 and was buried; MARY's
// death record holds a burial but no death year.
void DivorcedParents(FamilyFixture& f) {
  f.Person("ADAMS", "ANN", 1880, 2, 3);
  f.Person("ADAMS", "JOHN", 1850, 0, 0, 1920);
  f.Person("BAKER", "MARY", 1855);
  f.Person("COOPER", "JANE", 1860);
  DeathRecord& johnsDeath = f.deaths[0];
  johnsDeath.BurialMonth = 5;
  johnsDeath.BurialDay = 6;
  johnsDeath.BurialYear = 1920;
  johnsDeath.BurialCity = Fit("YORK", 10);
  johnsDeath.BurialState = Fit("KENT", 10);
  DeathRecord burialOnly;
  burialOnly.PersonId = 3;
  burialOnly.BurialMonth = 7;
  burialOnly.BurialDay = 8;
  burialOnly.BurialYear = 1930;
  burialOnly.DeathCity = Fit("LEEDS", 10);
  f.deaths.push_back(burialOnly);
  f.Rec(3).DeathRecordNumber = 2;
  f.Divorce(f.Marriage(2, 3, 1879), 0);
  f.Divorce(f.Marriage(2, 4, 1895), 1899);
}

TEST(PrintedFamilyTree, MarriagesDivorcesDeathAndBurial) {
  TestProgram t;
  FamilyFixture f(t);
  DivorcedParents(f);
  f.Save();
  const std::vector<std::string> lines = Printed(t, 1);
  EXPECT_EQ(lines[4], std::string(14, ' ') + "Family Tree of (1) ADAMS, ANN");
  // The divorce of year 0 prints nothing; the entries come in index order.
  EXPECT_EQ(LinesBetween(lines, Box(kInner, 22, " 2 ---------------"), Box(kInner, 62, " 10 --------------")),
            (std::vector<std::string>{
                Box(kInner, 22, " 2 ---------------"),
                Box(kInner, 22, "(2) ADAMS, JOHN"),
                Box(kInner, 22, "Birth: 01/02/1850"),
                Box(kInner, 22, " City:"),
                Box(kInner, 22, "State:"),
                Box(kInner, 22, "  Mar: 06/07/1879"),
                Box(kInner, 22, "  Mar: 06/07/1895"),
                Box(kInner, 22, "  Div: 08/09/1899"),
                Box(kInner, 22, "Death: 03/04/1920"),
                Box(kInner, 22, " City: DOVER"),
                Box(kInner, 22, "State:"),
                Box(kInner, 22, "  Bur: 05/06/1920"),
                Box(kInner, 22, " City: YORK"),
                Box(kInner, 22, "State: KENT"),
            }));
  // A death year of 0: no death or burial lines, whatever else is recorded.
  EXPECT_EQ(LinesBetween(lines, Box(kInner, 22, " 3 ---------------"), Box(kOuter, 62, " 14 --------------")),
            (std::vector<std::string>{
                Box(kInner, 22, " 3 ---------------"),
                Box(kInner, 22, "(3) BAKER, MARY"),
                Box(kInner, 22, "Birth: 01/02/1855"),
                Box(kInner, 22, " City:"),
                Box(kInner, 22, "State:"),
                Box(kInner, 22, "  Mar: 06/07/1879"),
            }));
  // The child's own entries are none: her box is the five lines.
  EXPECT_EQ(RootBox(lines).size(), 5u);
}

TEST(PrintedFamilyTree, AnUnknownBurialDateStillHasItsLine) {
  TestProgram t;
  FamilyFixture f(t);
  f.Person("ADAMS", "JOHN", 1850, 0, 0, 1920);
  f.Save();
  const std::vector<std::string> lines = Printed(t, 1);
  const std::vector<std::string> box = RootBox(lines);
  ASSERT_EQ(box.size(), 11u);
  EXPECT_EQ(box[8], Box(kMiddle, 2, "  Bur:   /  /    "));
}

TEST(PrintedFamilyTree, NamesAreCutAtEighteenInTheirBoxes) {
  TestProgram t;
  FamilyFixture f(t);
  f.Person("WORTHINGTONSMYTH", "ALEXANDER", 1900, 2);
  f.Person("ADAMS", "JOHN", 1870, 3);
  f.Person("ADAMS", "OLD", 1840, 4);
  f.Person("WORTHINGTONSMYTH", "ALEXANDER", 1810);
  f.Rec(4).BirthCity = Fit("WHITEHAVEN", 10);
  f.Save();
  const std::vector<std::string> lines = Printed(t, 1);
  // The heading names the person whole (the surname is cut to its 15
  // stored characters).
  EXPECT_EQ(lines[4], std::string(14, ' ') + "Family Tree of (1) WORTHINGTONSMYT, ALEXANDER");
  EXPECT_EQ(LinesBetween(lines, Box(kEdge, 62, " 8 ---------------"), Box(kOuter, 42, " 4 ---------------")),
            (std::vector<std::string>{
                std::string(60, ' ') + "! 8 ---------------",
                std::string(60, ' ') + "!(4) WORTHINGTONSMY",
                std::string(60, ' ') + "!Birth: 01/02/1810 ",
                std::string(60, ' ') + "! City: WHITEHAVEN ",
                std::string(60, ' ') + "!State:            ",
            }));
  EXPECT_EQ(RootBox(lines)[1], "!(1) WORTHINGTONSMY !                   !                   !                  ");
  for (const std::string& l : lines) EXPECT_LE(l.size(), 79u);
}

TEST(PrintedFamilyTree, TheFamilyTitleKeepsItsTrailingBlanks) {
  TestProgram t;
  FamilyFixture f(t);
  f.Person("ADAMS", "JOHN");
  f.Save();
  t.prog.ui.FamilyTitle = "ADAMS";  // as if typed short: still 15 columns
  EXPECT_EQ(Printed(t, 1)[0], "KITHLY from Brackenhill Software          ADAMS           Family");
}

TEST(PrintedFamilyTree, AnIdBeyondThePersonsFileIsPrintedAloneAndNotFollowed) {
  TestProgram t;
  FamilyFixture f(t);
  f.Person("ADAMS", "JOHN", 1850, 3, 0);
  f.Person("ADAMS", "TOM", 1820);
  f.Person("BEYOND", "B", 1800, 2, 2);  // in the file but beyond the count
  f.Save();
  t.prog.store.Counts.PersonCount = 2;
  const std::vector<std::string> lines = Printed(t, 1);
  EXPECT_EQ(LinesBetween(lines, Box(kInner, 22, " 2 ---------------"), Box(kInner, 62, " 10 --------------")),
            (std::vector<std::string>{Box(kInner, 22, " 2 ---------------"), Box(kInner, 22, "(3)")}));
  // Person 2 is never reached through person 3.
  for (const std::string& l : lines) EXPECT_EQ(l.find("TOM"), std::string::npos) << l;
}

TEST(PrintedFamilyTree, APersonWhoIsHisOwnFatherPrintsFifteenBoxes) {
  TestProgram t;
  FamilyFixture f(t);
  f.Person("LOOP", "L", 1900, 1, 0);
  f.Save();
  const std::vector<std::string> lines = Printed(t, 1);
  int names = 0;
  for (const std::string& l : lines) names += l.find("(1) LOOP, L") != std::string::npos;
  // The heading and slots 1, 2, 4 and 8.
  EXPECT_EQ(names, 5);
  EXPECT_EQ(lines.back(), "\x0c");
}

TEST(PrintedFamilyTree, AFirstChildEntryBeyondTheIndexPrintsNoEvents) {
  TestProgram t;
  FamilyFixture f(t);
  f.Person("ADAMS", "JOHN", 1850);
  f.Person("BAKER", "MARY", 1855);
  f.Marriage(1, 2, 1879);
  f.Save();
  PersonRecord john;
  ReadPerson(t.prog.store, 1, john);
  john.SetFirstChild(60000);
  WritePerson(t.prog.store, john);
  // The count claims more entries than the index file holds.
  t.prog.store.Counts.SetChildEntries(65535);
  const std::vector<std::string> lines = Printed(t, 1);
  EXPECT_EQ(RootBox(lines).size(), 5u);
}

TEST(PrintedFamilyTree, ANumberBelowOneIsPersonOne) {
  TestProgram t;
  FamilyFixture f(t);
  f.Person("ADAMS", "JOHN");
  f.Save();
  EXPECT_EQ(Printed(t, 0)[4], std::string(14, ' ') + "Family Tree of (1) ADAMS, JOHN");
}

}  // namespace
}  // namespace kithly
