#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "display/lists.h"
#include "tests/support/family_fixture.h"
#include "ui/heading.h"

namespace kithly {
namespace {

using test::Cells;
using test::FamilyFixture;
using test::Layout;
using test::TestProgram;

// Runs the list until the scripted keys run out (the list is then on view)
// or it returns; tells which.
template <class List>
bool RunsOut(TestProgram& t, List list) {
  return test::RunsOutOfKeys([&] { list(t.prog); });
}

int FirstRowId(const TestProgram& t) { return std::stoi(Cells(t, 6, 2, 6)); }

// Persons P01 .. Pn, so that index order is Id order.
void NumberedFamily(TestProgram& t, int n) {
  FamilyFixture f(t);
  for (int i = 1; i <= n; ++i) f.Person("P" + std::string(i < 10 ? "0" : "") + std::to_string(i), "X");
  f.Save();
}

TEST(PersonList, RowShowsIdNamesDatesAndNeededParents) {
  TestProgram t;
  FamilyFixture f(t);
  int father = f.Person("ADAMS", "JOHN", 1850, 0, 0, 1920);
  f.Person("ADAMS", "ANN", 1880, static_cast<int16_t>(father), 0);
  f.Save();
  ASSERT_TRUE(RunsOut(t, PersonList));
  EXPECT_EQ(Cells(t, 4, 3, 75), "   Id Surname        Given Names     Birth Date  Death Date            Need");
  // ADAMS ANN (Id 2) sorts before ADAMS JOHN.
  EXPECT_EQ(Cells(t, 6, 2, 77),
            Layout(2, 77, {{2, "     2"}, {9, "ADAMS"}, {24, "ANN"}, {40, "01/02/1880"}, {77, "M"}}));
  EXPECT_EQ(Cells(t, 7, 2, 77), Layout(2, 77,
                                       {{2, "     1"},
                                        {9, "ADAMS"},
                                        {24, "JOHN"},
                                        {40, "01/02/1850"},
                                        {52, "03/04/1920"},
                                        {75, "F"},
                                        {77, "M"}}));
  EXPECT_EQ(t.screen.CellAt(6, 7).fg, 15);   // Id
  EXPECT_EQ(t.screen.CellAt(6, 10).fg, 14);  // living
  EXPECT_EQ(t.screen.CellAt(7, 10).fg, 12);  // dead
  EXPECT_EQ(t.screen.CellAt(7, 52).fg, 12);
  EXPECT_EQ(Cells(t, 22, 20, 25), "UP  PGUP  HOME  Id Number");
  EXPECT_EQ(Cells(t, 23, 3, 30), "ESC = Quit       DN  PGDN  END");
  EXPECT_EQ(t.screen.CellAt(23, 7).fg, 14);
  EXPECT_EQ(t.screen.CellAt(23, 3).fg, 15);
}

TEST(PersonList, PagingKeysMoveTheFirstRowWithinTheFamily) {
  struct Case {
    const char* name;
    std::vector<KeyCode> keys;
    int persons;
    int firstRow;
  };
  const Case cases[] = {
      {"opens at 1", {}, 40, 1},
      {"PgDn", {key::PgDn}, 40, 16},
      {"PgDn twice", {key::PgDn, key::PgDn}, 40, 31},
      {"PgDn past the end stops at the last", {key::PgDn, key::PgDn, key::PgDn}, 40, 40},
      {"PgUp back", {key::PgDn, key::PgDn, key::PgUp}, 40, 16},
      {"PgUp before the start", {key::PgDn, key::Up, key::PgUp}, 40, 1},
      {"Down and Up", {key::Down, key::Down, key::Up}, 40, 2},
      {"Up at the start", {key::Up}, 40, 1},
      {"End", {key::End}, 40, 26},
      {"Home after End", {key::End, key::Home}, 40, 1},
      {"End on 10 persons", {key::End}, 10, 1},
      {"Down past the last", {key::End, key::PgDn, key::Down}, 10, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram t;
    NumberedFamily(t, c.persons);
    for (KeyCode k : c.keys) t.keys.Press(k);
    ASSERT_TRUE(RunsOut(t, PersonList));
    EXPECT_EQ(FirstRowId(t), c.firstRow);
    EXPECT_EQ(t.prog.display.PersonListTop, c.firstRow);
  }
}

TEST(PersonList, ShortPageBlanksTheRowsBelowIt) {
  TestProgram t;
  NumberedFamily(t, 20);
  t.keys.Press(key::End);  // 6 .. 20 on rows 6 .. 20
  t.keys.Press(key::PgDn);  // 20 alone
  ASSERT_TRUE(RunsOut(t, PersonList));
  EXPECT_EQ(FirstRowId(t), 20);
  for (int row = 7; row <= 20; ++row) EXPECT_TRUE(test::BlankCells(t, row, 2, 77)) << row;
}

TEST(PersonList, InitialLetterSearch) {
  struct Case {
    KeyCode letter;
    const char* firstSurname;
  };
  // Index order: ADAMS BAKER BROWN BROWN CARTER EVANS EVANS GREEN.
  const Case cases[] = {
      {'B', "BAKER"},   // found: the first B
      {'b', "BAKER"},   // lower case searches the same
      {'E', "EVANS"},   // found at the probe; the one before is below E
      {'A', "ADAMS"},   // the first entry
      {'D', "CARTER"},  // not found: the last probed entry below D
      {'Z', "EVANS"},   // not found, beyond all: the last probe below Z
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<char>(c.letter));
    TestProgram t;
    FamilyFixture f(t);
    for (const char* s : {"GREEN", "BROWN", "ADAMS", "EVANS", "CARTER", "BROWN", "EVANS", "BAKER"}) f.Person(s, "A");
    f.Save();
    t.keys.Press(key::End);
    t.keys.Press(c.letter);
    ASSERT_TRUE(RunsOut(t, PersonList));
    EXPECT_EQ(Cells(t, 6, 9, 15), Fit(c.firstSurname, 15));
  }
}

TEST(PersonList, EntryWithoutPersonTakesNoRowAndDeletedPersonShowsBlankNames) {
  TestProgram t;
  FamilyFixture f(t);
  f.Person("ADAMS", "ANN");
  f.Person("", "");  // deleted: Id kept, names blank, sorted first
  f.Person("BAKER", "BOB");
  f.Save();
  // Make the middle index entry (ADAMS) name no person.
  Store& s = t.prog.store;
  PersonIndexEntry e;
  ReadIndexEntry(s, 2, e);
  ASSERT_EQ(e.PersonId, 1);
  e.PersonId = 0;
  WriteRecord(s.files->IXP, 2, e);
  ASSERT_TRUE(RunsOut(t, PersonList));
  EXPECT_EQ(Cells(t, 6, 2, 38), "     2" + std::string(32, ' '));
  EXPECT_EQ(Cells(t, 7, 2, 21), "     3 BAKER         ");
  EXPECT_TRUE(test::BlankCells(t, 8, 2, 77));
}

TEST(PersonList, KeepsItsPlaceBetweenCallsAndWithinASmallerFamily) {
  TestProgram t;
  NumberedFamily(t, 40);
  t.keys.Press(key::PgDn);
  t.keys.Press(key::Esc);
  EXPECT_EQ(PersonList(t.prog), std::nullopt);
  ASSERT_TRUE(RunsOut(t, PersonList));
  EXPECT_EQ(FirstRowId(t), 16);

  // Another family, smaller than the kept place: its last person shows.
  TestProgram other;
  NumberedFamily(other, 5);
  other.prog.display = t.prog.display;
  ASSERT_TRUE(RunsOut(other, PersonList));
  EXPECT_EQ(FirstRowId(other), 5);
}

TEST(PersonList, OtherKeysStartATypedNumber) {
  struct Case {
    std::vector<KeyCode> keys;
    char echoed;  // the first character, at row 23, column 42
    long result;  // the typed line's leading number
  };
  const Case cases[] = {
      {{'1', '2', key::Enter}, '1', 12},
      {{key::F1, key::Enter}, ';', 0},  // F1's second code is 59
      {{'-', '4', key::Enter}, '-', -4},
      {{'7', '.', '5', 'x', key::Enter}, '7', 8},
  };
  for (const Case& c : cases) {
    TestProgram t;
    NumberedFamily(t, 3);
    for (KeyCode k : c.keys) t.keys.Press(k);
    EXPECT_EQ(PersonList(t.prog), c.result);
    EXPECT_EQ(t.screen.CharAt(23, 42), static_cast<uint8_t>(c.echoed));
    EXPECT_EQ(t.screen.Foreground(), 2);
  }
}

TEST(PersonList, EmptyFamilyStaysEmptyWhateverTheKey) {
  TestProgram t;
  FamilyFixture(t).Save();
  for (KeyCode k : {key::PgDn, key::End, key::Up, key::Home, KeyCode('S')}) t.keys.Press(k);
  ASSERT_TRUE(RunsOut(t, PersonList));
  for (int row = 6; row <= 20; ++row) EXPECT_TRUE(test::BlankCells(t, row, 2, 77)) << row;
  EXPECT_EQ(t.prog.display.PersonListTop, 1);
}

TEST(PersonList, CountBeyondTheIndexFileEnds) {
  TestProgram t;
  NumberedFamily(t, 3);
  Store& s = t.prog.store;
  s.Counts.PersonCount = 32767;
  WriteCounts(s);
  for (KeyCode k : {key::End, KeyCode('Q'), key::Home}) t.keys.Press(k);
  ASSERT_TRUE(RunsOut(t, PersonList));
  EXPECT_EQ(FirstRowId(t), 1);
  EXPECT_EQ(Cells(t, 8, 2, 6), "     3");
}

// ---- marriage list ----

// Two couples and a second marriage: ADAMS JOHN = BAKER MARY (1),
// CARTER TOM = DAVIS SUE (2), ADAMS JOHN = EVANS LIZ (3).
void MarriedFamily(FamilyFixture& f) {
  int john = f.Person("ADAMS", "JOHN");
  int mary = f.Person("BAKER", "MARY");
  int tom = f.Person("CARTER", "TOM");
  int sue = f.Person("DAVIS", "SUE");
  int liz = f.Person("EVANS", "LIZ");
  f.Person("ADAMS", "KID", 1900, static_cast<int16_t>(john), static_cast<int16_t>(mary));
  f.Marriage(static_cast<int16_t>(john), static_cast<int16_t>(mary), 1890);
  f.Marriage(static_cast<int16_t>(tom), static_cast<int16_t>(sue), 1891);
  f.Marriage(static_cast<int16_t>(john), static_cast<int16_t>(liz), 1910);
}

TEST(MarriageList, ShowsEachMarriageUnderBothSpouses) {
  TestProgram t;
  FamilyFixture f(t);
  MarriedFamily(f);
  f.Save();
  ASSERT_TRUE(RunsOut(t, MarriageList));
  EXPECT_EQ(Cells(t, 4, 3, 54), "NUMBER       Surname                            Spouse");
  auto row = [](const char* number, const char* person, const char* name, const char* spouse,
                const char* spouseName) {
    return Layout(2, 77, {{2, number}, {9, person}, {16, name}, {44, spouse}, {51, spouseName}});
  };
  const std::string rows[] = {
      row("     1", "(1) ", "ADAMS          JOHN", "(2) ", "BAKER          MARY"),
      row("     3", "(1) ", "ADAMS          JOHN", "(5) ", "EVANS          LIZ"),
      row("     1", "(2) ", "BAKER          MARY", "(1) ", "ADAMS          JOHN"),
      row("     2", "(3) ", "CARTER         TOM", "(4) ", "DAVIS          SUE"),
      row("     2", "(4) ", "DAVIS          SUE", "(3) ", "CARTER         TOM"),
      row("     3", "(5) ", "EVANS          LIZ", "(1) ", "ADAMS          JOHN"),
  };
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Cells(t, 6 + i, 2, 77), rows[i]) << i;
  EXPECT_TRUE(test::BlankCells(t, 12, 2, 77));
  EXPECT_EQ(t.screen.CellAt(6, 16).fg, 14);
  EXPECT_EQ(t.screen.CellAt(6, 51).fg, 2);
  EXPECT_EQ(t.screen.CellAt(6, 44).fg, 15);
  EXPECT_EQ(Cells(t, 22, 20, 21), "HOME    Record Number");
  EXPECT_EQ(Cells(t, 23, 3, 21), "ESC = Quit       PGDN");
}

// Persons M01..Mn, each married to the next (1-2, 3-4, ...): every person
// has one marriage row.
void CoupledFamily(TestProgram& t, int persons) {
  FamilyFixture f(t);
  for (int i = 1; i <= persons; ++i) f.Person("M" + std::string(i < 10 ? "0" : "") + std::to_string(i), "X");
  for (int i = 1; i + 1 <= persons; i += 2) f.Marriage(static_cast<int16_t>(i), static_cast<int16_t>(i + 1), 1900);
  f.Save();
}

int MarriageRowPerson(const TestProgram& t, int row) {
  std::string tag = Cells(t, row, 9, 7);
  return std::stoi(tag.substr(1));
}

TEST(MarriageList, PagingKeys) {
  struct Case {
    const char* name;
    std::vector<KeyCode> keys;
    int firstRowPerson;
  };
  const Case cases[] = {
      {"PgDn starts after the person on row 19", {key::PgDn}, 15},
      {"PgDn on the short last page shows it again", {key::PgDn, key::PgDn, key::PgDn}, 15},
      {"PgUp", {key::PgDn, key::PgUp}, 1},
      {"End", {key::End}, 6},
      {"Home", {key::End, key::Home}, 1},
      {"letter found", {KeyCode('m')}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram t;
    CoupledFamily(t, 20);
    for (KeyCode k : c.keys) t.keys.Press(k);
    ASSERT_TRUE(RunsOut(t, MarriageList));
    EXPECT_EQ(MarriageRowPerson(t, 6), c.firstRowPerson);
    EXPECT_EQ(t.prog.display.MarriageListTop, c.firstRowPerson);
  }
}

TEST(MarriageList, ShortLastPageAfterPgDn) {
  TestProgram t;
  CoupledFamily(t, 20);
  t.keys.Press(key::PgDn);
  t.keys.Press(key::PgDn);
  ASSERT_TRUE(RunsOut(t, MarriageList));
  EXPECT_EQ(MarriageRowPerson(t, 6), 15);
  EXPECT_EQ(MarriageRowPerson(t, 11), 20);
  for (int row = 12; row <= 20; ++row) EXPECT_TRUE(test::BlankCells(t, row, 2, 77)) << row;
}

TEST(MarriageList, KeysThatDoNothingBeepAndUnknownLetterKeepsThePlace) {
  TestProgram t;
  CoupledFamily(t, 20);
  for (KeyCode k : {key::PgDn, KeyCode('Q'), key::Up, key::Down, KeyCode('x' & 0x1f)}) t.keys.Press(k);
  ASSERT_TRUE(RunsOut(t, MarriageList));
  EXPECT_EQ(MarriageRowPerson(t, 6), 15);
  EXPECT_EQ(t.screen.Beeps(), 3);
}

TEST(MarriageList, DigitStartsTheNumberAndEscLeaves) {
  TestProgram t;
  CoupledFamily(t, 4);
  t.keys.Type("27\r");
  EXPECT_EQ(MarriageList(t.prog), 27);
  EXPECT_EQ(t.screen.CharAt(23, 33), '2');
  t.keys.Press(key::Esc);
  EXPECT_EQ(MarriageList(t.prog), std::nullopt);
}

TEST(MarriageList, BadChildIndexDataEndsTheWalk) {
  TestProgram t;
  FamilyFixture f(t);
  MarriedFamily(f);
  f.Save();
  Store& s = t.prog.store;
  // JOHN's group is said to start beyond the file, and a stray entry after
  // the count carries the Id of LIZ, whose group is the last one.
  PersonRecord p;
  ReadPerson(s, 1, p);
  p.SetFirstChild(60000);
  WritePerson(s, p);
  ChildIndexEntry stray;
  stray.PId1 = 5;
  stray.FileKind = 1;
  stray.RecordNumber = 99;
  stray.PId2 = 3;
  WriteRecord(s.files->IXC, s.Counts.ChildEntries() + 1, stray);
  ASSERT_TRUE(RunsOut(t, MarriageList));
  EXPECT_EQ(Cells(t, 6, 2, 12), "     1 (2)  ");
  for (int row = 6; row <= 20; ++row) EXPECT_EQ(Cells(t, row, 2, 6).find("99"), std::string::npos);
}

TEST(MarriageList, EmptyFamily) {
  TestProgram t;
  FamilyFixture(t).Save();
  for (KeyCode k : {key::PgDn, key::End, KeyCode('A')}) t.keys.Press(k);
  ASSERT_TRUE(RunsOut(t, MarriageList));
  for (int row = 6; row <= 20; ++row) EXPECT_TRUE(test::BlankCells(t, row, 2, 77)) << row;
}

// ---- the letter searches against plain walks of the index ----

// The initial of index position k; positions beyond the file read as 0.
unsigned char InitialAt(const std::vector<unsigned char>& initials, int k) {
  return k >= 1 && k <= static_cast<int>(initials.size()) ? initials[static_cast<size_t>(k - 1)] : 0;
}

// The person list's search as a probe, then a step back one entry at a time.
int PlainPersonSearch(const std::vector<unsigned char>& initials, int count, unsigned char letter) {
  int lo = 1, hi = count;
  for (;;) {
    int mid = lo + (hi - lo) / 2;
    if (mid <= lo) return lo;
    unsigned char c = InitialAt(initials, mid);
    if (c == letter) {
      int k = mid - 1;
      while (k >= 1 && InitialAt(initials, k) >= letter) --k;
      return k + 1;
    }
    if (c < letter) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
}

// The marriage list's search as a walk from the first entry.
int PlainMarriageSearch(const std::vector<unsigned char>& initials, int count, unsigned char letter) {
  const int end = std::min(count, static_cast<int>(initials.size()));
  for (int k = 1; k <= end; ++k)
    if (InitialAt(initials, k) == letter) return k;
  return 0;
}

// A family whose persons index is rewritten for each case: one entry per
// initial, the persons count set apart.
struct IndexOfInitials {
  IndexOfInitials() { t.OpenFamily(); }
  void Write(const std::vector<unsigned char>& initials, int count) {
    Store& s = t.prog.store;
    s.files->IXP.Remove();
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < initials.size(); ++i) {
      PersonIndexEntry e;
      e.Surname = std::string(1, static_cast<char>(initials[i])) + std::string(14, 'X');
      e.PersonId = static_cast<int16_t>(i + 1);
      auto b = Encode(e);
      bytes.insert(bytes.end(), b.begin(), b.end());
    }
    if (!initials.empty()) s.files->IXP.WriteRange(1, static_cast<int>(initials.size()), bytes.data());
    s.Counts.PersonCount = static_cast<int16_t>(count);
  }
  TestProgram t;
};

// Letters searched for, and initials an index may hold: blanks of deleted
// persons, lower case, a character above 127.
constexpr unsigned char kSearched[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr unsigned char kInitials[] = " ABCDEGKMSTWYZaz\x80";

std::vector<unsigned char> RandomInitials(std::mt19937& rng, int n) {
  std::vector<unsigned char> v(static_cast<size_t>(n));
  // Now and then one initial fills most of the index.
  const bool dominant = rng() % 4 == 0;
  const unsigned char common = kInitials[rng() % (sizeof kInitials - 1)];
  for (unsigned char& c : v) c = dominant && rng() % 10 < 8 ? common : kInitials[rng() % (sizeof kInitials - 1)];
  return v;
}

TEST(ListLetterSearch, SameAsThePlainWalksOnIndexesInOrder) {
  IndexOfInitials ix;
  std::mt19937 rng(20261220);
  for (int trial = 0; trial < 300; ++trial) {
    const int n = trial < 10 ? trial : static_cast<int>(rng() % (trial % 10 == 0 ? 6000 : 300));
    std::vector<unsigned char> initials = RandomInitials(rng, n);
    std::sort(initials.begin(), initials.end());
    // Mostly the count of a sound family; sometimes a file longer than it.
    const int count = trial % 7 == 0 ? static_cast<int>(rng() % (n + 1)) : n;
    ix.Write(initials, count);
    for (unsigned char letter : kSearched) {
      if (letter == 0) continue;
      SCOPED_TRACE(testing::Message() << "trial " << trial << " n " << n << " count " << count << " letter " << letter);
      ASSERT_EQ(PersonListSearch(ix.t.prog.store, letter), PlainPersonSearch(initials, count, letter));
      ASSERT_EQ(MarriageListSearch(ix.t.prog.store, letter), PlainMarriageSearch(initials, count, letter));
    }
  }
}

// Out of order, or with a count beyond the file or below zero: the searches
// end on a position of the index.
TEST(ListLetterSearch, DamagedIndexesEndWithinTheIndex) {
  IndexOfInitials ix;
  std::mt19937 rng(7);
  for (int trial = 0; trial < 200; ++trial) {
    const int n = static_cast<int>(rng() % 400);
    std::vector<unsigned char> initials = RandomInitials(rng, n);
    if (trial % 2 == 0) std::sort(initials.begin(), initials.end());
    const int count = trial % 5 == 0 ? -static_cast<int>(rng() % 50) : static_cast<int>(rng() % (2 * n + 2));
    ix.Write(initials, count);
    for (unsigned char letter : kSearched) {
      if (letter == 0) continue;
      SCOPED_TRACE(testing::Message() << "trial " << trial << " count " << count << " letter " << letter);
      const int top = PersonListSearch(ix.t.prog.store, letter);
      EXPECT_GE(top, 1);
      EXPECT_LE(top, std::max(1, count));
      const int found = MarriageListSearch(ix.t.prog.store, letter);
      if (found != 0) {
        EXPECT_LE(found, std::min(count, n));
        EXPECT_EQ(InitialAt(initials, found), letter);
      }
    }
  }
}

}  // namespace
}  // namespace kithly
