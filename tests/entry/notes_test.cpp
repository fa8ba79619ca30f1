/*
 * Plays scripted keys into NotesScreen and checks the result twice over, in the raw bytes of the
 * family's files and in the rows of the screen. NotesFixture prepares three persons without notes,
 * and its helpers chain note lines to a person or bend a link on purpose. Keys must be queued
 * before the run, because the screen takes them as it goes. A script that leads out of the screen
 * goes with Run; one that stops in the middle goes with RunUntilKeysEnd, so that the editing rows
 * can still be examined.
 */
#include <gtest/gtest.h>

#include "entry/notes.h"
#include "store/store.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

using test::Int16At;
using test::TestProgram;

constexpr int kNot = NoteRecord::Length;
constexpr int kPer = PersonRecord::Length;

// One note record decoded from the file's bytes; prev and next are record numbers in the whole
// file, while number counts within the owner's lines.
struct Line {
  int owner, number, prev, next;
  std::string text;
};

// Three persons: 1 JOHN DOE, 2 MARY ROE, 3 PAUL DOE, a son of 1 and 2.
struct NotesFixture {
  NotesFixture() {
    t.OpenFamily();
    Store& s = t.prog.store;
    const char* names[3][2] = {{"DOE", "JOHN"}, {"ROE", "MARY"}, {"DOE", "PAUL"}};
    for (int id = 1; id <= 3; ++id) {
      PersonRecord p;
      p.Id = static_cast<int16_t>(id);
      p.Surname = Fit(names[id - 1][0], 15);
      p.GivenNames = Fit(names[id - 1][1], 15);
      p.Sex = id == 2 ? "F" : "M";
      if (id == 3) {
        p.FatherId = 1, p.MotherId = 2;
        p.BirthMonth = 7, p.BirthDay = 4, p.BirthYear = 1926;
      }
      WritePerson(s, p);
    }
    // The count is set by hand after the three records, and the test for person 4 relies on it
    // being exactly 3.
    s.Counts.PersonCount = 3;
    WriteCounts(s);
    t.prog.ui.MenuMode = 9;
  }

  // Gives person `id` the lines "LINE 1" .. "LINE n", chained in order.
  void GiveLines(int id, int n) {
    Store& s = t.prog.store;
    // New lines go behind whatever the file already holds, so this must be read before NoteCount
    // is raised below.
    int first = s.Counts.NoteCount + 1;
    for (int k = 1; k <= n; ++k) {
      NoteRecord r;
      r.OwnerId = static_cast<int16_t>(id);
      r.LineNumber = static_cast<int16_t>(k);
      r.NoteText = Fit("LINE " + std::to_string(k), 73);
      r.PrevNote = static_cast<int16_t>(k == 1 ? 0 : first + k - 2);
      r.NextNote = static_cast<int16_t>(k == n ? 0 : first + k);
      WriteNote(s, first + k - 1, r);
    }
    s.Counts.NoteCount = static_cast<int16_t>(s.Counts.NoteCount + n);
    WriteCounts(s);
    // The person is read back first so that the names, parents and dates stay as they were. A
    // second call for the same person would replace FirstNote and leave the earlier chain without
    // a head.
    PersonRecord p;
    ReadPerson(s, id, p);
    p.FirstNote = static_cast<int16_t>(first);
    WritePerson(s, p);
  }
  // Changes one link and nothing else, which lets a test build a chain that loops or leaves the
  // file.
  void SetNext(int record, int next) {
    NoteRecord r;
    ReadNote(t.prog.store, record, r);
    r.NextNote = static_cast<int16_t>(next);
    WriteNote(t.prog.store, record, r);
  }

  // Returns when the script has left the screen; if the keys run out earlier, KeysExhausted comes
  // out of here.
  void Run(long person) { NotesScreen(t.prog, person); }
  // Runs until the scripted keys are used up in the middle of the editing.
  void RunUntilKeysEnd(long person) { EXPECT_THROW(Run(person), KeysExhausted); }

