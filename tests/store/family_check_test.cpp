/*
 * Builds small families with the program's own operations, damages or dates them, and compares the
 * lines that the family check reports. Damage is done to the bytes in the test folder, which the
 * check then reads back, so the open program's own state plays no part in the result. Dates are
 * set through the store's records instead, and the indexes are made again afterwards. Fixed tables
 * give the exact wording of errors and warnings, and seeded random families and random bytes cover
 * shapes that no table lists.
 */
#include "store/family_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/family.h"
#include "store/family_ops.h"
#include "store/person_index.h"
#include "store/records.h"
#include "store/store.h"
#include "tests/store/index_oracle.h"
#include "tests/support/checked_family.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

using test::CheckedFamily;
using test::SoundFamily;
using test::TestProgram;

// Keeps the order of the findings, so a test that compares the whole vector also fixes the order
// in which they are told.
std::vector<std::string> Lines(const FamilyCheck& check) {
  std::vector<std::string> v;
  for (const CheckFinding& f : check.findings) v.push_back(FindingLine(f));
  return v;
}

// Reads the folder's files by family name, without going through the program in t, so it can run
// while the family is still open there.
FamilyCheck Check(TestProgram& t) { return CheckFamily(t.dir.Files(), "KIN"); }

// Puts a 16-bit value at `offset` of record n of a family file.
void Patch(TestProgram& t, const char* ext, int length, int n, int offset, int16_t value) {
  const std::string name = std::string("KIN.") + ext;
  std::string bytes = t.dir.Read(name);
  // Records count from 1. For record 3 of a 100-byte record and offset 73 this gives 2 * 100 + 73
  // = 273. The file must already hold that record, since nothing here makes the bytes longer.
  const size_t at = static_cast<size_t>((n - 1) * length + offset);
  // The low byte goes first: 40 is written as 28 00 in hexadecimal, and -5 as FB FF.
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
  t.dir.Write(name, bytes);
}
// Takes the same record and offset numbers as Patch, so a case can read a field, change it and put
// the old value in the line it expects.
int16_t Peek(TestProgram& t, const char* ext, int length, int n, int offset) {
  return static_cast<int16_t>(test::Int16At(t.dir.Read(std::string("KIN.") + ext), static_cast<size_t>((n - 1) * length + offset)));
}

TEST(FamilyCheck, AFamilyMadeByTheProgramsOwnOperationsIsSoundWhileItIsOpen) {
  TestProgram t;
  SoundFamily(t);
  const FamilyCheck check = Check(t);
  EXPECT_EQ(Lines(check), std::vector<std::string>{});
  EXPECT_EQ(check.persons, 6);
  EXPECT_EQ(check.marriages, 3);
  EXPECT_EQ(check.divorces, 2);
  EXPECT_EQ(check.noteLines, 4);
}

TEST(FamilyCheck, IndexesMarkedOutOfDateAreNotesNotErrors) {
  TestProgram t;
  // With false the indexes are left unmarked, which the two notes expected below show.
  SoundFamily(t, false);
  const FamilyCheck check = Check(t);
  EXPECT_EQ(Lines(check),
            (std::vector<std::string>{
                "note: the children index is marked out of date; the program rebuilds it before it is next used",
                "note: the persons index is not marked current, so it was not compared; option S repairs it"}));
  // Notes are listed among the findings but do not add to the error count.
  EXPECT_EQ(check.errors, 0);
  // Closing the family rebuilds the children index; the persons index
  // stays unmarked until option S.
  CloseFamily(t.prog);
  EXPECT_EQ(Lines(Check(t)), std::vector<std::string>{
                                 "note: the persons index is not marked current, so it was not compared; option S repairs it"});
}

// One way to damage a sound family. The line is returned by the function and not kept as a
// constant, because some lines hold numbers that are read from the family's files before the
// change.
struct Damage {
  const char* what;
  std::function<std::string(TestProgram&)> damage;  // returns the line it must give
};

