#include "store/child_index.h"
#include "store/person_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "store/index_common.h"
#include "store/store.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

using test::Int16At;
using test::TestProgram;

PersonRecord MakePerson(int id, const std::string& surname, const std::string& given, int year = 0, int month = 0,
                        int day = 0, int father = 0, int mother = 0) {
  PersonRecord p;
  p.Id = static_cast<int16_t>(id);
  p.Surname = Fit(surname, 15);
  p.GivenNames = Fit(given, 15);
  p.BirthYear = static_cast<int16_t>(year);
  p.BirthMonth = static_cast<int16_t>(month);
  p.BirthDay = static_cast<int16_t>(day);
  p.FatherId = static_cast<int16_t>(father);
  p.MotherId = static_cast<int16_t>(mother);
  return p;
}

MarriageRecord MakeMarriage(int n, int husband, int wife, int year = 0, int month = 0, int day = 0) {
  MarriageRecord m;
  m.MarriageNumber = static_cast<int16_t>(n);
  m.HusbandId = static_cast<int16_t>(husband);
  m.WifeId = static_cast<int16_t>(wife);
  m.MarriageYear = static_cast<int16_t>(year);
  m.MarriageMonth = static_cast<int16_t>(month);
  m.MarriageDay = static_cast<int16_t>(day);
  return m;
}

DivorceRecord MakeDivorce(int n, int husband, int wife, int year = 0) {
  DivorceRecord d;
  d.DivorceNumber = static_cast<int16_t>(n);
  d.HusbandId = static_cast<int16_t>(husband);
  d.WifeId = static_cast<int16_t>(wife);
  d.DivorceYear = static_cast<int16_t>(year);
  return d;
}

// An open family written record by record, as the entry screens leave it.
struct Family {
  Family() { t.OpenFamily(); }
  TestProgram t;
  Store& s = t.prog.store;

  void Persons(const std::vector<PersonRecord>& ps) {
    for (const auto& p : ps) WritePerson(s, p);
  }
  void Counts(int persons, int marriages = 0, int divorces = 0) {
    ReadCounts(s);
    s.Counts.PersonCount = static_cast<int16_t>(persons);
    s.Counts.MarriageCount = static_cast<int16_t>(marriages);
    s.Counts.DivorceCount = static_cast<int16_t>(divorces);
    WriteCounts(s);
  }
  std::string File(const char* ext) const { return t.dir.Read("TEST" + std::string(ext)); }
  // Person Ids of the persons index entries, in file order.
  std::vector<int> IndexIds() const {
    std::string b = File(".IXP");
    std::vector<int> ids;
    for (size_t off = 0; off + 38 <= b.size(); off += 38) ids.push_back(Int16At(b, off + 36));
    return ids;
  }
  std::vector<ChildIndexEntry> ChildEntries() const {
    std::string b = File(".IXC");
    std::vector<ChildIndexEntry> v;
    for (size_t off = 0; off + 14 <= b.size(); off += 14)
      v.push_back(Decode<ChildIndexEntry>(reinterpret_cast<const uint8_t*>(b.data() + off)));
    return v;
  }
  PersonRecord PersonOnDisk(int id) {
    PersonRecord p;
    ReadPerson(s, id, p);
    return p;
  }
  // The person edited as the entry screen does: old key as loaded, new key
  // after the change, record written, then the index entry moved.
  template <class Edit>
  void EditPerson(int id, Edit edit) {
    ReadPerson(s, id, s.Person);
    MakeOldPersonKey(s);
    edit(s.Person);
    WritePerson(s, s.Person);
    MakeNewPersonKey(s);
    if (s.NewKey != s.OldKey) RepositionPersonIndexEntry(s);
  }
  // A person appended and filed as the entry screen does.
  void AddPerson(const PersonRecord& p) {
    ReadCounts(s);
    s.Counts.PersonCount = p.Id;
    WriteCounts(s);
    s.Person = p;
    WritePerson(s, p);
    MakeNewPersonKey(s);
    MakeOldPersonKey(s);
    AppendPersonIndexEntry(s);
  }
};

void ExpectChild(const ChildIndexEntry& e, int pid1, int year, int kind, int number, int pid2) {
  EXPECT_EQ(e.PId1, pid1);
  EXPECT_EQ(e.Year, year);
  EXPECT_EQ(e.FileKind, kind);
  EXPECT_EQ(e.RecordNumber, number);
  EXPECT_EQ(e.PId2, pid2);
}

