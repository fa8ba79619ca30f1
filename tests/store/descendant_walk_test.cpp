#include "store/descendant_walk.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "store/store.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

using test::TestProgram;

// What a step says, for comparing walks.
struct Seen {
  int position, level, id;
  bool read;
  bool operator==(const Seen&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << "{" << s.position << " L" << s.level << " id " << s.id << (s.read ? " read" : "") << "}";
}
Seen SeenOf(const WalkStep& s) { return {s.position, s.level, s.named.id, s.named.read}; }

// A family written straight into the files, damaged as a test likes: the
// persons' FirstChildEntry, the entries and the counts are taken as given.
struct RawFamily {
  std::vector<int> firstChild;  // of persons 1..n
  std::vector<ChildIndexEntry> entries;
  int personCount = 0;  // as the counts record says
  int childCount = 0;

  void Write(TestProgram& t) const {
    t.OpenFamily();
    Store& s = t.prog.store;
    for (size_t i = 0; i < firstChild.size(); ++i) {
      PersonRecord p;
      p.Id = static_cast<int16_t>(i + 1);
      p.SetFirstChild(firstChild[i]);
      WritePerson(s, p);
    }
    for (size_t i = 0; i < entries.size(); ++i) WriteRecord(s.files->IXC, static_cast<int>(i + 1), entries[i]);
    s.Counts.PersonCount = static_cast<int16_t>(personCount);
    s.Counts.SetChildEntries(childCount);
    WriteCounts(s);
  }

  int FirstChildOf(int id) const {
    return id >= 1 && id <= static_cast<int>(firstChild.size()) ? firstChild[static_cast<size_t>(id - 1)] : 0;
  }

  // The walk as a plain recursion over the in-memory records.
  void Oracle(int person, int first, int level, int deepest, std::vector<Seen>& out) const {
    const int end = std::min(childCount, static_cast<int>(entries.size()));
    for (int e = first; e >= 1 && e <= end; ++e) {
      const ChildIndexEntry& x = entries[static_cast<size_t>(e - 1)];
      if (x.PId1 != person) return;
      const bool child = x.FileKind == ChildIndexEntry::ChildKind;
      const int id = child ? x.RecordNumber : x.PId2;
      const bool read = id >= 1 && id <= personCount;
      out.push_back({e, level, id >= 1 ? id : 0, read});
      if (child && read && FirstChildOf(id) > 0 && level < deepest) Oracle(id, FirstChildOf(id), level + 1, deepest, out);
    }
  }
};

ChildIndexEntry Entry(int pid1, int kind, int record, int pid2 = 0) {
  ChildIndexEntry e;
  e.PId1 = static_cast<int16_t>(pid1);
  e.FileKind = static_cast<int16_t>(kind);
  e.RecordNumber = static_cast<int16_t>(record);
  e.PId2 = static_cast<int16_t>(pid2);
  return e;
}

// The walk from the family's own reads, or through a printout's chunked
// reader.
template <class Family = Store>
std::vector<Seen> WalkAll(Store& s, int root, int deepest, int namedKind = 0) {
  DescendantWalk walk(deepest, namedKind);
  PersonRecord p;
  ReadPerson(s, root, p);
  std::conditional_t<std::is_same_v<Family, Store>, FamilyView, FamilyReader> family(s);
  walk.Start(family, root, p.FirstChild());
  std::vector<Seen> out;
  WalkStep step;
  while (walk.Next(family, step)) out.push_back(SeenOf(step));
  EXPECT_FALSE(walk.More());
  return out;
}

// A random small family: ids a little beyond the persons, groups mostly
// together, first entries anywhere, counts that can pass the file or stop
// short of it.
RawFamily RandomFamily(std::mt19937& rng) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  RawFamily f;
  const int persons = pick(1, 8);
  const int entries = pick(0, 30);
  for (int i = 0; i < entries; ++i)
    f.entries.push_back(Entry(pick(-1, persons + 1), pick(0, 4) == 0 ? pick(0, 4) : pick(1, 3), pick(-1, persons + 2),
                              pick(-1, persons + 2)));
  if (pick(0, 3) != 0)
    std::stable_sort(f.entries.begin(), f.entries.end(),
                     [](const ChildIndexEntry& a, const ChildIndexEntry& b) { return a.PId1 < b.PId1; });
  for (int i = 0; i < persons; ++i) {
    int first = 0;
    for (int e = 0; e < entries; ++e)
      if (f.entries[static_cast<size_t>(e)].PId1 == i + 1) {
        first = e + 1;
        break;
      }
    f.firstChild.push_back(pick(0, 4) == 0 ? pick(0, entries + 2) : first);
  }
  f.personCount = pick(0, 3) == 0 ? pick(0, persons) : persons;
  f.childCount = pick(0, 3) == 0 ? pick(0, entries + 3) : entries;
  return f;
}

