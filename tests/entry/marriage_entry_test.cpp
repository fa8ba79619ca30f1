#include <gtest/gtest.h>

#include <functional>

#include "entry/marriage_entry.h"
#include "store/store.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

using test::Int16At;
using test::TestProgram;

constexpr int kMar = MarriageRecord::Length;
constexpr int kDiv = DivorceRecord::Length;

// Int at byte offset off of record n of a file's bytes.
int IntOf(const std::string& bytes, int recordLength, int n, int off) {
  return Int16At(bytes, static_cast<size_t>((n - 1) * recordLength + off));
}
std::string TextOf(const std::string& bytes, int recordLength, int n, int off, int width) {
  return bytes.substr(static_cast<size_t>((n - 1) * recordLength + off), static_cast<size_t>(width));
}

// Three persons: 1 JOHN DOE (born 1900, died 1950), 2 MARY ROE, 3 PAUL DOE.
// `marriages` marriages, each of persons 1 and 2; the first `divorces` of
// them have a divorce.
struct MarriageFixture {
  explicit MarriageFixture(int marriages = 0, int divorces = 0) {
    t.OpenFamily();
    Store& s = t.prog.store;
    const char* names[3][2] = {{"DOE", "JOHN"}, {"ROE", "MARY"}, {"DOE", "PAUL"}};
    for (int id = 1; id <= 3; ++id) {
      PersonRecord p;
      p.Id = static_cast<int16_t>(id);
      p.Surname = Fit(names[id - 1][0], 15);
      p.GivenNames = Fit(names[id - 1][1], 15);
      if (id == 1) {
        p.BirthMonth = 3, p.BirthDay = 4, p.BirthYear = 1900;
        p.DeathRecordNumber = 1;
        DeathRecord d;
        d.PersonId = 1;
        d.DeathMonth = 5, d.DeathDay = 6, d.DeathYear = 1950;
        WriteDeath(s, 1, d);
      }
      WritePerson(s, p);
    }
    for (int n = 1; n <= marriages; ++n) {
      MarriageRecord m;
      m.MarriageNumber = static_cast<int16_t>(n);
      m.HusbandId = 1;
      m.WifeId = 2;
      m.MarriageYear = static_cast<int16_t>(1920 + n);
      if (n <= divorces) {
        m.DivorceNumber = static_cast<int16_t>(n);
        DivorceRecord d;
        d.DivorceNumber = static_cast<int16_t>(n);
        d.HusbandId = 1;
        d.WifeId = 2;
        WriteDivorce(s, n, d);
      }
      WriteMarriage(s, n, m);
    }
    s.Counts.PersonCount = 3;
    s.Counts.DeathCount = 1;
    s.Counts.MarriageCount = static_cast<int16_t>(marriages);
    s.Counts.DivorceCount = static_cast<int16_t>(divorces);
    WriteCounts(s);
    s.Sort.ChildIndexCurrent = 1;
    WriteSort(s);
    t.prog.ui.MenuMode = 7;
  }

  // start: "A" for a new marriage, else the marriage's number.
  void Run(const std::string& start) {
    MarriageEntryScreen(t.prog, start == "A" ? RecordStart::Add() : RecordStart::Number(std::stol(start)));
  }
  std::string Mar() { return t.dir.Read("TEST.MAR"); }
  std::string Div() { return t.dir.Read("TEST.DIV"); }
  int Count(int off) { return Int16At(t.dir.Read("TEST.CNT"), static_cast<size_t>(off)); }
  int MarriageCount() { return Count(6); }
  int DivorceCount() { return Count(8); }

  TestProgram t;
};

TEST(MarriageEntry, NewMarriageLeftAtOnceIsWrittenEmptyAndCounted) {
  MarriageFixture f;
  f.t.keys.Press(key::Esc);  // finishes in the first field
  f.t.keys.Press(key::Esc);  // leaves the command prompt
  f.Run("A");
  std::string mar = f.Mar();
  ASSERT_EQ(mar.size(), size_t(kMar));
  EXPECT_EQ(IntOf(mar, kMar, 1, 0), 1);
  EXPECT_EQ(IntOf(mar, kMar, 1, 2), 0);
  EXPECT_EQ(IntOf(mar, kMar, 1, 4), 0);
  EXPECT_EQ(TextOf(mar, kMar, 1, 12, 30), std::string(30, ' '));
  EXPECT_EQ(IntOf(mar, kMar, 1, 42), 0);
  EXPECT_EQ(f.MarriageCount(), 1);
  EXPECT_EQ(f.Div().size(), 0u);
}