// ---------------------------------------------------------------- persons index

// The builds read and write fields at fixed places: they must be where the
// records' layouts put them.
TEST(IndexFields, FixedPlacesAreThoseOfTheRecordLayouts) {
  const index_detail::Offsets probed = index_detail::Probed();
  EXPECT_EQ(probed.id, index_detail::kAt.id);
  EXPECT_EQ(probed.surname, index_detail::kAt.surname);
  EXPECT_EQ(probed.firstChild, index_detail::kAt.firstChild);
  EXPECT_EQ(probed.marYear, index_detail::kAt.marYear);
  EXPECT_EQ(probed.divDay, index_detail::kAt.divDay);
  EXPECT_EQ(probed.entryPid2, index_detail::kAt.entryPid2);
  EXPECT_TRUE(probed == index_detail::kAt);
}

TEST(PersonIndex, OrderIsThatOfTheEntryBytes) {
  Family f;
  f.Persons({MakePerson(1, "SMITHE", "JOHN"), MakePerson(2, "SMITH", "JOHN", 1791), MakePerson(3, "SMITH", "JOHN", 1800),
             MakePerson(4, "Smith", "AARON"), MakePerson(5, "SMITH", "ZACH"), MakePerson(6, "SMITH", "JOHN")});
  f.Counts(6);
  BuildPersonIndex(f.s);
  // Unknown year first; 1800 (08 07) before 1791 (FF 06); SMITH before
  // SMITHE; lower case after every upper-case SMITH.
  EXPECT_EQ(f.IndexIds(), (std::vector<int>{6, 3, 2, 5, 1, 4}));

  std::string b = f.File(".IXP");
  ASSERT_EQ(b.size(), 6u * 38);
  std::string second = b.substr(38, 38);
  EXPECT_EQ(second.substr(0, 30), "SMITH          JOHN           ");
  EXPECT_EQ(second.substr(30), std::string("\x08\x07\x00\x00\x00\x00\x03\x00", 8));
}

// Names with code page 437 letters: bytes from 128 up sort after every
// ASCII letter, in a few entries and in many.
TEST(PersonIndex, HighBytesSortAfterAscii) {
  for (int copies : {1, 12}) {
    SCOPED_TRACE(copies);
    Family f;
    std::vector<std::string> surnames = {"\x99STERN", "ZANE", "zorro", "\x8E" "BERG", "ADAMS"};
    std::vector<PersonRecord> ps;
    for (int c = 0; c < copies; ++c)
      for (const auto& name : surnames) ps.push_back(MakePerson(static_cast<int>(ps.size()) + 1, name, "A"));
    f.Persons(ps);
    f.Counts(static_cast<int>(ps.size()));
    BuildPersonIndex(f.s);
    std::string b = f.File(".IXP");
    std::string firstBytes;
    for (size_t off = 0; off < b.size(); off += 38 * static_cast<size_t>(copies)) firstBytes += b[off];
    EXPECT_EQ(firstBytes, "AZz\x8E\x99");
    for (size_t off = 38; off < b.size(); off += 38) EXPECT_LE(b.compare(off - 38, 38, b, off, 38), 0);
  }
}

TEST(PersonIndex, RebuildReadsTheCountsAndLeavesTheCurrentPerson) {
  Family f;
  f.Persons({MakePerson(1, "B", "X"), MakePerson(2, "A", "X"), MakePerson(3, "C", "X")});
  f.Counts(2);  // person 3 is beyond the count
  f.s.Counts.PersonCount = 0;
  f.s.Person = MakePerson(9, "KEEP", "ME");
  BuildPersonIndex(f.s);
  EXPECT_EQ(f.s.Counts.PersonCount, 2);
  EXPECT_EQ(f.IndexIds(), (std::vector<int>{2, 1}));
  EXPECT_EQ(f.s.Person.Surname, Fit("KEEP", 15));
}