// Each case starts from its own sound family of 6 persons, 3 marriages, 2 divorces and 4 note
// lines, in which person 5 has been deleted. The offsets are byte positions inside a record, so a
// change of a record's layout must be followed here by hand.
const Damage kDamages[] = {
    {"a parent past the last person",
     [](TestProgram& t) {
       Patch(t, "PER", PersonRecord::Length, 3, 73, 40);
       return "error: person 3 names father 40, past the last person (6); option S repairs it";
     }},
    {"a negative spouse",
     [](TestProgram& t) {
       Patch(t, "MAR", MarriageRecord::Length, 3, 2, -5);
       return "error: marriage 3 names husband -5, which is no person";
     }},
    {"a death record past the count",
     [](TestProgram& t) {
       Patch(t, "PER", PersonRecord::Length, 4, 89, 99);
       return "error: person 4 names death record 99, past DeathCount 6";
     }},
    {"a divorce past the count",
     [](TestProgram& t) {
       // Offset 42 of a marriage is its divorce number. With two divorces, 3 is the smallest
       // number that is out of range.
       Patch(t, "MAR", MarriageRecord::Length, 1, 42, 3);
       return "error: marriage 1 names divorce 3, past DivorceCount 2";
     }},
    {"a first note line past the count",
     [](TestProgram& t) {
       Patch(t, "PER", PersonRecord::Length, 2, 77, 5);
       return "error: person 2 names first note line 5, past NoteCount 4";
     }},
    {"a next note line past the count",
     [](TestProgram& t) {
       Patch(t, "NOT", NoteRecord::Length, 2, 79, 9);
       return "error: note line 2 of person 2 names the next line 9, past NoteCount 4";
     }},
    {"a note chain that loops",
     [](TestProgram& t) {
       Patch(t, "NOT", NoteRecord::Length, 2, 79, 1);
       return "error: the note chain of person 2 loops: note line 2 leads back to line 1";
     }},
    {"two note chains that cross",
     [](TestProgram& t) {
       Patch(t, "NOT", NoteRecord::Length, 3, 79, 2);
       return "error: the note chains of persons 1 and 2 both reach note line 2";
     }},
    {"a note line whose back link is wrong",
     [](TestProgram& t) {
       Patch(t, "NOT", NoteRecord::Length, 2, 77, 0);
       return "error: note line 2 of person 2 names line 0 as the one before it, not 1";
     }},
    {"a note line that its owner's chain does not reach",
     [](TestProgram& t) {
       Patch(t, "PER", PersonRecord::Length, 1, 77, 0);
       return "error: note line 3 names person 1, whose note chain does not reach it";
     }},
    {"a count longer than its file",
     [](TestProgram& t) {
       Patch(t, "CNT", CountsRecord::Length, 1, 6, 5);
       return "error: KIN.MAR holds 3 whole marriage records but MarriageCount is 5; option X repairs it";
     }},
    {"a persons file cut short",
     [](TestProgram& t) {
       // The 40 bytes left of the sixth record do not make a whole record, so the file counts as
       // holding 5.
       t.dir.Write("KIN.PER", t.dir.Read("KIN.PER").substr(0, 5 * PersonRecord::Length + 40));
       return "error: KIN.PER holds 5 whole person records but PersonCount is 6; option X repairs it";
     }},
    {"a negative count",
     [](TestProgram& t) {
       Patch(t, "CNT", CountsRecord::Length, 1, 8, -2);
       return "error: DivorceCount is -2; option X repairs it";
     }},
    {"a persons index that disagrees while marked current",
     [](TestProgram& t) {
       std::string ixp = t.dir.Read("KIN.IXP");
       // Both person numbers are read before the exchange. Afterwards entry 1 carries the second
       // one, which is why the line names them the other way round from their order in the sound
       // index.
       const int16_t first = Peek(t, "IXP", PersonIndexEntry::Length, 1, 36),
                     second = Peek(t, "IXP", PersonIndexEntry::Length, 2, 36);
       // An entry is 38 bytes, with the person number in the last two. Exchanging the first two
       // entries whole keeps each one valid in itself and leaves only their order wrong.
       std::swap_ranges(ixp.begin(), ixp.begin() + 38, ixp.begin() + 38);
       t.dir.Write("KIN.IXP", ixp);
       return "error: 2 persons index entries differ from a rebuild of the index (the first: entry 1 is of person " +
              std::to_string(second) + " where a rebuild puts person " + std::to_string(first) +
              "); option S repairs it";
     }},
    {"a persons index shorter than the count while marked current",
     [](TestProgram& t) {
       t.dir.Write("KIN.IXP", t.dir.Read("KIN.IXP").substr(0, 5 * PersonIndexEntry::Length));
       return "error: KIN.IXP holds 5 whole entries but PersonCount is 6; option S repairs it";
     }},
    {"a children index entry that disagrees while marked current",
     [](TestProgram& t) {
       // The last entry is SUE's under ANN (2) or TOM's... whichever it is,
       // its record number becomes one no record makes.
       const int count = Peek(t, "CNT", CountsRecord::Length, 1, 2);
       // The person and the kind come from the entry itself, so the expected line stays right
       // whichever entry happens to be last.
       const int16_t pid = Peek(t, "IXC", ChildIndexEntry::Length, count, 0);
       const int16_t kind = Peek(t, "IXC", ChildIndexEntry::Length, count, 8);
       Patch(t, "IXC", ChildIndexEntry::Length, count, 10, 77);
       const char* name = kind == 1 ? "marriage " : kind == 2 ? "child " : "divorce ";
       return "error: the children index holds 1 entry that the records do not make (the first: " +
              std::string(name) + "77 under person " + std::to_string(pid) + "); option S repairs it";
     }},
    {"a children index count the file does not hold",
     [](TestProgram& t) {
       const int count = Peek(t, "CNT", CountsRecord::Length, 1, 2);
       // Only the count is raised. The file keeps its entries, so the line must give both the
       // number held and the number claimed.
       Patch(t, "CNT", CountsRecord::Length, 1, 2, static_cast<int16_t>(count + 3));
       return "error: KIN.IXC holds " + std::to_string(count) + " whole entries but ChildIndexCount is " +
              std::to_string(count + 3) + "; option S repairs it";
     }},
    {"a children index out of order while marked current",
     [](TestProgram& t) {
       std::string ixc = t.dir.Read("KIN.IXC");
       std::reverse(ixc.begin(), ixc.end());  // entries reversed, and each entry's bytes
       std::string entries;
       // Turning the whole file round also turned each 14-byte entry backwards; this second pass
       // sets the bytes of each entry right again. With two-byte entries, ABCD becomes DCBA and
       // then CDAB, so only the order of the entries is wrong.
       for (size_t at = 0; at < ixc.size(); at += 14) {
         std::string e = ixc.substr(at, 14);
         std::reverse(e.begin(), e.end());
         entries += e;
       }
       t.dir.Write("KIN.IXC", entries);
       return "error: children index entry 2 is out of order; option S repairs it";
     }},
    {"a FirstChildEntry that disagrees while marked current",
     [](TestProgram& t) {
       const int16_t first = Peek(t, "PER", PersonRecord::Length, 1, 75);
       // 0 stands where person 1's first entry number was. The index is untouched, so the check
       // must find the difference from the person's side.
       Patch(t, "PER", PersonRecord::Length, 1, 75, 0);
       return "error: person 1 has FirstChildEntry 0 where the children index puts its first entry at " +
              std::to_string(first) + "; option S repairs it";
     }},
    {"a marriage that still names a deleted person",
     [](TestProgram& t) {
       // Puts person 5, who was deleted, back as the husband. The number is within the range 1 to
       // 6, so a range test alone would let it pass.
       Patch(t, "MAR", MarriageRecord::Length, 2, 2, 5);
       return "error: marriage 2 still names deleted person 5 as husband";
     }},
    {"a divorce that still names a deleted person",
     [](TestProgram& t) {
       Patch(t, "DIV", DivorceRecord::Length, 2, 4, 5);
       return "error: divorce 2 still names deleted person 5 as wife";
     }},
    {"a death record that still names a deleted person",
     [](TestProgram& t) {
       Patch(t, "DET", DeathRecord::Length, 5, 0, 5);
       return "error: death record 5 still names deleted person 5";
     }},
    {"a note line that still names a deleted person",
     [](TestProgram& t) {
       Patch(t, "NOT", NoteRecord::Length, 4, 0, 5);
       return "error: note line 4 still names deleted person 5 as its owner";
     }},
    {"two persons naming one death record",
     [](TestProgram& t) {
       // Person 4 is given death record 1, which person 1 names already, and the line tells the
       // two in rising order.
       Patch(t, "PER", PersonRecord::Length, 4, 89, 1);
       return "error: persons 1 and 4 both name death record 1";
     }},
    {"a death record that names another person",
     [](TestProgram& t) {
       // Here the person's link is left right and the record's own person number is changed, so
       // the fault shows only when the link is followed and compared back.
       Patch(t, "DET", DeathRecord::Length, 3, 0, 4);
       return "error: person 3 names death record 3, which names person 4";
     }},
    {"two marriages naming one divorce",
     [](TestProgram& t) {
       Patch(t, "MAR", MarriageRecord::Length, 3, 42, 1);
       return "error: marriages 1 and 3 both name divorce 1";
     }},
    {"a person whose Id is not its record number",
     [](TestProgram& t) {
       Patch(t, "PER", PersonRecord::Length, 4, 0, 9);
       return "error: person 4 has the Id 9";
     }},
    {"a driver naming a person past the count",
     [](TestProgram& t) {
       // The purpose fills 40 characters, then come three entries of five. Entries are counted
       // after the purpose, so "40   " is entry 2, and the E closes the list.
       t.dir.Write("CLAN.DRI", Fit("THE CLAN", 40) + "1    40   E    ");
       return "error: driver CLAN entry 2 names person 40, past the last person (6)";
     }},
    {"a driver that is a symbolic link",
     [](TestProgram& t) {
       (void)t.dir.Files().Remove("CLAN.DRI");
       // The old file is removed first so that its name is free for the link. The expected line is
       // about the link itself, not about what it points to.
       t.dir.Memory().MakeLink("CLAN.DRI", "ELSEWHERE.DRI");
       return "error: CLAN.DRI is a symbolic link - KITHLY opens only plain files";
     }},
    {"a driver list that is a folder",
     [](TestProgram& t) {
       (void)t.dir.Files().Remove("KIN.DRI");
       t.dir.Memory().MakeFolder("KIN.DRI");
       return "error: KIN.DRI is a folder - KITHLY opens only plain files";
     }},
    {"a family file that is a FIFO",
     [](TestProgram& t) {
       (void)t.dir.Files().Remove("KIN.NOT");
       t.dir.Memory().MakeNode("KIN.NOT", FileKind::Fifo);
       return "error: KIN.NOT is a FIFO; KITHLY opens only plain files";
     }},
    {"a lock file that is a folder",
     [](TestProgram& t) {
       // The only case that closes the family first, before its lock file is taken away and a
       // folder put under the same name.
       CloseFamily(t.prog);
       (void)t.dir.Files().Remove("KIN.LCK");
       t.dir.Memory().MakeFolder("KIN.LCK");
       return "error: KIN.LCK is a folder; the family cannot be locked, so KITHLY cannot open it";
     }},
};

