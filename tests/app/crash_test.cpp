// The program ended abruptly (a kill, a power cut) in the middle of a
// rebuild of the indexes, a deletion or a save: the fake file system ends it
// at each change of the files in turn, and a fresh program then opens what
// is left on disk.

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/family.h"
#include "app/shell.h"
#include "entry/marriage_entry.h"
#include "entry/person_entry.h"
#include "platform/errors.h"
#include "platform/keys.h"
#include "print/family_group_sheets.h"
#include "store/family_ops.h"
#include "store/store.h"
#include "tests/support/family_fixture.h"
#include "tests/support/folder_files.h"
#include "tests/support/note_lines.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

using test::FamilyFixture;
using test::Int16At;
using test::TestProgram;

using test::Files;
using test::FilesOf;

// A fresh program on a copy of the files, the family open.
struct Copy {
  explicit Copy(const Files& files) {
    for (const auto& [name, bytes] : files) t.dir.Write(name, bytes);
    t.OpenFamily();
    t.prog.ui.MenuMode = 5;
  }
  TestProgram t{test::Disk::Real};  // a crash is taken on the files a disk keeps
};

// Changes the files make when `op` runs on a copy of them, and the files
// afterwards.
int ChangesOf(const Files& before, const std::function<void(TestProgram&)>& op, Files* after = nullptr) {
  Copy r(before);
  const int first = r.t.files.Changes();
  op(r.t);
  const int changes = r.t.files.Changes() - first;
  if (after) *after = FilesOf(r.t);
  return changes;
}

// Where a run is ended: at one of its changes, which is not made or, as a
// torn write, half made.
struct CrashPoint {
  int change;
  bool torn;
  std::string Text(int changes) const {
    return "ended at change " + std::to_string(change) + " of " + std::to_string(changes) + (torn ? ", torn" : "");
  }
};

std::vector<CrashPoint> CrashPoints(int changes) {
  std::vector<CrashPoint> points;
  for (int n = 1; n <= changes; ++n) points.insert(points.end(), {{n, false}, {n, true}});
  return points;
}

// The files left when `op` is ended there.
Files CrashedAt(const Files& before, const std::function<void(TestProgram&)>& op, const CrashPoint& at) {
  Copy r(before);
  r.t.files.CrashAtChange(at.change, at.torn);
  EXPECT_THROW(op(r.t), SimulatedCrash);
  return FilesOf(r.t);
}

int ChildIndexFlag(const Files& f) { return Int16At(f.at("TEST.SRT"), 0); }
int ChildIndexCount(const Files& f) { return Int16At(f.at("TEST.CNT"), 2); }
int PersonCount(const Files& f) { return Int16At(f.at("TEST.CNT"), 0); }

// Forty persons in three generations with marriages and divorces, its
// indexes built and marked current; then names, parents and a marriage
// changed behind the indexes' back, so that a rebuild gives other files,
// with more children index entries than before or with fewer.
Files StaleFamily(bool fewerEntries) {
  TestProgram t{test::Disk::Real};  // a crash is taken on the files a disk keeps
  FamilyFixture f(t);
  for (int i = 1; i <= 40; ++i) {
    const int16_t father = i > 10 ? static_cast<int16_t>((i % 5) * 2 + 1) : 0;
    f.Person(std::string("NAME") + static_cast<char>('A' + i % 7), "GIVEN", static_cast<int16_t>(1800 + i), father,
             father ? static_cast<int16_t>(father + 1) : 0);
  }
  for (int i = 1; i <= 9; i += 2) f.Marriage(static_cast<int16_t>(i), static_cast<int16_t>(i + 1), 1790);
  f.Divorce(2, 1799);
  f.Save();
  Store& s = t.prog.store;
  for (int id : {3, 17, 25}) {
    PersonRecord p = f.Rec(id);
    p.Surname = Fit("CHANGED", 15);
    p.FatherId = 9;
    p.MotherId = 4;
    WritePerson(s, p);
  }
  for (int id = 30; fewerEntries && id <= 40; ++id) {
    PersonRecord p = f.Rec(id);
    p.FatherId = p.MotherId = 0;
    WritePerson(s, p);
  }
  MarriageRecord m = f.marriages[0];
  m.WifeId = 33;
  WriteMarriage(s, 1, m);
  s.Sort = SortRecord{1, 0, 1, 0};
  WriteSort(s);
  CloseFamilyFiles(s);
  return FilesOf(t);
}

void CreateBothIndexes(TestProgram& t) { CreateTwoFiles(t.prog); }

// Closing with the children index out of date in memory while the file
// still says it is current.
void CloseOutOfDate(TestProgram& t) {
  t.prog.store.Sort.ChildIndexCurrent = 0;
  CloseFamily(t.prog);
}

