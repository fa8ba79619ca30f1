#include "print/report_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/record_codec.h"
#include "tests/support/family_fixture.h"
#include "ui/numbers.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

using test::Cells;
using test::FamilyFixture;
using test::RunsOutOfKeys;
using test::TestProgram;

struct SelectReportTest : ::testing::Test {
  SelectReportTest() {
    t.OpenFamily();
    FamilyFixture f(t);
    for (int i = 0; i < 11; ++i) f.Person("DOE", "JOHN", 1900);
    f.Save();
    t.prog.store.Counts.PersonCount = 11;
  }
  ReportChoice Select() { return SelectReport(t.prog); }
  void Enters(int n) {
    for (int i = 0; i < n; ++i) t.keys.Press(key::Enter);
  }
  // The driver list of the family, names padded to 8.
  void DriverList(const std::vector<std::string>& names) {
    std::string bytes;
    for (const std::string& n : names) bytes += Fit(n, 8);
    t.dir.Write("TEST.DRI", bytes);
  }
  TestProgram t;
  ReportSelection& sel = t.prog.selection;
};

TEST_F(SelectReportTest, AReportLetterThatIsNoReportSelectsW) {
  const struct {
    std::string typed, letter;
  } cases[] = {{"R", "W"}, {"T", "W"}, {"X", "W"}, {" ", "W"}, {"p", "P"}, {"Q", "Q"}, {"Y", "Y"}};
  for (const auto& c : cases) {
    TestProgram fresh;
    fresh.OpenFamily();
    fresh.keys.Type(c.typed);
    fresh.keys.Press(key::Esc);
    EXPECT_EQ(SelectReport(fresh.prog), ReportChoice::Quit) << c.typed;
    EXPECT_EQ(std::string(1, fresh.prog.selection.ReportLetter), c.letter) << c.typed;
    EXPECT_EQ(Cells(fresh, 18, 22, 1), c.letter) << c.typed;
  }
}

TEST_F(SelectReportTest, ABlankSortSelectsIdAndAnUnknownSortIsTypedAgain) {
  t.keys.Type("W ");
  t.keys.Press(key::Esc);
  EXPECT_EQ(Select(), ReportChoice::Quit);
  EXPECT_EQ(sel.SortKey, SortOrder::Id);
  EXPECT_EQ(Cells(t, 5, 48, 1), "I");
  // The limits area is drawn before the first limit is edited.
  EXPECT_EQ(Cells(t, 11, 37, 7), "     Id");
  EXPECT_EQ(Cells(t, 16, 34, 10), "Death Date");

  const int beeps = t.screen.Beeps();
  t.keys.Type("WZN");
  t.keys.Press(key::Esc);
  EXPECT_EQ(Select(), ReportChoice::Quit);
  EXPECT_EQ(sel.SortKey, SortOrder::Surname);
  EXPECT_EQ(t.screen.Beeps(), beeps + 1);
}

TEST_F(SelectReportTest, EscOnAnyFieldLeavesWithNothingPrinted) {
  // Enters after the letter and the sort: Esc then stands on field 3 + n.
  for (int n = 0; n <= 8; ++n) {
    TestProgram fresh;
    fresh.OpenFamily();
    fresh.keys.Type("WI");
    for (int i = 0; i < n; ++i) fresh.keys.Press(key::Enter);
    fresh.keys.Press(key::Esc);
    EXPECT_EQ(SelectReport(fresh.prog), ReportChoice::Quit) << n;
    EXPECT_TRUE(fresh.printer.Bytes().empty());
    EXPECT_EQ(fresh.keys.Pending(), 0u) << n;
  }
}