  Line LineAt(int record) {
    std::string b = t.dir.Read("TEST.NOT");
    // Records are numbered from 1, so record 3 starts two record lengths into the file. The text
    // fills bytes 4 to 76 of a record, with the two links behind it.
    size_t o = static_cast<size_t>((record - 1) * kNot);
    return {Int16At(b, o), Int16At(b, o + 2), Int16At(b, o + 77), Int16At(b, o + 79), b.substr(o + 4, 73)};
  }
  int FirstNoteOf(int id) { return Int16At(t.dir.Read("TEST.PER"), static_cast<size_t>((id - 1) * kPer + 77)); }
  int NoteCount() { return Int16At(t.dir.Read("TEST.CNT"), 4); }
  // Label and start of the text on a row: "12) LINE 12".
  std::string Shown(int row) {
    std::string r = t.Row(row).substr(1, 77);
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is the
    // empty string that some tests expect.
    return r.substr(0, r.find_last_not_of(' ') + 1);
  }

  TestProgram t;
};

TEST(Notes, OpeningAPersonWithoutNotesCreatesLineOne) {
  NotesFixture f;
  f.t.keys.Press(key::Esc);  // leaves the line
  f.t.keys.Press(key::Esc);  // leaves the command prompt
  f.Run(2);
  EXPECT_EQ(f.NoteCount(), 1);
  EXPECT_EQ(f.FirstNoteOf(2), 1);
  Line l = f.LineAt(1);
  EXPECT_EQ(l.owner, 2);
  EXPECT_EQ(l.number, 1);
  EXPECT_EQ(l.prev, 0);
  EXPECT_EQ(l.next, 0);
  EXPECT_EQ(l.text, std::string(73, ' '));
}

TEST(Notes, HeadingShowsThePerson) {
  NotesFixture f;
  f.RunUntilKeysEnd(3);
  // Row strings count from 0 and screen columns from 1, so index 2 here is column 3.
  EXPECT_EQ(f.t.Row(4).substr(2, 15), "   Id  Surname ");
  EXPECT_EQ(f.t.Row(5).substr(1, 6), "     3");
  // The 38 characters are 15 for the surname, a blank, 15 for the given names, 6 blanks and the
  // sex.
  EXPECT_EQ(f.t.Row(5).substr(9, 38), Fit("DOE", 15) + " " + Fit("PAUL", 15) + std::string(6, ' ') + "M");
  EXPECT_EQ(f.t.Row(5).substr(51, 10), "07/04/1926");
  EXPECT_EQ(f.t.Row(22).substr(9, 51), "CTL HOME = START of NOTES    CTL END = END of NOTES");
  EXPECT_EQ(f.Shown(7), " 1)");
}

TEST(Notes, HeadingColoursAndTheDeathDate) {
  NotesFixture f;
  Store& s = f.t.prog.store;
  DeathRecord d;
  d.PersonId = 3;
  d.DeathMonth = 1, d.DeathDay = 2, d.DeathYear = 1990;
  WriteDeath(s, 1, d);
  PersonRecord p;
  ReadPerson(s, 3, p);
  // The heading reaches the death date through this number, so the person must be written again
  // after the death record.
  p.DeathRecordNumber = 1;
  WritePerson(s, p);
  f.RunUntilKeysEnd(3);
  EXPECT_EQ(f.t.Row(4).substr(2, 70), "   Id  Surname         Given Names         Sex     Birth         Death");
  EXPECT_EQ(f.t.Row(5).substr(65, 10), "01/02/1990");
  struct Colour {
    int col, fg;
  };
  // Pairs of columns mark the two ends of a coloured stretch: 52 and 61 are the first and last
  // cell of the ten-character birth date, 66 and 75 those of the death date. Columns 3 and 72
  // belong to row 4, the others to row 5.
  const Colour colours[] = {{3, 14}, {72, 14}, {2, 15}, {7, 15}, {10, 2}, {47, 2}, {52, 2}, {61, 2}, {66, 12}, {75, 12}};
  for (const Colour& c : colours) EXPECT_EQ(f.t.screen.CellAt(c.col == 3 || c.col == 72 ? 4 : 5, c.col).fg, c.fg) << c.col;
  EXPECT_EQ(f.t.screen.CellAt(7, 2).fg, 14);  // the line number
  EXPECT_EQ(f.t.Row(23).substr(2, 10), "ESC = Quit");
}

