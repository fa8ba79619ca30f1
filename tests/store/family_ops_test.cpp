#include "store/family_ops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "store/person_index.h"
#include "store/store.h"
#include "tests/support/family_fixture.h"
#include "tests/support/folder_files.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

using test::FamilyFixture;
using test::Files;
using test::FilesOf;
using test::TestProgram;


// MAX (1) married ANN (2) and divorced her; BOB (5) then married ANN and
// divorced her, and married ZOE (4). TOM (3) is the son of MAX and ANN. ANN
// has note lines 1 and 2, MAX line 3, TOM line 4; MAX and ANN have death
// records 1 and 2.
void MillerFamily(TestProgram& t) {
  FamilyFixture f(t);
  f.Person("MILLER", "MAX", 1900, 0, 0, 1960);
  f.Person("ADAMS", "ANN", 1902, 0, 0, 1970);
  f.Person("MILLER", "TOM", 1925, 1, 2);
  f.Person("ZANE", "ZOE", 1910);
  f.Person("BAKER", "BOB", 1899);
  f.Divorce(f.Marriage(1, 2, 1924), 1930);
  f.Divorce(f.Marriage(5, 2, 1932), 1940);
  f.Marriage(5, 4, 1945);
  const std::pair<int16_t, int16_t> firstNotes[] = {{2, 1}, {1, 3}, {3, 4}};
  for (auto [owner, first] : firstNotes) f.Rec(owner).FirstNote = first;
  f.Save();
  Store& s = t.prog.store;
  const NoteRecord notes[] = {
      {2, 1, Fit("ANN ONE", 73), 0, 2},
      {2, 2, Fit("ANN TWO", 73), 1, 0},
      {1, 1, Fit("MAX", 73), 0, 0},
      {3, 1, Fit("TOM", 73), 0, 0},
  };
  for (int n = 1; n <= 4; ++n) WriteNote(s, n, notes[n - 1]);
  s.Counts.NoteCount = 4;
  WriteCounts(s);
  s.Sort = SortRecord{1, 7, 1, 7};
  WriteSort(s);
}

// The same family with its counts record changed by `change`.
void MillerFamilyCounting(TestProgram& t, const std::function<void(CountsRecord&)>& change) {
  MillerFamily(t);
  change(t.prog.store.Counts);
  WriteCounts(t.prog.store);
}

// The record that a file's change touched, as "EXT#n": the first byte that
// differs, in records of the file's length; "same bytes" for a write of
// what the file held.
std::string ChangedRecord(const Files& before, const Files& after) {
  static const std::map<std::string, int> kLengths = {
      {"SRT", SortRecord::Length},        {"CNT", CountsRecord::Length},        {"PER", PersonRecord::Length},
      {"NOT", NoteRecord::Length},        {"MAR", MarriageRecord::Length},      {"DIV", DivorceRecord::Length},
      {"DET", DeathRecord::Length},       {"IXP", PersonIndexEntry::Length},    {"IXC", ChildIndexEntry::Length},
      {"FIG", SettingsRecord::Length}};
  for (const auto& [name, bytes] : after) {
    auto was = before.find(name);
    const std::string old = was == before.end() ? std::string() : was->second;
    if (old == bytes) continue;
    size_t at = 0;
    while (at < old.size() && at < bytes.size() && old[at] == bytes[at]) ++at;
    const std::string ext = name.substr(name.size() - 3);
    const auto length = kLengths.find(ext);
    if (length == kLengths.end()) return name;
    return ext + "#" + std::to_string(at / static_cast<size_t>(length->second) + 1);
  }
  return "same bytes";
}

// The records an operation writes, in the order it writes them: the run is
// ended at each change in turn, on a fresh family each time, and what the
// change did is what tells the files after it from the files before it.
std::vector<std::string> WriteOrder(const std::function<void(TestProgram&)>& build,
                                    const std::function<void(Store&)>& op) {
  std::vector<std::string> order;
  Files previous;
  for (int change = 1;; ++change) {
    TestProgram t;
    build(t);
    if (change == 1) previous = FilesOf(t);
    t.files.CrashAtChange(change);
    bool crashed = false;
    try {
      op(t.prog.store);
    } catch (const SimulatedCrash&) {
      crashed = true;
    }
    const Files now = FilesOf(t);
    if (change > 1) order.push_back(ChangedRecord(previous, now));
    if (!crashed) return order;
    previous = now;
    if (change > 40) return order;  // a runaway operation
  }
}

