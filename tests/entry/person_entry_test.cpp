/*
 * Runs PersonEntryScreen on scripted keys over persons written straight into the files, then
 * checks the person, death, note, marriage, divorce, index and sort records and the screen.
 * PersonEntry holds the shared helpers, and fixtures derived from it add a prepared family; tests
 * that loop over cases build a fresh TestProgram for each case instead. Records, counts, index and
 * sort record have to be in place before the screen runs, and so do the keys. When the script runs
 * out, KeysExhausted ends the run, which many tests use on purpose to look at the screen in the
 * middle of an edit.
 */
#include "entry/person_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"
#include "store/family_ops.h"
#include "store/person_index.h"
#include "store/store.h"
#include "tests/support/test_program.h"
#include "ui/dates.h"
#include "ui/person_text.h"

namespace kithly {
namespace {

using test::Int16At;
using test::TestProgram;

const std::string kFrame(1, char(186));

// An 80-column row of blanks with texts placed at 1-based columns.
std::string RowWith(std::initializer_list<std::pair<int, std::string>> parts) {
  // Columns count from 1 and string positions from 0, hence the col - 1. A later part overwrites
  // an earlier one, and a text reaching past column 80 would make the row longer than 80 and fail
  // the comparison.
  std::string row(80, ' ');
  for (const auto& [col, text] : parts) row.replace(static_cast<size_t>(col - 1), text.size(), text);
  return row;
}

// A person as a test writes it into the files.
struct PersonFixture {
  // Tests fill this by position, so the order of the members matters: {"ABC", "JO", "F", 0, 0, 0,
  // 1, 2} has no birth date, father 1 and mother 2.
  std::string surname, given, sex = "M";
  int16_t birthMonth = 0, birthDay = 0, birthYear = 0;
  int16_t fatherId = 0, motherId = 0;
  int16_t deathMonth = 0, deathDay = 0, deathYear = 0;
  // Stands last, so a test that wants a person without a death record spells out all the members
  // before it.
  bool withDeathRecord = true;
};

struct PersonEntry : ::testing::Test {
  TestProgram t;
  // Refers into t and therefore has to be declared after it.
  Store& s = t.prog.store;

  void SetUp() override {
    t.OpenFamily();
    t.prog.ui.MenuMode = 5;
  }

  // Writes a person (and its death record) straight into the files, as a
  // family built earlier would hold it.
  int16_t Add(const PersonFixture& p) {
    // Numbers are handed out from the counts on disk, so they are read again first; an earlier run
    // may have raised them.
    ReadCounts(s);
    PersonRecord r;
    r.Id = ++s.Counts.PersonCount;
    r.Surname = Fit(p.surname, 15);
    r.GivenNames = Fit(p.given, 15);
    r.Sex = p.sex;
    r.BirthMonth = p.birthMonth;
    r.BirthDay = p.birthDay;
    r.BirthYear = p.birthYear;
    r.FatherId = p.fatherId;
    r.MotherId = p.motherId;
    if (p.withDeathRecord) {
      DeathRecord d;
      d.PersonId = r.Id;
      d.DeathMonth = p.deathMonth;
      d.DeathDay = p.deathDay;
      d.DeathYear = p.deathYear;
      // Death records have a numbering of their own. After a person added without one, the
      // person's number and the death record's number no longer agree.
      r.DeathRecordNumber = ++s.Counts.DeathCount;
      WriteDeath(s, r.DeathRecordNumber, d);
    }
    // The index is not touched here; a test that needs it calls IndexAll after its last Add.
    WriteCounts(s);
    WritePerson(s, r);
    return r.Id;
  }

  // Makes the persons index match the persons written so far.
  void IndexAll() {
    BuildPersonIndex(s);
    // The shell keeps its own count of indexed persons, which has to be brought into step with the
    // rebuilt index.
    t.prog.shell.IndexedPersonCount = s.Counts.PersonCount;
  }

  void SetSort(int16_t childCurrent, int16_t reserved1, int16_t personCurrent, int16_t reserved2) {
    // Sets memory and file alike, so a later difference in the file comes from the code under
    // test. The four words lie at offsets 0, 2, 4 and 6 in this order.
    s.Sort = SortRecord{childCurrent, reserved1, personCurrent, reserved2};
    WriteSort(s);
  }

  // start: "A" for a new person, else the person's number.
  void Run(const std::string& start) {
    PersonEntryScreen(t.prog, start == "A" ? RecordStart::Add() : RecordStart::Number(std::stol(start)));
  }

  // Editing starts in Surname, field 1, so n Tabs lead to field n + 1: four reach Status, five
  // FatherId, seven the birth date and eleven the death date.
  void Tabs(int n) {
    for (int i = 0; i < n; ++i) t.keys.Press(key::Tab);
  }