TEST(Notes, EnterOnTheLastLineAppendsAndLinksTheNextLine) {
  NotesFixture f;
  f.GiveLines(1, 2);  // someone else's lines come first in the file
  f.t.keys.Type("HELLO\rWORLD");
  f.t.keys.Press(key::Esc);
  f.t.keys.Press(key::Esc);
  f.Run(3);
  EXPECT_EQ(f.NoteCount(), 4);
  EXPECT_EQ(f.FirstNoteOf(3), 3);
  // Records 1 and 2 belong to person 1, so person 3's lines are records 3 and 4, yet they are
  // numbered 1 and 2.
  Line one = f.LineAt(3), two = f.LineAt(4);
  EXPECT_EQ(one.text.substr(0, 6), "HELLO ");
  EXPECT_EQ(one.next, 4);
  EXPECT_EQ(two.owner, 3);
  EXPECT_EQ(two.number, 2);
  EXPECT_EQ(two.prev, 3);
  EXPECT_EQ(two.next, 0);
  EXPECT_EQ(two.text.substr(0, 6), "WORLD ");
}

TEST(Notes, EnterOnRowTwentyScrollsTheListUpByOne) {
  NotesFixture f;
  f.GiveLines(1, 20);
  for (int i = 0; i < 14; ++i) f.t.keys.Press(key::Enter);
  f.RunUntilKeysEnd(1);
  EXPECT_EQ(f.Shown(7), " 2) LINE 2");
  EXPECT_EQ(f.Shown(20), "15) LINE 15");
  EXPECT_EQ(f.t.screen.CursorRow(), 20);
}

TEST(Notes, EnterOnTheLastLineOfAFullPageAppendsAndScrolls) {
  NotesFixture f;
  f.GiveLines(1, 14);
  for (int i = 0; i < 14; ++i) f.t.keys.Press(key::Enter);
  f.RunUntilKeysEnd(1);
  EXPECT_EQ(f.NoteCount(), 15);
  EXPECT_EQ(f.Shown(7), " 2) LINE 2");
  EXPECT_EQ(f.Shown(20), "15)");
  EXPECT_EQ(f.LineAt(14).next, 15);
}

TEST(Notes, UpOnTheFirstLineStaysOnRowSeven) {
  NotesFixture f;
  f.GiveLines(1, 3);
  f.t.keys.Press(key::Up);
  f.t.keys.Press(key::ShiftTab);
  f.RunUntilKeysEnd(1);
  EXPECT_EQ(f.t.screen.CursorRow(), 7);
  EXPECT_EQ(f.Shown(7), " 1) LINE 1");
  EXPECT_EQ(f.Shown(9), " 3) LINE 3");
}

TEST(Notes, UpOnRowSevenBringsThePreviousLineIntoView) {
  NotesFixture f;
  f.GiveLines(1, 30);
  f.t.keys.Press(key::PgDn);  // line 14 on row 7
  f.t.keys.Press(key::Up);
  f.RunUntilKeysEnd(1);
  EXPECT_EQ(f.Shown(7), "13) LINE 13");
  EXPECT_EQ(f.Shown(20), "26) LINE 26");
  EXPECT_EQ(f.t.screen.CursorRow(), 7);
}

TEST(Notes, EditedLineIsKeptWhenPagingDown) {
  NotesFixture f;
  f.GiveLines(1, 20);
  f.t.keys.Type("CHANGED");
  // Paging away must store the line being edited first, or CHANGED would be lost.
  f.t.keys.Press(key::PgDn);
  f.RunUntilKeysEnd(1);
  EXPECT_EQ(f.LineAt(1).text.substr(0, 8), "CHANGED ");
  EXPECT_EQ(f.Shown(7), "14) LINE 14");
  EXPECT_EQ(f.Shown(13), "20) LINE 20");
  EXPECT_EQ(f.Shown(14), "");
}