// Runs check(family, store) on `trials` random families written to files.
template <class Check>
void ForRandomFamilies(unsigned seed, int trials, Check check) {
  std::mt19937 rng(seed);
  for (int trial = 0; trial < trials; ++trial) {
    SCOPED_TRACE(trial);
    RawFamily f = RandomFamily(rng);
    TestProgram t;
    f.Write(t);
    check(f, t.prog.store);
  }
}

TEST(DescendantWalk, MatchesAPlainRecursionOnRandomDamagedFamilies) {
  ForRandomFamilies(20261220, 300, [](const RawFamily& f, Store& s) {
    for (int deepest : {DescendantWalk::FirstLevel, 3, DescendantWalk::FourGenerations}) {
      for (int root = 1; root <= static_cast<int>(f.firstChild.size()); ++root) {
        std::vector<Seen> expected;
        f.Oracle(root, f.FirstChildOf(root), DescendantWalk::FirstLevel, deepest, expected);
        ASSERT_EQ(WalkAll(s, root, deepest), expected) << "root " << root << " deepest " << deepest;
        ASSERT_EQ(WalkAll<FamilyReader>(s, root, deepest), expected) << "root " << root << " deepest " << deepest;
      }
    }
  });
}

// A first-level walk that reads the persons of one kind of entry only
// yields the same entries, the others unread.
TEST(DescendantWalk, NamingOneKindLeavesTheOtherEntriesUnread) {
  ForRandomFamilies(31, 200, [](const RawFamily& f, Store& s) {
    for (int kind : {ChildIndexEntry::MarriageKind, ChildIndexEntry::ChildKind, ChildIndexEntry::DivorceKind}) {
      for (int root = 1; root <= static_cast<int>(f.firstChild.size()); ++root) {
        std::vector<Seen> expected;
        f.Oracle(root, f.FirstChildOf(root), DescendantWalk::FirstLevel, DescendantWalk::FirstLevel, expected);
        for (Seen& seen : expected) {
          const ChildIndexEntry& e = f.entries[static_cast<size_t>(seen.position - 1)];
          if (e.FileKind != kind) seen.id = 0, seen.read = false;
        }
        ASSERT_EQ(WalkAll<FamilyReader>(s, root, DescendantWalk::FirstLevel, kind), expected) << "root " << root;
      }
    }
  });
}

// A walk that reads names only yields the steps of the named kind of the
// first-level walk that reads whole persons, and no others, with the same
// Ids and names; a person of the kind named but not read (an Id past the
// persons) has a blank record's names, even after one that was read.
TEST(DescendantWalk, ReadingNamesOnlyYieldsTheNamesOfTheWholeRead) {
  ForRandomFamilies(47, 200, [](const RawFamily& f, Store& s) {
    std::mt19937 rng(static_cast<unsigned>(f.entries.size()));
    for (int id = 1; id <= static_cast<int>(f.firstChild.size()); ++id) {
      PersonRecord p;
      ReadPerson(s, id, p);
      p.Surname = std::string(std::uniform_int_distribution<size_t>(0, 15)(rng), static_cast<char>('A' + id));
      p.GivenNames = "Given " + std::to_string(id);
      p.BirthYear = static_cast<int16_t>(1800 + id);
      WritePerson(s, p);
    }
    using Named = std::tuple<Seen, int, std::string, std::string>;
    auto walk = [&](int root, int deepest, int kind, DescendantWalk::Reading reading) {
      PersonRecord p;
      ReadPerson(s, root, p);
      DescendantWalk w(deepest, kind, reading);
      FamilyReader family(s);
      w.Start(family, root, p.FirstChild());
      std::vector<Named> out;
      WalkStep step;
      while (w.Next(family, step)) {
        const PersonRecord& n = step.named.person;
        const bool named = kind == 0 || step.entry.FileKind == kind;
        if (named || reading == DescendantWalk::NamesOnly)
          out.emplace_back(SeenOf(step), n.Id, n.Surname, n.GivenNames);
      }
      return out;
    };
    for (int kind : {0, int{ChildIndexEntry::MarriageKind}, int{ChildIndexEntry::ChildKind}}) {
      for (int root = 1; root <= static_cast<int>(f.firstChild.size()); ++root) {
        ASSERT_EQ(walk(root, DescendantWalk::FourGenerations, kind, DescendantWalk::NamesOnly),
                  walk(root, DescendantWalk::FirstLevel, kind, DescendantWalk::WholePersons))
            << "root " << root << " kind " << kind;
      }
    }
  });
}