TEST(MarriageEntry, NewMarriageIsCountedOnlyWhenItsPassFinishes) {
  MarriageFixture f(2);
  f.t.keys.Type("1\r");  // husband, then the wife field waits
  EXPECT_THROW(f.Run("A"), KeysExhausted);
  EXPECT_EQ(f.MarriageCount(), 2);
  EXPECT_EQ(f.Mar().size(), size_t(2 * kMar));
}

TEST(MarriageEntry, PlusBeyondTheLastShowsInvalidRecordAndMinusStopsAtOne) {
  MarriageFixture f(2);
  f.t.keys.Press(key::Esc);
  f.t.keys.Type("+");
  EXPECT_THROW(f.Run("2"), KeysExhausted);
  EXPECT_EQ(f.t.Row(10).substr(14, 21), "Invalid Record of  3 ");

  MarriageFixture g(2);
  g.t.keys.Press(key::Esc);
  g.t.keys.Type("-");
  EXPECT_THROW(g.Run("1"), KeysExhausted);  // marriage 1 again, in its first field
  EXPECT_EQ(g.t.Row(4).substr(27, 3), " 1 ");
  EXPECT_EQ(g.t.Row(10).find("Invalid"), std::string::npos);
}

TEST(MarriageEntry, TypedNumberAtThePromptOpensThatMarriage) {
  MarriageFixture f(3);
  f.t.keys.Press(key::Esc);
  f.t.keys.Type("3\r");
  EXPECT_THROW(f.Run("1"), KeysExhausted);
  EXPECT_EQ(f.t.Row(4).substr(27, 3), " 3 ");
  EXPECT_EQ(f.t.Row(16).substr(17, 10), "  /  /1923");
}

TEST(MarriageEntry, EmptyFileAskedForNumberBelowOneShowsInvalidRecord) {
  MarriageFixture f;
  f.t.keys.Press(key::Esc);
  f.Run("0");
  EXPECT_EQ(f.t.Row(10).substr(14, 21), "Invalid Record of  0 ");
  EXPECT_EQ(f.Mar().size(), 0u);
}

TEST(MarriageEntry, FullMarriagesFileShowsTheMessageAndWritesNothing) {
  MarriageFixture f;
  f.t.prog.store.Counts.MarriageCount = 32765;
  WriteCounts(f.t.prog.store);
  f.t.keys.Type("\r");
  f.t.keys.Press(key::Esc);
  f.Run("A");
  EXPECT_EQ(f.t.Row(10).substr(14, 47), "You have reached the maximum records of  32765 ");
  EXPECT_EQ(f.t.Row(18).substr(14, 23), "Press ESC to continue? ");
  EXPECT_EQ(f.Mar().size(), 0u);
  EXPECT_EQ(f.MarriageCount(), 32765);
}

TEST(MarriageEntry, ScreenShowsTheMarriageItsSpousesAndItsDivorce) {
  MarriageFixture f(1, 1);
  EXPECT_THROW(f.Run("1"), KeysExhausted);
  EXPECT_EQ(f.t.Row(4).substr(2, 23), "Marriage Record Number:");
  EXPECT_EQ(f.t.Row(6).substr(27, 6), "     1");
  EXPECT_EQ(f.t.Row(7).substr(2, 28), "Husband's Name: DOE, JOHN   ");
  EXPECT_EQ(f.t.Row(7).substr(51, 10), "03/04/1900");
  EXPECT_EQ(f.t.Row(7).substr(65, 10), "05/06/1950");
  EXPECT_EQ(f.t.screen.CellAt(7, 66).fg, 12);
  EXPECT_EQ(f.t.Row(11).substr(18, 9), "ROE, MARY");
  EXPECT_EQ(f.t.Row(15).substr(42, 19), "Divorce Statistics:");
  EXPECT_EQ(f.t.Row(19).substr(42, 14), "State/Country:");
  EXPECT_EQ(f.t.Row(23).substr(19, 37), "ESC = Will Finish Edit of this screen");
}