// --- Deleting a person --------------------------------------------------------

using Couple = std::pair<int16_t, int16_t>;  // husband, wife

struct DeleteCase {
  const char* name;
  int id;
  std::array<Couple, 3> marriages;  // what records 1..3 name afterwards
  std::array<Couple, 2> divorces;
  std::array<int16_t, 4> noteOwners;
  std::array<int16_t, 2> deathOwners;
};

const DeleteCase kDeleteCases[] = {
    // Her Id leaves both marriages and both divorces; the husbands stay.
    {"AWifeOfTwoMarriagesAndTwoDivorces", 2, {{{1, 0}, {5, 0}, {5, 4}}}, {{{1, 0}, {5, 0}}}, {0, 0, 1, 3}, {1, 0}},
    {"AWifeOfOneMarriage", 4, {{{1, 2}, {5, 2}, {5, 0}}}, {{{1, 2}, {5, 2}}}, {2, 2, 1, 3}, {1, 2}},
    {"AHusband", 1, {{{0, 2}, {5, 2}, {5, 4}}}, {{{0, 2}, {5, 2}}}, {2, 2, 0, 3}, {0, 2}},
    {"AHusbandOfTwoWives", 5, {{{1, 2}, {0, 2}, {0, 4}}}, {{{1, 2}, {0, 2}}}, {2, 2, 1, 3}, {1, 2}},
    // A child: no spouse links; the parents keep theirs to the child.
    {"AChild", 3, {{{1, 2}, {5, 2}, {5, 4}}}, {{{1, 2}, {5, 2}}}, {2, 2, 1, 0}, {1, 2}},
};

// Records 1..N of a marriage or divorce file as they were read at first.
template <class Record, size_t N>
struct Couples {
  Couples(Store& s, void (*read)(Store&, int, Record&)) : read(read) {
    for (size_t i = 0; i < N; ++i) read(s, static_cast<int>(i + 1), before[i]);
  }
  // Each record as it is now is the one read at first but for its husband
  // and wife, which are `want`.
  void ExpectAfter(Store& s, const std::array<Couple, N>& want, const std::string& what) const {
    for (size_t i = 0; i < N; ++i) {
      SCOPED_TRACE(what + std::to_string(i + 1));
      Record now, expected = before[i];
      read(s, static_cast<int>(i + 1), now);
      expected.HusbandId = want[i].first;
      expected.WifeId = want[i].second;
      EXPECT_EQ(now.HusbandId, expected.HusbandId);
      EXPECT_EQ(now.WifeId, expected.WifeId);
      EXPECT_EQ(Encode(now), Encode(expected));
    }
  }
  void (*read)(Store&, int, Record&);
  std::array<Record, N> before;
};

void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }

class DeletePersonCases : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(DeletePersonCases, ClearsTheIdFromEveryRecordThatNamesItAndChangesNothingElse) {
  const DeleteCase& c = GetParam();
  TestProgram t;
  MillerFamily(t);
  Store& s = t.prog.store;
  std::vector<PersonRecord> before(6);
  for (int id = 1; id <= 5; ++id) ReadPerson(s, id, before[static_cast<size_t>(id)]);
  Couples<MarriageRecord, 3> marriages(s, ReadMarriage);
  Couples<DivorceRecord, 2> divorces(s, ReadDivorce);

  DeletePerson(s, c.id);

  marriages.ExpectAfter(s, c.marriages, "marriage ");
  divorces.ExpectAfter(s, c.divorces, "divorce ");
  for (int n = 1; n <= 4; ++n) {
    NoteRecord note;
    ReadNote(s, n, note);
    EXPECT_EQ(note.OwnerId, c.noteOwners[static_cast<size_t>(n - 1)]) << "note line " << n;
  }
  NoteRecord first;
  ReadNote(s, 1, first);
  EXPECT_EQ(first.NextNote, 2);  // the lines keep their links and text
  EXPECT_EQ(first.NoteText, Fit("ANN ONE", 73));
  for (int n = 1; n <= 2; ++n) {
    DeathRecord d;
    ReadDeath(s, n, d);
    EXPECT_EQ(d.PersonId, c.deathOwners[static_cast<size_t>(n - 1)]) << "death record " << n;
  }
  for (int id = 1; id <= 5; ++id) {
    SCOPED_TRACE("person " + std::to_string(id));
    PersonRecord p, blank;
    ReadPerson(s, id, p);
    blank.Id = static_cast<int16_t>(id);
    // The deleted person is blank but for its Id; every other person, a
    // child's links to a deleted parent too, is left as it was.
    EXPECT_EQ(Encode(p), Encode(id == c.id ? blank : before[static_cast<size_t>(id)]));
  }
  EXPECT_EQ(t.dir.Read("TEST.SRT"), std::string("\0\0\7\0\0\0\0\0", 8));
}