// A walk sent back to the step it yielded last, after it looked for the
// next one, yields the rest of the walk from that step again: what a page
// that starts with the last line of the one before relies on.
TEST(DescendantWalk, RepeatingTheLastStepGoesOnAsTheWalkDid) {
  ForRandomFamilies(7, 150, [](const RawFamily& f, Store& s) {
    for (int root = 1; root <= static_cast<int>(f.firstChild.size()); ++root) {
      const std::vector<Seen> all = WalkAll(s, root, DescendantWalk::FourGenerations);
      for (size_t k = 0; k < all.size(); ++k) {
        DescendantWalk walk;
        walk.Start(s, root, f.FirstChildOf(root));
        WalkStep step;
        for (size_t i = 0; i <= k; ++i) ASSERT_TRUE(walk.Next(s, step));
        // More looks for a position without reading it, so it may say yes
        // at the end of the walk.
        if (k + 1 < all.size()) EXPECT_TRUE(walk.More());
        else walk.More();
        walk.RepeatLast();
        std::vector<Seen> rest;
        while (walk.Next(s, step)) rest.push_back(SeenOf(step));
        ASSERT_EQ(rest, std::vector<Seen>(all.begin() + static_cast<long>(k), all.end())) << "root " << root;
      }
    }
  });
}

TEST(DescendantWalk, ChildrenAreFollowedDownToTheDeepestLevelInIndexOrder) {
  // 1 married 2 and has children 3 and 4; 3 has 5, 5 has 6, 6 has 7.
  RawFamily f;
  f.entries = {Entry(1, 1, 1, 2), Entry(1, 2, 3, 2), Entry(1, 2, 4, 2), Entry(1, 3, 1, 2), Entry(3, 2, 5),
               Entry(5, 2, 6), Entry(6, 2, 7)};
  f.firstChild = {1, 0, 5, 0, 6, 7, 0};
  f.personCount = 7;
  f.childCount = 7;
  TestProgram t;
  f.Write(t);
  Store& s = t.prog.store;
  EXPECT_EQ(WalkAll(s, 1, 4), (std::vector<Seen>{{1, 2, 2, true},
                                                  {2, 2, 3, true},
                                                  {5, 3, 5, true},
                                                  {6, 4, 6, true},  // shown, not opened
                                                  {3, 2, 4, true},
                                                  {4, 2, 2, true}}));
  EXPECT_EQ(WalkAll(s, 1, 2),
            (std::vector<Seen>{{1, 2, 2, true}, {2, 2, 3, true}, {3, 2, 4, true}, {4, 2, 2, true}}));
}

TEST(DescendantWalk, StopsAtTheCountAndAtTheEndOfTheIndexFile) {
  RawFamily f;
  f.entries = {Entry(1, 2, 2), Entry(1, 2, 3), Entry(1, 2, 4)};
  f.firstChild = {1, 0, 0, 0};
  f.personCount = 4;
  for (int count : {0, 2, 3, 9, 65535}) {
    SCOPED_TRACE(count);
    f.childCount = count;
    TestProgram t;
    f.Write(t);
    EXPECT_EQ(WalkAll(t.prog.store, 1, 4).size(), static_cast<size_t>(std::min(count, 3)));
  }
}

TEST(DescendantWalk, IdsOutsideThePersonsAreNamedButNotReadOrOpened) {
  // Child 9 lies beyond the 3 persons; child 0 and a spouse -1 are unknown.
  RawFamily f;
  f.entries = {Entry(1, 2, 9), Entry(1, 2, 0), Entry(1, 1, 5, -1), Entry(1, 2, 2)};
  f.firstChild = {1, 1, 0};
  f.personCount = 3;
  f.childCount = 4;
  TestProgram t;
  f.Write(t);
  EXPECT_EQ(WalkAll(t.prog.store, 1, 4),
            (std::vector<Seen>{{1, 2, 9, false}, {2, 2, 0, false}, {3, 2, 0, false}, {4, 2, 2, true}}));
}

// Damaged links that ask for the same large group to be opened again and
// again - here a person listed hundreds of times as his own child - give a
// walk that ends after a bounded number of reads.
TEST(DescendantWalk, ADamagedFamilyThatRepeatsItselfEndsAfterBoundedReads) {
  RawFamily f;
  const int n = 300;  // 300 cubed steps, were nothing to stop them
  for (int i = 0; i < n; ++i) f.entries.push_back(Entry(1, 2, 1));
  f.firstChild = {1};
  f.personCount = 1;
  f.childCount = n;
  TestProgram t;
  f.Write(t);
  const std::vector<Seen> seen = WalkAll(t.prog.store, 1, 4);
  EXPECT_LE(seen.size(), static_cast<size_t>(DescendantWalk::MaxReadsPerRun));
  EXPECT_GT(seen.size(), static_cast<size_t>(n * n));
}

}  // namespace
}  // namespace kithly