// Every label with its colour; the place labels carry 20 blanks that clear
// what stood behind them.
TEST(MarriageEntry, LabelsAndValuesStandInTheirPlacesAndColours) {
  MarriageFixture f(1, 1);
  f.t.keys.Press(key::Esc);  // the pass ends; the command prompt waits
  EXPECT_THROW(f.Run("1"), KeysExhausted);
  struct Text {
    int row, col, fg;
    std::string text;
  };
  const std::string blanks(20, ' ');
  const Text texts[] = {
      {4, 3, 9, "Marriage Record Number:"},
      {4, 28, 15, " 1 "},
      {5, 54, 14, "Birth         Death"},
      {6, 3, 9, "           Husband's Id:"},
      {6, 28, 2, "     1"},
      {7, 3, 14, "Husband's Name:"},
      {10, 3, 9, "              Wife's Id:"},
      {11, 3, 14, "   Wife's Name:"},
      {15, 3, 9, "Marriage Statistics:"},
      {16, 12, 14, "Date:"},
      {16, 18, 2, "  /  /1921"},
      {16, 28, 14, blanks.substr(0, 9)},
      {17, 12, 14, "City:"},
      {18, 10, 14, "County:"},
      {19, 3, 14, "State/Country:"},
      {19, 28, 14, blanks.substr(0, 9)},
      {15, 43, 9, "Divorce Statistics:"},
      {16, 52, 12, "Date:"},
      {16, 58, 12, "  /  /    "},
      {16, 68, 12, blanks.substr(0, 9)},
      {17, 52, 12, "City:"},
      {18, 50, 12, "County:"},
      {19, 43, 12, "State/Country:"},
      {19, 68, 12, blanks.substr(0, 9)},
  };
  for (const Text& t : texts) {
    SCOPED_TRACE(t.text);
    EXPECT_EQ(f.t.Row(t.row).substr(static_cast<size_t>(t.col - 1), t.text.size()), t.text);
    for (int c = t.col; c < t.col + static_cast<int>(t.text.size()); ++c) {
      EXPECT_EQ(f.t.screen.CellAt(t.row, c).fg, t.fg) << t.row << "," << c;
      EXPECT_EQ(f.t.screen.CellAt(t.row, c).bg, 0) << t.row << "," << c;
    }
  }
  EXPECT_EQ(f.t.screen.CellAt(7, 19).fg, 14);   // the husband's name
  EXPECT_EQ(f.t.screen.CellAt(7, 52).fg, 14);   // his birth
  EXPECT_EQ(f.t.screen.CellAt(11, 52).fg, 14);  // the wife's (unknown) birth
}

TEST(MarriageEntry, RemovedSpouseClearsThePanel) {
  MarriageFixture f(1);
  f.t.keys.Type("0\r");
  EXPECT_THROW(f.Run("1"), KeysExhausted);  // waiting in the wife field
  EXPECT_EQ(f.t.Row(6).substr(27, 6), "     0");
  EXPECT_EQ(f.t.Row(7).substr(18, 60), std::string(60, ' '));
  EXPECT_EQ(f.t.Row(7).substr(2, 15), "Husband's Name:");
  EXPECT_EQ(f.t.Row(11).substr(18, 9), "ROE, MARY");
}

TEST(MarriageEntry, DivorceQuestionIsClearedWhenTheDivorceIsCreated) {
  MarriageFixture f(1);
  f.t.keys.Type("\r\r\r\r\r\r");
  EXPECT_THROW(f.Run("1"), KeysExhausted);
  EXPECT_EQ(f.t.Row(15).substr(41, 29), "Create Divorce record (Y/N)? ");
  EXPECT_EQ(f.t.screen.CellAt(15, 42).fg, 15);

  MarriageFixture g(1);
  g.t.keys.Type("\r\r\r\r\r\rY\r");
  EXPECT_THROW(g.Run("1"), KeysExhausted);
  EXPECT_EQ(g.t.Row(15).substr(41, 37), " Divorce Statistics:" + std::string(17, ' '));
}

TEST(MarriageEntry, TypedDigitsAreEchoedOnTheLegendRow) {
  MarriageFixture f(1);
  f.t.keys.Press(key::Esc);
  f.t.keys.Type("12");
  EXPECT_THROW(f.Run("1"), KeysExhausted);  // the line is not ended yet
  EXPECT_EQ(f.t.Row(23).substr(12, 15), std::string(13, ' ') + "12");
}