INSTANTIATE_TEST_SUITE_P(DeletePerson, DeletePersonCases, ::testing::ValuesIn(kDeleteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DeletePerson, NoPersonBelowIdOneWritesNothing) {
  for (int id : {0, -1}) {
    TestProgram t;
    MillerFamily(t);
    const Files before = FilesOf(t);
    DeletePerson(t.prog.store, id);
    EXPECT_EQ(FilesOf(t), before) << "Id " << id;
  }
}

TEST(DeletePerson, WritesFlagsFirstThenStatusThenLinksAndBlanksThePersonLast) {
  const std::vector<std::string> want = {"SRT#1", "PER#2", "NOT#1", "NOT#2", "DET#2",
                                         "MAR#1", "MAR#2", "DIV#1", "DIV#2", "PER#2"};
  EXPECT_EQ(WriteOrder(MillerFamily, [](Store& s) { DeletePerson(s, 2); }), want);
  // A person already marked D is not written again before its links.
  auto marked = [](TestProgram& t) {
    MillerFamily(t);
    PersonRecord p;
    ReadPerson(t.prog.store, 4, p);
    p.Status = "d";
    WritePerson(t.prog.store, p);
  };
  EXPECT_EQ(WriteOrder(marked, [](Store& s) { DeletePerson(s, 4); }),
            (std::vector<std::string>{"SRT#1", "MAR#3", "PER#4"}));
}

// --- Adding persons and death records ---------------------------------------

struct AppendCase {
  const char* name;
  int16_t persons, deaths;  // the counts on disk before
  bool appended;
  int16_t deathNumber;  // the new person's DeathRecordNumber
  std::vector<std::string> writes;
};

TEST(AppendPerson, AddsABlankPersonAndDeathRecordAfterTheCountedOnes) {
  const AppendCase cases[] = {
      {"room for both", 5, 2, true, 3, {"CNT#1", "PER#6", "DET#3"}},
      {"deaths file full", 5, HighestRecordNumber, true, 0, {"CNT#1", "PER#6"}},
      {"persons file full", MaxRecordsPerFile, 2, false, 0, {}},
  };
  for (const AppendCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto build = [&](TestProgram& t) {
      MillerFamilyCounting(t, [&](CountsRecord& n) { n.PersonCount = c.persons, n.DeathCount = c.deaths; });
      t.prog.store.Person.Surname = Fit("LEFT OVER", 15);
    };
    TestProgram t;
    build(t);
    Store& s = t.prog.store;
    ASSERT_EQ(AppendPerson(s), c.appended);
    CountsRecord on;
    ReadRecord(s.files->CNT, 1, on);
    if (!c.appended) {
      EXPECT_EQ(s.Person.Id, 0);
      EXPECT_EQ(on.PersonCount, c.persons);
    } else {
      PersonRecord p, want;
      ReadPerson(s, c.persons + 1, p);
      want.Id = static_cast<int16_t>(c.persons + 1);
      want.DeathRecordNumber = c.deathNumber;
      EXPECT_EQ(Encode(p), Encode(want));
      EXPECT_EQ(Encode(s.Person), Encode(want));
      EXPECT_EQ(on.PersonCount, c.persons + 1);
      EXPECT_EQ(on.DeathCount, c.deathNumber ? c.deathNumber : c.deaths);
      if (c.deathNumber) {
        DeathRecord d, wantDeath;
        ReadDeath(s, c.deathNumber, d);
        wantDeath.PersonId = want.Id;
        EXPECT_EQ(Encode(d), Encode(wantDeath));
      }
    }
    EXPECT_EQ(WriteOrder(build, [](Store& st) { AppendPerson(st); }), c.writes);
  }
}

TEST(AddDeathRecord, GivesThePersonTheNextDeathRecordUnlessTheFileIsFull) {
  for (int16_t deaths : {int16_t{2}, HighestRecordNumber}) {
    SCOPED_TRACE(deaths);
    const bool room = deaths < HighestRecordNumber;
    auto build = [&](TestProgram& t) {
      MillerFamilyCounting(t, [&](CountsRecord& n) { n.DeathCount = deaths; });
      ReadPerson(t.prog.store, 4, t.prog.store.Person);  // ZOE has no death record
    };
    TestProgram t;
    build(t);
    Store& s = t.prog.store;
    const Files before = FilesOf(t);
    ASSERT_EQ(AddDeathRecord(s), room);
    if (!room) {
      EXPECT_EQ(FilesOf(t), before);
      continue;
    }
    PersonRecord p;
    ReadPerson(s, 4, p);
    EXPECT_EQ(p.DeathRecordNumber, 3);
    EXPECT_EQ(p.Surname, Fit("ZANE", 15));
    DeathRecord d;
    ReadDeath(s, 3, d);
    EXPECT_EQ(d.PersonId, 4);
    EXPECT_EQ(WriteOrder(build, [](Store& st) { AddDeathRecord(st); }),
              (std::vector<std::string>{"CNT#1", "PER#4", "DET#3"}));
  }
}

// --- Saving a person after an edit ------------------------------------------------

// The persons index as it should stand for the persons on disk: their keys
// in order, equal ones in person order.
std::vector<PersonKey> KeysInOrder(Store& s) {
  std::vector<PersonKey> keys;
  for (int id = 1; id <= s.Counts.PersonCount; ++id) {
    PersonRecord p;
    ReadPerson(s, id, p);
    keys.push_back(PersonKeyOf(p));
  }
  std::stable_sort(keys.begin(), keys.end());
  return keys;
}

std::vector<PersonKey> KeysOnDisk(Store& s) {
  std::vector<PersonKey> keys;
  for (int n = 1; n <= s.files->IXP.Records(); ++n) {
    PersonIndexEntry e;
    ReadIndexEntry(s, n, e);
    keys.push_back(Encode(e));
  }
  return keys;
}

TEST(SavePerson, WritesThePersonThenItsIndexEntryThenItsDeathRecord) {
  struct Case {
    const char* name;
    bool added;     // a person appended before the edit
    bool deleting;  // the edit ends in a deletion
    const char* surname;
    std::vector<std::string> firstWrites, lastWrites;
  };
  const Case cases[] = {
      {"a place edited", false, false, "MILLER", {"PER#1"}, {"DET#1"}},
      {"a new surname", false, false, "ZIMMER", {"PER#1"}, {"DET#1"}},
      // The new entry is placed toward the start in one write from record 1.
      {"a new person", true, false, "AARON", {"IXP#1", "PER#6"}, {"DET#3"}},
      // The deletion marks the flags again; its first write of the person
      // is left out, since the person is written with status D before.
      {"a deletion", false, true, "MILLER",
       {"SRT#1", "PER#1", "same bytes", "NOT#3", "DET#1", "MAR#1", "DIV#1", "PER#1"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int16_t indexed = 0;
    auto build = [&](TestProgram& t) {
      MillerFamily(t);
      Store& s = t.prog.store;
      indexed = s.Counts.PersonCount;
      if (c.added) AppendPerson(s);
      ReadPerson(s, c.added ? 6 : 1, s.Person);
      ReadDeath(s, s.Person.DeathRecordNumber, s.Death);
      MakeOldPersonKey(s);
      s.Person.Surname = Fit(c.surname, 15);
      s.Person.BirthCity = Fit("YORK", 10);
      if (c.deleting) s.Person.Status = "D";
      s.Death.DeathCity = Fit("BATH", 10);
    };
    TestProgram t;
    build(t);
    Store& s = t.prog.store;
    int16_t count = indexed;
    SavePerson(s, c.deleting, count);
    EXPECT_EQ(count, s.Counts.PersonCount);
    EXPECT_EQ(KeysOnDisk(s), KeysInOrder(s));
    const int id = c.added ? 6 : 1;
    PersonRecord p;
    ReadPerson(s, id, p);
    EXPECT_EQ(p.Surname, c.deleting ? std::string(15, ' ') : Fit(c.surname, 15));
    if (!c.deleting) {
      DeathRecord d;
      ReadDeath(s, p.DeathRecordNumber, d);
      EXPECT_EQ(d.DeathCity, Fit("BATH", 10));
    }

    const std::vector<std::string> writes =
        WriteOrder(build, [&](Store& st) {
          int16_t n = indexed;
          SavePerson(st, c.deleting, n);
        });
    ASSERT_GE(writes.size(), c.firstWrites.size() + c.lastWrites.size());
    EXPECT_EQ(std::vector<std::string>(writes.begin(), writes.begin() + static_cast<long>(c.firstWrites.size())),
              c.firstWrites);
    EXPECT_EQ(std::vector<std::string>(writes.end() - static_cast<long>(c.lastWrites.size()), writes.end()),
              c.lastWrites);
    // Between them only persons index entries are written.
    for (size_t k = c.firstWrites.size(); k + c.lastWrites.size() < writes.size(); ++k)
      EXPECT_EQ(writes[k].substr(0, 3), "IXP") << writes[k];
  }
}

// --- Note lines ----------------------------------------------------------------

TEST(AddNoteLine, LinksTheNewLineFromTheLastOneOrFromThePerson) {
  struct Case {
    const char* name;
    int person, after;  // whose lines, after which line (0: the person has none)
    int16_t noteCount;  // on disk before
    int added;
    NoteRecord line;  // the new line as written
    std::vector<std::string> writes;
  };
  const Case cases[] = {
      {"after MAX's line", 1, 3, 4, 5, {1, 2, Fit("", 73), 3, 0}, {"CNT#1", "NOT#3", "NOT#5"}},
      {"ZOE's first line", 4, 0, 4, 5, {4, 1, Fit("", 73), 0, 0}, {"CNT#1", "PER#4", "NOT#5"}},
      {"a full notes file", 1, 3, MaxRecordsPerFile, 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto build = [&](TestProgram& t) {
      MillerFamilyCounting(t, [&](CountsRecord& n) { n.NoteCount = c.noteCount; });
      Store& s = t.prog.store;
      ReadPerson(s, c.person, s.Person);
      if (c.after) ReadNote(s, c.after, s.Note);
    };
    TestProgram t;
    build(t);
    Store& s = t.prog.store;
    ASSERT_EQ(AddNoteLine(s, c.after), c.added);
    EXPECT_EQ(WriteOrder(build, [&](Store& st) { AddNoteLine(st, c.after); }), c.writes);
    if (!c.added) continue;
    NoteRecord line;
    ReadNote(s, c.added, line);
    EXPECT_EQ(Encode(line), Encode(c.line));
    EXPECT_EQ(Encode(s.Note), Encode(c.line));
    PersonRecord p;
    ReadPerson(s, c.person, p);
    if (c.after) {
      NoteRecord before;
      ReadNote(s, c.after, before);
      EXPECT_EQ(before.NextNote, c.added);
      EXPECT_EQ(before.NoteText, Fit("MAX", 73));
      EXPECT_EQ(p.FirstNote, c.after);
    } else {
      EXPECT_EQ(p.FirstNote, c.added);
    }
  }
}

// --- Marriages and divorces ----------------------------------------------------

struct MarriageCase {
  const char* name;
  bool marriageAdded, divorceAdded;
  Couple spouses;
  int16_t marriageNumber, divorceNumber;  // what the marriage is written as
  int16_t childIndexCurrent;              // on disk afterwards
  std::vector<std::string> writes;
};

TEST(SaveMarriage, NumbersWhatIsNewLinksTheDivorceAndMarksTheIndexOnlyForANewCouplesDivorce) {
  const MarriageCase cases[] = {
      {"an edited marriage", false, false, {5, 4}, 3, 0, 1, {"MAR#3"}},
      {"an edited marriage and its divorce", false, false, {1, 2}, 1, 1, 1, {"DIV#1", "MAR#1"}},
      {"a new divorce of a couple", false, true, {5, 4}, 3, 3, 0, {"SRT#1", "CNT#1", "DIV#3", "MAR#3"}},
      {"a new divorce with one spouse unknown", false, true, {5, 0}, 3, 3, 1, {"CNT#1", "DIV#3", "MAR#3"}},
      {"a new marriage", true, false, {4, 5}, 4, 0, 1, {"CNT#1", "MAR#4"}},
      {"a new marriage and divorce", true, true, {4, 5}, 4, 3, 0, {"SRT#1", "CNT#1", "CNT#1", "DIV#3", "MAR#4"}},
  };
  for (const MarriageCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto build = [&](TestProgram& t) {
      MillerFamily(t);
      Store& s = t.prog.store;
      // What is new comes in unnumbered: the operation numbers it.
      if (c.marriageAdded) {
        s.Marriage = MarriageRecord{};
      } else {
        ReadMarriage(s, c.marriageNumber, s.Marriage);
      }
      s.Marriage.HusbandId = c.spouses.first;
      s.Marriage.WifeId = c.spouses.second;
      s.Marriage.MarriageYear = 1950;
      if (c.divorceAdded) {
        s.Divorce = DivorceRecord{};
        s.Divorce.HusbandId = c.spouses.first;
        s.Divorce.WifeId = c.spouses.second;
      } else if (s.Marriage.DivorceNumber > 0) {
        ReadDivorce(s, s.Marriage.DivorceNumber, s.Divorce);
      }
      s.Divorce.DivorceYear = 1955;
    };
    TestProgram t;
    build(t);
    Store& s = t.prog.store;
    SaveMarriage(s, c.marriageAdded, c.divorceAdded);
    MarriageRecord m;
    ReadMarriage(s, c.marriageNumber, m);
    EXPECT_EQ(m.MarriageNumber, c.marriageNumber);
    EXPECT_EQ(m.DivorceNumber, c.divorceNumber);
    EXPECT_EQ(m.HusbandId, c.spouses.first);
    EXPECT_EQ(m.WifeId, c.spouses.second);
    EXPECT_EQ(m.MarriageYear, 1950);
    if (c.divorceNumber) {
      DivorceRecord d;
      ReadDivorce(s, c.divorceNumber, d);
      EXPECT_EQ(d.DivorceNumber, c.divorceNumber);
      EXPECT_EQ(d.DivorceYear, 1955);
    }
    CountsRecord on;
    ReadRecord(s.files->CNT, 1, on);
    EXPECT_EQ(on.MarriageCount, c.marriageAdded ? 4 : 3);
    EXPECT_EQ(on.DivorceCount, c.divorceAdded ? 3 : 2);
    SortRecord sort;
    ReadRecord(s.files->SRT, 1, sort);
    EXPECT_EQ(sort.ChildIndexCurrent, c.childIndexCurrent);
    EXPECT_EQ(WriteOrder(build, [&](Store& st) { SaveMarriage(st, c.marriageAdded, c.divorceAdded); }), c.writes);
  }
}

// --- Index-currency flags ---------------------------------------------------------

TEST(IndexFlags, EachWriterSetsItsFlagsAndKeepsTheOtherWords) {
  struct Case {
    const char* name;
    std::function<void(Store&)> write;
    std::string srt;  // the sort record on disk afterwards
  };
  // On disk: both flags 1 and the reserved words 7; in memory the flags
  // are 5 and the reserved words 9, so that a writer that does not read the
  // record first shows in what it writes.
  const Case cases[] = {
      {"children index out of date", MarkChildIndexOutOfDate, std::string("\0\0\11\0\5\0\11\0", 8)},
      {"persons index out of date", MarkPersonIndexOutOfDate, std::string("\5\0\11\0\0\0\11\0", 8)},
      {"deletion started", MarkDeletionStarted, std::string("\0\0\11\0\0\0\0\0", 8)},
      {"children index flag 0", [](Store& s) { WriteIndexFlags(s, 0, false); }, std::string("\0\0\7\0\1\0\7\0", 8)},
      {"both flags 0", [](Store& s) { WriteIndexFlags(s, 0, true); }, std::string("\0\0\7\0\0\0\7\0", 8)},
      {"both flags 1", [](Store& s) { WriteIndexFlags(s, 1, true); }, std::string("\1\0\7\0\1\0\7\0", 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram t;
    t.OpenFamily();
    Store& s = t.prog.store;
    s.Sort = SortRecord{1, 7, 1, 7};
    WriteSort(s);
    s.Sort = SortRecord{5, 9, 5, 9};
    const int closes = t.files.Closes();
    c.write(s);
    EXPECT_EQ(t.dir.Read("TEST.SRT"), c.srt);
    // The rebuild framing's writer syncs the record by closing the file.
    EXPECT_EQ(t.files.Closes() - closes, c.srt.substr(2, 1) == "\7" ? 1 : 0);
  }
}

TEST(IndexFlags, SetIndexFlagsChangesOnlyTheFlagsAskedFor) {
  SortRecord r{5, 9, 5, 9};
  SetIndexFlags(r, 1, false);
  EXPECT_EQ(Encode(r), Encode(SortRecord{1, 9, 5, 9}));
  SetIndexFlags(r, 0, true);
  EXPECT_EQ(Encode(r), Encode(SortRecord{0, 9, 0, 9}));
}

}  // namespace
}  // namespace kithly
