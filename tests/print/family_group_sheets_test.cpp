#include "print/family_group_sheets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "store/store.h"
#include "tests/support/descendants.h"
#include "tests/support/family_fixture.h"
#include "tests/support/printed_lines.h"

namespace kithly {
namespace {

using test::Append;
using test::Cols;
using test::FamilyFixture;
using test::PrintedLines;
using test::TestProgram;
using Lines = std::vector<std::string>;

const std::string kFormFeed = "\x0c";
const std::string kRule(74, '=');

// The six heading lines of the family TEST on the test clock's day.
Lines Heading(int page, const std::string& title) {
  return {Cols({{1, "KITHLY from Brackenhill Software"}, {43, "TEST Family"}, {70, "Page " + std::to_string(page) + " "}}),
          "",
          Cols({{15, "Date: 12-20-2026"}, {43, "Time: 10:30:00"}}),
          "",
          Cols({{15, title}}),
          ""};
}

// A four-generation date block of a person at level column c.
Lines Block(int c, const std::string& label, const std::string& date, const std::string& city = "",
            const std::string& state = "") {
  const int col = label == "Burial: " ? c + 4 : c + 5;
  return {Cols({{col, label + date}}), Cols({{c + 5, " City: " + Fit(city, 10)}}),
          Cols({{c + 5, "State: " + Fit(state, 10)}})};
}

// The four-generation sheet of JOHN ADAMS (1) up to his birth block.
Lines JohnOnTop(const std::string& birth) {
  Lines lines = Heading(1, "Family Group 4 of (1) ADAMS, JOHN");
  lines.push_back(Cols({{2, "*1* (1) ADAMS, JOHN"}}));
  Append(lines, Block(2, "Birth: ", birth));
  return lines;
}

Lines PrintedSheet(TestProgram& t, void (*print)(Program&, int), int root) {
  t.printer.Clear();
  const int jobs = t.printer.Jobs();
  print(t.prog, root);
  EXPECT_EQ(t.printer.Jobs(), jobs + 1);
  return PrintedLines(t.printer.Bytes());
}

TEST(FamilyGroup4Sheet, PrintsTheRootAndEverySpouseAndChildWithTheirDates) {
  TestProgram t;
  FamilyFixture f(t);
  test::AdamsFamily(f);
  f.Burial(1, 1921);
  f.Save();
  Lines expected = Heading(1, "Family Group 4 of (1) ADAMS, JOHN");
  Append(expected, {Cols({{2, "*1* (1) ADAMS, JOHN"}})});
  Append(expected, Block(2, "Birth: ", "01/02/1850", "YORK", "PA"));
  Append(expected, Block(2, "Death: ", "03/04/1920", "DOVER"));
  Append(expected, Block(2, "Burial: ", "05/06/1921", "LEEDS"));
  Append(expected, {Cols({{7, "(2) BAKER, MARY (Married 1879)"}})});
  Append(expected, Block(12, "Birth: ", "01/02/1855"));
  Append(expected, {Cols({{12, "*2* (3) ADAMS, ANN"}})});
  Append(expected, Block(12, "Birth: ", "01/02/1880"));
  Append(expected, {Cols({{7, "(2) BAKER, MARY (Divorced 1885)"}})});
  Append(expected, Block(12, "Birth: ", "01/02/1855"));
  expected.push_back(kFormFeed);
  EXPECT_EQ(PrintedSheet(t, PrintFamilyGroup4, 1), expected);
  // The colons of the date blocks stand in one column.
  EXPECT_EQ(expected[7].find(':'), expected[13].find(':'));
}

TEST(FamilyGroup4Sheet, ARootWithoutEntriesPrintsItsOwnLinesOnly) {
  TestProgram t;
  FamilyFixture f(t);
  f.Person("ADAMS", "JOHN", 0);
  f.Save();
  Lines expected = JohnOnTop("  /  /    ");  // an unknown date keeps its slashes
  expected.push_back(kFormFeed);
  EXPECT_EQ(PrintedSheet(t, PrintFamilyGroup4, 1), expected);
}

TEST(FamilyGroup4Sheet, ABurialWithoutADeathYearPrintsTheBurialBlockAlone) {
  TestProgram t;
  FamilyFixture f(t);
  f.Person("ADAMS", "JOHN", 1850);
  f.Burial(1, 1921);
  f.Save();
  Lines expected = JohnOnTop("01/02/1850");
  Append(expected, Block(2, "Burial: ", "05/06/1921", "LEEDS"));
  expected.push_back(kFormFeed);
  EXPECT_EQ(PrintedSheet(t, PrintFamilyGroup4, 1), expected);
}

// The great-grandchild CAT's son DAN is not printed; ANN's second child EVA
// (6) comes after BEN's family, back on level 3.
TEST(FamilyGroup4Sheet, GoesFourGenerationsDeepAndNoFurther) {
  TestProgram t;
  FamilyFixture f(t);
  test::FiveGenerations(f);
  f.Person("BROWN", "EVA", 1930, 0, 2);
  f.Save();
  Lines expected = JohnOnTop("01/02/1850");
  for (const auto& [col, line, date] : std::vector<std::tuple<int, std::string, std::string>>{
           {12, "*2* (2) ADAMS, ANN", "01/02/1875"},
           {22, "*3* (3) BROWN, BEN", "01/02/1900"},
           {32, "*4* (4) BROWN, CAT", "01/02/1925"},
           {22, "*3* (6) BROWN, EVA", "01/02/1930"}}) {
    Append(expected, {Cols({{col, line}})});
    Append(expected, Block(col, "Birth: ", date));
  }
  expected.push_back(kFormFeed);
  EXPECT_EQ(PrintedSheet(t, PrintFamilyGroup4, 1), expected);
}

// JOHN (1) with eleven children, the first `died` of them with a death
// block; the others take four lines each.
TEST(FamilyGroup4Sheet, PagesBreakAfterTheItemThatPassesThePageLines) {
  struct Case {
    const char* name;
    int died;
    bool breakInLine;  // the page breaks in the eleventh child's line, not after the tenth's block
  };
  for (const Case& c : {Case{"a block started at 56 is finished: 59 lines", 3, false},
                        Case{"a person line at 57 is ended by the form feed", 2, true}}) {
    SCOPED_TRACE(c.name);
    TestProgram t;
    FamilyFixture f(t);
    f.Person("ADAMS", "JOHN", 1850);
    for (int i = 1; i <= 11; ++i)
      f.Person("ADAMS", "C" + std::to_string(i), static_cast<int16_t>(1870 + i), 1, 0,
               i <= c.died ? static_cast<int16_t>(1930 + i) : 0);
    f.Save();
    t.prog.shell.PageLinesInUse = 56;
    const std::string title = "Family Group 4 of (1) ADAMS, JOHN";
    Lines expected = JohnOnTop("01/02/1850");
    for (int i = 1; i <= 11; ++i) {
      std::string line = Cols({{12, "*2* (" + std::to_string(i + 1) + ") ADAMS, C" + std::to_string(i)}});
      if (i == 11 && c.breakInLine) {
        expected.push_back(line + kFormFeed);
        Append(expected, Heading(2, title));
      } else {
        expected.push_back(line);
      }
      Append(expected, Block(12, "Birth: ", "01/02/" + std::to_string(1870 + i)));
      if (i <= c.died) Append(expected, Block(12, "Death: ", "03/04/" + std::to_string(1930 + i), "DOVER"));
      if (i == 10 && !c.breakInLine) {
        ASSERT_EQ(expected.size(), 59u);
        expected.push_back(kFormFeed);
        Append(expected, Heading(2, title));
      }
    }
    expected.push_back(kFormFeed);
    EXPECT_EQ(PrintedSheet(t, PrintFamilyGroup4, 1), expected);
  }
}

TEST(FamilyGroup4Sheet, NoPageBreaksWithoutPageLines) {
  for (int16_t setting : {0, -3}) {
    TestProgram t;
    FamilyFixture f(t);
    f.Person("ADAMS", "JOHN", 1850);
    for (int i = 1; i <= 30; ++i) f.Person("ADAMS", "C", static_cast<int16_t>(1870 + i), 1);
    f.Save();
    t.prog.shell.PageLinesInUse = setting;
    Lines printed = PrintedSheet(t, PrintFamilyGroup4, 1);
    EXPECT_EQ(printed.size(), 6u + 4u + 30u * 4u + 1u);
    EXPECT_EQ(std::count(printed.begin(), printed.end(), kFormFeed), 1);
  }
}

// Links the files do not hold: a child and a spouse beyond the persons
// show their number alone and are not followed.
TEST(FamilyGroup4Sheet, IdsBeyondThePersonsPrintTheirNumberAlone) {
  TestProgram t;
  FamilyFixture f(t);
  f.Person("ADAMS", "JOHN", 1850);
  f.Person("BAKER", "MARY", 1855);
  f.Person("ADAMS", "ANN", 1880, 1, 2);
  f.Marriage(1, 2, 1879);
  f.Save();
  Store& s = t.prog.store;
  ChildIndexEntry e;
  for (int n = 1; n <= 2; ++n) {
    ReadChildEntry(s, n, e);
    ASSERT_EQ(e.PId1, 1);
    (e.FileKind == ChildIndexEntry::ChildKind ? e.RecordNumber : e.PId2) = 900;
    WriteRecord(s.files->IXC, n, e);
  }
  Lines expected = JohnOnTop("01/02/1850");
  Append(expected, {Cols({{7, "(900)  (Married 1879)"}}), Cols({{12, "*2* (900) "}}), kFormFeed});
  EXPECT_EQ(PrintedSheet(t, PrintFamilyGroup4, 1), expected);
}

TEST(FamilyGroup1Sheet, PrintsTheRootItsParentsAndASectionForEachSpouseAndChild) {
  TestProgram t;
  FamilyFixture f(t);
  test::AdamsFamily(f);
  f.Burial(1, 1921);
  f.Save();
  Lines expected = Heading(1, "Family Group 1 of (1) ADAMS, JOHN");
  Append(expected, {kRule, "HUSBAND", "(1) ADAMS, JOHN",
                    "   Birth: 01/02/1850", Cols({{15, "Place: YORK, PA"}}),
                    "   Death: 03/04/1920", Cols({{15, "Place: DOVER, "}}),
                    "  Burial: 05/06/1921", Cols({{15, "Place: LEEDS, "}}),
                    "Father: (4) ADAMS, OLD", "Mother: (5) CLARK, EVE"});
  Append(expected, {kRule, "WIFE", "(2) BAKER, MARY",
                    "   Birth: 01/02/1855", Cols({{15, "Place: , "}}),
                    " Married: 06/07/1879", Cols({{15, "Spouse: (1) ADAMS, JOHN"}}),
                    "Divorced: 08/09/1885", Cols({{15, "Spouse: (1) ADAMS, JOHN"}})});
  // 14 characters of person text: the next zone after column 15 is 29.
  Append(expected, {kRule, "CHILD", Cols({{1, "(3) ADAMS, ANN"}, {29, "Sex: F"}}),
                    "   Birth: 01/02/1880", Cols({{15, "Place: , "}})});
  expected.push_back(kFormFeed);
  EXPECT_EQ(PrintedSheet(t, PrintFamilyGroup1, 1), expected);
}

TEST(FamilyGroup1Sheet, HusbandOnlyForTheLetterM) {
  for (const char* sex : {"M", "F", "m", " ", "X"}) {
    SCOPED_TRACE(sex);
    TestProgram t;
    FamilyFixture f(t);
    f.Person("ADAMS", "PAT", 1850);
    f.Rec(1).Sex = sex;
    f.Save();
    Lines printed = PrintedSheet(t, PrintFamilyGroup1, 1);
    ASSERT_GT(printed.size(), 7u);
    EXPECT_EQ(printed[7], std::string(sex) == "M" ? "HUSBAND" : "WIFE");
  }
}

TEST(FamilyGroup1Sheet, AMarriageWithoutASpousePrintsAnEmptySpouseLine) {
  TestProgram t;
  FamilyFixture f(t);
  test::AdamsFamily(f);
  f.Save();
  // MARY's marriage entry loses its spouse.
  Store& s = t.prog.store;
  ChildIndexEntry e;
  const int first = f.Rec(2).FirstChild();
  ReadChildEntry(s, first, e);
  ASSERT_EQ(e.FileKind, ChildIndexEntry::MarriageKind);
  e.PId2 = 0;
  WriteRecord(s.files->IXC, first, e);
  Lines printed = PrintedSheet(t, PrintFamilyGroup1, 1);
  const auto married = std::find(printed.begin(), printed.end(), " Married: 06/07/1879");
  ASSERT_NE(married, printed.end());
  EXPECT_EQ(*(married + 1), Cols({{15, "Spouse: "}}));
  EXPECT_EQ(*(married + 3), Cols({{15, "Spouse: (1) ADAMS, JOHN"}}));
}

TEST(FamilyGroup1Sheet, ARootWithoutEntriesOrParents) {
  TestProgram t;
  FamilyFixture f(t);
  f.Person("ADAMS", "JOHN", 0);
  f.Save();
  Lines expected = Heading(1, "Family Group 1 of (1) ADAMS, JOHN");
  Append(expected, {kRule, "WIFE", "(1) ADAMS, JOHN", "   Birth:   /  /    ", Cols({{15, "Place: , "}}), kFormFeed});
  EXPECT_EQ(PrintedSheet(t, PrintFamilyGroup1, 1), expected);
}

// With 12 page lines: the root's items reach 11; the child's rule 12; its
// CHILD line 13 breaks the page. The next child's person line is counted
// before its Sex: the form feed ends it, and Sex follows on the new page.
TEST(FamilyGroup1Sheet, PagesBreakAsTheItemsAreCounted) {
  TestProgram t;
  FamilyFixture f(t);
  f.Person("ADAMS", "JOHN", 1850);
  f.Person("ADAMS", "C1", 1871, 1);
  f.Person("ADAMS", "C2", 1872, 1);
  f.Rec(2).Sex = "F";
  f.Rec(3).Sex = "M";
  f.Save();
  t.prog.shell.PageLinesInUse = 12;
  const std::string title = "Family Group 1 of (1) ADAMS, JOHN";
  Lines expected = Heading(1, title);
  Append(expected, {kRule, "WIFE", "(1) ADAMS, JOHN", "   Birth: 01/02/1850", Cols({{15, "Place: , "}})});
  Append(expected, {kRule, "CHILD", kFormFeed});
  Append(expected, Heading(2, title));
  Append(expected, {Cols({{1, "(2) ADAMS, C1"}, {15, "Sex: F"}}), "   Birth: 01/02/1871", Cols({{15, "Place: , "}}),
                    kRule, "CHILD", "(3) ADAMS, C2" + kFormFeed});
  Append(expected, Heading(3, title));
  Append(expected, {Cols({{15, "Sex: M"}}), "   Birth: 01/02/1872", Cols({{15, "Place: , "}}), kFormFeed});
  EXPECT_EQ(PrintedSheet(t, PrintFamilyGroup1, 1), expected);
}

// Each line shows the person it names: MARY has no death record, so the
// death of JOHN read before her is not hers; reading the father does not
// change the mother printed after him.
TEST(FamilyGroupSheets, EachValueComesFromThePersonItNames) {
  TestProgram t;
  FamilyFixture f(t);
  test::AdamsFamily(f);
  f.Rec(4).MotherId = 2;  // the father's own mother is someone else
  f.Save();
  Lines four = PrintedSheet(t, PrintFamilyGroup4, 1);
  EXPECT_EQ(std::count(four.begin(), four.end(), Cols({{7, "Death: 03/04/1920"}})), 1);
  EXPECT_EQ(std::count_if(four.begin(), four.end(), [](const std::string& l) { return l.find("Death:") != l.npos; }),
            1);
  Lines one = PrintedSheet(t, PrintFamilyGroup1, 1);
  EXPECT_NE(std::find(one.begin(), one.end(), "Mother: (5) CLARK, EVE"), one.end());
}

}  // namespace
}  // namespace kithly