TEST_F(SelectReportTest, UpOnTheFromBirthFieldGoesBackToTheFromSurname) {
  t.keys.Type("WN");
  Enters(4);  // from id, to id, from surname, to surname
  t.keys.Press(key::Up);
  t.keys.Type("ADAMS");
  t.keys.Press(key::Enter);
  t.keys.Press(key::Esc);  // on to surname
  EXPECT_EQ(Select(), ReportChoice::Quit);
  EXPECT_EQ(sel.FromSurname, Fit("ADAMS", 15));
  EXPECT_EQ(sel.ToSurname, std::string(15, ' '));
}

TEST_F(SelectReportTest, IdLimitsAboveThePersonCountOrBelowZeroAreRefused) {
  t.keys.Type("WI");
  t.keys.Type("12");
  t.keys.Press(key::Enter);  // beeps: 11 persons
  for (int i = 0; i < 2; ++i) t.keys.Press(key::Backspace);
  t.keys.Type("-1");
  t.keys.Press(key::Enter);  // beeps
  for (int i = 0; i < 2; ++i) t.keys.Press(key::Backspace);
  t.keys.Type("11");
  t.keys.Press(key::Enter);
  t.keys.Type("0");
  t.keys.Press(key::Enter);  // 0 is no limit
  t.keys.Press(key::Esc);
  const int beeps = t.screen.Beeps();
  EXPECT_EQ(Select(), ReportChoice::Quit);
  EXPECT_EQ(t.screen.Beeps(), beeps + 2);
  EXPECT_EQ(RoundedLeadingNumber(IdLimitText(sel.FromId)), 11);
  EXPECT_EQ(TrimRight(IdLimitText(sel.ToId)), "0");
}

TEST_F(SelectReportTest, MarriagesByIdMayBeLimitedUpToTheMarriageCount) {
  t.prog.store.Counts.MarriageCount = 20;
  const struct {
    const char* report;
    int beeps;
  } cases[] = {{"YI", 0}, {"WI", 1}, {"YN", 1}};
  for (const auto& c : cases) {
    sel = ReportSelection{};
    t.keys.Type(c.report);
    t.keys.Type("15");
    t.keys.Press(key::Enter);
    t.keys.Press(key::Esc);  // on the upper limit, or on the lower one again
    const int beeps = t.screen.Beeps();
    EXPECT_EQ(Select(), ReportChoice::Quit);
    EXPECT_EQ(t.screen.Beeps(), beeps + c.beeps) << c.report;
    EXPECT_EQ(TrimRight(IdLimitText(sel.FromId)), c.beeps ? "" : "15") << c.report;
  }
}

// The id texts: blank limits as five blanks, typed ones as typed (0 is no
// limit to the walks but still shows), the first id bare, a count with its
// sign blank until five digits leave no room for it.
TEST(IdLimitText, EachFormOfLimitHasItsText) {
  const struct {
    const char* what;
    IdLimit limit;
    const char* text;
    long value;
    bool blank;
  } cases[] = {
      {"blank", IdLimit{}, "     ", 0, true},
      {"typed blank", IdLimit::Typed("     "), "     ", 0, true},
      {"typed 0", IdLimit::Typed("0    "), "0    ", 0, false},
      {"typed one digit", IdLimit::Typed("7    "), "7    ", 7, false},
      {"typed two digits", IdLimit::Typed("12   "), "12   ", 12, false},
      {"typed three digits", IdLimit::Typed("123  "), "123  ", 123, false},
      {"typed four digits", IdLimit::Typed("1234 "), "1234 ", 1234, false},
      {"typed five digits", IdLimit::Typed("12345"), "12345", 12345, false},
      {"typed after blanks", IdLimit::Typed("  12 "), "  12 ", 12, false},
      {"typed with leading zeros", IdLimit::Typed("007  "), "007  ", 7, false},
      {"typed with a fraction", IdLimit::Typed("2.5  "), "2.5  ", 3, false},
      {"typed with no number", IdLimit::Typed("ab   "), "ab   ", 0, false},
      {"the first id", IdLimit::FirstId(), "1", 1, false},
      {"a count of 0", IdLimit::Count(0), " 0", 0, false},
      {"a one-digit count", IdLimit::Count(3), " 3", 3, false},
      {"a two-digit count", IdLimit::Count(14), " 14", 14, false},
      {"a four-digit count", IdLimit::Count(1234), " 1234", 1234, false},
      {"a five-digit count", IdLimit::Count(12345), "12345", 12345, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IdLimitText(c.limit), c.text) << c.what;
    EXPECT_EQ(c.limit.value, c.value) << c.what;
    EXPECT_EQ(c.limit.IsBlank(), c.blank) << c.what;
  }
}