TEST(Notes, PagingStopsAtTheEndsOfTheList) {
  NotesFixture f;
  f.GiveLines(1, 20);
  f.t.keys.Press(key::PgDn);
  f.t.keys.Press(key::PgDn);  // only six more lines: the last one
  f.RunUntilKeysEnd(1);
  EXPECT_EQ(f.Shown(7), "20) LINE 20");

  NotesFixture g;
  g.GiveLines(1, 20);
  g.t.keys.Press(key::PgDn);
  g.t.keys.Press(key::Enter);
  // A page is 13 lines, one fewer than the rows shown: 15 - 13 = 2. The next PgUp finds a single
  // line above and stops there.
  g.t.keys.Press(key::PgUp);  // from line 15 back to line 2
  g.t.keys.Press(key::PgUp);  // and to line 1
  g.RunUntilKeysEnd(1);
  EXPECT_EQ(g.Shown(7), " 1) LINE 1");
  EXPECT_EQ(g.t.screen.CursorRow(), 7);
}

TEST(Notes, CtrlEndShowsTheLastLineAloneAndCtrlHomeTheStart) {
  NotesFixture f;
  f.GiveLines(1, 20);
  f.t.keys.Press(key::CtrlEnd);
  f.RunUntilKeysEnd(1);
  EXPECT_EQ(f.Shown(7), "20) LINE 20");
  EXPECT_EQ(f.Shown(8), "");

  NotesFixture g;
  g.GiveLines(1, 20);
  g.t.keys.Press(key::CtrlEnd);
  g.t.keys.Press(key::CtrlHome);
  g.RunUntilKeysEnd(1);
  EXPECT_EQ(g.Shown(7), " 1) LINE 1");
  EXPECT_EQ(g.Shown(20), "14) LINE 14");
  EXPECT_EQ(g.t.screen.CursorRow(), 7);
}

TEST(Notes, ChainThatLoopsBackEndsTheWalkAndIsMendedByTheNextAppend) {
  NotesFixture f;
  f.GiveLines(1, 3);
  f.SetNext(3, 1);  // line 3 leads back to line 1
  f.t.keys.Press(key::CtrlEnd);
  f.t.keys.Press(key::Enter);
  f.RunUntilKeysEnd(1);
  EXPECT_EQ(f.NoteCount(), 4);
  EXPECT_EQ(f.LineAt(3).next, 4);
  EXPECT_EQ(f.LineAt(4).number, 4);
  EXPECT_EQ(f.Shown(7), " 3) LINE 3");
  EXPECT_EQ(f.Shown(8), " 4)");
}

TEST(Notes, ChainLeadingOutOfTheFileEndsWhereItLeaves) {
  NotesFixture f;
  f.GiveLines(1, 3);
  f.SetNext(2, 99);
  f.RunUntilKeysEnd(1);
  EXPECT_EQ(f.Shown(8), " 2) LINE 2");
  EXPECT_EQ(f.Shown(9), "");
}

TEST(Notes, LineNumberLabelKeepsTheTextColumn) {
  const std::pair<int, const char*> cases[] = {
      {1, " 1) "}, {12, "12) "}, {123, "123)"}, {1234, "1234"}, {12345, "2345"}, {0, " 0) "}};
  // The label is four characters wide whatever the number: 1234 pushes out the bracket, and 12345
  // keeps its last four digits.
  for (const auto& [n, label] : cases) EXPECT_EQ(NoteLineLabel(n), label) << n;
}

TEST(Notes, FullNotesFileBeforeTheFirstLineShowsTheMessageAndThePrompt) {
  NotesFixture f;
  f.t.prog.store.Counts.NoteCount = 32765;
  WriteCounts(f.t.prog.store);
  f.t.keys.Press(key::Enter);  // ends the "Press ESC to Continue" line
  f.t.keys.Press(key::Esc);
  f.Run(1);
  EXPECT_EQ(f.t.Row(10).substr(14, 47), "You have reached the maximum records of  32765 ");
  EXPECT_EQ(f.t.Row(18).substr(14, 23), "Press ESC to Continue? ");
  EXPECT_EQ(f.FirstNoteOf(1), 0);
  EXPECT_EQ(f.NoteCount(), 32765);
  // In the editing legend HOME starts at index 13, so finding it at index 14 means that the
  // prompt's legend has taken its place.
  EXPECT_EQ(f.t.Row(22).substr(14, 4), "HOME");
}

