#include "store/ancestor_slots.h"

#include <gtest/gtest.h>

#include <array>

#include "tests/support/family_fixture.h"

namespace kithly {
namespace {

using test::FamilyFixture;
using test::TestProgram;

// Fifteen persons whose Ids are their slots in the tree of person 1: the
// father of k is 2k and the mother 2k + 1.
void FullTree(FamilyFixture& f) {
  for (int k = 1; k <= 15; ++k) {
    const int16_t father = k <= 7 ? static_cast<int16_t>(2 * k) : 0;
    const int16_t mother = k <= 7 ? static_cast<int16_t>(2 * k + 1) : 0;
    f.Person("P" + std::to_string(k), "G", static_cast<int16_t>(2000 - 20 * k), father, mother);
  }
}

// The Ids of slots 1 to 15.
std::array<int, 15> Ids(const AncestorTable& table) {
  std::array<int, 15> ids{};
  for (int k = 1; k <= 15; ++k) ids[static_cast<size_t>(k - 1)] = table[k].id;
  return ids;
}

TEST(AncestorSlots, FathersTakeTheEvenSlotsAndMothersTheOdd) {
  TestProgram t;
  FamilyFixture f(t);
  FullTree(f);
  // Person 16, the father of 8, is one generation too far for person 1's tree.
  f.Rec(8).FatherId = static_cast<int16_t>(f.Person("FAR", "AWAY"));
  f.Save();
  const AncestorTable table = PlaceAncestors(t.prog.store, 1);
  EXPECT_EQ(Ids(table), (std::array<int, 15>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
  for (int k = 1; k <= 15; ++k) {
    EXPECT_TRUE(table[k].read) << k;
    EXPECT_EQ(table[k].person.Id, k);
  }
  // From the father, the tree moves one generation up.
  EXPECT_EQ(Ids(PlaceAncestors(t.prog.store, 2)),
            (std::array<int, 15>{2, 4, 5, 8, 9, 10, 11, 16, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(AncestorSlots, AnUnknownParentLeavesItsLineEmpty) {
  TestProgram t;
  FamilyFixture f(t);
  FullTree(f);
  f.Rec(2).FatherId = 0;   // the father's father unknown ...
  f.Rec(3).MotherId = -7;  // ... and a damaged link below 1 counts as unknown
  f.Save();
  const AncestorTable table = PlaceAncestors(t.prog.store, 1);
  EXPECT_EQ(Ids(table), (std::array<int, 15>{1, 2, 3, 0, 5, 6, 0, 0, 0, 10, 11, 12, 13, 0, 0}));
  EXPECT_FALSE(table[7].Known());
  EXPECT_FALSE(table[7].read);
}

TEST(AncestorSlots, AnIdBeyondThePersonCountIsKeptButNotFollowed) {
  TestProgram t;
  FamilyFixture f(t);
  f.Person("ROOT", "R", 1900, 2, 3);
  f.Person("FATHER", "F", 1870, 4, 0);
  f.Person("MOTHER", "M", 1872, 0, 0);
  // Person 4 is in the file with parents of his own, but beyond the count.
  f.Person("BEYOND", "B", 1840, 1, 1);
  f.Save();
  Store& s = t.prog.store;
  s.Counts.PersonCount = 3;
  const AncestorTable table = PlaceAncestors(s, 1);
  EXPECT_EQ(Ids(table), (std::array<int, 15>{1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(table[4].Known());
  EXPECT_FALSE(table[4].read);
  EXPECT_EQ(table[4].person.Id, 0);
}

TEST(AncestorSlots, APersonWhoIsHisOwnAncestorFillsTheTableAndStops) {
  TestProgram t;
  FamilyFixture f(t);
  f.Person("LOOP", "L", 1900, 1, 2);
  f.Person("WIFE", "W", 1901, 2, 1);
  f.Save();
  const AncestorTable table = PlaceAncestors(t.prog.store, 1);
  EXPECT_EQ(Ids(table), (std::array<int, 15>{1, 1, 2, 1, 2, 2, 1, 1, 2, 2, 1, 2, 1, 1, 2}));
}

TEST(AncestorSlots, EachPersonHasHisOwnDeathRecord) {
  TestProgram t;
  FamilyFixture f(t);
  f.Person("ROOT", "R", 1900, 2, 3);
  f.Person("FATHER", "F", 1870, 0, 0, 1930);
  f.Person("MOTHER", "M", 1872);  // no death record: read after the father
  f.Save();
  const AncestorTable table = PlaceAncestors(t.prog.store, 1);
  EXPECT_EQ(table[2].death.DeathYear, 1930);
  EXPECT_EQ(table[2].death.DeathCity, Fit("DOVER", 10));
  EXPECT_EQ(table[3].death.DeathYear, 0);
  EXPECT_EQ(table[3].death.DeathCity, std::string(10, ' '));
  EXPECT_EQ(table[1].death.DeathYear, 0);
}

TEST(AncestorSlots, DepthFirstVisitsEachPersonBeforeHisParents) {
  std::array<int, 16> seen{};
  int order = 0;
  for (int k : AncestorsDepthFirst) seen[static_cast<size_t>(k)] = ++order;
  for (int k = 2; k <= 15; ++k) EXPECT_LT(seen[static_cast<size_t>(k / 2)], seen[static_cast<size_t>(k)]) << k;
  // The father's whole line comes before the mother.
  EXPECT_LT(seen[11], seen[3]);
  EXPECT_EQ(order, 15);
}

}  // namespace
}  // namespace kithly