// The limits area and the id fields show each limit in five columns.
TEST_F(SelectReportTest, TheIdFieldsShowTheirLimitsInFiveColumns) {
  const struct {
    IdLimit from, to;
    const char *fromCells, *toCells;
  } cases[] = {
      {IdLimit::FirstId(), IdLimit::Count(14), "1    ", " 14  "},
      {IdLimit::Typed("007  "), IdLimit::Count(12345), "007  ", "12345"},
      {IdLimit{}, IdLimit::Typed("0    "), "     ", "0    "},
  };
  for (const auto& c : cases) {
    sel.FromId = c.from;
    sel.ToId = c.to;
    t.keys.Type("WI");
    t.keys.Press(key::Esc);  // on the lower id limit
    EXPECT_EQ(Select(), ReportChoice::Quit);
    EXPECT_EQ(Cells(t, 11, 47, 5), c.fromCells) << c.fromCells;
    EXPECT_EQ(Cells(t, 11, 63, 5), c.toCells) << c.toCells;
    EXPECT_EQ(IdLimitText(sel.FromId), IdLimitText(c.from));
  }
}

TEST_F(SelectReportTest, DateLimitsAreCheckedAndShownAsDateText) {
  t.keys.Type("WI");
  Enters(4);
  t.keys.Type("13/01/1900");  // month 13 is refused
  t.keys.Press(key::Enter);
  for (int i = 0; i < 10; ++i) t.keys.Press(key::Backspace);
  t.keys.Type("02/03/1900");
  t.keys.Press(key::Enter);
  t.keys.Press(key::Esc);
  const int beeps = t.screen.Beeps();
  EXPECT_EQ(Select(), ReportChoice::Quit);
  EXPECT_EQ(t.screen.Beeps(), beeps + 1);
  EXPECT_EQ(sel.FromBirth.month, 2);
  EXPECT_EQ(sel.FromBirth.day, 3);
  EXPECT_EQ(sel.FromBirth.year, 1900);
  EXPECT_EQ(Cells(t, 15, 47, 10), "02/03/1900");
}

TEST_F(SelectReportTest, TheOutputChoice) {
  // P: ready for the printer, with the stop legend.
  t.keys.Type("WI");
  t.keys.Press(key::CtrlEnd);
  t.keys.Type("P");
  EXPECT_EQ(Select(), ReportChoice::Ready);
  EXPECT_EQ(Cells(t, 23, 40, 30), "Press any key to STOP printing");
  EXPECT_EQ(t.screen.CellAt(23, 40).fg, 15);
  EXPECT_FALSE(t.prog.printing.ToFile());

  // Another answer draws the screen again and starts at the report letter,
  // keeping what was chosen; Ctrl-Home goes back to it too.
  t.keys.Type("QN");
  t.keys.Press(key::CtrlEnd);
  t.keys.Type("X");
  t.keys.Press(key::Enter);  // the letter again: Q kept
  t.keys.Press(key::Esc);    // on the sort
  EXPECT_EQ(Select(), ReportChoice::Quit);
  EXPECT_EQ(sel.ReportLetter, 'Q');
  EXPECT_EQ(Cells(t, 23, 40, 30), std::string(30, ' '));

  // D: the disk-file dialogue at row 18, column 40; Esc there quits.
  t.keys.Type("WI");
  t.keys.Press(key::CtrlEnd);
  t.keys.Type("D");
  t.keys.Press(key::Esc);
  EXPECT_EQ(Select(), ReportChoice::Quit);
  EXPECT_EQ(Cells(t, 18, 40, 22), "DOS Path/File Name.Ext");

  t.keys.Type("WI");
  t.keys.Press(key::CtrlEnd);
  t.keys.Type("D");
  t.keys.Type("out.txt");
  t.keys.Press(key::Enter);
  EXPECT_EQ(Select(), ReportChoice::Ready);
  EXPECT_TRUE(t.prog.printing.ToFile());
  EXPECT_TRUE(t.dir.Exists("out.txt"));
}