TEST(FamilyCheck, EachDamageOfATableOfDamagedFamiliesIsFoundWithItsLine) {
  // A new program and family for each case, so no damage is carried into the next one.
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.what);
    TestProgram t;
    SoundFamily(t);
    const std::string line = d.damage(t);
    const FamilyCheck check = Check(t);
    const std::vector<std::string> lines = Lines(check);
    // Only asks that the line is among the findings, because one damage may give others besides.
    // On failure the whole list is printed.
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << ::testing::PrintToString(lines);
    EXPECT_GT(check.errors, 0);
  }
}

TEST(FamilyCheck, AFaultMetManyTimesIsToldTwentyTimesAndCounted) {
  TestProgram t;
  SoundFamily(t);
  std::string drivers = Fit("MANY", 40);
  // With 25 bad entries, 20 are told one by one and a last finding stands for the other 5, which
  // makes 21 findings, while the error count stays at 25. That last finding repeats the twentieth
  // line as its example.
  for (int k = 0; k < 25; ++k) drivers += "99   ";
  t.dir.Write("CLAN.DRI", drivers);
  const FamilyCheck check = Check(t);
  ASSERT_EQ(check.findings.size(), 21u);
  EXPECT_EQ(check.errors, 25);
  EXPECT_EQ(FindingLine(check.findings.back()),
            "error: 5 more findings like: driver CLAN entry 20 names person 99, past the last person (6)");
}

