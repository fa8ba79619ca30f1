/*
 * Runs the family picker, the title and exit screens, the main menu and the whole program on
 * scripted keys, then checks the screen cells, the beeps, the printed bytes and the files in the
 * test folder. A test queues its keys first, because the code under test reads them in order as it
 * moves from one screen to the next. A run that leaves the program returns normally, while one
 * that stays in the menu or an option ends with KeysExhausted once the script is used up. Zero
 * pending keys at the end show that the expected number of screens asked for a key. Screen cells
 * are addressed from row 1 and column 1, but substr on a row's text counts from 0, so column 35 is
 * offset 34.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/family.h"
#include "app/shell.h"
#include "tests/support/printed_lines.h"
#include "store/store.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

using test::Int16At;
using test::TestProgram;
using test::PrintedLines;

// ---- the family list ------------------------------------------------------

std::string Name15(const std::string& name) { return Fit(name, 15); }

// The list file is bare 15-character names with no separator, so three names make 45 bytes.
// Writing replaces whatever list was there.
void WriteList(TestProgram& t, const std::vector<std::string>& names) {
  std::string bytes;
  for (const std::string& n : names) bytes += Name15(n);
  t.dir.Write("KITHLY.NAM", bytes);
}

// Cuts the file back into 15-character names with their padding kept, so results are compared with
// Names15 and not with the short names. A tail shorter than 15 bytes is left out.
std::vector<std::string> ReadList(TestProgram& t) {
  std::string bytes = t.dir.Read("KITHLY.NAM");
  std::vector<std::string> names;
  for (size_t off = 0; off + 15 <= bytes.size(); off += 15) names.push_back(bytes.substr(off, 15));
  return names;
}

std::vector<std::string> Names15(const std::vector<std::string>& names) {
  std::vector<std::string> r;
  for (const std::string& n : names) r.push_back(Name15(n));
  return r;
}

// The zero before single digits keeps numbers up to 99 at two digits, N01 to N99. Name number i
// stands at index i - 1, an offset the scrolling tests rely on.
std::vector<std::string> Numbered(int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back((i < 10 ? "N0" : "N") + std::to_string(i));
  return names;
}

// The 15 characters of a list row.
std::string ListRow(TestProgram& t, int row) { return t.Row(row).substr(34, 15); }

// One run of the picker: the list beforehand, the keys, the list afterwards and the resulting
// FamilyName. An empty before list means that no list file is written at all. The after list needs
// at least one name, since its first entry is also the expected title.
struct ChoiceCase {
  const char* what;
  std::vector<std::string> before;
  std::vector<KeyCode> keys;
  std::vector<std::string> after;
  std::string familyName;
};

class PickFamilyChoice : public ::testing::TestWithParam<ChoiceCase> {};

// The title is compared with the first name of the new list, padded to 15, and FamilyName with its
// own column, because the two differ once blanks are dropped or the name is cut to eight.
TEST_P(PickFamilyChoice, ChosenNameTradesPlacesWithTheFirst) {
  const ChoiceCase& c = GetParam();
  TestProgram t;
  if (!c.before.empty()) WriteList(t, c.before);
  for (KeyCode k : c.keys) t.keys.Press(k);
  EXPECT_TRUE(PickFamily(t.prog));
  EXPECT_EQ(ReadList(t), Names15(c.after));
  EXPECT_EQ(t.prog.store.FamilyName, c.familyName);
  EXPECT_EQ(t.prog.ui.FamilyTitle, Name15(c.after.front()));
  EXPECT_EQ(t.keys.Pending(), 0u);
}

// Turns each character of the text into one key and adds the closing keys, Enter unless told
// otherwise. Typed("D") gives D, Enter.
std::vector<KeyCode> Typed(const std::string& text, std::vector<KeyCode> then = {key::Enter}) {
  std::vector<KeyCode> keys(text.begin(), text.end());
  keys.insert(keys.end(), then.begin(), then.end());
  return keys;
}

// A listed name swaps with the first and the names between stay put: choosing C from A, B, C gives
// C, B, A, not C, A, B. A new name takes the first place and the old first name moves to the end,
// so D typed over A, B, C gives D, B, C, A. Lower-case input is stored in capitals.
INSTANTIATE_TEST_SUITE_P(
    Cases, PickFamilyChoice,
    ::testing::Values(
        ChoiceCase{"listed", {"A", "B", "C"}, {key::Down, key::Enter}, {"B", "A", "C"}, "B"},
        ChoiceCase{"new", {"A", "B", "C"}, Typed("D"), {"D", "B", "C", "A"}, "D"},
        ChoiceCase{"first", {"A", "B", "C"}, {key::Enter}, {"A", "B", "C"}, "A"},
        ChoiceCase{"last", {"A", "B", "C"}, {key::Down, key::Down, key::Enter}, {"C", "B", "A"}, "C"},
        ChoiceCase{"empty", {}, Typed("smith"), {"SMITH"}, "SMITH"},
        // Typing over a scrolled-to name replaces it whole.
        ChoiceCase{"typedOverScrolled", {"A", "B"}, {key::Down, 'Z', key::Enter}, {"Z", "B", "A"}, "Z"},
        ChoiceCase{"innerBlanks", {}, Typed("van dyke"), {"VAN DYKE"}, "VANDYKE"},
        ChoiceCase{"cutToEight", {}, Typed("SMITHSONIAN"), {"SMITHSONIAN"}, "SMITHSON"},
        ChoiceCase{"dosCharacters", {}, Typed("O'NEIL-2"), {"O'NEIL-2"}, "O'NEIL-2"}),
    [](const auto& info) { return std::string(info.param.what); });

// Compares the raw bytes, not the parsed names, so a stray byte at the end of the file would show
// as well.
TEST(PickFamily, FirstChoiceRewritesNothingElse) {
  TestProgram t;
  WriteList(t, {"A", "B", "C"});
  std::string before = t.dir.Read("KITHLY.NAM");
  t.keys.Press(key::Enter);
  PickFamily(t.prog);
  EXPECT_EQ(t.dir.Read("KITHLY.NAM"), before);
}

// The list and the title keep the inner blank, while the name used for files loses it: 8 typed
// characters plus 7 blanks of padding make the 15 of the title.
TEST(PickFamily, VanDykeKeepsTheTypedTitle) {
  TestProgram t;
  t.keys.Type("VAN DYKE");
  t.keys.Press(key::Enter);
  PickFamily(t.prog);
  EXPECT_EQ(t.prog.store.FamilyName, "VANDYKE");
  EXPECT_EQ(t.prog.ui.FamilyTitle, "VAN DYKE" + std::string(7, ' '));
}

// The typed D is dropped with the Esc, and the false result is how the caller learns that no
// family was chosen.
TEST(PickFamily, EscWritesNothing) {
  TestProgram t;
  WriteList(t, {"A", "B", "C"});
  std::string before = t.dir.Read("KITHLY.NAM");
  t.keys.Type("D");
  t.keys.Press(key::Esc);
  EXPECT_FALSE(PickFamily(t.prog));
  EXPECT_EQ(t.dir.Read("KITHLY.NAM"), before);
}

// A typed blank counts as a new name, so it goes first and A moves to the end. The picker still
// returns true, which means a caller has to look at FamilyName as well as the result before
// opening anything.
TEST(PickFamily, AllBlankNameIsWrittenAndGivesAnEmptyFamilyName) {
  TestProgram t;
  WriteList(t, {"A"});
  t.keys.Type(" ");
  t.keys.Press(key::Enter);
  EXPECT_TRUE(PickFamily(t.prog));
  EXPECT_EQ(t.prog.store.FamilyName, "");
  EXPECT_EQ(ReadList(t), Names15({"", "A"}));
}

// One beep for each of the four keys, and the Enter after them still takes A, so neither the edit
// row nor the scroll position has moved.
TEST(PickFamily, KeysWithoutMeaningBeepAndEditOn) {
  TestProgram t;
  WriteList(t, {"A", "B"});
  for (KeyCode k : {key::Tab, key::ShiftTab, key::PgUp, key::PgDn}) t.keys.Press(k);
  t.keys.Press(key::Enter);
  PickFamily(t.prog);
  EXPECT_EQ(t.screen.Beeps(), 4);
  EXPECT_EQ(t.prog.store.FamilyName, "A");
}

// ---- names that must not become file names --------------------------------

class UnsafeFamilyName : public ::testing::TestWithParam<const char*> {};

// The refused name never reaches the list, and typing GOOD replaces it whole instead of adding to
// it. Exactly one beep shows that the second Enter was accepted.
TEST_P(UnsafeFamilyName, IsRefusedWithABeepAndEditedAgain) {
  TestProgram t;
  WriteList(t, {"A"});
  t.keys.Type(GetParam());
  t.keys.Press(key::Enter);
  t.keys.Type("GOOD");
  t.keys.Press(key::Enter);
  PickFamily(t.prog);
  EXPECT_EQ(t.screen.Beeps(), 1);
  EXPECT_EQ(t.prog.store.FamilyName, "GOOD");
  EXPECT_EQ(ReadList(t), Names15({"GOOD", "A"}));
}

// Every entry holds at least one character that IsSafeFamilyName turns down, and fits in eight
// characters, so none owes its refusal to a part that would be cut off.
INSTANTIATE_TEST_SUITE_P(Names, UnsafeFamilyName,
                         ::testing::Values("A/B", "..", "SMITH.PER", "A\\B", "A*", "WHO?", "C:X", "A\"B", "<A>",
                                           "A,B", "A+B"));

// The list file can hold a name the user never typed here, so the check has to apply to the chosen
// name whatever its source. After the refusal the picker still scrolls, and Down brings up B.
TEST(PickFamily, UnsafeNameFromTheListIsRefusedToo) {
  TestProgram t;
  WriteList(t, {"../ETC", "B"});
  t.keys.Press(key::Enter);
  t.keys.Press(key::Down);
  t.keys.Press(key::Enter);
  PickFamily(t.prog);
  EXPECT_EQ(t.screen.Beeps(), 1);
  EXPECT_EQ(t.prog.store.FamilyName, "B");
}

// Blanks are dropped before the cut to eight. The fourth case shows the order: cutting first would
// keep " S M I T" and give SMIT, while dropping first gives SMITHSONS and then SMITHSON.
TEST(FamilyNameOf, DropsBlanksAndKeepsEightCharacters) {
  EXPECT_EQ(FamilyNameOf("VAN DYKE       "), "VANDYKE");
  EXPECT_EQ(FamilyNameOf("SMITHSONIAN    "), "SMITHSON");
  EXPECT_EQ(FamilyNameOf("SMITHSONS      "), "SMITHSON");
  EXPECT_EQ(FamilyNameOf(" S M I T H S O N S"), "SMITHSON");
  EXPECT_EQ(FamilyNameOf(std::string(15, ' ')), "");
}

// The dot is refused, so a name can bring neither an extension of its own nor a step to the parent
// folder. The empty name passes, so this check alone does not rule out a blank choice.
TEST(IsSafeFamilyName, TakesOnlyTheCharactersOfDosFileNames) {
  EXPECT_TRUE(IsSafeFamilyName("SMITH"));
  EXPECT_TRUE(IsSafeFamilyName("smith09"));
  EXPECT_TRUE(IsSafeFamilyName("_-$!#%&'"));
  EXPECT_TRUE(IsSafeFamilyName("()@^`{}~"));
  EXPECT_TRUE(IsSafeFamilyName(""));
  for (std::string bad : {"A.B", "A/B", "A\\B", "A,B", "A;B", "A=B", "[A]", "A\x01", "A\x7f", "M\x9a"}) {
    EXPECT_FALSE(IsSafeFamilyName(bad)) << bad;
  }
}

// ---- listing and scrolling ------------------------------------------------

// The picker after the keys, then Esc.
void PickAndLeave(TestProgram& t, std::vector<KeyCode> keys) {
  // Esc makes the picker return without choosing, so the tests can read the rows just as the last
  // key left them.
  for (KeyCode k : keys) t.keys.Press(k);
  t.keys.Press(key::Esc);
  PickFamily(t.prog);
}

// The top name stands only in the edit row, and the list starts with the one after it: row 8 shows
// index 1, N02, and row 19 index 12, N13. Names from N14 on are not visible until the list is
// scrolled.
TEST(PickFamily, ShowsTheTopNameToEditAndTwelveBelow) {
  TestProgram t;
  WriteList(t, Numbered(20));
  PickAndLeave(t, {});
  EXPECT_EQ(ListRow(t, 6), Name15("N01"));
  EXPECT_EQ(t.screen.CellAt(6, 35).fg, 15);
  EXPECT_EQ(t.screen.CellAt(6, 35).bg, 12 % 8);
  for (int row = 8; row <= 19; ++row) EXPECT_EQ(ListRow(t, row), Name15(Numbered(20)[row - 7])) << row;
  EXPECT_EQ(t.screen.CellAt(8, 35).fg, 14);
  EXPECT_EQ(t.screen.CellAt(8, 35).bg, 0);
  EXPECT_EQ(t.Row(6).substr(23, 7), "FAMILY:");
  EXPECT_EQ(t.screen.CharAt(5, 33), 203);
  EXPECT_EQ(t.screen.CharAt(7, 33), 206);
  EXPECT_EQ(t.screen.CharAt(7, 51), 185);
  EXPECT_EQ(t.Row(22).substr(14, 47), "ENTER, Direction keys or Type a new Family Name");
  EXPECT_EQ(t.Row(23).substr(2, 10), "ESC = Quit");
}

// Where each text of the picker screen stands, in which colours.
TEST(PickFamily, ScreenTextsAndJoinsInTheirColours) {
  TestProgram t;
  WriteList(t, {"A", "B"});
  PickAndLeave(t, {});
  struct Spot {
    int row, col, fg, bg;
  };
  // Several spots sit on either side of a colour change: ENTER fills columns 15 to 19 in colour
  // 15, and column 20 starts the rest of the legend in 14. Column 61 is the legend's last, 47
  // characters from column 15, and column 49 is the last of a 15-character list row.
  const Spot spots[] = {
      {5, 33, 5, 0},  {7, 33, 5, 0},  {7, 51, 5, 0},   // the three joins
      {6, 24, 2, 0},  {6, 30, 2, 0},                   // "FAMILY:"
      {22, 15, 15, 0}, {22, 19, 15, 0}, {22, 20, 14, 0}, {22, 61, 14, 0},  // ENTER, legend
      {23, 3, 15, 0}, {23, 5, 15, 0}, {23, 6, 14, 0},  // ESC = Quit
      {8, 35, 14, 0}, {9, 35, 14, 0}, {19, 49, 14, 0},  // listed name, blank rows
  };
  for (const Spot& s : spots) {
    Cell c = t.screen.CellAt(s.row, s.col);
    EXPECT_EQ(c.fg, s.fg) << s.row << "," << s.col;
    EXPECT_EQ(c.bg, s.bg) << s.row << "," << s.col;
  }
  EXPECT_EQ(ListRow(t, 8), Name15("B"));
}

// The top is counted from 1, so 8 means N08 and index 7.
struct ScrollCase {
  const char* what;
  int names;
  std::vector<KeyCode> keys;
  int top;  // name in the edit row
};

class PickFamilyScroll : public ::testing::TestWithParam<ScrollCase> {};

// Checks the edit row and all twelve rows below it, so a case also fails if old names are left
// standing under a shortened list.
TEST_P(PickFamilyScroll, ListsFromTheNewTop) {
  const ScrollCase& c = GetParam();
  TestProgram t;
  std::vector<std::string> names = Numbered(c.names);
  WriteList(t, names);
  PickAndLeave(t, c.keys);
  EXPECT_EQ(ListRow(t, 6), Name15(names[c.top - 1]));
  int k = c.top + 1;
  // k is the number of the name due in this row. With 20 names and top 9, row 18 holds N20 and row
  // 19 has k = 21, past the end, so it must be blank.
  for (int row = 8; row <= 19; ++row, ++k) {
    std::string expected = k <= c.names ? Name15(names[k - 1]) : std::string(15, ' ');
    EXPECT_EQ(ListRow(t, row), expected) << "row " << row;
  }
}

// Puts n presses of k after the keys given in before, so the last argument is what gets pressed
// first.
std::vector<KeyCode> Repeat(KeyCode k, int n, std::vector<KeyCode> before = {}) {
  before.insert(before.end(), n, k);
  return before;
}

// Ctrl-End picks the top that puts the last name in the last row: 20 names less the 12 rows below
// give top 8. Down can go on from there one name at a time until the last is on top, so 25 presses
// from 8 stop at 20. With 5 names the subtraction would go below 1, so the top is 1; the Down
// before it shows that Ctrl-End really moved the list back from 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, PickFamilyScroll,
    ::testing::Values(ScrollCase{"firstDown", 20, {key::Down}, 2},
                      ScrollCase{"ctrlEnd", 20, {key::CtrlEnd}, 8},
                      ScrollCase{"ctrlEndThenDown", 20, {key::CtrlEnd, key::Down}, 9},
                      ScrollCase{"downStopsAtLast", 20, Repeat(key::Down, 25, {key::CtrlEnd}), 20},
                      ScrollCase{"upStopsAtFirst", 20, {key::Down, key::Up, key::Up}, 1},
                      ScrollCase{"ctrlHome", 20, {key::CtrlEnd, key::CtrlHome}, 1},
                      ScrollCase{"ctrlEndFewNames", 5, {key::Down, key::CtrlEnd}, 1}),
    [](const auto& info) { return std::string(info.param.what); });

// The choice follows the name now in the edit row, not the one first shown. N08 and N01 trade
// places, so N01 ends up at index 7, where N08 was.
TEST(PickFamily, ChoosingAfterCtrlEndTakesTheNewTopName) {
  TestProgram t;
  WriteList(t, Numbered(20));
  t.keys.Press(key::CtrlEnd);
  t.keys.Press(key::Enter);
  PickFamily(t.prog);
  EXPECT_EQ(t.prog.store.FamilyName, "N08");
  std::vector<std::string> after = ReadList(t);
  EXPECT_EQ(after[0], Name15("N08"));
  EXPECT_EQ(after[7], Name15("N01"));
}

// With no names there is nothing to bring into the edit row, so the scroll keys must leave the
// typed text alone. Esc then leaves the list unwritten.
TEST(PickFamily, EmptyListShowsBlankRowsAndScrollKeepsTheTypedName) {
  TestProgram t;
  t.keys.Type("NEW");
  for (KeyCode k : {key::Down, key::Up, key::CtrlEnd, key::CtrlHome}) t.keys.Press(k);
  t.keys.Press(key::Esc);
  PickFamily(t.prog);
  EXPECT_EQ(ListRow(t, 6), Name15("NEW"));
  for (int row = 8; row <= 19; ++row) EXPECT_EQ(ListRow(t, row), std::string(15, ' ')) << row;
  EXPECT_EQ(t.dir.Read("KITHLY.NAM"), "");

  // A second program with its own folder takes the same typed name with Enter: the Down before it
  // neither clears the name nor adds a blank entry to the list.
  TestProgram u;
  u.keys.Type("NEW");
  u.keys.Press(key::Down);
  u.keys.Press(key::Enter);
  PickFamily(u.prog);
  EXPECT_EQ(ReadList(u), Names15({"NEW"}));
}

// ---- start-up, the main menu and the way out -------------------------------

const std::string kEndedLine = "KITHLY from Brackenhill Software has ended !!";

// Looks only at row 5 from column 20, which is enough to tell that the exit screen was the last
// one drawn.
bool ShowsExitScreen(TestProgram& t) { return t.Row(5).substr(19, kEndedLine.size()) == kEndedLine; }

// The files that opening a new family creates. The same table serves to check that they are all
// there after opening and all absent when the program ends before that.
const char* const kExtensions[] = {".SRT", ".CNT", ".PER", ".NOT", ".MAR", ".DIV", ".DET", ".IXP", ".IXC", ".FIG"};

// SMITH stands in the edit row when Esc is pressed, so the test would notice if the listed name
// were opened anyway.
TEST(RunProgram, EscAtTheFirstPickEndsThroughTheExitScreenWithoutFamilyFiles) {
  TestProgram t;
  WriteList(t, {"SMITH"});
  t.keys.Press(' ');       // title screen
  t.keys.Press(key::Esc);  // picker
  t.keys.Press(' ');       // exit screen
  RunProgram(t.prog);
  EXPECT_TRUE(ShowsExitScreen(t));
  EXPECT_EQ(t.keys.Pending(), 0u);
  for (const char* ext : kExtensions) EXPECT_FALSE(t.dir.Exists(std::string("SMITH") + ext)) << ext;
  EXPECT_FALSE(t.prog.store.files);
}

// The first blank answers the title screen and the second is typed as the name. The picker reports
// a choice here, so the program has to treat the empty FamilyName as a way out itself; no family
// files are left open.
TEST(RunProgram, AllBlankNameEndsThroughTheExitScreen) {
  TestProgram t;
  t.keys.Press(' ');
  t.keys.Press(' ');
  t.keys.Press(key::Enter);
  t.keys.Press(' ');
  RunProgram(t.prog);
  EXPECT_TRUE(ShowsExitScreen(t));
  EXPECT_EQ(t.keys.Pending(), 0u);
  EXPECT_FALSE(t.prog.store.files);
}

// A new settings record is 512 bytes: 12 blanks, then 500 zero bytes. The page length comes from
// that zeroed part, which is why PageLinesInUse is 0. The Esc after the name answers the main
// menu.
TEST(RunProgram, OpeningANewFamilyCreatesItsFilesAndSettingsRecord) {
  TestProgram t;
  t.keys.Press(' ');
  t.keys.Type("SMITH");
  t.keys.Press(key::Enter);
  t.keys.Press(key::Esc);
  t.keys.Press(' ');
  RunProgram(t.prog);
  for (const char* ext : kExtensions) EXPECT_TRUE(t.dir.Exists(std::string("SMITH") + ext)) << ext;
  std::string fig = t.dir.Read("SMITH.FIG");
  ASSERT_EQ(fig.size(), 512u);
  EXPECT_EQ(fig.substr(0, 12), std::string(12, ' '));
  EXPECT_EQ(fig.substr(12), std::string(500, '\0'));
  EXPECT_EQ(t.prog.shell.PageLinesInUse, 0);
  EXPECT_TRUE(ShowsExitScreen(t));
  EXPECT_EQ(t.keys.Pending(), 0u);
}

// Opening an existing family blanks the 12 header bytes of its settings but keeps the page length
// right behind them, at offset 12. The count of 7 is stored low byte first, so setting byte 0 of
// an all-zero file is enough.
TEST(RunProgram, OpeningReadsTheCountsAndPageLength) {
  TestProgram t;
  std::string cnt(32, '\0');
  cnt[0] = 7;  // PersonCount
  t.dir.Write("SMITH.CNT", cnt);
  std::string fig(512, '\0');
  fig.replace(0, 12, "OLD HEADER!!");
  fig[12] = 55;  // PageBreakLines
  t.dir.Write("SMITH.FIG", fig);
  WriteList(t, {"SMITH"});
  t.keys.Press(' ');
  t.keys.Press(key::Enter);
  EXPECT_THROW(RunProgram(t.prog), KeysExhausted);  // waiting in the main menu
  EXPECT_EQ(t.prog.shell.IndexedPersonCount, 7);
  EXPECT_EQ(t.prog.shell.PageLinesInUse, 55);
  EXPECT_EQ(t.dir.Read("SMITH.FIG").substr(0, 13), std::string(12, ' ') + char(55));
  EXPECT_EQ(t.Row(23).substr(2, 32), "Press option wanted - ESC = Quit");
  EXPECT_EQ(t.screen.CellAt(23, 3).fg, 0);
  EXPECT_EQ(t.screen.CellAt(23, 3).bg, 15 % 8);
  EXPECT_EQ(t.screen.Background(), 0);  // set back after the prompt
}

// Two keys are queued so that the one left over proves the screen takes a single key.
TEST(TitleScreen, ShowsTheTitleAndWaitsForOneKey) {
  TestProgram t;
  t.keys.Press('x');
  t.keys.Press('y');
  TitleScreen(t.prog);
  EXPECT_EQ(t.keys.Pending(), 1u);
  EXPECT_EQ(t.Row(4).substr(30, 18), "KITHLY - GENEALOGY");
  EXPECT_EQ(t.Row(5).substr(34, 11), "Version 3.0");
  EXPECT_EQ(t.Row(25).substr(29, 26), "Press any key to continue.");
  EXPECT_EQ(t.screen.CharAt(3, 19), 201);
  EXPECT_EQ(t.screen.CharAt(10, 28), 218);
  EXPECT_EQ(t.screen.CharAt(23, 59), 188);
}

// A row's text between columns first and last, without its surrounding
// blanks, and the column it starts at (0 when the row is blank there).
std::pair<std::string, int> TextBetween(TestProgram& t, int row, int first, int last) {
  // Columns count from 1 and offsets from 0, hence first - 1. For the title's first line, between
  // columns 20 and 61, the text starts at offset 11 of the part, so the result is column 20 + 11 =
  // 31.
  std::string part = t.Row(row).substr(first - 1, last - first + 1);
  size_t start = part.find_first_not_of(' ');
  if (start == std::string::npos) return {"", 0};
  size_t end = part.find_last_not_of(' ');
  return {part.substr(start, end - start + 1), first + static_cast<int>(start)};
}

TEST(TitleScreen, EveryLineIsCentredInWhite) {
  TestProgram t;
  t.keys.Press(' ');
  TitleScreen(t.prog);
  struct Box {
    int top, bottom, left, right;
  };
  // The rows inside each box that carry text.
  const Box boxes[] = {{4, 5, 20, 61}, {11, 14, 29, 51}, {20, 22, 22, 58}};
  // The left and right limits lie just inside the frames, since a frame character would otherwise
  // count as text. The centring rounds the half length down: 18 characters start at 40 - 9 = 31,
  // and 11 characters at 40 - 5 = 35.
  for (const Box& b : boxes) {
    for (int row = b.top; row <= b.bottom; ++row) {
      auto [text, col] = TextBetween(t, row, b.left, b.right);
      ASSERT_FALSE(text.empty()) << row;
      EXPECT_EQ(col, 40 - static_cast<int>(text.size()) / 2) << row << ": " << text;
      EXPECT_EQ(t.screen.CellAt(row, col).fg, 15) << row;
      EXPECT_EQ(t.screen.CellAt(row, col).bg, 0) << row;
    }
  }
  EXPECT_EQ(t.screen.CellAt(25, 30).fg, 15);
  EXPECT_EQ(t.screen.CellAt(25, 30).bg, 0);
  EXPECT_EQ(t.screen.CellAt(1, 1).fg, 5);   // double frames
  EXPECT_EQ(t.screen.CellAt(8, 62).fg, 5);
  EXPECT_EQ(t.screen.CellAt(15, 52).fg, 3);  // the single frame
  EXPECT_EQ(t.screen.CharAt(15, 52), 217);
}

// The plain lines are compared word for word.
TEST(ExitScreen, PlainAndContactLinesStandWhereTheyShould) {
  TestProgram t;
  t.keys.Press(' ');
  ExitScreen(t.prog);
  EXPECT_EQ(t.Row(10).substr(4, 70), "If you have ideas for future software, please inform us of those also.");
  EXPECT_EQ(t.Row(12).substr(4, 73), "Please write or call for listing of other Brackenhill software available.");
  EXPECT_EQ(t.screen.CellAt(10, 5).fg, 3);
  EXPECT_EQ(t.screen.CellAt(12, 77).fg, 3);
  const int contactCols[] = {35, 34, 31, 33};
  // For the contact lines only the starting column and the colour there are checked, so a change
  // of wording that moves a line's start needs a new column here.
  for (int i = 0; i < 4; ++i) {
    auto [text, col] = TextBetween(t, 18 + i, 2, 78);
    EXPECT_EQ(col, contactCols[i]) << 18 + i;
    EXPECT_EQ(t.screen.CellAt(18 + i, col).fg, 14) << 18 + i;
  }
  EXPECT_EQ(t.screen.CellAt(1, 1).fg, 5);
  EXPECT_EQ(t.screen.CellAt(5, 20).bg, 0);
}

// KITHLY stands out from the text around it: on row 5 it fills columns 20 to 25 in colour 14, and
// column 26 is back to 3. On row 8 the 47 characters before it put it at column 5 + 47 = 52, and
// on row 15 the 20 before it at 25 + 20 = 45.
TEST(ExitScreen, ShowsItsLinesInTheirColours) {
  TestProgram t;
  t.keys.Press(' ');
  ExitScreen(t.prog);
  EXPECT_TRUE(ShowsExitScreen(t));
  EXPECT_EQ(t.screen.CellAt(5, 20).fg, 14);
  EXPECT_EQ(t.screen.CellAt(5, 26).fg, 3);
  EXPECT_EQ(t.Row(8).substr(4, 71),
            "If you have any suggestions for improvement of KITHLY please inform us.");
  EXPECT_EQ(t.screen.CellAt(8, 52).fg, 14);
  EXPECT_EQ(t.Row(15).substr(24, 29), "Thank you for using KITHLY !!");
  EXPECT_EQ(t.screen.CellAt(15, 45).fg, 14);
  EXPECT_EQ(t.Row(25).substr(19, 26), "Press any key to continue.");
  EXPECT_EQ(t.screen.CellAt(25, 20).fg, 14);
  EXPECT_NE(t.screen.CharAt(18, 35), ' ');
  EXPECT_NE(t.screen.CharAt(21, 33), ' ');
}

// A keyboard that marks the screen's last cell each time it hands out a key,
// so a test can tell whether the screen was drawn again after that key.
class MarkingKeyboard : public ScriptedKeyboard {
 public:
  explicit MarkingKeyboard(Screen& screen) : screen_(screen) {}
  KeyCode WaitKey() override {
    // The key is fetched before the mark is written. When the script is used up this call throws,
    // so the mark is not put back after a redraw, and a '#' found at the end means the screen was
    // not drawn again since the last key.
    KeyCode k = ScriptedKeyboard::WaitKey();
    screen_.Write(25, 80, "#");
    return k;
  }

 private:
  // Held by reference, so the screen has to outlive the keyboard.
  Screen& screen_;
};

// A second Program on the screen, clock, files, printer and terminator of a TestProgram, but with
// the marking keyboard. Keys have to be queued on this struct's keys; those queued on t.keys would
// go to the other program and never be read here.
struct MarkedProgram {
  MarkedProgram() : keys(t.screen), prog(Platform{t.screen, keys, t.clock, t.files, t.printer, t.terminator}) {
    prog.store.FamilyName = "TEST";
    prog.ui.FamilyTitle = Name15("TEST");
    OpenFamily(prog);
  }
  // The order of these members matters: they are built as declared, and keys refers to t's screen
  // while prog refers to both.
  TestProgram t;
  MarkingKeyboard keys;
  Program prog;
};

// A fresh program for each key keeps the beep count at 1 and the mark from an earlier key out of
// the picture.
TEST(MainMenu, UnlistedKeysBeepWithoutRedrawing) {
  for (KeyCode k : std::initializer_list<KeyCode>{'C', 'D', 'J', 'O', 'R', 'T', 'U', 'V', 'W', 'Y', 'c', 'y', '1', ' ',
                                                  key::F2, key::Enter}) {
    MarkedProgram m;
    m.keys.Press(k);
    EXPECT_THROW(MainMenuLoop(m.prog), KeysExhausted);
    EXPECT_EQ(m.t.screen.Beeps(), 1) << k;
    EXPECT_EQ(m.t.screen.CharAt(25, 80), '#') << k;
  }
}

TEST(MainMenu, OptionsStoreTheirMenuModeInEitherCase) {
  struct Case {
    KeyCode key;
    int mode;
  };
  // The mode is the letter's place in the alphabet, so e is 5 and x is 24. S and '-' do their work
  // without setting a mode, so the 99 put there beforehand must still stand.
  const Case cases[] = {{'a', 1}, {'B', 2},  {'b', 2},  {'e', 5},  {'f', 6},  {'G', 7},  {'g', 7},
                        {'h', 8}, {'i', 9},  {'k', 11}, {'l', 12}, {'m', 13}, {'N', 14}, {'n', 14},
                        {'Q', 17}, {'q', 17}, {'X', 24}, {'x', 24}, {'S', 99}, {'s', 99}, {'-', 99}};
  for (const Case& c : cases) {
    TestProgram t;
    t.OpenFamily();
    t.prog.ui.MenuMode = 99;
    t.keys.Press(c.key);
    EXPECT_THROW(MainMenuLoop(t.prog), KeysExhausted) << char(c.key);
    EXPECT_EQ(t.prog.ui.MenuMode, c.mode) << char(c.key);
  }
}

// No key follows the 'e', so the count of 1 can only come from starting the option, before
// anything has been typed into the record.
TEST(MainMenu, AddPersonsStartsPersonEntryInAddMode) {
  TestProgram t;
  t.OpenFamily();
  t.prog.ui.EditValue = "7";
  t.keys.Press('e');
  EXPECT_THROW(MainMenuLoop(t.prog), KeysExhausted);
  EXPECT_EQ(t.prog.store.Counts.PersonCount, 1);  // appended at once in add mode
}

// The loop returns here instead of throwing, and the blank after Esc is the key the exit screen
// waits for.
TEST(MainMenu, EscClosesTheFamilyAndEndsThroughTheExitScreen) {
  TestProgram t;
  t.OpenFamily();
  t.keys.Press(key::Esc);
  t.keys.Press(' ');
  MainMenuLoop(t.prog);
  EXPECT_TRUE(ShowsExitScreen(t));
  EXPECT_FALSE(t.prog.store.files);
  EXPECT_EQ(Int16At(t.dir.Read("TEST.SRT"), 0), 1);  // children index rebuilt on closing
}

// The flag is checked to be 0 first, so the 1 read from OLD.SRT at the end proves that the change
// of family rebuilt the index. Esc in the picker does not lead back to OLD: its files are already
// closed, and the program goes on to the exit screen.
TEST(MainMenu, ChangeFamilyRebuildsTheOldChildrenIndexBeforeThePicker) {
  TestProgram t;
  t.OpenFamily("OLD");
  ASSERT_EQ(t.prog.store.Sort.ChildIndexCurrent, 0);
  t.keys.Press('a');
  t.keys.Press(key::Esc);  // the picker: leave the program
  t.keys.Press(' ');       // exit screen
  MainMenuLoop(t.prog);
  EXPECT_EQ(Int16At(t.dir.Read("OLD.SRT"), 0), 1);
  EXPECT_TRUE(ShowsExitScreen(t));
  EXPECT_EQ(t.keys.Pending(), 0u);
  EXPECT_FALSE(t.prog.store.files);
}

// The same loop carries on with the new family, so the prompt on row 23 and the thrown
// KeysExhausted both belong to its menu.
TEST(MainMenu, ChangeFamilyOpensTheNewFamily) {
  TestProgram t;
  t.OpenFamily("OLD");
  t.keys.Press('A');
  t.keys.Type("NEW");
  t.keys.Press(key::Enter);
  EXPECT_THROW(MainMenuLoop(t.prog), KeysExhausted);  // the new family's menu
  EXPECT_EQ(t.prog.store.FamilyName, "NEW");
  EXPECT_TRUE(t.dir.Exists("NEW.PER"));
  EXPECT_EQ(t.Row(23).substr(2, 32), "Press option wanted - ESC = Quit");
}

// The person and the count are both written to the files before the key, so there is one record to
// index. The values at offsets 0 and 4 of TEST.SRT mark the two indexes, and one person gives an
// IXP file of 38 bytes.
TEST(MainMenu, CreateTwoFilesMarksBothIndexesCurrentAndBeepsOnce) {
  for (KeyCode k : std::initializer_list<KeyCode>{'S', 's'}) {
    MarkedProgram m;
    PersonRecord p;
    p.Id = 1;
    p.Surname = Fit("DOE", 15);
    WritePerson(m.prog.store, p);
    m.prog.store.Counts.PersonCount = 1;
    WriteCounts(m.prog.store);
    m.keys.Press(k);
    EXPECT_THROW(MainMenuLoop(m.prog), KeysExhausted);
    std::string srt = m.t.dir.Read("TEST.SRT");
    EXPECT_EQ(Int16At(srt, 0), 1);
    EXPECT_EQ(Int16At(srt, 4), 1);
    EXPECT_EQ(m.t.dir.Read("TEST.IXP").size(), 38u);
    EXPECT_EQ(m.t.screen.Beeps(), 1);
    EXPECT_NE(m.t.screen.CharAt(25, 80), '#');  // back in a redrawn menu
  }
}

// ---- the memory report ------------------------------------------------------

bool IsPlainNumberAfter(const std::string& line, const std::string& label) {
  // After the label there must be a blank, digits and a closing blank. For " 42 " the first
  // non-digit from offset 1 is at 3, the last position, so it passes; " 4 2 " stops at 2 and
  // fails. The minimum of three characters matters because two blanks alone would otherwise pass
  // without a digit.
  if (line.compare(0, label.size(), label) != 0) return false;
  std::string number = line.substr(label.size());
  if (number.size() < 3 || number.front() != ' ' || number.back() != ' ') return false;
  return number.find_first_not_of("0123456789", 1) == number.size() - 1;
}

// No beep tells this key from an unlisted one, and the surviving mark shows that the menu was not
// drawn again. The figures are checked for their form and not their value. The size check comes
// first because the lines after it index up to lines[3].
TEST(MemoryReport, PrintsThreeFiguresThenTheSystemListingWithoutRedrawing) {
  MarkedProgram m;
  m.keys.Press('-');
  EXPECT_THROW(MainMenuLoop(m.prog), KeysExhausted);
  EXPECT_EQ(m.t.screen.Beeps(), 0);
  EXPECT_EQ(m.t.screen.CharAt(25, 80), '#');

  std::vector<std::string> lines = PrintedLines(m.t.printer.Bytes());
  ASSERT_GT(lines.size(), 3u);
  EXPECT_TRUE(IsPlainNumberAfter(lines[0], " FREE String Space ")) << lines[0];
  EXPECT_TRUE(IsPlainNumberAfter(lines[1], " FREE FAR ARRAYS   ")) << lines[1];
  EXPECT_TRUE(IsPlainNumberAfter(lines[2], " FREE Stack Space  ")) << lines[2];
  EXPECT_EQ(lines[3].substr(0, 9), "MemTotal:");
  for (size_t i = 3; i < lines.size(); ++i) EXPECT_NE(lines[i].find(':'), std::string::npos) << lines[i];
}

}  // namespace
}  // namespace kithly
