#pragma once
// A family built only through the store's own operations, as the entry
// screens build one, for the tests of the family check.
#include <string>

#include "app/shell.h"
#include "store/family_ops.h"
#include "store/person_index.h"
#include "store/store.h"
#include "tests/support/test_program.h"

namespace kithly::test {

// A family built only through the store's own operations, as the entry
// screens build one, with the lines check gives for it.
class CheckedFamily {
 public:
  // Opens family KIN, unless it is open already.
  explicit CheckedFamily(TestProgram& t, bool open = true) : t_(t), s_(t.prog.store) {
    if (open) t.OpenFamily("KIN");
  }

  // A person entered on the person screen: appended, edited, saved.
  int Person(const char* surname, const char* given, const char* sex, int16_t year, int16_t father = 0,
             int16_t mother = 0, int16_t deathYear = 0) {
    AppendPerson(s_);
    MakeOldPersonKey(s_);
    s_.Person.Surname = Fit(surname, 15);
    s_.Person.GivenNames = Fit(given, 15);
    s_.Person.Sex = sex;
    if (year) s_.Person.BirthMonth = 5, s_.Person.BirthDay = 6, s_.Person.BirthYear = year;
    if (father || mother || year) MarkChildIndexOutOfDate(s_);
    s_.Person.FatherId = father;
    s_.Person.MotherId = mother;
    if (deathYear) s_.Death.DeathMonth = 7, s_.Death.DeathDay = 8, s_.Death.DeathYear = deathYear;
    SavePerson(s_, false, t_.prog.shell.IndexedPersonCount);
    return s_.Person.Id;
  }
  // A marriage entered on the marriage screen, with a divorce when
  // divorceYear is given.
  int Marriage(int16_t husband, int16_t wife, int16_t year, int16_t divorceYear = 0) {
    MarkChildIndexOutOfDate(s_);
    s_.Marriage = MarriageRecord{};
    s_.Marriage.HusbandId = husband;
    s_.Marriage.WifeId = wife;
    s_.Marriage.MarriageMonth = 9, s_.Marriage.MarriageDay = 10, s_.Marriage.MarriageYear = year;
    if (divorceYear) {
      s_.Divorce = DivorceRecord{};
      s_.Divorce.HusbandId = husband;
      s_.Divorce.WifeId = wife;
      s_.Divorce.DivorceYear = divorceYear;
    }
    SaveMarriage(s_, true, divorceYear != 0);
    return s_.Marriage.MarriageNumber;
  }
  // Note lines added on the notes screen, after the person's last line.
  void Notes(int id, int lines) {
    ReadPerson(s_, id, s_.Person);
    int last = 0;
    for (int n = s_.Person.FirstNote; n != 0; n = s_.Note.NextNote) {
      last = n;
      ReadNote(s_, n, s_.Note);
    }
    for (int k = 0; k < lines; ++k) {
      if (last) ReadNote(s_, last, s_.Note);
      last = AddNoteLine(s_, last);
      s_.Note.NoteText = Fit("LINE " + std::to_string(k + 1), 73);
      WriteNote(s_, last, s_.Note);
    }
    CloseFamilyFiles(s_);
    OpenFamilyFiles(s_);
  }
  // A person opened for update and saved unchanged; one without a death
  // record (a deleted person) is given one, as the person screen gives it.
  void Reopen(int id) {
    ReadPerson(s_, id, s_.Person);
    if (s_.Person.DeathRecordNumber == 0) AddDeathRecord(s_);
    ReadDeath(s_, s_.Person.DeathRecordNumber, s_.Death);
    MakeOldPersonKey(s_);
    SavePerson(s_, false, t_.prog.shell.IndexedPersonCount);
  }
  void Delete(int id) {
    ReadPerson(s_, id, s_.Person);
    ReadDeath(s_, s_.Person.DeathRecordNumber, s_.Death);
    MakeOldPersonKey(s_);
    SavePerson(s_, true, t_.prog.shell.IndexedPersonCount);
  }

  TestProgram& t_;
  Store& s_;
};

// MAX (1) married ANN (2), who divorced him and married BOB (5), and later
// divorced him too; TOM (3) is MAX and ANN's son and married ZOE (4); SUE
// (6) is BOB and ANN's daughter. ANN has two note lines, MAX and BOB one
// each. BOB is deleted, as the person screen deletes, and option S
// rebuilds both indexes; the family is left open (its lock held). A driver
// CLAN lists persons 1 and 3.
inline void SoundFamily(TestProgram& t, bool rebuild = true) {
  CheckedFamily f(t);
  f.Person("MILLER", "MAX", "M", 1900, 0, 0, 1960);
  f.Person("ADAMS", "ANN", "F", 1902, 0, 0, 1970);
  f.Person("MILLER", "TOM", "M", 1925, 1, 2);
  f.Person("ZANE", "ZOE", "F", 1928);
  f.Person("BAKER", "BOB", "M", 1899);
  f.Person("BAKER", "SUE", "F", 1935, 5, 2);
  f.Marriage(1, 2, 1924, 1930);
  f.Marriage(5, 2, 1932, 1940);
  f.Marriage(3, 4, 1950);
  f.Notes(2, 2);
  f.Notes(1, 1);
  f.Notes(5, 1);
  f.Delete(5);
  if (rebuild) CreateTwoFiles(t.prog);
  t.dir.Write("KIN.DRI", Fit("CLAN", 8) + Fit("", 8));
  t.dir.Write("CLAN.DRI", Fit("THE CLAN", 40) + "1    P    3    E    ");
}

}  // namespace kithly::test