TEST(PersonIndex, KeysHoldTheEntryBytesAndNewKeyFillsTheEntryBuffer) {
  Family f;
  f.s.Person = MakePerson(0x0102, "ADAMS", "ANN", 1850, 3, 4);
  MakeNewPersonKey(f.s);
  std::string key(f.s.NewKey.begin(), f.s.NewKey.end());
  EXPECT_EQ(key, "ADAMS          ANN            " + std::string("\x3a\x07\x03\x00\x04\x00\x02\x01", 8));
  EXPECT_EQ(f.s.IndexEntry.Surname, Fit("ADAMS", 15));
  EXPECT_EQ(f.s.IndexEntry.PersonId, 0x0102);
  f.s.Person.Surname = Fit("BAKER", 15);
  MakeOldPersonKey(f.s);
  EXPECT_EQ(f.s.OldKey[0], 'B');
  EXPECT_EQ(f.s.NewKey[0], 'A');
}

TEST(PersonIndex, AppendPlacesTheNewEntry) {
  Family f;
  f.Persons({MakePerson(1, "BAKER", "A"), MakePerson(2, "JONES", "A"), MakePerson(3, "SMITH", "A")});
  f.Counts(3);
  BuildPersonIndex(f.s);

  f.AddPerson(MakePerson(4, "ADAMS", "A"));  // smallest: goes to record 1
  EXPECT_EQ(f.IndexIds(), (std::vector<int>{4, 1, 2, 3}));
  f.AddPerson(MakePerson(5, "TAYLOR", "A"));  // largest: stays last
  EXPECT_EQ(f.IndexIds(), (std::vector<int>{4, 1, 2, 3, 5}));
  f.AddPerson(MakePerson(6, "JONES", "A"));  // same names, higher Id: after person 2
  EXPECT_EQ(f.IndexIds(), (std::vector<int>{4, 1, 2, 6, 3, 5}));

  // An entry equal to one in the file goes right after it.
  std::string before = f.File(".IXP");
  f.s.Counts.PersonCount = 7;
  f.s.IndexEntry = Decode<PersonIndexEntry>(reinterpret_cast<const uint8_t*>(before.data() + 2 * 38));
  AppendPersonIndexEntry(f.s);
  std::string after = f.File(".IXP");
  EXPECT_EQ(after.substr(0, 3 * 38), before.substr(0, 3 * 38));
  EXPECT_EQ(after.substr(3 * 38, 38), before.substr(2 * 38, 38));
  EXPECT_EQ(after.substr(4 * 38), before.substr(3 * 38));
}

TEST(PersonIndex, RepositionMovesTheEditedEntry) {
  Family f;
  f.Persons({MakePerson(1, "ADAMS", "A"), MakePerson(2, "BROWN", "ANN"), MakePerson(3, "BROWN", "BOB"),
             MakePerson(4, "BROWN", "CARL"), MakePerson(5, "YOUNG", "A")});
  f.Counts(5);
  BuildPersonIndex(f.s);
  ASSERT_EQ(f.IndexIds(), (std::vector<int>{1, 2, 3, 4, 5}));

  f.EditPerson(1, [](PersonRecord& p) { p.Surname = Fit("ZANE", 15); });
  EXPECT_EQ(f.IndexIds(), (std::vector<int>{2, 3, 4, 5, 1}));
  f.EditPerson(2, [](PersonRecord& p) { p.GivenNames = Fit("BRUCE", 15); });  // one place down
  EXPECT_EQ(f.IndexIds(), (std::vector<int>{3, 2, 4, 5, 1}));
  f.EditPerson(1, [](PersonRecord& p) { p.Surname = Fit("AARON", 15); });  // back to the front
  EXPECT_EQ(f.IndexIds(), (std::vector<int>{1, 3, 2, 4, 5}));
  f.EditPerson(4, [](PersonRecord& p) { p.BirthYear = 1900; });  // still after its neighbours
  EXPECT_EQ(f.IndexIds(), (std::vector<int>{1, 3, 2, 4, 5}));

  // The moved entry carries the new key's bytes.
  std::string b = f.File(".IXP");
  EXPECT_EQ(b.substr(0, 15), Fit("AARON", 15));
  EXPECT_EQ(Int16At(b, 3 * 38 + 30), 1900);
  EXPECT_EQ(b.size(), 5u * 38);
}