TEST(MarriageEntry, SpouseIdBeyondTheFileOrNegativeBeepsAndIsEditedAgain) {
  MarriageFixture f;
  f.t.keys.Type("-5\r4\r3\r");
  f.t.keys.Press(key::Esc);
  f.t.keys.Press(key::Esc);
  f.Run("A");
  EXPECT_EQ(f.t.screen.Beeps(), 2);
  EXPECT_EQ(IntOf(f.Mar(), kMar, 1, 2), 3);
  EXPECT_EQ(f.t.Row(7).substr(18, 9), "DOE, PAUL");
}

TEST(MarriageEntry, NoToTheDivorceQuestionFinishesThePass) {
  MarriageFixture f;
  f.t.keys.Type("1\r2\r\r\r\r\r");  // spouses, then through the marriage fields
  f.t.keys.Type("n\r");
  f.t.keys.Press(key::Esc);
  f.Run("A");
  EXPECT_EQ(IntOf(f.Mar(), kMar, 1, 42), 0);
  EXPECT_EQ(f.DivorceCount(), 0);
  EXPECT_EQ(f.Div().size(), 0u);
  EXPECT_EQ(f.MarriageCount(), 1);
}

TEST(MarriageEntry, YesCreatesTheDivorceWithTheSpousesAndTheNextNumber) {
  MarriageFixture f(2, 2);
  f.t.keys.Type("3\r2\r\r\r\r\r");
  f.t.keys.Type("y\r");
  f.t.keys.Type("01/02/1930");
  f.t.keys.Press(key::Esc);
  f.t.keys.Press(key::Esc);
  f.Run("A");
  EXPECT_EQ(f.MarriageCount(), 3);
  EXPECT_EQ(f.DivorceCount(), 3);
  std::string div = f.Div();
  ASSERT_EQ(div.size(), size_t(3 * kDiv));
  EXPECT_EQ(IntOf(div, kDiv, 3, 0), 3);
  EXPECT_EQ(IntOf(div, kDiv, 3, 2), 3);
  EXPECT_EQ(IntOf(div, kDiv, 3, 4), 2);
  EXPECT_EQ(IntOf(div, kDiv, 3, 6), 1);
  EXPECT_EQ(IntOf(div, kDiv, 3, 10), 1930);
  EXPECT_EQ(IntOf(f.Mar(), kMar, 3, 0), 3);
  EXPECT_EQ(IntOf(f.Mar(), kMar, 3, 42), 3);
}

TEST(MarriageEntry, NewDivorceIsCountedOnlyWhenThePassFinishes) {
  MarriageFixture f(1);
  f.t.keys.Type("\r\r\r\r\r\r");
  f.t.keys.Type("Y\r");
  EXPECT_THROW(f.Run("1"), KeysExhausted);  // waiting in the divorce date
  EXPECT_EQ(f.DivorceCount(), 0);
  EXPECT_EQ(f.Div().size(), 0u);
  EXPECT_EQ(f.t.Row(15).substr(42, 19), "Divorce Statistics:");
}

TEST(MarriageEntry, BackToTheMarriageFieldsAfterCreatingADivorceDoesNotAskAgain) {
  MarriageFixture f(1);
  f.t.keys.Type("\r\r\r\r\r\r");
  f.t.keys.Type("Y\r");
  f.t.keys.Type("01/02/1930");
  f.t.keys.Press(key::Up);  // back to the marriage's State/Country
  f.t.keys.Type("\r");      // on to the divorce date, no question
  f.t.keys.Press(key::Tab);
  f.t.keys.Type("RENO");
  f.t.keys.Press(key::Esc);
  f.t.keys.Press(key::Esc);
  f.Run("1");
  EXPECT_EQ(f.DivorceCount(), 1);
  EXPECT_EQ(IntOf(f.Div(), kDiv, 1, 10), 1930);
  EXPECT_EQ(TextOf(f.Div(), kDiv, 1, 12, 10), "RENO      ");
}

TEST(MarriageEntry, CtrlEndWithoutDivorceAsksTheDivorceQuestion) {
  MarriageFixture f(1);
  f.t.keys.Press(key::CtrlEnd);
  EXPECT_THROW(f.Run("1"), KeysExhausted);
  EXPECT_EQ(f.t.Row(15).substr(41, 29), "Create Divorce record (Y/N)? ");
}