// Random bytes over the files of a sound family, in every file in turn and
// in all at once: the check reads them to the end without a fault of its
// own (the sanitizer build runs this too), and every finding stays one line
// of printable text, whatever bytes the files hold.
TEST(FamilyCheck, GarbageInAnyFileIsReadWithoutFault) {
  std::mt19937 rng(23);
  const char* files[] = {"SRT", "CNT", "PER", "NOT", "MAR", "DIV", "DET", "IXP", "IXC", "FIG", "DRI"};
  for (int round = 0; round < 60; ++round) {
    TestProgram t;
    SoundFamily(t);
    for (const char* ext : files) {
      // In rounds 11, 23, 35, 47 and 59 all eleven files are changed; in the others only the file
      // at round % 11 is. Round 13, for instance, changes just PER.
      if (round % 12 != 11 && std::string(ext) != files[round % 11]) continue;
      const std::string name = std::string("KIN.") + ext;
      std::string bytes = t.dir.Read(name);
      // The new size runs from 0 to 200 bytes past the old one, so files are cut inside a record
      // as well as lengthened, with NUL bytes at the end.
      bytes.resize(std::uniform_int_distribution<size_t>(0, bytes.size() + 200)(rng));
      // About two bytes in three stay as they were, so links and counts are mixed with random ones
      // instead of all being noise.
      for (char& c : bytes)
        if (rng() % 3 == 0) c = static_cast<char>(rng());
      t.dir.Write(name, bytes);
    }
    for (const CheckFinding& finding : Check(t).findings) {
      const std::string line = FindingLine(finding);
      EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](char c) { return c >= ' ' && c < 127; })) << line;
    }
  }
}