// Edits of random persons of random small families, each compared with the
// index a sort of every person's key gives: an entry moved from any place
// to any other, the last one too, ends where the sort puts it, and an index
// in step with the persons is never built again for an edit.
TEST(PersonIndex, RepositionGivesTheSortedKeysOverRandomEditsWithoutARebuild) {
  std::mt19937 rng(18);
  const char* surnames[] = {"ADAMS", "BROWN", "CLARK", "YOUNG", "ZANE"};
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    Family f;
    const int count = 2 + pick(9);
    std::vector<PersonRecord> persons;
    for (int id = 1; id <= count; ++id)
      persons.push_back(MakePerson(id, surnames[pick(5)], std::string(1, static_cast<char>('A' + pick(3))), 1800 + pick(3)));
    f.Persons(persons);
    f.Counts(count);
    BuildPersonIndex(f.s);
    for (int edit = 0; edit < 8; ++edit) {
      const int id = 1 + pick(count);
      const std::string surname = surnames[pick(5)];
      const int16_t year = static_cast<int16_t>(1800 + pick(3));
      const int renames = f.t.files.Renames();
      f.EditPerson(id, [&](PersonRecord& p) {
        p.Surname = Fit(surname, 15);
        p.BirthYear = year;
      });
      persons[static_cast<size_t>(id - 1)] = f.PersonOnDisk(id);
      std::vector<PersonKey> keys;
      for (const PersonRecord& p : persons) keys.push_back(PersonKeyOf(p));
      std::sort(keys.begin(), keys.end());
      std::string expected;
      for (const PersonKey& k : keys) expected.append(k.begin(), k.end());
      ASSERT_EQ(f.File(".IXP"), expected) << "after person " << id << " became " << surname << " " << year;
      ASSERT_EQ(f.t.files.Renames(), renames) << "the index was built again for person " << id;
    }
  }
}