TEST(MarriageEntry, CtrlEndWithDivorceGoesToItsStateField) {
  MarriageFixture f(1, 1);
  f.t.keys.Press(key::CtrlEnd);
  f.t.keys.Type("OHIO");
  f.t.keys.Press(key::Esc);
  f.t.keys.Press(key::Esc);
  f.Run("1");
  EXPECT_EQ(TextOf(f.Div(), kDiv, 1, 32, 10), "OHIO      ");
  EXPECT_EQ(f.DivorceCount(), 1);
}

TEST(MarriageEntry, LaterHusbandChangeLeavesTheDivorceAsCreated) {
  MarriageFixture f(1, 1);
  f.t.keys.Type("3\r");
  f.t.keys.Press(key::Esc);
  f.t.keys.Press(key::Esc);
  f.Run("1");
  EXPECT_EQ(IntOf(f.Mar(), kMar, 1, 2), 3);
  EXPECT_EQ(IntOf(f.Div(), kDiv, 1, 2), 1);
}

TEST(MarriageEntry, OnlySpouseAndDateChangesMarkTheChildrenIndexOutOfDate) {
  struct Case {
    const char* what;
    std::function<void(ScriptedKeyboard&)> keys;
    int childIndexCurrent;
  };
  const Case cases[] = {
      {"place", [](ScriptedKeyboard& k) { k.Type("\r\r\rBOSTON"); }, 1},
      {"same husband", [](ScriptedKeyboard& k) { k.Type("1\r"); }, 1},
      {"untouched date", [](ScriptedKeyboard& k) { k.Type("\r\r\r"); }, 1},
      {"husband", [](ScriptedKeyboard& k) { k.Type("3\r"); }, 0},
      {"wife removed", [](ScriptedKeyboard& k) { k.Type("\r0\r"); }, 0},
      {"marriage date", [](ScriptedKeyboard& k) { k.Type("\r\r07/08/1921"); }, 0},
      {"divorce date", [](ScriptedKeyboard& k) { k.Press(key::CtrlEnd), k.Press(key::Up), k.Press(key::Up),
                                                     k.Press(key::Up), k.Type("02/03/1940"); }, 0},
      {"divorce place", [](ScriptedKeyboard& k) { k.Press(key::CtrlEnd), k.Type("IOWA"); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MarriageFixture f(1, 1);
    c.keys(f.t.keys);
    f.t.keys.Press(key::Esc);
    f.t.keys.Press(key::Esc);
    f.Run("1");
    EXPECT_EQ(Int16At(f.t.dir.Read("TEST.SRT"), 0), c.childIndexCurrent);
  }
}

TEST(MarriageEntry, InvalidDateBeepsAndKeepsTheStoredDate) {
  MarriageFixture f(1);
  f.t.keys.Type("\r\r13/01/1920");
  f.t.keys.Type("\r");  // refused: the date field again
  f.t.keys.Press(key::Esc);
  f.t.keys.Press(key::Esc);
  f.Run("1");
  EXPECT_EQ(f.t.screen.Beeps(), 1);
  EXPECT_EQ(IntOf(f.Mar(), kMar, 1, 6), 0);
  EXPECT_EQ(IntOf(f.Mar(), kMar, 1, 10), 1921);
}

TEST(MarriageEntry, DivorceIsRefusedWhenTheDivorceCountIsAtItsLimit) {
  MarriageFixture f(1);
  f.t.prog.store.Counts.DivorceCount = 32767;
  WriteCounts(f.t.prog.store);
  f.t.keys.Type("\r\r\r\r\r\rY\r");
  f.t.keys.Press(key::Esc);
  f.Run("1");
  EXPECT_EQ(f.t.screen.Beeps(), 1);
  EXPECT_EQ(f.DivorceCount(), 32767);
  EXPECT_EQ(IntOf(f.Mar(), kMar, 1, 42), 0);
}

TEST(MarriageEntry, CommandPromptBeepsOnKeysWithoutMeaning) {
  MarriageFixture f(1);
  f.t.keys.Press(key::Esc);
  f.t.keys.Type("xF");
  f.t.keys.Press(key::Esc);
  f.Run("1");
  EXPECT_EQ(f.t.screen.Beeps(), 2);
  EXPECT_EQ(f.t.Row(22).substr(2, 41), "ADD a NEW record, Record Number, +, -    ");
  EXPECT_EQ(f.t.Row(23).substr(2, 10), "ESC = Quit");
}

}  // namespace
}  // namespace kithly