TEST_F(SelectReportTest, SortByDriverPicksTheDriverAndGoesToTheOutput) {
  DriverList({"ALPHA", "BETA", "GAMMA"});
  t.keys.Type("WD");
  t.keys.Press(key::Down);
  t.keys.Press(key::Down);  // GAMMA on top
  t.keys.Press(key::Enter);
  // Up on the output edits the to-death field, though it is not shown.
  t.keys.Press(key::Up);
  t.keys.Type("01/01/1950");
  t.keys.Press(key::Enter);
  t.keys.Type("P");
  EXPECT_EQ(Select(), ReportChoice::Ready);
  EXPECT_EQ(sel.DriverName, Fit("GAMMA", 8));
  EXPECT_EQ(sel.Purpose, std::string(40, ' '));
  EXPECT_EQ(t.dir.Read("TEST.DRI"), Fit("GAMMA", 8) + Fit("BETA", 8) + Fit("ALPHA", 8));
  EXPECT_EQ(sel.ToDeath.year, 1950);
  // The picker's area is cleared after the choice.
  EXPECT_EQ(Cells(t, 13, 40, 39), std::string(39, ' '));
}

TEST_F(SelectReportTest, TheDriverPickerRefusesNamesThatAreNoDriverOfTheList) {
  DriverList({"ALPHA", "BETA"});
  t.dir.Write("OTHER.CNT", std::string(32, '\0'));
  t.keys.Type("WD");
  const int beeps = t.screen.Beeps();
  for (const char* typed : {"ZETA", "TEST", "OTHER", "A/B"}) {
    t.keys.Type(typed);
    t.keys.Press(key::Enter);
    for (int i = 0; i < 8; ++i) t.keys.Press(key::Backspace);
  }
  t.keys.Press(key::CtrlEnd);  // the last name on top
  t.keys.Press(key::Esc);      // Esc also takes the name shown
  t.keys.Type("P");
  EXPECT_EQ(Select(), ReportChoice::Ready);
  EXPECT_EQ(t.screen.Beeps(), beeps + 4);
  EXPECT_EQ(sel.DriverName, Fit("BETA", 8));
  EXPECT_EQ(t.dir.Read("TEST.DRI"), Fit("BETA", 8) + Fit("ALPHA", 8));
}

TEST_F(SelectReportTest, AnEmptyDriverListTakesTheTypedNameAsItsFirstEntry) {
  t.keys.Type("WD");
  t.keys.Type("kin");
  t.keys.Press(key::Enter);
  t.keys.Type("P");
  EXPECT_EQ(Select(), ReportChoice::Ready);
  EXPECT_EQ(sel.DriverName, Fit("KIN", 8));
  EXPECT_EQ(t.dir.Read("TEST.DRI"), Fit("KIN", 8));

  // A blank name is no driver and goes into no list.
  t.dir.Write("TEST.DRI", "");
  t.keys.Type("WD");
  t.keys.Press(key::Enter);
  t.keys.Type("P");
  EXPECT_EQ(Select(), ReportChoice::Ready);
  EXPECT_EQ(sel.DriverName, std::string(8, ' '));
  EXPECT_EQ(t.dir.Read("TEST.DRI"), "");
}

}  // namespace
}  // namespace kithly