TEST(PersonIndex, MissingOldKeyRebuildsTheIndex) {
  struct Case {
    const char* what;
    int persons;
    std::string index;  // how the index file is put out of step
  };
  std::vector<Case> cases = {
      {"person added without an index entry", 4, "without last"},
      {"one person, empty index", 1, "empty"},
      {"index in reverse order", 4, "reverse"},
      {"index shorter than the count, cut mid-record", 4, "short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Family f;
    std::vector<PersonRecord> all = {MakePerson(1, "DAVIS", "A"), MakePerson(2, "BAKER", "A"),
                                     MakePerson(3, "CLARK", "A"), MakePerson(4, "EVANS", "A")};
    all.resize(static_cast<size_t>(c.persons));
    f.Persons(all);
    f.Counts(c.persons);
    BuildPersonIndex(f.s);
    std::string built = f.File(".IXP");
    if (c.index == "without last") {
      f.Counts(c.persons - 1);
      BuildPersonIndex(f.s);
      f.Counts(c.persons);
      f.s.Counts.PersonCount = static_cast<int16_t>(c.persons);
    } else if (c.index == "reverse") {
      std::string r;
      for (size_t off = built.size(); off >= 38; off -= 38) r += built.substr(off - 38, 38);
      f.t.dir.Write("TEST.IXP", r);
    } else if (c.index == "short") {
      f.t.dir.Write("TEST.IXP", built.substr(0, 38 + 20));
    } else {
      f.t.dir.Write("TEST.IXP", "");
    }
    int last = c.persons;
    f.EditPerson(last, [](PersonRecord& p) { p.Surname = Fit("ALLEN", 15); });
    std::vector<int> ids = f.IndexIds();
    ASSERT_EQ(ids.size(), static_cast<size_t>(c.persons));
    EXPECT_EQ(ids.front(), last);  // ALLEN first, whatever the old file held
    std::string b = f.File(".IXP");
    for (size_t off = 38; off < b.size(); off += 38) EXPECT_LE(b.compare(off - 38, 38, b, off, 38), 0);
  }
}

// A negative count is read as the whole records of its file, which the
// indexes then hold.
TEST(PersonIndex, NegativeCountsIndexTheWholeRecords) {
  for (int count : {-1, -32768}) {
    SCOPED_TRACE(count);
    Family f;
    f.Persons({MakePerson(1, "A", "A")});
    f.Counts(count, count, count);
    BuildPersonIndex(f.s);
    EXPECT_EQ(f.IndexIds(), std::vector<int>{1});
    BuildChildIndex(f.s);
    EXPECT_EQ(f.File(".IXC"), "");
  }
}

TEST(PersonIndex, EmptyCountsMakeEmptyIndexes) {
  Family f;
  f.Persons({MakePerson(1, "A", "A")});
  f.Counts(0, 0, 0);
  f.t.dir.Write("TEST.IXP", std::string(76, 'x'));
  BuildPersonIndex(f.s);
  EXPECT_EQ(f.File(".IXP"), "");
  BuildChildIndex(f.s);
  EXPECT_EQ(f.File(".IXC"), "");
  EXPECT_EQ(Int16At(f.File(".CNT"), 2), 0);
  f.s.Person = MakePerson(1, "B", "B");
  MakeOldPersonKey(f.s);
  f.s.Person.Surname = Fit("C", 15);
  MakeNewPersonKey(f.s);
  AppendPersonIndexEntry(f.s);
  RepositionPersonIndexEntry(f.s);
  EXPECT_EQ(f.File(".IXP"), "");
}

// ---------------------------------------------------------------- children index

TEST(ChildIndex, EntriesGroupsAndFirstChildEntry) {
  Family f;
  f.Persons({MakePerson(1, "LONE", "A"), MakePerson(2, "HUSBAND", "ONLY"), MakePerson(3, "FATHER", "A"),
             MakePerson(4, "MOTHER", "A"), MakePerson(5, "CHILD", "A", 1850, 3, 4, 3, 4),
             MakePerson(6, "CHILD", "B", 1791, 0, 0, 3, 0), MakePerson(7, "CHILD", "C", 1850, 3, 4, 3, 0)});
  for (auto m : {MakeMarriage(1, 3, 4, 1845, 6, 1), MakeMarriage(2, 2, 0, 1840)}) WriteMarriage(f.s, m.MarriageNumber, m);
  for (auto d : {MakeDivorce(1, 3, 4, 1860), MakeDivorce(2, 2, 0, 1841)}) WriteDivorce(f.s, d.DivorceNumber, d);
  f.Counts(7, 2, 2);
  BuildChildIndex(f.s);

  std::vector<ChildIndexEntry> e = f.ChildEntries();
  ASSERT_EQ(e.size(), 8u);
  // Group 3: 1845 marriage, twins of equal date in the order they were made,
  // 1860 divorce, then 1791 (FF 06 sorts after 44 07).
  ExpectChild(e[0], 3, 1845, 1, 1, 4);
  ExpectChild(e[1], 3, 1850, 2, 5, 4);
  ExpectChild(e[2], 3, 1850, 2, 7, 0);
  ExpectChild(e[3], 3, 1860, 3, 1, 4);
  ExpectChild(e[4], 3, 1791, 2, 6, 0);
  ExpectChild(e[5], 4, 1845, 1, 1, 3);
  ExpectChild(e[6], 4, 1850, 2, 5, 3);
  ExpectChild(e[7], 4, 1860, 3, 1, 3);
  EXPECT_EQ(e[1].Month, 3);
  EXPECT_EQ(e[1].Day, 4);

  // Bytes of the first entry and the count.
  EXPECT_EQ(f.File(".IXC").substr(0, 14), std::string("\x03\x00\x35\x07\x06\x00\x01\x00\x01\x00\x01\x00\x04\x00", 14));
  EXPECT_EQ(Int16At(f.File(".CNT"), 2), 8);
  EXPECT_EQ(f.s.Counts.ChildEntries(), 8);
  EXPECT_FALSE(f.s.ChildIndexCut);

  EXPECT_EQ(f.PersonOnDisk(3).FirstChildEntry, 1);
  EXPECT_EQ(f.PersonOnDisk(4).FirstChildEntry, 6);
  for (int id : {1, 2, 5, 6, 7}) EXPECT_EQ(f.PersonOnDisk(id).FirstChildEntry, 0) << id;
  // The current-person buffer holds the last person step 8 wrote.
  EXPECT_EQ(f.s.Person.Id, 4);
  EXPECT_EQ(f.s.Person.FirstChildEntry, 6);
}

TEST(ChildIndex, GroupsFollowTheLowByteOfTheId) {
  Family f;
  std::vector<PersonRecord> ps;
  for (int i = 1; i <= 258; ++i) ps.push_back(MakePerson(i, "P", "X"));
  ps[9].FatherId = 2;
  ps[10].FatherId = 257;
  f.Persons(ps);
  f.Counts(258);
  BuildChildIndex(f.s);
  std::vector<ChildIndexEntry> e = f.ChildEntries();
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].PId1, 257);
  EXPECT_EQ(e[1].PId1, 2);
  EXPECT_EQ(f.PersonOnDisk(257).FirstChildEntry, 1);
  EXPECT_EQ(f.PersonOnDisk(2).FirstChildEntry, 2);
}