// A person with the dates given (0 unknown) and the death year.
struct DatedPerson {
  // The table below fills these in order: {3, 3, 1930, 5, 1929} is born 03/03/1930 and died in
  // 05/1929. There is no death day.
  int16_t month, day, year, deathMonth, deathYear;
};

// The warnings must be complete and in order, and an empty list means that the dates pass without
// one.
struct PlausibilityCase {
  const char* what;
  DatedPerson father, mother, child;
  int16_t marriageMonth, marriageYear;
  std::vector<std::string> warnings;
};

// FATHER (1) and MOTHER (2), married, with CHILD (3).
std::vector<std::string> WarningsFor(const PlausibilityCase& c) {
  TestProgram t;
  CheckedFamily f(t);
  Store& s = t.prog.store;
  auto add = [&](const char* given, const char* sex, const DatedPerson& d, int16_t father, int16_t mother) {
    const int id = f.Person("DATES", given, sex, 0, father, mother);
    // The person is added with no birth year, then read back, given the dates and written again.
    // The death record is found through the number in the person just read, so this read must come
    // first.
    ReadPerson(s, id, s.Person);
    s.Person.BirthMonth = d.month, s.Person.BirthDay = d.day, s.Person.BirthYear = d.year;
    WritePerson(s, s.Person);
    ReadDeath(s, s.Person.DeathRecordNumber, s.Death);
    s.Death.DeathMonth = d.deathMonth, s.Death.DeathYear = d.deathYear;
    WriteDeath(s, s.Person.DeathRecordNumber, s.Death);
  };
  // The order of the three calls gives the numbers 1, 2 and 3 on which the child's parents and the
  // marriage rely.
  add("FATHER", "M", c.father, 0, 0);
  add("MOTHER", "F", c.mother, 0, 0);
  add("CHILD", "F", c.child, 1, 2);
  f.Marriage(1, 2, c.marriageYear);
  ReadMarriage(s, 1, s.Marriage);
  // The marriage was made with its year only; the month is set here and the day cleared, so the
  // lines show 04/1925.
  s.Marriage.MarriageMonth = c.marriageMonth, s.Marriage.MarriageDay = 0;
  WriteMarriage(s, 1, s.Marriage);
  // Runs after the last write, so the indexes are made from the final records.
  CreateTwoFiles(t.prog);
  std::vector<std::string> warnings;
  for (const CheckFinding& finding : Check(t).findings)
    if (finding.kind == CheckFinding::Kind::Warning) warnings.push_back(FindingLine(finding));
  return warnings;
}

