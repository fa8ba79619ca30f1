/*
 * Drives two record-count screens and the person entry screen with scripted keys, then checks the
 * drawn cells, the beeps, the store in memory and the bytes of the family's files. Keys are queued
 * before a screen is called, since the call returns only when the screen is done. File lengths and
 * counts are therefore set up first, the family is opened on them, the keys are queued, and the
 * screen runs last. The later tests open a family whose counts record holds negative numbers and
 * add a person to one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/counts_screens.h"
#include "platform/keys.h"
#include "entry/person_entry.h"
#include "store/store.h"
#include "tests/support/family_fixture.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

using test::Int16At;
using test::TestProgram;

// Zero bytes are enough where a test looks at a file's length and not at what its records say.
std::string Zeros(size_t n) { return std::string(n, '\0'); }

// The record as it lies in the file, so a test can put a counts file in place before the family is
// opened and the program reads it from there.
std::string Bytes(const CountsRecord& c) {
  auto b = Encode(c);
  return std::string(b.begin(), b.end());
}

std::string Bytes(const SettingsRecord& r) {
  auto b = Encode(r);
  return std::string(b.begin(), b.end());
}

// Columns from..to (1-based, inclusive) of a screen row.
std::string Cols(const TestProgram& t, int row, int from, int to) { return t.Row(row).substr(from - 1, to - from + 1); }

// --- Record counts and the page-break setting -------------------------------

// A family whose files have known lengths: 300 persons and their death
// records, a notes file with a torn last record, and a children index of over
// a million bytes (sparse) that is not a whole number of records either.
struct SizedFamily : ::testing::Test {
  TestProgram t;
  void SetUp() override {
    // Lengths are records times record size, plus a remainder where one is wanted: 2 * 81 + 10 =
    // 172 bytes of notes are two whole records and ten bytes over, and 1,234,567 bytes of children
    // index are 88,183 records of 14 bytes and five bytes over. No divorces file is written.
    t.dir.Write("TEST.PER", Zeros(300 * 93));
    t.dir.Write("TEST.DET", Zeros(300 * 74));
    t.dir.Write("TEST.NOT", Zeros(2 * 81 + 10));
    t.dir.Write("TEST.IXC", Zeros(1234567));
    t.dir.Write("TEST.IXP", Zeros(300 * 38));
    t.dir.Write("TEST.MAR", Zeros(46));
    SettingsRecord settings;
    settings.PageBreakLines = 56;
    // Ten characters of name and twenty spaces make 30, the width that the byte checks on TEST.FIG
    // count on.
    settings.PrintFileName = "C:\\OUT.TXT" + std::string(20, ' ');
    t.dir.Write("TEST.FIG", Bytes(settings));
    t.OpenFamily();
    t.prog.ui.MenuMode = 2;
  }
};

// Records are whole records, rounded down, while the last number is the real length of the file.
// The notes line shows the difference: 2 records of 81 bytes would be 162, but 172 is shown. The
// divorces, with no file written, show 0 and 0.
TEST_F(SizedFamily, FileLinesShowLengthRecordsAndBytes) {
  // The one Enter ends the edit of the page-break field with nothing typed, which lets the screen
  // return.
  t.keys.Press(key::Enter);
  RecordCountsScreen(t.prog);

  struct Line {
    int row;
    std::string text;
  };
  const std::vector<Line> lines = {
      {9, "TEST.DET               74   X          300   =       22,200    Deaths"},
      {10, "TEST.DIV               42   X            0   =            0    Divorces"},
      {11, "TEST.IXC               14   X       88,183   =    1,234,567    Children Index"},
      {12, "TEST.IXP               38   X          300   =       11,400    Persons Index"},
      {13, "TEST.MAR               46   X            1   =           46    Marriages"},
      {14, "TEST.NOT               81   X            2   =          172    Notes"},
      {15, "TEST.PER               93   X          300   =       27,900    Persons"},
  };
  for (const Line& l : lines) {
    SCOPED_TRACE(l.row);
    EXPECT_EQ(Cols(t, l.row, 2, 1 + static_cast<int>(l.text.size())), l.text);
    // The text starts in column 2, so 77 less its length is what remains up to column 78. Checking
    // that these are spaces catches anything left over behind a shorter line.
    EXPECT_EQ(Cols(t, l.row, 2 + static_cast<int>(l.text.size()), 78),
              std::string(77 - l.text.size(), ' '));
    EXPECT_EQ(t.screen.CellAt(l.row, 2).fg, 2);
    EXPECT_EQ(t.screen.CellAt(l.row, 61).fg, 2);
  }
  // The three numbers of the persons line, each right-aligned in 13 columns.
  EXPECT_EQ(Cols(t, 15, 14, 26), "           93");
  EXPECT_EQ(Cols(t, 15, 31, 43), "          300");
  EXPECT_EQ(Cols(t, 15, 48, 60), "       27,900");
}

TEST_F(SizedFamily, TotalAndLegends) {
  t.keys.Press(key::Enter);
  RecordCountsScreen(t.prog);
  // The sum is of file lengths, torn bytes included, and not of records times record size. The
  // check on the next line ties these numbers to the text expected on row 17.
  long total = 22200 + 0 + 1234567 + 11400 + 46 + 172 + 27900;
  ASSERT_EQ(total, 1296285);
  EXPECT_EQ(Cols(t, 2, 45, 62), " B - Record Counts");
  EXPECT_EQ(Cols(t, 16, 48, 60), "-------------");
  EXPECT_EQ(Cols(t, 17, 48, 60), "    1,296,285");
  EXPECT_EQ(Cols(t, 17, 2, 47), std::string(46, ' '));

  EXPECT_EQ(Cols(t, 5, 12, 29), " PAGE Break lines:");
  EXPECT_EQ(t.screen.CellAt(5, 13).fg, 14);
  EXPECT_EQ(Cols(t, 7, 4, 59), "File           Bytes per         Records       Bytes per");
  EXPECT_EQ(Cols(t, 8, 4, 56), "                 Record                          File");
  EXPECT_EQ(Cols(t, 20, 2, 46), "Maximum number of records per file is  32765 ");
  EXPECT_EQ(t.screen.CellAt(20, 2).fg, 14);
  EXPECT_EQ(t.screen.CellAt(20, 41).fg, 2);
  EXPECT_EQ(Cols(t, 22, 10, 61), "To print PAGE Breaks enter number of lines for break");
  EXPECT_EQ(Cols(t, 23, 15, 51), "0 = NO page break   56 = standard 11\"");
  EXPECT_EQ(t.screen.CellAt(23, 15).fg, 14);
}

// The file's bytes and the number of writes are both compared, because writing the same record
// again would leave the bytes equal and go unnoticed.
TEST_F(SizedFamily, EnterWithoutTypingLeavesTheSettingAlone) {
  std::string before = t.dir.Read("TEST.FIG");
  int writes = t.files.Writes();
  t.prog.shell.PageLinesInUse = 56;
  t.keys.Press(key::Enter);
  RecordCountsScreen(t.prog);
  EXPECT_EQ(t.prog.store.Settings.PageBreakLines, 56);
  EXPECT_EQ(t.prog.shell.PageLinesInUse, 56);
  EXPECT_EQ(t.dir.Read("TEST.FIG"), before);
  EXPECT_EQ(t.files.Writes(), writes);
  // The field showed the stored value.
  EXPECT_EQ(Cols(t, 5, 31, 36), "    56");
}

// Any key that ends the edit stores a typed value; out-of-range values are
// refused with a beep and the field is edited again.
TEST_F(SizedFamily, TypedValuesAreStored) {
  struct Case {
    std::vector<KeyCode> keys;
    int stored;
    int beeps;
  };
  // The characters of the text become one key each, followed by the key that ends the edit: "60"
  // with Esc gives '6', '0', Esc.
  auto typed = [](const std::string& s, KeyCode end) {
    std::vector<KeyCode> k(s.begin(), s.end());
    k.push_back(end);
    return k;
  };
  auto concat = [](std::vector<KeyCode> a, const std::vector<KeyCode>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // The limits are those of a signed 16-bit number, -32768 to 32767, and both ends are accepted. A
  // fraction is rounded, so 59.6 is stored as 60. A refused value needs a second entry in the same
  // script: 40000 beeps once, then 45 is stored.
  const std::vector<Case> cases = {
      {typed("60", key::Esc), 60, 0},
      {typed("0", key::Enter), 0, 0},
      {typed("32767", key::Enter), 32767, 0},
      {typed("-32768", key::Tab), -32768, 0},
      {typed("59.6", key::Enter), 60, 0},
      {concat(typed("40000", key::Enter), typed("45", key::Enter)), 45, 1},
      {concat(typed("-32769", key::Esc), typed("30", key::Esc)), 30, 1},
      // Refused twice, then Enter alone keeps the old value.
      {concat(concat(typed("32768", key::Enter), typed("999999", key::Enter)), {key::Enter}), 56, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.keys));
    // A new program for each case, so that the beeps, the leftover keys and the stored 56 do not
    // carry over from the case before. The fixture's own program is not used here.
    TestProgram p;
    SettingsRecord settings;
    settings.PageBreakLines = 56;
    settings.PrintFileName = "C:\\OUT.TXT" + std::string(20, ' ');
    p.dir.Write("TEST.FIG", Bytes(settings));
    p.OpenFamily();
    for (KeyCode k : c.keys) p.keys.Press(k);
    RecordCountsScreen(p.prog);
    // No key left over shows that the field was edited again as often as expected. Had 40000 been
    // accepted, the keys of 45 would still be waiting.
    EXPECT_EQ(p.keys.Pending(), 0u);
    EXPECT_EQ(p.screen.Beeps(), c.beeps);
    EXPECT_EQ(p.prog.store.Settings.PageBreakLines, c.stored);
    EXPECT_EQ(p.prog.shell.PageLinesInUse, c.stored);
    std::string fig = p.dir.Read("TEST.FIG");
    // The length is asserted first because the checks that follow read at fixed places in the
    // record.
    ASSERT_EQ(fig.size(), 512u);
    // The setting is a 16-bit number in bytes 12 and 13. Bytes 0 to 11 before it are spaces, byte
    // 14 is a space, and the 30 characters of the print file name follow from byte 15.
    EXPECT_EQ(Int16At(fig, 12), c.stored);
    // The rest of the record is kept.
    EXPECT_EQ(fig.substr(0, 12), std::string(12, ' '));
    EXPECT_EQ(fig.substr(14, 31), " C:\\OUT.TXT" + std::string(20, ' '));
  }
}

// --- Record status update ---------------------------------------------------

struct CountsFamily : ::testing::Test {
  TestProgram t;
  CountsRecord start;
  void SetUp() override {
    // The six counts all differ, so a count shown or saved in another's place fails a check. The
    // children index count has no field on the screen, and its 40 has to come through a save
    // unchanged.
    start.PersonCount = 12;
    start.ChildIndexCount = 40;
    start.NoteCount = 30;
    start.MarriageCount = 5;
    start.DivorceCount = 1;
    start.DeathCount = 11;
    t.dir.Write("TEST.CNT", Bytes(start));
    t.OpenFamily();
    t.prog.ui.MenuMode = 24;
  }
  // On the status screen five Enters pass the five fields in the order deaths, divorces,
  // marriages, notes, persons. The question whether to save comes after them and takes an answer
  // of its own.
  void Enters(int n) {
    for (int i = 0; i < n; ++i) t.keys.Press(key::Enter);
  }
  void Type(const std::string& s, KeyCode end) {
    t.keys.Type(s);
    t.keys.Press(end);
  }
  void Answer(const std::string& s) { Type(s, key::Enter); }
  std::string FileCounts() { return t.dir.Read("TEST.CNT"); }
};

TEST_F(CountsFamily, ScreenShowsTheFiveCounts) {
  Enters(5);
  Answer("N");
  RecordStatusUpdate(t.prog);
  EXPECT_EQ(Cols(t, 2, 45, 69), " X - Record Status Update");
  EXPECT_EQ(Cols(t, 7, 20, 43), "File             Records");
  EXPECT_EQ(Cols(t, 8, 20, 43), "                  Record");
  EXPECT_EQ(Cols(t, 9, 20, 53), "TEST.DET              11    Deaths");
  EXPECT_EQ(Cols(t, 10, 20, 55), "TEST.DIV               1    Divorces");
  EXPECT_EQ(Cols(t, 13, 20, 56), "TEST.MAR               5    Marriages");
  EXPECT_EQ(Cols(t, 14, 20, 52), "TEST.NOT              30    Notes");
  EXPECT_EQ(Cols(t, 15, 20, 54), "TEST.PER              12    Persons");
  // Rows 11 and 12 are where the record counts screen lists the two index files. This screen has
  // no fields for them and leaves the rows empty.
  EXPECT_EQ(Cols(t, 11, 2, 78), std::string(77, ' '));
  EXPECT_EQ(Cols(t, 12, 2, 78), std::string(77, ' '));
  EXPECT_EQ(t.screen.CellAt(7, 20).fg, 14);
  EXPECT_EQ(t.screen.CellAt(9, 20).fg, 2);
  // Each count is written back in the exit colours.
  EXPECT_EQ(t.screen.CellAt(15, 43).fg, 2);
  EXPECT_EQ(t.screen.CellAt(15, 43).bg, 0);
  EXPECT_EQ(Cols(t, 23, 2, 24), std::string(23, ' '));
  EXPECT_EQ(t.screen.CellAt(23, 2).fg, 14);
  EXPECT_EQ(Cols(t, 23, 25, 50), "SAVE this record (Y/N) ? N");
  EXPECT_EQ(t.screen.CellAt(23, 25).fg, 14);
}

// A yes writes the record even when no count was changed: one write more, with the same bytes.
TEST_F(CountsFamily, EnterOnAllFieldsThenYesWritesTheUnchangedRecord) {
  std::string before = FileCounts();
  int writes = t.files.Writes();
  Enters(5);
  Answer("Y");
  RecordStatusUpdate(t.prog);
  EXPECT_EQ(t.files.Writes(), writes + 1);
  EXPECT_EQ(FileCounts(), before);
  EXPECT_EQ(t.keys.Pending(), 0u);
}

// The five end keys all move forward, Up included: after Up on notes the 14 goes to persons, not
// back to marriages. The fields run from deaths to persons, while the file starts with persons at
// byte 0 and ends with deaths at byte 10, so the checks below run in another order than the
// typing.
TEST_F(CountsFamily, TypedCountsAreSavedInTheirFields) {
  Type("7", key::Enter);     // deaths
  Type("3", key::Down);      // divorces
  Type("9", key::Tab);       // marriages
  Type("100", key::Up);      // notes
  Type("14", key::CtrlEnd);  // persons
  Answer("Y");
  RecordStatusUpdate(t.prog);
  std::string c = FileCounts();
  EXPECT_EQ(Int16At(c, 0), 14);   // PersonCount
  EXPECT_EQ(Int16At(c, 2), 40);   // ChildIndexCount untouched
  EXPECT_EQ(Int16At(c, 4), 100);  // NoteCount
  EXPECT_EQ(Int16At(c, 6), 9);    // MarriageCount
  EXPECT_EQ(Int16At(c, 8), 3);    // DivorceCount
  EXPECT_EQ(Int16At(c, 10), 7);   // DeathCount
  EXPECT_EQ(Cols(t, 14, 38, 43), "   100");
}

// The 9 typed on persons is kept although Ctrl-Home ends that edit, and the second pass of five
// Enters changes none of the typed values. The file then holds 5, 6, 7, 8 and 9 from deaths to
// persons.
TEST_F(CountsFamily, CtrlHomeGoesBackToDeathsKeepingTypedValues) {
  Type("5", key::Enter);
  Type("6", key::Enter);
  Type("7", key::Enter);
  Type("8", key::Enter);
  Type("9", key::CtrlHome);  // on persons: back to the first count
  // The deaths field starts again from the value typed before.
  Enters(5);
  Answer("Y");
  RecordStatusUpdate(t.prog);
  std::string c = FileCounts();
  EXPECT_EQ(Int16At(c, 10), 5);
  EXPECT_EQ(Int16At(c, 8), 6);
  EXPECT_EQ(Int16At(c, 6), 7);
  EXPECT_EQ(Int16At(c, 4), 8);
  EXPECT_EQ(Int16At(c, 0), 9);
  EXPECT_EQ(t.keys.Pending(), 0u);
}

// Deaths is typed twice, and the later 4 replaces the 5. Four Enters then pass divorces,
// marriages, notes and persons, and divorces keeps its 1 because Ctrl-Home was pressed there with
// nothing typed.
TEST_F(CountsFamily, CtrlHomeOnAMiddleFieldAlsoGoesBack) {
  Type("5", key::Enter);
  t.keys.Press(key::CtrlHome);  // on divorces, nothing typed
  Type("4", key::Enter);        // deaths again
  Enters(4);
  Answer("Y");
  RecordStatusUpdate(t.prog);
  std::string c = FileCounts();
  EXPECT_EQ(Int16At(c, 10), 4);
  EXPECT_EQ(Int16At(c, 8), 1);
}

// Esc here ends the edit of one field and not the screen: the typed value is kept and the next
// field follows. Five of them lead to the save question, as five Enters do. Marriages, passed
// without typing, keeps its 5.
TEST_F(CountsFamily, EscOnTheFirstFieldMovesToTheSecond) {
  Type("3", key::Esc);
  Type("4", key::Esc);
  t.keys.Press(key::Esc);
  t.keys.Press(key::Esc);
  t.keys.Press(key::Esc);
  Answer("Y");
  RecordStatusUpdate(t.prog);
  std::string c = FileCounts();
  EXPECT_EQ(Int16At(c, 10), 3);
  EXPECT_EQ(Int16At(c, 8), 4);
  EXPECT_EQ(Int16At(c, 6), 5);
  EXPECT_EQ(t.keys.Pending(), 0u);
}

// The answer must be the single letter, in either case; an empty answer and "YES" both count as
// no.
TEST(RecordStatusAnswer, OnlyYesSavesAndMemoryFollowsTheFile) {
  struct Case {
    std::string answer;
    bool saves;
  };
  const std::vector<Case> cases = {{"y", true}, {"Y", true}, {"N", false}, {"", false}, {"YES", false}, {"n", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("answer '" + c.answer + "'");
    TestProgram t;
    CountsRecord start;
    start.PersonCount = 12;
    start.DeathCount = 11;
    t.dir.Write("TEST.CNT", Bytes(start));
    t.OpenFamily();
    int writes = t.files.Writes();
    // The 2 goes into deaths, and four Enters pass the other fields before the answer is typed.
    t.keys.Type("2");
    t.keys.Press(key::Enter);
    for (int i = 0; i < 4; ++i) t.keys.Press(key::Enter);
    t.keys.Type(c.answer);
    t.keys.Press(key::Enter);
    RecordStatusUpdate(t.prog);
    int deaths = Int16At(t.dir.Read("TEST.CNT"), 10);
    EXPECT_EQ(deaths, c.saves ? 2 : 11);
    EXPECT_EQ(t.files.Writes(), writes + (c.saves ? 1 : 0));
    // After a no, the count in memory must be the 11 of the file again and not the 2 typed on the
    // screen, or a later write of the counts would save what was refused.
    EXPECT_EQ(t.prog.store.Counts.DeathCount, deaths);
    EXPECT_EQ(t.prog.store.Counts.PersonCount, 12);
  }
}

// Unlike the page-break setting, a count has 0 as its lower limit. The four beeps are for 40000,
// -32769 and -2 on deaths and -1 on persons. The Enter after the refused -1 keeps the 12 that was
// there before, so a refused value leaves no trace in the record.
TEST_F(CountsFamily, OutOfRangeCountBeepsAndIsEditedAgain) {
  Type("40000", key::Enter);  // refused: deaths edited again
  Type("-32769", key::Esc);   // refused again
  Type("-2", key::Enter);     // refused: a count is never negative
  Type("0", key::Enter);      // taken: the smallest count
  Type("32767", key::Enter);  // divorces: the largest value fits
  Enters(2);
  Type("-1", key::Enter);     // persons: refused
  Enters(1);
  Answer("Y");
  RecordStatusUpdate(t.prog);
  EXPECT_EQ(t.screen.Beeps(), 4);
  std::string c = FileCounts();
  EXPECT_EQ(Int16At(c, 10), 0);
  EXPECT_EQ(Int16At(c, 8), 32767);
  EXPECT_EQ(Int16At(c, 6), 5);
  EXPECT_EQ(Int16At(c, 0), 12);
  EXPECT_EQ(Cols(t, 9, 38, 43), "     0");
}

// A damaged counts record: each negative count is read as the whole records
// of its file, so an append lands after the last of them; the others are
// read as they are.
TEST(DamagedCounts, ANegativeCountIsTheNumberOfWholeRecordsInItsFile) {
  TestProgram t;
  CountsRecord bad;
  bad.PersonCount = -1;
  bad.NoteCount = -23896;
  bad.MarriageCount = -1;
  bad.DivorceCount = 4;
  bad.DeathCount = -7;
  t.dir.Write("TEST.CNT", Bytes(bad));
  // 289 bytes are three whole persons and ten bytes over, so the count becomes 3. Notes give 162 /
  // 81 = 2 and deaths 74 / 74 = 1. Marriages have no file written here and become 0, while the 4
  // divorces stay although no file backs them, because only a negative count is replaced.
  t.dir.Write("TEST.PER", Zeros(3 * 93 + 10));
  t.dir.Write("TEST.NOT", Zeros(2 * 81));
  t.dir.Write("TEST.DET", Zeros(74));
  t.OpenFamily();
  const CountsRecord& c = t.prog.store.Counts;
  EXPECT_EQ(c.PersonCount, 3);
  EXPECT_EQ(c.NoteCount, 2);
  EXPECT_EQ(c.MarriageCount, 0);
  EXPECT_EQ(c.DivorceCount, 4);
  EXPECT_EQ(c.DeathCount, 1);
  // The count of indexed persons must start from the corrected 3 as well, not from the -1 in the
  // file.
  EXPECT_EQ(t.prog.shell.IndexedPersonCount, 3);
}

TEST(DamagedCounts, AddingAPersonOnACountOfMinusOneLeavesPersonOneAlone) {
  TestProgram t;
  test::FamilyFixture f(t);
  f.Person("ADAMS", "ANN", 1900);
  f.Person("BAKER", "BEN", 1901, 0, 0, 1960);
  f.Save();
  // The count is damaged after the fixture has saved the family, and no OpenFamily follows. Adding
  // a person has to cope with the -1 by itself, without relying on a correction made at opening.
  t.prog.store.Counts.PersonCount = -1;
  WriteCounts(t.prog.store);
  const std::string persons = t.dir.Read("TEST.PER");
  const std::string deaths = t.dir.Read("TEST.DET");

  t.keys.Press(key::Esc);  // the new person, left blank
  t.keys.Press(key::Esc);  // back to the menu
  PersonEntryScreen(t.prog, RecordStart::Add());

  const std::string after = t.dir.Read("TEST.PER");
  // Two persons were saved, so the new one must be the third record of 93 bytes. The length is
  // asserted first because the checks below read inside that third record.
  ASSERT_EQ(after.size(), 3u * 93);
  EXPECT_EQ(after.substr(0, 2 * 93), persons);
  EXPECT_EQ(t.dir.Read("TEST.DET").substr(0, 74), deaths);
  // The Id is the first number of a person's record, so it is read at byte 186, right behind the
  // two older persons. It agrees with the count of 3 that the counts file holds afterwards.
  EXPECT_EQ(Int16At(after, 2 * 93), 3);  // the new person's Id
  EXPECT_EQ(Int16At(t.dir.Read("TEST.CNT"), 0), 3);
}

}  // namespace
}  // namespace kithly