// The caller marks the index current once the build returns, so what the
// build wrote (the persons' FirstChildEntry, the count, a repaired marriage)
// is on disk by then: closing the files afterwards syncs nothing.
TEST(ChildIndex, WhatTheBuildChangedIsSyncedWhenItReturns) {
  Family f;
  f.Persons({MakePerson(1, "A", "A"), MakePerson(2, "B", "B"), MakePerson(3, "C", "C", 1900, 1, 1, 1, 2)});
  WriteMarriage(f.s, 1, MakeMarriage(1, 1, 9));  // a wife beyond the last person
  f.Counts(3, 1);
  CloseFamilyFiles(f.s);
  OpenFamilyFiles(f.s);
  ReadCounts(f.s);
  BuildChildIndex(f.s);
  ASSERT_EQ(f.PersonOnDisk(1).FirstChildEntry, 1);
  ASSERT_EQ(Int16At(f.File(".MAR"), 4), 0);
  const int syncs = f.t.files.DataSyncs();
  CloseFamilyFiles(f.s);
  EXPECT_EQ(f.t.files.DataSyncs(), syncs);
}

TEST(ChildIndex, StaleFirstChildEntriesAreCleared) {
  Family f;
  PersonRecord p = MakePerson(1, "A", "A");
  p.FirstChildEntry = 9;
  f.Persons({p, MakePerson(2, "B", "B")});
  f.Counts(2);
  BuildChildIndex(f.s);
  EXPECT_EQ(f.PersonOnDisk(1).FirstChildEntry, 0);
  EXPECT_EQ(f.File(".IXC"), "");
}

TEST(ChildIndex, LinksBeyondTheLastPersonAreRepaired) {
  Family f;
  std::vector<PersonRecord> ps;
  for (int i = 1; i <= 300; ++i) ps.push_back(MakePerson(i, "P", "X"));
  ps[6].FatherId = 500;
  ps[6].MotherId = 2;
  ps[7].FatherId = -3;  // negative: no entry, left as it is
  ps[7].MotherId = 300;
  ps[8].FatherId = 301;
  ps[8].MotherId = 301;
  f.Persons(ps);
  WriteMarriage(f.s, 1, MakeMarriage(1, 301, 3));
  WriteMarriage(f.s, 2, MakeMarriage(2, 4, -5));
  WriteMarriage(f.s, 3, MakeMarriage(3, 300, 301));
  WriteDivorce(f.s, 1, MakeDivorce(1, 400, 5));
  f.Counts(300, 3, 1);
  std::string perBefore = f.File(".PER");
  BuildChildIndex(f.s);

  std::string per = f.File(".PER");
  ASSERT_EQ(per.size(), 300u * 93);  // nothing written beyond the last person
  EXPECT_EQ(Int16At(per, 6 * 93 + 73), 0);
  EXPECT_EQ(Int16At(per, 6 * 93 + 71), 2);
  EXPECT_EQ(Int16At(per, 7 * 93 + 73), -3);
  EXPECT_EQ(Int16At(per, 7 * 93 + 71), 300);
  EXPECT_EQ(Int16At(per, 8 * 93 + 71), 0);
  EXPECT_EQ(Int16At(per, 8 * 93 + 73), 0);
  // Apart from the repair and FirstChildEntry, person 7 is as it was.
  EXPECT_EQ(per.substr(6 * 93, 73), perBefore.substr(6 * 93, 73));
  EXPECT_EQ(per.substr(6 * 93 + 77, 16), perBefore.substr(6 * 93 + 77, 16));
  std::string mar = f.File(".MAR");
  EXPECT_EQ(Int16At(mar, 2), 0);
  EXPECT_EQ(Int16At(mar, 4), 3);
  EXPECT_EQ(Int16At(mar, 46 + 4), -5);
  EXPECT_EQ(Int16At(mar, 2 * 46 + 2), 300);
  EXPECT_EQ(Int16At(mar, 2 * 46 + 4), 0);
  EXPECT_EQ(Int16At(f.File(".DIV"), 2), 400);  // divorces are not repaired

  // Entries: mother 2 of person 7, mother 300 of person 8, the divorce
  // under 400 (no person record) and under 5.
  std::vector<ChildIndexEntry> e = f.ChildEntries();
  ASSERT_EQ(e.size(), 4u);
  ExpectChild(e[0], 2, 0, 2, 7, 0);
  ExpectChild(e[1], 5, 0, 3, 1, 400);
  ExpectChild(e[2], 300, 0, 2, 8, -3);
  ExpectChild(e[3], 400, 0, 3, 1, 5);
  EXPECT_EQ(f.PersonOnDisk(300).FirstChildEntry, 3);
  EXPECT_EQ(f.PersonOnDisk(5).FirstChildEntry, 2);
}