// A date is doubted only when its known parts prove the order wrong. A father who died in 06/1929
// may have a child in 03/1930, nine months later, but one who died in 01/1929 may not, at
// fourteen. A mother born 05/05/1918 turns 12 on 05/05/1930, so a birth on 03/03/1930 is too
// early; with only the year 1918 known, 1930 passes.
const PlausibilityCase kPlausibility[] = {
    {"plausible dates", {1, 1, 1900, 0, 1970}, {2, 2, 1902, 0, 1980}, {3, 3, 1930, 0, 0}, 4, 1925, {}},
    {"all dates unknown", {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 0, 0, {}},
    {"death before birth",
     {1, 1, 1900, 0, 1970}, {2, 2, 1902, 0, 1980}, {3, 3, 1930, 5, 1929}, 4, 1925,
     {"warning: person 3 died (05/1929) before being born (03/03/1930)"}},
    {"death in the birth year, month unknown", {1, 1, 1900, 0, 1970}, {2, 2, 1902, 0, 1980}, {3, 3, 1930, 0, 1930}, 4, 1925, {}},
    {"born after the mother's death",
     {1, 1, 1900, 0, 1970}, {2, 2, 1902, 6, 1929}, {3, 3, 1930, 0, 0}, 4, 1925,
     {"warning: person 3 was born (03/03/1930) after the death of mother 2 (06/1929)"}},
    {"born in the month the mother died, day unknown", {1, 1, 1900, 0, 1970}, {2, 2, 1902, 3, 1930}, {3, 0, 1930, 0, 0}, 4, 1925, {}},
    {"born within a year of the father's death", {1, 1, 1900, 6, 1929}, {2, 2, 1902, 0, 1980}, {3, 3, 1930, 0, 0}, 4, 1925, {}},
    {"born more than a year after the father's death",
     {1, 1, 1900, 1, 1929}, {2, 2, 1902, 0, 1980}, {3, 3, 1930, 0, 0}, 4, 1925,
     {"warning: person 3 was born (03/03/1930) more than a year after the death of father 1 (01/1929)"}},
    {"a mother younger than 12 at the birth",
     {1, 1, 1900, 0, 1970}, {5, 5, 1918, 0, 1980}, {3, 3, 1930, 0, 0}, 4, 1925,
     {"warning: person 3 was born (03/03/1930) before mother 2 (born 05/05/1918) was 12",
      "warning: marriage 1 (04/1925) is before wife 2 (born 05/05/1918) was 12"}},
    {"a mother 12 in the birth year, month unknown", {1, 1, 1900, 0, 1970}, {0, 0, 1918, 0, 1980}, {3, 3, 1930, 0, 0}, 0, 1931, {}},
    {"married after the husband's death",
     {1, 1, 1900, 0, 1924}, {2, 2, 1902, 0, 1980}, {3, 3, 1923, 0, 0}, 4, 1925,
     {"warning: marriage 1 (04/1925) is after the death of husband 1 (1924)"}},
    {"a marriage with only its year, in the year of the death", {1, 1, 1900, 0, 1925}, {2, 2, 1902, 0, 1980}, {3, 3, 1923, 0, 0}, 0, 1925, {}},
};

TEST(FamilyCheck, ImplausibleDatesAreWarningsAndPartialOrUnknownDatesNeverWarn) {
  for (const PlausibilityCase& c : kPlausibility) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WarningsFor(c), c.warnings);
  }
}