TEST(Notes, FullNotesFileAtTheEndOfTheListEndsTheEditing) {
  NotesFixture f;
  f.GiveLines(1, 2);
  // Raised after GiveLines, which derives its first record number from this count.
  f.t.prog.store.Counts.NoteCount = 32765;
  WriteCounts(f.t.prog.store);
  f.t.keys.Press(key::Enter);
  f.t.keys.Type("LAST");
  f.t.keys.Press(key::Enter);  // no room for line 3
  f.t.keys.Press(key::Enter);
  // A single Esc is enough, because the refused append has already ended the editing and led to
  // the prompt.
  f.t.keys.Press(key::Esc);
  f.Run(1);
  EXPECT_EQ(f.LineAt(2).text.substr(0, 5), "LAST ");
  EXPECT_EQ(f.LineAt(2).next, 0);
  EXPECT_EQ(f.NoteCount(), 32765);
}

TEST(Notes, NumberBeyondThePersonsOrInAnEmptyFileIsInvalid) {
  NotesFixture f;
  f.t.keys.Press(key::Esc);
  f.Run(4);
  EXPECT_EQ(f.t.Row(10).substr(14, 21), "Invalid Record of  4 ");
  EXPECT_EQ(f.NoteCount(), 0);

  TestProgram empty;
  empty.OpenFamily();
  empty.keys.Press(key::Esc);
  NotesScreen(empty.prog, 0);
  EXPECT_EQ(empty.Row(10).substr(14, 21), "Invalid Record of  0 ");
  // Asking for a number that does not exist must not create a person or a note line.
  EXPECT_EQ(empty.dir.Read("TEST.PER").size(), 0u);
  EXPECT_EQ(empty.dir.Read("TEST.NOT").size(), 0u);
}

TEST(Notes, CommandPromptGoesToTheParentsAndHomeReturns) {
  NotesFixture f;
  f.GiveLines(1, 1);
  f.t.keys.Press(key::Esc);
  // Both cases of the command letters are tried, F here and m below.
  f.t.keys.Type("F");  // the father, person 1
  f.t.keys.Press(key::Esc);
  f.t.keys.Type("m");  // person 1 has no mother
  f.t.keys.Press(key::Home);
  f.t.keys.Press(key::Esc);
  f.t.keys.Press(key::Esc);
  f.Run(3);
  // The beep comes from asking for a mother that person 1 does not have.
  EXPECT_EQ(f.t.screen.Beeps(), 1);
  EXPECT_EQ(f.t.Row(5).substr(1, 6), "     3");
  EXPECT_EQ(f.t.prog.ui.HomePerson, 3);
  EXPECT_EQ(f.FirstNoteOf(1), 1);  // person 1 kept its lines
  EXPECT_EQ(f.NoteCount(), 2);     // person 3 got line 1
  EXPECT_EQ(f.t.Row(22).substr(62, 15), std::string(15, ' '));
}

TEST(Notes, TypedNumberAtThePromptOpensThatPerson) {
  NotesFixture f;
  f.t.keys.Press(key::Esc);
  f.t.keys.Type("2\r");
  f.RunUntilKeysEnd(1);
  EXPECT_EQ(f.t.Row(5).substr(1, 6), "     2");
  // Opening a person by number leaves HomePerson at the one the screen was started with.
  EXPECT_EQ(f.t.prog.ui.HomePerson, 1);
}

TEST(Notes, TypedDigitsAreEchoedAfterTheLegend) {
  NotesFixture f;
  f.t.keys.Press(key::Esc);
  f.t.keys.Type("23");
  f.RunUntilKeysEnd(1);  // the line is not ended yet
  EXPECT_EQ(f.t.Row(23).substr(40, 4), " 23 ");
}

}  // namespace
}  // namespace kithly