TEST(ChildIndex, RebuildGivesTheSameFile) {
  Family f;
  std::vector<PersonRecord> ps;
  for (int i = 1; i <= 60; ++i) ps.push_back(MakePerson(i, "P", "X", 1900 + i % 3, 0, 0, (i % 5) + 1, (i % 7) + 1));
  f.Persons(ps);
  f.Counts(60);
  BuildChildIndex(f.s);
  std::string first = f.File(".IXC");
  std::string per = f.File(".PER");
  BuildChildIndex(f.s);
  EXPECT_EQ(f.File(".IXC"), first);
  EXPECT_EQ(f.File(".PER"), per);
  // Within a group, equal dates keep the order of the person records.
  std::vector<ChildIndexEntry> e = f.ChildEntries();
  for (size_t k = 1; k < e.size(); ++k) {
    if (e[k].PId1 == e[k - 1].PId1 && e[k].Year == e[k - 1].Year) {
      EXPECT_LE(e[k - 1].RecordNumber, e[k].RecordNumber);
    }
  }
}

TEST(ChildIndex, StopsAt65535Entries) {
  Family f;
  const int persons = 32765;
  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<size_t>(persons) * 93);
  for (int i = 1; i <= persons; ++i) {
    auto b = Encode(MakePerson(i, "P", "X", 1900, 1, 1, i > 2 ? 1 : 0, i > 2 ? 2 : 0));
    bytes.insert(bytes.end(), b.begin(), b.end());
  }
  f.s.files->PER.WriteRange(1, persons, bytes.data());
  for (int m = 1; m <= 10; ++m) WriteMarriage(f.s, m, MakeMarriage(m, 1, 2, 1890));
  f.Counts(persons, 10);
  BuildChildIndex(f.s);  // 2 * 32763 + 2 * 10 = 65546 entries made

  EXPECT_TRUE(f.s.ChildIndexCut);
  std::string cnt = f.File(".CNT");
  EXPECT_EQ(static_cast<uint8_t>(cnt[2]), 0xFF);
  EXPECT_EQ(static_cast<uint8_t>(cnt[3]), 0xFF);
  ReadCounts(f.s);
  EXPECT_EQ(f.s.Counts.ChildEntries(), 65535);
  EXPECT_EQ(f.File(".IXC").size(), 65535u * 14);
  // Group 1: ten marriages and 32763 children; group 2 starts beyond 32767.
  EXPECT_EQ(f.PersonOnDisk(1).FirstChild(), 1);
  EXPECT_EQ(f.PersonOnDisk(2).FirstChild(), 32774);
  std::vector<ChildIndexEntry> e = f.ChildEntries();
  EXPECT_EQ(e.back().PId1, 2);
  EXPECT_EQ(e.back().RecordNumber, persons - 11);  // the last 11 children of 2 are left out

  // A smaller family builds whole again.
  f.Counts(3, 0);
  BuildChildIndex(f.s);
  EXPECT_FALSE(f.s.ChildIndexCut);
  EXPECT_EQ(f.s.Counts.ChildEntries(), 2);
}

// ---------------------------------------------------------------- bad files