// MAX (1) marries ANN (2), then ZOE (3): a warning when the first marriage
// stood at the second, as its divorce or ANN's death shows.
TEST(FamilyCheck, ASecondSpouseWhileTheFirstMarriageStoodIsAWarning) {
  struct Case {
    const char* what;
    int16_t divorceYear, annDeathYear;
    std::vector<std::string> warnings;
  };
  // In the last case the divorce and the second marriage share the year 1930, so the order is open
  // and no warning is due. ANN's death in 1950 does not count there, as the divorce had already
  // ended the marriage.
  const Case cases[] = {
      {"divorced before", 1929, 0, {}},
      {"ANN died before", 0, 1929, {}},
      {"nothing known of the end", 0, 0, {}},
      {"divorced after",
       1935, 0,
       {"warning: person 1 married again in marriage 2 (09/1930) while marriage 1 still stood (divorced 1935)"}},
      {"ANN died after",
       0, 1950,
       {"warning: person 1 married again in marriage 2 (09/1930) while marriage 1 still stood (spouse died 07/1950)"}},
      {"divorced in the year of the second marriage", 1930, 1950, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram t;
    CheckedFamily f(t);
    f.Person("MILLER", "MAX", "M", 1900);
    f.Person("ADAMS", "ANN", "F", 1902, 0, 0, c.annDeathYear);
    f.Person("ZANE", "ZOE", "F", 1905);
    f.Marriage(1, 2, 1925, c.divorceYear);
    f.Marriage(1, 3, 1930);
    Store& s = t.prog.store;
    // The days are cleared in both marriages, and in ANN's death below, so the lines show month
    // and year alone, as in 09/1930 and 07/1950.
    for (int m : {1, 2}) {
      ReadMarriage(s, m, s.Marriage);
      s.Marriage.MarriageDay = 0;
      WriteMarriage(s, m, s.Marriage);
    }
    ReadDeath(s, 2, s.Death);
    s.Death.DeathDay = 0;
    WriteDeath(s, 2, s.Death);
    // Needed because every finding is compared below, notes too: an index left unmarked would add
    // a note and fail the case.
    CreateTwoFiles(t.prog);
    std::vector<std::string> warnings;
    for (const CheckFinding& finding : Check(t).findings) warnings.push_back(FindingLine(finding));
    EXPECT_EQ(warnings, c.warnings);
  }
}

// A family of random shape made by the program's operations, with random
// birth and marriage years (none when `dated` is false), persons deleted
// among them and persons opened again, deleted ones too.
void RandomFamily(TestProgram& t, std::mt19937& rng, bool dated) {
  CheckedFamily f(t);
  // Gives 0 to n - 1, so n must be above 0, and 1 + below(n) picks a record number from 1 to n.
  auto below = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  // When dated, four years in five are known and lie from 1700 to 1999; the others are 0.
  auto year = [&] { return dated && below(5) ? static_cast<int16_t>(1700 + below(300)) : int16_t{0}; };
  const int persons = 20 + below(40);
  for (int i = 1; i <= persons; ++i) {
    // Parents are taken from the persons already made, so no link points ahead. Sex and age are
    // ignored, which can give implausible dates but no broken records.
    const int16_t father = i > 3 && below(2) ? static_cast<int16_t>(1 + below(i - 1)) : int16_t{0};
    const int16_t mother = i > 3 && below(2) ? static_cast<int16_t>(1 + below(i - 1)) : int16_t{0};
    f.Person(below(5) ? "SMITH" : "JONES", below(2) ? "ANN" : "BOB", below(2) ? "M" : "F", year(), father, mother);
    if (below(4) == 0) f.Notes(1 + below(i), 1 + below(3));
    if (i > 1 && below(3) == 0)
      f.Marriage(static_cast<int16_t>(1 + below(i)), static_cast<int16_t>(1 + below(i)), year(),
                 below(3) == 0 ? static_cast<int16_t>(1990) : int16_t{0});
  }
  int deleted = 0;
  // The four picks may fall on the same person twice. The last one is kept so that a deleted
  // person is certain to be opened again below.
  for (int k = 0; k < 4; ++k) f.Delete(deleted = 1 + below(persons));
  f.Reopen(deleted);
  f.Reopen(1 + below(persons));
}

// Families made by the operations are sound once option S has run, and
// have no error before, nor after more persons are added and edited with
// the persons index still marked current.
TEST(FamilyCheck, RandomFamiliesMadeByTheOperationsAreSound) {
  std::mt19937 rng(7);
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    TestProgram t;
    RandomFamily(t, rng, false);
    // Only errors are counted here, since notes about unmarked indexes may still stand before the
    // indexes are made.
    EXPECT_EQ(Check(t).errors, 0);
    CreateTwoFiles(t.prog);
    EXPECT_EQ(Lines(Check(t)), std::vector<std::string>{});
    // Goes on with the family already in t, so persons 1, 2 and 3 named below are ones that
    // RandomFamily made.
    CheckedFamily more(t, false);
    more.Person("AARON", "ABE", "M", 1950);
    more.Person("ZED", "ZACK", "M", 0, 1, 2);
    more.Reopen(3);
    // The one note is about the children index. The persons index gives neither a note nor an
    // error, so adding and reopening persons has kept it both marked and right.
    EXPECT_EQ(Lines(Check(t)), std::vector<std::string>{
        "note: the children index is marked out of date; the program rebuilds it before it is next used"});
  }
}