// A reader of the children index meeting it out of date in the same way:
// the four-generation sheet rebuilds it before reading it.
void ReadOutOfDate(TestProgram& t) {
  t.prog.store.Sort.ChildIndexCurrent = 0;
  PrintFamilyGroup4(t.prog, 1);
}

struct RebuildCase {
  const char* name;
  void (*op)(TestProgram&);
  bool personsIndexToo;
};

const RebuildCase kRebuilds[] = {
    {"option S", CreateBothIndexes, true},
    {"closing the family", CloseOutOfDate, false},
    {"a reader of the children index", ReadOutOfDate, false},
};

TEST(CrashDuringRebuild, EachIndexFileIsWholeAndTheFlagNeverClaimsANewIndexTooEarly) {
  for (bool fewer : {false, true}) {
    for (const RebuildCase& c : kRebuilds) {
      SCOPED_TRACE(std::string(c.name) + (fewer ? ", fewer entries" : ", more entries"));
      const Files before = StaleFamily(fewer);
      Files done;
      const int changes = ChangesOf(before, c.op, &done);
      Files rebuilt;
      ChangesOf(before, CreateBothIndexes, &rebuilt);
      ASSERT_EQ(done.at("TEST.IXC").size() < before.at("TEST.IXC").size(), fewer);
      if (c.personsIndexToo) {
        ASSERT_NE(done.at("TEST.IXP"), before.at("TEST.IXP"));
      }
      for (const CrashPoint& at : CrashPoints(changes)) {
        SCOPED_TRACE(at.Text(changes));
        const Files left = CrashedAt(before, c.op, at);
        for (const char* index : {"TEST.IXP", "TEST.IXC"}) {
          const std::string& now = left.at(index);
          EXPECT_TRUE(now == before.at(index) || now == done.at(index)) << index << " is neither the old nor the new one";
        }
        // A flag of 1 speaks of the indexes it was written with: the new
        // ones, or the old ones while nothing has been changed yet.
        auto same = [&](const Files& other) {
          return left.at("TEST.IXP") == other.at("TEST.IXP") && left.at("TEST.IXC") == other.at("TEST.IXC");
        };
        if (ChildIndexFlag(left) != 0) {
          EXPECT_TRUE(same(done) || (same(before) && left.at("TEST.SRT") == before.at("TEST.SRT")))
              << "the flag says current over indexes it was not written with";
        }
        EXPECT_LE(ChildIndexCount(left) * 14, static_cast<int>(left.at("TEST.IXC").size()));
        EXPECT_EQ(PersonCount(left) * 38, static_cast<int>(left.at("TEST.IXP").size()));

        // The next run mends what the cut left: option S gives the files of
        // a rebuild that was never cut short, and no stray file stays.
        Files mended;
        ChangesOf(left, CreateBothIndexes, &mended);
        EXPECT_EQ(mended, rebuilt);
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
}

TEST(CrashDuringRebuild, FailedRenamesAndFolderSyncsGoToTheErrorHandlerAndAreTriedAgain) {
  const Files before = StaleFamily(false);
  Copy r(before);
  r.t.files.FailRenames(EIO);
  r.t.files.FailFolderSyncs(EIO);
  r.t.keys.Press('x');
  r.t.keys.Press('x');
  CreateTwoFiles(r.t.prog);
  EXPECT_EQ(r.t.keys.Pending(), 0u);
  EXPECT_EQ(r.t.prog.errors.LastCode(), err::DeviceIO);
  const Files after = FilesOf(r.t);
  EXPECT_EQ(ChildIndexFlag(after), 1);
  Files expected;
  ChangesOf(before, CreateBothIndexes, &expected);
  EXPECT_EQ(after, expected);
}

// --- deletions and saves ------------------------------------------------------

// Person 1 (MAX MILLER) with two note lines, a death record, two marriages
// to person 2 and a divorce; person 3 their child; both indexes current.
Files MillerFamily() {
  TestProgram t{test::Disk::Real};  // a crash is taken on the files a disk keeps
  FamilyFixture f(t);
  f.Person("MILLER", "MAX", 1900, 0, 0, 1960);
  f.Person("ADAMS", "ANN", 1902);
  f.Person("MILLER", "ZOE", 1930, 1, 2);
  f.Rec(1).Sex = "M";
  f.Rec(3).Sex = "F";
  f.Marriage(1, 2, 1925);
  f.Marriage(2, 1, 1940);
  f.Divorce(1, 1935);
  f.Save();
  Store& s = t.prog.store;
  test::GiveNoteLines(s, 1, 2);
  s.Sort = SortRecord{1, 0, 1, 0};
  WriteSort(s);
  CloseFamilyFiles(s);
  return FilesOf(t);
}

// person: "A" for a new person, else the person's number.
void RunPersonScreen(TestProgram& t, const std::string& person) {
  PersonEntryScreen(t.prog, person == "A" ? RecordStart::Add() : RecordStart::Number(std::stol(person)));
}

void Tabs(TestProgram& t, int n) {
  for (int i = 0; i < n; ++i) t.keys.Press(key::Tab);
}

// A typed line, then Enter.
void Answer(TestProgram& t, const std::string& line) {
  t.keys.Type(line);
  t.keys.Press(key::Enter);
}

// Status D on person 1, confirmed; Sex is typed so that the same keys also
// pass a person already blanked.
void DeleteMax(TestProgram& t) {
  Tabs(t, 2);
  t.keys.Type("M");
  Tabs(t, 1);
  t.keys.Type("D");
  Answer(t, "Y");
  t.keys.Press(key::Esc);
  RunPersonScreen(t, "1");
}

// Tabs on to a field, a line typed into it, Esc to finish the edit and Esc
// to leave the command prompt.
void TypeAndLeave(TestProgram& t, int tabs, const std::string& line) {
  Tabs(t, tabs);
  Answer(t, line);
  t.keys.Press(key::Esc);
  t.keys.Press(key::Esc);
}

// Person 3 gets another father.
void NewFatherForZoe(TestProgram& t) {
  TypeAndLeave(t, 5, "2");
  RunPersonScreen(t, "3");
}

// Marriage 2 gets a divorce of its own (the answer to the divorce question
// after its last field); nothing is typed into the divorce.
void DivorceForSecondMarriage(TestProgram& t) {
  TypeAndLeave(t, 6, "Y");
  t.prog.ui.MenuMode = 8;
  MarriageEntryScreen(t.prog, RecordStart::Number(2));
}

struct SaveCase {
  const char* name;
  void (*op)(TestProgram&);
};

const SaveCase kSaves[] = {
    {"deletion", DeleteMax},
    {"new father", NewFatherForZoe},
    {"new divorce", DivorceForSecondMarriage},
};

TEST(CrashDuringSave, TheChildrenIndexIsCurrentOrMarkedOutOfDateAfterEveryWrite) {
  const Files before = MillerFamily();
  for (const SaveCase& c : kSaves) {
    SCOPED_TRACE(c.name);
    Files done;
    const int changes = ChangesOf(before, c.op, &done);
    ASSERT_EQ(ChildIndexFlag(done), 0);
    for (const CrashPoint& at : CrashPoints(changes)) {
      SCOPED_TRACE(at.Text(changes));
      const Files left = CrashedAt(before, c.op, at);

      // The next run closes the family, which rebuilds the children index
      // only when it is marked out of date: it is then the one a rebuild
      // makes of the files as they are.
      Files closed, rebuilt;
      ChangesOf(left, [](TestProgram& t) { CloseFamily(t.prog); }, &closed);
      ChangesOf(closed, CreateBothIndexes, &rebuilt);
      EXPECT_EQ(closed.at("TEST.IXC"), rebuilt.at("TEST.IXC"));
      EXPECT_EQ(closed.at("TEST.PER"), rebuilt.at("TEST.PER"));
      if (::testing::Test::HasFailure()) return;
    }
  }
}

// Person 1 deleted without the screen, as a second deletion is.
void DeleteMaxDirectly(TestProgram& t) {
  DeletePerson(t.prog.store, 1);
}

TEST(CrashDuringDeletion, ThePersonIsLeftWholeMarkedOrBlankAndDeletingAgainFinishesIt) {
  const Files before = MillerFamily();
  for (const SaveCase& c : {SaveCase{"from the screen", DeleteMax}, SaveCase{"directly", DeleteMaxDirectly}}) {
    SCOPED_TRACE(c.name);
    Files done;
    const int changes = ChangesOf(before, c.op, &done);
    Files finished;
    ChangesOf(done, CreateBothIndexes, &finished);
    for (const CrashPoint& at : CrashPoints(changes)) {
      SCOPED_TRACE(at.Text(changes));
      const Files left = CrashedAt(before, c.op, at);
      Copy r(left);
      Store& s = r.t.prog.store;
      PersonRecord max;
      ReadPerson(s, 1, max);
      const bool untouched = left.at("TEST.PER") == before.at("TEST.PER");
      const bool blank = max.Surname == std::string(15, ' ');
      if (!untouched) {
        EXPECT_TRUE(max.Status == "D" || blank) << "Status '" << max.Status << "'";
      }
      for (const char* linked : {"TEST.NOT", "TEST.DET", "TEST.MAR", "TEST.DIV"}) {
        if (left.at(linked) != before.at(linked)) {
          EXPECT_FALSE(untouched) << linked << " changed before the person was marked";
        }
      }

      // Deleting once more over the links already cleared, then option S,
      // gives the files of a deletion that was never cut short.
      DeleteMaxDirectly(r.t);
      CreateTwoFiles(r.t.prog);
      CloseFamilyFiles(s);
      EXPECT_EQ(FilesOf(r.t), finished);
      if (::testing::Test::HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace kithly