TEST(BadFamilyFiles, ShortFilesAndLargeCounts) {
  Family f;
  // Two and a half persons, a marriage file cut short, a 7-byte divorce file.
  std::string per;
  for (int i = 1; i <= 3; ++i) {
    auto b = Encode(MakePerson(i, "P", "X", 1900, 1, 1, i == 2 ? 1 : 0, i == 3 ? 2 : 0));
    per.append(b.begin(), b.end());
  }
  per.resize(2 * 93 + 50);
  f.t.dir.Write("TEST.PER", per);
  auto m = Encode(MakeMarriage(1, 1, 2));
  f.t.dir.Write("TEST.MAR", std::string(m.begin(), m.end()).substr(0, 4));
  f.t.dir.Write("TEST.DIV", std::string("\x01\x00\x01\x00\x02\x00\x00", 7));
  f.Counts(10, 50, 20);
  BuildPersonIndex(f.s);
  BuildChildIndex(f.s);
  EXPECT_EQ(f.IndexIds().size(), 10u);
  // Every counted record is written back, so the files now hold them whole.
  EXPECT_EQ(f.File(".PER").size(), 10u * 93);
  EXPECT_EQ(f.File(".PER").substr(2 * 93, 50), per.substr(2 * 93, 50));
  EXPECT_EQ(f.File(".MAR").size(), 50u * 46);
  EXPECT_EQ(f.File(".DIV").size(), 7u);  // divorces are only read
  // Person 2's father entry and the divorce of 1 and 2 read from its 7
  // bytes; the cut marriage has its husband only, person 3 lost its mother.
  std::vector<ChildIndexEntry> e = f.ChildEntries();
  ASSERT_EQ(e.size(), 3u);
  ExpectChild(e[0], 1, 0, 3, 1, 2);
  ExpectChild(e[1], 1, 1900, 2, 2, 0);
  ExpectChild(e[2], 2, 0, 3, 1, 1);
  EXPECT_EQ(f.PersonOnDisk(1).FirstChildEntry, 1);
  EXPECT_EQ(f.PersonOnDisk(2).FirstChildEntry, 3);

  f.AddPerson(MakePerson(11, "A", "A"));
  f.EditPerson(11, [](PersonRecord& p) { p.Surname = Fit("ZZ", 15); });
  EXPECT_EQ(f.IndexIds().size(), 11u);
  EXPECT_EQ(f.IndexIds().back(), 11);
}

TEST(BadFamilyFiles, ArbitraryBytesNeverHang) {
  uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<uint8_t>(seed >> 16);
  };
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    Family f;
    auto junk = [&](size_t n) {
      std::string s(n, '\0');
      for (auto& c : s) c = static_cast<char>(next());
      return s;
    };
    // Person links in a small range, so that many entries are made.
    std::string per = junk(40 * 93 + round * 7);
    for (size_t off = 0; off + 93 <= per.size(); off += 93) {
      per[off + 71] = static_cast<char>(next() % 48 - 4);
      per[off + 72] = static_cast<char>(next() % 5 == 0 ? 0xFF : 0);
      per[off + 73] = static_cast<char>(next() % 48);
      per[off + 74] = 0;
    }
    f.t.dir.Write("TEST.PER", per);
    f.t.dir.Write("TEST.MAR", junk(12 * 46 + round));
    f.t.dir.Write("TEST.DIV", junk(9 * 42));
    f.t.dir.Write("TEST.IXP", junk(30 * 38 + round));
    int persons = round % 3 == 0 ? 45 : (round % 3 == 1 ? 40 : -7);
    f.Counts(persons, round % 2 ? 12 : 200, round % 2 ? -3 : 9);

    f.s.Person = MakePerson(3, "OLD", "KEY");
    MakeOldPersonKey(f.s);
    f.s.Person.Surname = Fit("NEW", 15);
    MakeNewPersonKey(f.s);
    RepositionPersonIndexEntry(f.s);  // old key not in the junk index: rebuilt
    BuildChildIndex(f.s);
    BuildPersonIndex(f.s);
    f.AddPerson(MakePerson(std::max(persons, 1), "MID", "X"));

    std::vector<ChildIndexEntry> e = f.ChildEntries();
    ASSERT_EQ(static_cast<int>(e.size()), f.s.Counts.ChildEntries());
    std::string ixc = f.File(".IXC");
    for (size_t off = 14; off < ixc.size(); off += 14) EXPECT_LE(ixc.compare(off - 14, 8, ixc, off, 8), 0);
    for (const auto& c : e) EXPECT_GT(c.PId1, 0);
  }
}

// ---------------------------------------------------------------- bulk record transfer

TEST(RecordRange, ReadsZerosBeyondTheEndAndBelowRecordOne) {
  Family f;
  RecordFile& srt = f.s.files->SRT;
  std::string rec = "ABCDEFGH";
  srt.WriteRange(2, 1, reinterpret_cast<const uint8_t*>(rec.data()));
  std::vector<uint8_t> buf(4 * 8, 0xEE);
  srt.ReadRange(0, 4, buf.data());
  std::string got(buf.begin(), buf.end());
  EXPECT_EQ(got, std::string(16, '\0') + rec + std::string(8, '\0'));
}

}  // namespace
}  // namespace kithly