// The indexes made in memory against the plain builds of the tests: an
// index the plain builds make is found current, and one with two entries
// exchanged, or an entry changed, is not.
TEST(FamilyCheck, TheIndexesMadeInMemoryAgreeWithThePlainBuildsOverRandomFamilies) {
  std::mt19937 rng(11);
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    TestProgram t;
    RandomFamily(t, rng, true);
    Store& s = t.prog.store;
    test::PlainBuildPersonIndex(s);
    test::PlainBuildChildIndex(s);
    // Marks the indexes as current after the plain builds have written them. Without the marks the
    // check would only note them and compare nothing.
    WriteIndexFlags(s, 1, true);
    CloseFamilyFiles(s);
    // Counts errors and not lines, because the random years may well give warnings.
    EXPECT_EQ(Check(t).errors, 0);

    const std::string ixp = t.dir.Read("KIN.IXP"), ixc = t.dir.Read("KIN.IXC");
    const size_t persons = ixp.size() / PersonIndexEntry::Length;
    const size_t a = rng() % persons, b = rng() % persons;
    std::string swapped = ixp;
    std::swap_ranges(swapped.begin() + static_cast<long>(a * 38), swapped.begin() + static_cast<long>(a * 38 + 38),
                     swapped.begin() + static_cast<long>(b * 38));
    t.dir.Write("KIN.IXP", swapped);
    // If a and b fall on the same entry the bytes do not change and no error is due. Otherwise the
    // two differing entries are told in one finding, hence 1 and not 2.
    EXPECT_EQ(Check(t).errors, swapped == ixp ? 0 : 1);
    // The sound persons index is put back, so the error looked for next can come only from the
    // children index.
    t.dir.Write("KIN.IXP", ixp);

    // A family may have no children entries at all; then there is nothing to change, and the
    // remainder below would divide by zero.
    if (ixc.empty()) continue;
    std::string changed = ixc;
    // Turns bit 6 of the low byte, so record 5 becomes 69. These families have at most 59 persons
    // and fewer marriages, so the new number is past every record.
    changed[(rng() % (ixc.size() / 14)) * 14 + 10] ^= 0x40;  // a record number
    t.dir.Write("KIN.IXC", changed);
    EXPECT_GT(Check(t).errors, 0);
  }
}

}  // namespace
}  // namespace kithly