  PersonRecord PersonAt(int id) {
    PersonRecord r;
    ReadPerson(s, id, r);
    return r;
  }
  DeathRecord DeathAt(int n) {
    DeathRecord r;
    ReadDeath(s, n, r);
    return r;
  }
  PersonIndexEntry IndexAt(int n) {
    PersonIndexEntry e;
    ReadIndexEntry(s, n, e);
    return e;
  }
  CountsRecord CountsOnDisk() {
    CountsRecord c;
    // Read into a separate record, since ReadCounts would replace the counts held in the store.
    ReadRecord(s.files->CNT, 1, c);
    return c;
  }
  std::string SortBytes() { return t.dir.Read("TEST.SRT"); }
};

// --- Adding persons ---------------------------------------------------------

TEST_F(PersonEntry, AddingUpToTheLimitThenRefusingTheNext) {
  // One below the limit of 32765, so the first new person still fits and the second is refused.
  // The persons before it are never written.
  s.Counts.PersonCount = 32764;
  WriteCounts(s);
  t.keys.Press(key::Esc);  // finish the new person in its Surname field
  t.keys.Type("A");        // add another: refused
  // Enter ends the message line, and the Esc after it leaves the command prompt.
  t.keys.Press(key::Enter);
  t.keys.Press(key::Esc);
  Run("A");

  CountsRecord c = CountsOnDisk();
  EXPECT_EQ(c.PersonCount, 32765);
  EXPECT_EQ(c.DeathCount, 1);
  PersonRecord p = PersonAt(32765);
  EXPECT_EQ(p.Id, 32765);
  // The death record gets number 1 although the person is 32765, because the two counts run
  // separately.
  EXPECT_EQ(p.DeathRecordNumber, 1);
  EXPECT_EQ(DeathAt(1).PersonId, 32765);
  // The record is stored at the place its number gives, so the file reaches its full length of
  // 32765 records even though the earlier ones were not written.
  EXPECT_EQ(t.dir.Read("TEST.PER").size(), 32765u * 93);
  EXPECT_EQ(t.dir.Read("TEST.DET").size(), 74u);
  EXPECT_EQ(t.Row(10).substr(14, 47), "You have reached the maximum records of  32765 ");
  EXPECT_EQ(t.screen.CellAt(10, 15).fg, 15);
  EXPECT_TRUE(t.screen.CellAt(10, 15).blink);
  EXPECT_EQ(t.Row(18).substr(14, 23), "Press ESC to Continue? ");
  // The refused add must not leave the previous person loaded in the store.
  EXPECT_EQ(s.Person.Id, 0);
}

TEST_F(PersonEntry, NewPersonIsOnDiskBlankBeforeAnythingIsTyped) {
  Add({"ADAMS", "ANN"});
  IndexAll();
  // No key is queued, so the run ends at the first wait for one. Whatever is on disk by then was
  // written before any typing.
  EXPECT_THROW(PersonEntryScreen(t.prog, RecordStart::Add()), KeysExhausted);

  EXPECT_EQ(CountsOnDisk().PersonCount, 2);
  PersonRecord p = PersonAt(2);
  EXPECT_EQ(p.Id, 2);
  EXPECT_EQ(p.Surname, std::string(15, ' '));
  EXPECT_EQ(p.DeathRecordNumber, 2);
  EXPECT_EQ(DeathAt(2).PersonId, 2);
}

TEST_F(PersonEntry, NewPersonIsFiledInTheIndexAtItsPlace) {
  Add({"ADAMS", "ANN"});
  Add({"ZANE", "ZOE"});
  IndexAll();
  t.keys.Type("MILLER");
  t.keys.Press(key::Enter);
  t.keys.Type("MAX");
  t.keys.Press(key::Esc);
  t.keys.Press(key::Esc);
  Run("A");

  EXPECT_EQ(t.prog.shell.IndexedPersonCount, 3);
  std::vector<int> ids{IndexAt(1).PersonId, IndexAt(2).PersonId, IndexAt(3).PersonId};
  // MILLER is person 3 but sorts between ADAMS, person 1, and ZANE, person 2. Persons keep their
  // numbers, and just the index is put in order.
  EXPECT_EQ(ids, (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(IndexAt(2).Surname, Fit("MILLER", 15));
  EXPECT_EQ(IndexAt(2).GivenNames, Fit("MAX", 15));
}

// --- The Sex field ----------------------------------------------------------

TEST_F(PersonEntry, EscInSurnameFinishesWithABlankSex) {
  t.keys.Press(key::Esc);
  // The first Esc finishes the edit from Surname and the second leaves the prompt. Sex is never
  // entered, so its check does not run and the blank is stored.
  t.keys.Press(key::Esc);
  Run("A");
  EXPECT_EQ(t.screen.Beeps(), 0);
  EXPECT_EQ(PersonAt(1).Sex, " ");
  EXPECT_EQ(IndexAt(1).PersonId, 1);
}

TEST_F(PersonEntry, BlankSexCannotBeLeftWhateverTheKey) {
  // Esc and Ctrl-End are among the keys because they finish or jump from other fields; inside a
  // blank Sex field they must be refused as well.
  for (KeyCode ending : {KeyCode(key::Esc), KeyCode(key::Enter), KeyCode(key::Up), KeyCode(key::CtrlEnd)}) {
    SCOPED_TRACE(ending);
    TestProgram local;
    local.OpenFamily();
    local.keys.Press(key::Tab);
    local.keys.Press(key::Tab);
    local.keys.Press(ending);  // refused: Sex is blank
    local.keys.Type("x");      // refused: not M or F
    local.keys.Type("f");      // taken, upper-cased; on to Code
    local.keys.Press(key::Esc);
    local.keys.Press(key::Esc);
    PersonEntryScreen(local.prog, RecordStart::Add());
    // One beep for the ending key and one for x; the lower-case f is taken without a beep.
    EXPECT_EQ(local.screen.Beeps(), 2);
    PersonRecord p;
    ReadPerson(local.prog.store, 1, p);
    EXPECT_EQ(p.Sex, "F");
  }
}

// --- Status D: deletion -----------------------------------------------------

// Person 1 with two note lines, a death record, a marriage to person 2 and a
// divorce from her.
struct PersonDeletion : PersonEntry {
  // The base SetUp opens the family and has to come first, since Add writes into its files.
  void SetUp() override {
    PersonEntry::SetUp();
    Add({"MILLER", "MAX", "M", 3, 5, 1900});
    Add({"ADAMS", "ANN", "F"});
    Add({"ZANE", "ZOE", "F"});
    for (int n = 1; n <= 2; ++n) {
      // The members are owner, line number, text, previous and next: note 1 gets links 0 and 2,
      // note 2 gets links 1 and 0.
      NoteRecord note{1, static_cast<int16_t>(n), Fit("line", 73), static_cast<int16_t>(n - 1),
                      static_cast<int16_t>(n == 1 ? 2 : 0)};
      WriteNote(s, n, note);
    }
    // Read back rather than built anew, so that the death record number given by Add is kept.
    PersonRecord p = PersonAt(1);
    p.FirstNote = 1;
    WritePerson(s, p);
    MarriageRecord m;
    m.MarriageNumber = 1;
    m.HusbandId = 1;
    m.WifeId = 2;
    m.DivorceNumber = 1;
    WriteMarriage(s, 1, m);
    DivorceRecord d;
    d.DivorceNumber = 1;
    d.HusbandId = 1;
    d.WifeId = 2;
    WriteDivorce(s, 1, d);
    // Fetches the person and death counts that Add stored, so that writing the record below
    // changes the other three counts alone.
    ReadCounts(s);
    s.Counts.NoteCount = 2;
    s.Counts.MarriageCount = 1;
    s.Counts.DivorceCount = 1;
    WriteCounts(s);
    IndexAll();
    // All four words start at 1, which makes any word the deletion clears stand out.
    SetSort(1, 1, 1, 1);
  }

  // Answers the question that D brings up and then leaves the prompt. The answer is typed and
  // closed with Enter, so both cases of the letter can be tried.
  void MarkAndAnswer(const std::string& answer) {
    Tabs(4);          // Surname, GivenNames, Sex, Code: on to Status
    t.keys.Type("D");  // ends the edit at once
    t.keys.Type(answer);
    t.keys.Press(key::Enter);
    t.keys.Press(key::Esc);
    Run("1");
  }
};

TEST_F(PersonDeletion, StatusDAsksBeforeSaving) {
  Tabs(4);
  t.keys.Type("D");
  // The script ends at the question, which keeps both lines on the screen.
  EXPECT_THROW(Run("1"), KeysExhausted);
  EXPECT_EQ(t.Row(22).substr(19, 27), "This record will be DELETED");
  EXPECT_FALSE(t.screen.CellAt(22, 20).blink);
  // The text starts in column 20 and its first four words with their blanks take 20 cells, so
  // column 40 is the D of DELETED, the part that blinks.
  EXPECT_TRUE(t.screen.CellAt(22, 40).blink);
  EXPECT_EQ(t.Row(23).substr(24, 25), "SAVE this record (Y/N) ? ");
}

TEST_F(PersonDeletion, YesDeletesThePersonAndEveryLinkToIt) {
  MarkAndAnswer("y");

  PersonRecord p = PersonAt(1);
  // The record stays in its place with its Id and is blanked, so the numbers of the other persons
  // do not shift.
  EXPECT_EQ(p.Id, 1);
  EXPECT_EQ(p.Surname, std::string(15, ' '));
  EXPECT_EQ(p.Status, " ");
  EXPECT_EQ(p.BirthYear, 0);
  EXPECT_EQ(p.FirstNote, 0);
  EXPECT_EQ(p.DeathRecordNumber, 0);

  for (int n = 1; n <= 2; ++n) {
    NoteRecord note;
    ReadNote(s, n, note);
    EXPECT_EQ(note.OwnerId, 0);
    EXPECT_EQ(note.NoteText, Fit("line", 73));  // the lines keep their text and links
  }
  // Offset 79 is the NextNote of the first note record, which still leads to record 2 after the
  // deletion.
  EXPECT_EQ(Int16At(t.dir.Read("TEST.NOT"), 79), 2);
  EXPECT_EQ(DeathAt(1).PersonId, 0);
  MarriageRecord m;
  ReadMarriage(s, 1, m);
  EXPECT_EQ(m.HusbandId, 0);
  // The wife's side of the marriage stays; the deletion clears just the places that named person
  // 1.
  EXPECT_EQ(m.WifeId, 2);
  DivorceRecord d;
  ReadDivorce(s, 1, d);
  EXPECT_EQ(d.HusbandId, 0);
  EXPECT_EQ(d.WifeId, 2);

  // The blank key sorts before every name.
  std::vector<int> ids{IndexAt(1).PersonId, IndexAt(2).PersonId, IndexAt(3).PersonId};
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(IndexAt(1).Surname, std::string(15, ' '));

  // Both flags and the word at offset 6 are on disk at once; offset 2 keeps its value.
  std::string srt = SortBytes();
  EXPECT_EQ(Int16At(srt, 0), 0);
  EXPECT_EQ(Int16At(srt, 2), 1);
  EXPECT_EQ(Int16At(srt, 4), 0);
  EXPECT_EQ(Int16At(srt, 6), 0);
  // Opening the person gave it no new death record: it had one.
  EXPECT_EQ(CountsOnDisk().DeathCount, 3);
}

TEST_F(PersonDeletion, NoKeepsThePersonWithStatusD) {
  MarkAndAnswer("N");

  PersonRecord p = PersonAt(1);
  // Answering N still saves the edited record with its new Status; what it prevents is the
  // unlinking and blanking.
  EXPECT_EQ(p.Status, "D");
  EXPECT_EQ(p.Surname, Fit("MILLER", 15));
  EXPECT_EQ(p.DeathRecordNumber, 1);
  EXPECT_EQ(DeathAt(1).PersonId, 1);
  MarriageRecord m;
  ReadMarriage(s, 1, m);
  EXPECT_EQ(m.HusbandId, 1);
  // The length 8 is given because the bytes contain zeros, and a plain literal would end at the
  // first one. Each word is stored low byte first.
  EXPECT_EQ(SortBytes(), std::string("\1\0\1\0\1\0\1\0", 8));
}

TEST_F(PersonDeletion, NoteWalkStopsOnALoopAndAtTheEndOfTheFile) {
  // Line 2 points back at line 1; person 3's chain leaves the file.
  NoteRecord second{1, 2, Fit("line", 73), 1, 1};
  WriteNote(s, 2, second);
  // Called without the screen, since only the walk along the notes matters here. It must come to
  // an end although record 2 leads back to record 1.
  DeletePerson(s, 1);
  NoteRecord note;
  ReadNote(s, 2, note);
  EXPECT_EQ(note.OwnerId, 0);

  WriteNote(s, 3, NoteRecord{3, 1, Fit("other", 73), 0, 9});
  PersonRecord p = PersonAt(3);
  p.FirstNote = 3;
  WritePerson(s, p);
  // Record 3 has to count as part of the file, so that its own owner is cleared and the walk stops
  // at the link to 9.
  s.Counts.NoteCount = 3;
  WriteCounts(s);
  DeletePerson(s, 3);
  ReadNote(s, 3, note);
  EXPECT_EQ(note.OwnerId, 0);
  // Still three records long: following the link to 9 must not write a record there.
  EXPECT_EQ(t.dir.Read("TEST.NOT").size(), 3u * 81);
}

// --- Parents ----------------------------------------------------------------

struct ParentCase {
  // What is typed into the father field, and the beeps, stored father and child index flag
  // expected afterwards.
  std::string typed;
  int beeps;
  int16_t fatherId;
  int16_t childIndexCurrent;
};

// Numbers from 0 to PersonCount, both included, are accepted. A refused number leaves the stored
// father and the sort record as they were, while a real change clears the child index flag.
TEST_F(PersonEntry, FatherIdIsCheckedAgainstPersonCount) {
  const ParentCase cases[] = {
      {"1", 0, 1, 1},       // the same Id again: nothing changes
      {"3", 0, 3, 0},       // equal to PersonCount
      {"0", 0, 0, 0},       // clears the father
      {"4", 1, 1, 1},       // one above PersonCount
      {"-1", 1, 1, 1},      // negative
      {"999999", 1, 1, 1},  // beyond 16 bits
      {"65539", 1, 1, 1},   // would wrap to 3 in 16 bits
  };
  for (const ParentCase& c : cases) {
    SCOPED_TRACE(c.typed);
    TestProgram local;
    local.OpenFamily();
    Store& ls = local.prog.store;
    for (int16_t id = 1; id <= 3; ++id) {
      PersonRecord r;
      r.Id = id;
      r.Sex = "F";
      // Person 3 starts with father 1, so typing 1 is no change and the refused cases fall back to
      // it.
      r.FatherId = id == 3 ? 1 : 0;
      WritePerson(ls, r);
    }
    ls.Counts.PersonCount = 3;
    WriteCounts(ls);
    ls.Sort = SortRecord{1, 0, 1, 0};
    WriteSort(ls);
    for (int i = 0; i < 5; ++i) local.keys.Press(key::Tab);
    local.keys.Type(c.typed);
    // A refused number keeps the cursor in the father field, so the same two Esc keys below end
    // the run in either case.
    local.keys.Press(key::Enter);
    local.keys.Press(key::Esc);  // MotherId, or the father field again after a beep
    local.keys.Press(key::Esc);
    PersonEntryScreen(local.prog, RecordStart::Number(3));

    EXPECT_EQ(local.screen.Beeps(), c.beeps);
    PersonRecord p;
    ReadPerson(ls, 3, p);
    EXPECT_EQ(p.FatherId, c.fatherId);
    EXPECT_EQ(Int16At(local.dir.Read("TEST.SRT"), 0), c.childIndexCurrent);
    // The number is set to the right in six cells, which for these one-digit numbers means five
    // blanks before it.
    EXPECT_EQ(local.Row(15).substr(1, 6), (std::string(5, ' ') + std::to_string(c.fatherId)));
  }
}

TEST_F(PersonEntry, ParentPanelsShowNamesAndDates) {
  // Both names are 15 letters long on purpose. The panel has room for 29 characters: 15 of the
  // surname, the comma and blank, and 12 of the given names, so BCD is cut off.
  Add({"ABCDEFGHIJKLMNO", "PQRSTUVWXYZABCD", "M", 3, 5, 1900, 0, 0, 11, 2, 1970});
  Add({"BROWN", "MARY", "F", 0, 0, 1902});
  Add({"ABC", "JO", "F", 0, 0, 0, 1, 2});
  EXPECT_THROW(Run("3"), KeysExhausted);

  EXPECT_EQ(t.Row(15).substr(0, 40),
            RowWith({{1, kFrame}, {2, "     1"}, {9, "ABCDEFGHIJKLMNO, PQRSTUVWXYZA"}, {40, kFrame}}).substr(0, 40));
  EXPECT_EQ(t.Row(16).substr(0, 40),
            RowWith({{1, kFrame}, {11, "03/05/1900"}, {28, "11/02/1970"}, {40, kFrame}}).substr(0, 40));
  EXPECT_EQ(t.Row(19).substr(0, 40), RowWith({{1, kFrame}, {2, "     2"}, {9, "BROWN, MARY"}, {40, kFrame}}).substr(0, 40));
  // The unknown month and day stay blank between the slashes. The mother's death date is entirely
  // unknown, and nothing at all is shown for it in column 28.
  EXPECT_EQ(t.Row(20).substr(0, 40), RowWith({{1, kFrame}, {11, "  /  /1902"}, {40, kFrame}}).substr(0, 40));
  EXPECT_EQ(t.screen.CellAt(15, 2).fg, 2);
  EXPECT_EQ(t.screen.CellAt(15, 9).fg, 14);
  EXPECT_EQ(t.screen.CellAt(16, 11).fg, 14);
  EXPECT_EQ(t.screen.CellAt(16, 28).fg, 12);
}

TEST_F(PersonEntry, ChangingTheFatherRedrawsItsPanel) {
  Add({"SMITH", "JOHN"});
  Add({"BROWN", "MARY", "F"});
  Add({"ABC", "JO", "F", 0, 0, 0, 1});
  Tabs(5);
  t.keys.Type("0");
  t.keys.Press(key::Enter);
  EXPECT_THROW(Run("3"), KeysExhausted);
  // The number and the 31 blanks after it cover the panel's 37 cells, so no letter of SMITH, JOHN
  // may remain.
  EXPECT_EQ(t.Row(15).substr(1, 37), "     0" + std::string(31, ' '));
}

// --- What reaches SortRecord ------------------------------------------------

struct PersonSortWrites : PersonEntry {
  void SetUp() override {
    PersonEntry::SetUp();
    Add({"SMITH", "JOHN", "M", 3, 5, 1900});
    IndexAll();
    SetSort(1, 0, 1, 0);
    // Differs from the file only in memory: shows whether record 1 is written.
    s.Sort.Reserved1 = 9;
  }
  // Replaces the value of the field reached by the Tabs. The first Esc then ends the edit and the
  // second leaves the prompt.
  void EditThenFinish(int tabs, const std::string& typed) {
    Tabs(tabs);
    t.keys.Type(typed);
    t.keys.Press(key::Enter);
    t.keys.Press(key::Esc);
    t.keys.Press(key::Esc);
    Run("1");
  }
};

TEST_F(PersonSortWrites, CodeAloneNeverWritesSortRecord) {
  Tabs(3);
  t.keys.Type("X");  // one key ends the one-character field
  t.keys.Press(key::Esc);
  t.keys.Press(key::Esc);
  Run("1");
  EXPECT_EQ(PersonAt(1).Code, "X");
  // Offset 2 is still 0 on disk while memory holds 9, so the sort record was not written at all,
  // not even with equal flags.
  EXPECT_EQ(SortBytes(), std::string("\1\0\0\0\1\0\0\0", 8));
}

TEST_F(PersonSortWrites, GivenNamesChangeClearsPersonIndexCurrent) {
  EditThenFinish(1, "JACK");
  std::string srt = SortBytes();
  EXPECT_EQ(Int16At(srt, 0), 1);
  // The 9 from memory has reached the file, which proves the record was written; the flag at
  // offset 4 is cleared and the one at offset 0 keeps its 1.
  EXPECT_EQ(Int16At(srt, 2), 9);
  EXPECT_EQ(Int16At(srt, 4), 0);
  EXPECT_EQ(IndexAt(1).GivenNames, Fit("JACK", 15));
}

TEST_F(PersonSortWrites, UnchangedGivenNamesLeaveSortRecordAlone) {
  Tabs(1);
  // Leaves the field without typing: passing through it must not count as a change.
  t.keys.Press(key::Tab);
  t.keys.Press(key::Esc);
  t.keys.Press(key::Esc);
  Run("1");
  EXPECT_EQ(SortBytes(), std::string("\1\0\0\0\1\0\0\0", 8));
}

TEST_F(PersonSortWrites, BirthDateChangeClearsChildIndexCurrent) {
  EditThenFinish(7, "12/25/1989");
  PersonRecord p = PersonAt(1);
  EXPECT_EQ(p.BirthMonth, 12);
  EXPECT_EQ(p.BirthDay, 25);
  EXPECT_EQ(p.BirthYear, 1989);
  std::string srt = SortBytes();
  // The opposite of a name change: the flag at offset 0 is cleared and the one at offset 4 stays.
  EXPECT_EQ(Int16At(srt, 0), 0);
  EXPECT_EQ(Int16At(srt, 4), 1);
  EXPECT_EQ(t.Row(6).substr(56, 10), "12/25/1989");
}

TEST_F(PersonSortWrites, DeathDateChangeLeavesSortRecordAlone) {
  // The date is stored in the death record, and neither index flag depends on it.
  EditThenFinish(11, "11/02/1970");
  EXPECT_EQ(DeathAt(1).DeathYear, 1970);
  EXPECT_EQ(SortBytes(), std::string("\1\0\0\0\1\0\0\0", 8));
}

TEST_F(PersonSortWrites, InvalidDateBeepsAndIsEditedAgain) {
  Tabs(7);
  t.keys.Type("13/01/1990");
  t.keys.Press(key::Enter);
  // Typed without another Tab, because the refused date leaves the cursor in the same field. Month
  // 13 is what makes the first one invalid, as the month comes first.
  t.keys.Type("01/02/2026");
  t.keys.Press(key::Enter);
  t.keys.Press(key::Esc);
  t.keys.Press(key::Esc);
  Run("1");
  EXPECT_EQ(t.screen.Beeps(), 1);
  EXPECT_EQ(PersonAt(1).BirthYear, 2026);
  EXPECT_EQ(PersonAt(1).BirthMonth, 1);
}

// --- Death records on opening -----------------------------------------------

TEST_F(PersonEntry, OpeningAPersonWithoutDeathRecordGivesItOne) {
  Add({"SMITH", "JOHN"});
  // The closing false leaves this person without a death record, so opening it should give it
  // number 2, after SMITH's.
  Add({"BROWN", "MARY", "F", 0, 0, 0, 0, 0, 0, 0, 0, false});
  IndexAll();
  t.keys.Press(key::Esc);
  t.keys.Press(key::Esc);
  Run("2");
  EXPECT_EQ(CountsOnDisk().DeathCount, 2);
  EXPECT_EQ(PersonAt(2).DeathRecordNumber, 2);
  EXPECT_EQ(DeathAt(2).PersonId, 2);
}

TEST_F(PersonEntry, FullDeathsFileOpensThePersonWithoutOne) {
  Add({"SMITH", "JOHN", "M", 0, 0, 0, 0, 0, 0, 0, 0, false});
  IndexAll();
  // The largest value a 16-bit count can hold; one more would overflow.
  s.Counts.DeathCount = 32767;
  WriteCounts(s);
  // No key is queued, so this run stops at the message. The second run below goes past it with
  // Enter, then finishes the edit and leaves the prompt.
  EXPECT_THROW(Run("1"), KeysExhausted);
  EXPECT_EQ(t.Row(10).substr(14, 51), "No room for a death record: the deaths file is full");
  EXPECT_EQ(t.Row(18).substr(14, 23), "Press ESC to Continue? ");

  t.keys.Press(key::Enter);
  t.keys.Press(key::Esc);
  t.keys.Press(key::Esc);
  Run("1");
  EXPECT_EQ(CountsOnDisk().DeathCount, 32767);
  EXPECT_EQ(PersonAt(1).DeathRecordNumber, 0);
  // Nothing was written to the deaths file, although its count says it is full.
  EXPECT_EQ(t.dir.Read("TEST.DET").size(), 0u);
}

TEST_F(PersonEntry, AddingWithAFullDeathsFileCountsNoDeathRecord) {
  s.Counts.DeathCount = 32767;
  WriteCounts(s);
  // The message comes before the editing, so the first key answers it. The person is added all the
  // same, with 0 as its death record number.
  t.keys.Press(key::Enter);
  t.keys.Press(key::Esc);
  t.keys.Press(key::Esc);
  Run("A");
  CountsRecord c = CountsOnDisk();
  EXPECT_EQ(c.PersonCount, 1);
  EXPECT_EQ(c.DeathCount, 32767);
  EXPECT_EQ(PersonAt(1).Id, 1);
  EXPECT_EQ(PersonAt(1).DeathRecordNumber, 0);
}

// --- Numbers asked for ------------------------------------------------------

TEST_F(PersonEntry, NumbersBeyondTheFileShowInvalidRecord) {
  struct Case {
    int persons;
    std::string asked;
    std::string shown;
  };
  // The number is shown with a leading blank that a minus sign replaces, hence two blanks before 4
  // and one before -2.
  const Case cases[] = {{3, "4", "Invalid Record of  4 "}, {0, "0", "Invalid Record of  0 "}, {0, "-2", "Invalid Record of -2 "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    TestProgram local;
    local.OpenFamily();
    // Only the count is set, with no records behind it, so the empty files checked below show that
    // a refused number writes nothing.
    local.prog.store.Counts.PersonCount = static_cast<int16_t>(c.persons);
    WriteCounts(local.prog.store);
    local.keys.Press(key::Esc);
    PersonEntryScreen(local.prog, RecordStart::Number(std::stol(c.asked)));
    EXPECT_EQ(local.Row(10).substr(14, c.shown.size()), c.shown);
    EXPECT_EQ(local.dir.Read("TEST.PER").size(), 0u);
    EXPECT_EQ(local.dir.Read("TEST.DET").size(), 0u);
  }
}

TEST_F(PersonEntry, ZeroAtThePromptShowsPersonOne) {
  Add({"SMITH", "JOHN"});
  Add({"BROWN", "MARY", "F"});
  IndexAll();
  t.keys.Press(key::Esc);
  // At the prompt 0 leads to the first person, unlike a start with 0 in an empty family, which is
  // invalid.
  t.keys.Type("0");
  t.keys.Press(key::Enter);
  t.keys.Press(key::Esc);
  t.keys.Press(key::Esc);
  Run("2");
  EXPECT_EQ(t.Row(6).substr(17, 3), " 1 ");
  EXPECT_EQ(t.Row(8).substr(17, 15), Fit("SMITH", 15));
  // HomePerson ends as 0, the number typed, though person 1 is on the screen.
  EXPECT_EQ(t.prog.ui.HomePerson, 0);
}

TEST_F(PersonEntry, HomeAfterAddShowsPersonOne) {
  Add({"SMITH", "JOHN"});
  IndexAll();
  t.keys.Press(key::Esc);
  // The screen was started with an add and not with a number, so Home falls back to person 1 and
  // not to the new person 2.
  t.keys.Press(key::Home);
  t.keys.Press(key::Esc);
  t.keys.Press(key::Esc);
  Run("A");
  EXPECT_EQ(t.Row(6).substr(17, 3), " 1 ");
  EXPECT_EQ(CountsOnDisk().PersonCount, 2);
}

TEST_F(PersonEntry, HomeShowsTheTypedNumberAfterTheFather) {
  // Person 57 alone has a father, person 10, so the three persons visited, 5, 57 and 10, can be
  // told apart.
  for (int i = 1; i <= 57; ++i) Add({"P" + std::to_string(i), "X", "M", 0, 0, 0, static_cast<int16_t>(i == 57 ? 10 : 0)});
  IndexAll();
  t.keys.Press(key::Esc);
  t.keys.Type("57");
  t.keys.Press(key::Enter);
  t.keys.Press(key::Esc);
  t.keys.Type("F");
  t.keys.Press(key::Esc);
  // Going to the father did not move the home person, so Home returns to 57, the number typed, and
  // neither to 5 nor to 10.
  t.keys.Press(key::Home);
  t.keys.Press(key::Esc);
  t.keys.Press(key::Esc);
  Run("5");
  EXPECT_EQ(t.Row(6).substr(17, 4), " 57 ");
  EXPECT_EQ(t.Row(8).substr(17, 15), Fit("P57", 15));
}

TEST_F(PersonEntry, PromptBeepsOnAMissingParentAndUnknownKeys) {
  Add({"SMITH", "JOHN"});
  IndexAll();
  t.keys.Press(key::Esc);
  // M and F beep because the person has no parents, Q because it is no command. With F2 below that
  // makes four beeps, and the prompt stays open throughout.
  t.keys.Type("MFQ");
  t.keys.Press(key::F2);
  t.keys.Press(key::Esc);
  Run("1");
  EXPECT_EQ(t.screen.Beeps(), 4);
  EXPECT_EQ(t.Row(22).substr(2, 73), Fit("ADD a NEW record, Id Number, Father, Mother, HOME = First person", 73));
  EXPECT_EQ(t.Row(23).substr(2, 10), "ESC = Quit");
  // The A of ADD, the key to press, is brighter than the rest of the word.
  EXPECT_EQ(t.screen.CellAt(22, 3).fg, 15);
  EXPECT_EQ(t.screen.CellAt(22, 4).fg, 14);
}

// --- Layout -----------------------------------------------------------------

TEST_F(PersonEntry, LabelsAndValuesOfALoadedPerson) {
  Add({"SMITH", "JOHN", "M", 3, 5, 1900, 0, 0, 11, 2, 1970});
  // Code and city have no place in PersonFixture, so they are added to the stored record
  // afterwards.
  PersonRecord p = PersonAt(1);
  p.Code = "X";
  p.BirthCity = Fit("BOSTON", 10);
  WritePerson(s, p);
  EXPECT_THROW(Run("1"), KeysExhausted);  // waiting in the Surname field

  const std::string v(1, char(186));
  EXPECT_EQ(t.Row(4), RowWith({{1, v}, {3, "Person:"}, {40, v}, {42, "Person's Vital Statistics:"}, {79, v}}));
  EXPECT_EQ(t.Row(6), RowWith({{1, v}, {3, "         Id:"}, {18, " 1 "}, {40, v}, {42, "   Birth Date:"},
                               {57, "03/05/1900"}, {79, v}}));
  EXPECT_EQ(t.Row(7), RowWith({{1, v}, {40, v}, {42, "         City:"}, {57, "BOSTON"}, {79, v}}));
  EXPECT_EQ(t.Row(11), RowWith({{1, v}, {3, "Sex:      Code:      Status:"}, {8, "M"}, {19, "X"}, {40, v},
                                {42, "   Death Date:"}, {57, "11/02/1970"}, {79, v}}));
  EXPECT_EQ(t.Row(13), RowWith({{1, std::string(1, char(204)) + std::string(38, char(205)) + char(185)},
                                {42, "       County:"}, {79, v}}));
  // An empty burial date keeps its slashes in the edit field.
  EXPECT_EQ(t.Row(16), RowWith({{1, v}, {40, v}, {42, "  Burial Date:"}, {57, "  /  /    "}, {79, v}}));
  // Compared from column 40 on, because the left half of this row belongs to the mother's panel.
  EXPECT_EQ(t.Row(19).substr(39), RowWith({{40, v}, {42, "State/Country:"}, {79, v}}).substr(39));
  // Column 40 is where the divider between the two halves meets the bottom line.
  EXPECT_EQ(t.Row(21).substr(38, 3), std::string(1, char(205)) + char(202) + char(205));
  EXPECT_EQ(t.Row(23), RowWith({{1, v}, {20, "ESC = Will Finish Edit of this screen"}, {79, v}}));

  EXPECT_EQ(t.screen.CellAt(4, 3).fg, 9);
  EXPECT_EQ(t.screen.CellAt(6, 3).fg, 14);
  EXPECT_EQ(t.screen.CellAt(6, 19).fg, 15);
  EXPECT_EQ(t.screen.CellAt(6, 57).fg, 2);
  EXPECT_EQ(t.screen.CellAt(11, 42).fg, 12);
  EXPECT_EQ(t.screen.CellAt(11, 57).fg, 2);
  EXPECT_EQ(t.screen.CellAt(14, 3).fg, 9);
  EXPECT_EQ(t.screen.CellAt(23, 20).fg, 15);
  // Column 23 is the blank right after ESC, where the brighter colour of the key's name ends.
  EXPECT_EQ(t.screen.CellAt(23, 23).fg, 14);
  // Row 22 is cleared in white.
  EXPECT_EQ(t.screen.CellAt(22, 2).fg, 15);
  EXPECT_EQ(t.screen.CellAt(22, 78).fg, 15);
}

TEST_F(PersonEntry, NavigationFollowsTheFieldTable) {
  // Ctrl-End goes to BurialState; Shift-Tab back to BurialCounty; Ctrl-Home
  // to Surname; Up to GivenNames, whose Shift-Tab leads back to Surname.
  Add({"SMITH", "JOHN", "M"});
  IndexAll();
  t.keys.Press(key::CtrlEnd);
  t.keys.Type("STATE");
  t.keys.Press(key::ShiftTab);
  t.keys.Type("COUNTY");
  t.keys.Press(key::CtrlHome);
  t.keys.Press(key::Up);
  t.keys.Type("JIM");
  t.keys.Press(key::ShiftTab);
  t.keys.Type("JONES");
  t.keys.Press(key::Esc);
  t.keys.Press(key::Esc);
  Run("1");
  PersonRecord p = PersonAt(1);
  EXPECT_EQ(p.Surname, Fit("JONES", 15));
  // Typing replaced the old value: writing over JOHN letter by letter would have left JIMN.
  EXPECT_EQ(p.GivenNames, Fit("JIM", 15));
  DeathRecord d = DeathAt(1);
  EXPECT_EQ(d.BurialState, Fit("STATE", 10));
  EXPECT_EQ(d.BurialCounty, Fit("COUNTY", 10));
}

// Where each key that ends a field's edit leads. The field being edited is
// the one whose first cell has the editing background; 0 stands for
// finishing (the command prompt is shown).
struct PersonEntryMoves : ::testing::Test {
  // A cell counted from 1. The first entry of the table is a filler, so that a field's number can
  // be used directly as its index.
  struct Place {
    int row, col;
  };
  // Fields 1 to 19 in their order: the names, Sex, Code, Status, the parents'
  // Ids, then birth, death and burial, each date followed by its places.
  static constexpr Place kPlaces[20] = {{0, 0},   {8, 18},  {9, 18},  {11, 8},  {11, 19}, {11, 32}, {15, 2},
                                        {19, 2},  {6, 57},  {7, 57},  {8, 57},  {9, 57},  {11, 57}, {12, 57},
                                        {13, 57}, {14, 57}, {16, 57}, {17, 57}, {18, 57}, {19, 57}};
  static constexpr int kLast = 19;

  // The field edited after reaching `field` by Tab and ending it with k (or
  // typing `text` into it).
  static int Where(int field, KeyCode k, const std::string& text = "") {
    TestProgram local;
    local.OpenFamily();
    local.prog.ui.MenuMode = 5;
    Store& st = local.prog.store;
    ReadCounts(st);
    PersonRecord r;
    r.Id = ++st.Counts.PersonCount;
    r.Surname = Fit("SMITH", 15);
    // Sex must be filled, since a blank one would hold the Tabs at field 3.
    r.Sex = "M";
    WriteCounts(st);
    WritePerson(st, r);
    for (int i = 1; i < field; ++i) local.keys.Press(key::Tab);
    // With a text given, k is ignored; callers pass 0 for it.
    if (text.empty()) {
      local.keys.Press(k);
    } else {
      local.keys.Type(text);
    }
    // The script never leaves the screen, so the exception is the expected end, and the display
    // shows where the last key led.
    EXPECT_THROW(PersonEntryScreen(local.prog, RecordStart::Number(1)), KeysExhausted);
    int editing = 0;
    for (int f = 1; f <= kLast; ++f) {
      // A background other than 0 marks the field being edited; finding two means that one was not
      // restored on leaving.
      if (local.screen.CellAt(kPlaces[f].row, kPlaces[f].col).bg == 0) continue;
      EXPECT_EQ(editing, 0) << "two fields in editing colours";
      editing = f;
    }
    // No field is in editing colours, so the prompt must be up; otherwise the 0 returned would not
    // mean finished.
    if (editing == 0) {
      EXPECT_EQ(local.Row(23).substr(2, 10), "ESC = Quit");
    }
    return editing;
  }
  // The two parents' Ids, the fields that take numbers.
  static bool Numeric(int field) { return field == 6 || field == 7; }
};

TEST_F(PersonEntryMoves, NextKeysGoOnToTheFollowingFieldAndFinishAfterTheLast) {
  for (int field = 1; field <= kLast; ++field) {
    const int following = field == kLast ? 0 : field + 1;
    for (KeyCode k : {KeyCode(key::Enter), KeyCode(key::Tab), KeyCode(key::Down), KeyCode(key::PgUp),
                      KeyCode(key::PgDn)}) {
      // Such a key would leave the cursor where it was, so the field expected below would be
      // wrong.
      if (Numeric(field) && (k == key::PgUp || k == key::PgDn)) continue;  // ignored by a numeric field
      SCOPED_TRACE("field " + std::to_string(field) + " key " + std::to_string(k));
      EXPECT_EQ(Where(field, k), following);
    }
  }
  // The one-character fields go on as soon as their character is typed.
  EXPECT_EQ(Where(3, 0, "F"), 4);
  EXPECT_EQ(Where(4, 0, "X"), 5);
  EXPECT_EQ(Where(5, 0, "X"), 6);
}

TEST_F(PersonEntryMoves, BackKeysGoToThePreviousFieldAndUpFromTheSexRowToGivenNames) {
  for (int field = 1; field <= kLast; ++field) {
    SCOPED_TRACE("field " + std::to_string(field));
    // Surname has no field before it: it goes on to GivenNames.
    const int previous = field == 1 ? 2 : field - 1;
    EXPECT_EQ(Where(field, key::ShiftTab), previous);
    const bool sexRow = field >= 3 && field <= 5;
    // Sex, Code and Status share row 11, so Up leads from any of them to GivenNames and not to the
    // neighbour on the left.
    EXPECT_EQ(Where(field, key::Up), sexRow ? 2 : previous);
  }
}

TEST_F(PersonEntryMoves, CtrlHomeGoesToTheFirstFieldCtrlEndToTheLastEscFinishes) {
  for (int field = 1; field <= kLast; ++field) {
    SCOPED_TRACE("field " + std::to_string(field));
    // In Surname there is nothing further back, so Ctrl-Home goes on to GivenNames, as Shift-Tab
    // does there.
    EXPECT_EQ(Where(field, key::CtrlHome), field == 1 ? 2 : 1);
    // From the last field Ctrl-End acts like a next key and finishes the edit.
    EXPECT_EQ(Where(field, key::CtrlEnd), field == kLast ? 0 : kLast);
    EXPECT_EQ(Where(field, key::Esc), 0);
  }
}

// Every field shows, edits and stores its own value: a distinct value typed
// into each field lands in its own place of the person or death record, and
// each is shown where it was typed.
TEST_F(PersonEntry, EveryFieldEditsItsOwnValue) {
  Add({"SMITH", "JOHN", "M"});
  Add({"FATHER", "F"});
  Add({"MOTHER", "M", "F"});
  IndexAll();
  const std::vector<std::string> typed = {
      "JONES", "JIM", "F", "C", "S", "2", "3", "01/02/1901", "BCITY", "BCOUNTY", "BSTATE", "03/04/1970",
      "DCITY", "DCOUNTY", "DSTATE", "05/06/1971", "UCITY", "UCOUNTY", "USTATE"};
  for (size_t i = 0; i < typed.size(); ++i) {
    t.keys.Type(typed[i]);
    // A Tab after a one-character field would skip the field that follows. The parents' Ids at
    // positions 5 and 6 are a single digit here but still wait for an ending key.
    if (typed[i].size() > 1 || i == 5 || i == 6) t.keys.Press(key::Tab);  // one-character fields go on by themselves
  }
  // One Esc is enough: the Tab after USTATE was pressed in the last field and has already finished
  // the edit.
  t.keys.Press(key::Esc);
  Run("1");

  PersonRecord p = PersonAt(1);
  EXPECT_EQ(p.Surname, Fit("JONES", 15));
  EXPECT_EQ(p.GivenNames, Fit("JIM", 15));
  EXPECT_EQ(p.Sex, "F");
  EXPECT_EQ(p.Code, "C");
  EXPECT_EQ(p.Status, "S");
  EXPECT_EQ(p.FatherId, 2);
  EXPECT_EQ(p.MotherId, 3);
  EXPECT_EQ(BirthDateText(p), "01/02/1901");
  // The three places are compared as one string, so a value stored in its neighbour's place would
  // show up.
  EXPECT_EQ(p.BirthCity + p.BirthCounty + p.BirthState, Fit("BCITY", 10) + Fit("BCOUNTY", 10) + Fit("BSTATE", 10));
  DeathRecord d = DeathAt(1);
  EXPECT_EQ(DeathDateText(d), "03/04/1970");
  EXPECT_EQ(d.DeathCity + d.DeathCounty + d.DeathState, Fit("DCITY", 10) + Fit("DCOUNTY", 10) + Fit("DSTATE", 10));
  EXPECT_EQ(DateTextOf(d.BurialMonth, d.BurialDay, d.BurialYear), "05/06/1971");
  EXPECT_EQ(d.BurialCity + d.BurialCounty + d.BurialState, Fit("UCITY", 10) + Fit("UCOUNTY", 10) + Fit("USTATE", 10));

  // Each value is shown at its own place (the person stays on the screen).
  EXPECT_EQ(t.Row(8).substr(17, 5), "JONES");
  EXPECT_EQ(t.Row(11).substr(7, 1) + t.Row(11).substr(18, 1) + t.Row(11).substr(31, 1), "FCS");
  EXPECT_EQ(t.Row(15).substr(1, 6), "     2");
  // The panels follow the Ids just typed and show the names of persons 2 and 3.
  EXPECT_EQ(t.Row(15).substr(8, 9), "FATHER, F");
  EXPECT_EQ(t.Row(19).substr(8, 9), "MOTHER, M");
  EXPECT_EQ(t.Row(6).substr(56, 10), "01/02/1901");
  EXPECT_EQ(t.Row(11).substr(56, 10), "03/04/1970");
  EXPECT_EQ(t.Row(16).substr(56, 10), "05/06/1971");
  EXPECT_EQ(t.Row(19).substr(56, 10), Fit("USTATE", 10));
}

TEST_F(PersonEntry, NextFromTheLastFieldFinishes) {
  Add({"SMITH", "JOHN", "M"});
  IndexAll();
  t.keys.Press(key::CtrlEnd);
  t.keys.Press(key::Enter);  // next from BurialState finishes
  // The edit is already over, so this Esc goes to the prompt and leaves the screen.
  t.keys.Press(key::Esc);
  Run("1");
  EXPECT_EQ(t.Row(23).substr(2, 10), "ESC = Quit");
  EXPECT_EQ(t.screen.Beeps(), 0);
}

}  // namespace
}  // namespace kithly
