/*
 * Checks the one-line field editor and the two line prompts built for free text and numbers. Keys
 * are queued first, then EditFieldAt runs until a key ends the field, leaving the text in
 * EditValue and the ending key in NavCode. A picture as the last argument selects the numeric
 * field, which follows other rules for the cursor, the entry value and the ignored keys.
 * InsertMode and the colours are kept in the ui object, so they act across calls on the same
 * fixture.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "tests/ui/ui_fixture.h"
#include "ui/field_editor.h"

namespace kithly {
namespace {

using test::UiFixture;

// The text must not be longer than width, as the unsigned subtraction would wrap round.
std::string Pad(const std::string& s, size_t width) { return s + std::string(width - s.size(), ' '); }

struct TextCase {
  const char* name;
  std::string value;
  std::string kind;
  // 0 inserts and 1 overtypes.
  int insertMode;
  std::vector<KeyCode> keys;  // an Enter is added after them
  std::string expected;
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class TextFieldEdits : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextFieldEdits, GiveTheExpectedValue) {
  const TextCase& c = GetParam();
  UiFixture f;
  f.ui.InsertMode = c.insertMode;
  for (KeyCode k : c.keys) f.keys.Press(k);
  // The closing Enter accounts for the D0 expected below. With no key left pending, it was this
  // Enter that ended the field and not one of the case's own keys.
  f.keys.Press(key::Enter);
  EditFieldAt(f.ui, 5, 10, c.value, c.kind);
  EXPECT_EQ(f.ui.EditValue, c.expected);
  EXPECT_EQ(NavCodeName(f.ui.NavCode), "D0");
  EXPECT_EQ(f.keys.Pending(), 0u);
}

const KeyCode R = key::Right, L = key::Left, Bs = key::Backspace;

// The field keeps its width. A character typed at the start empties it first, so 'J' on SMITH
// leaves J and blanks. Elsewhere an insert pushes the rest right: ABCDE with Right and X becomes
// AXBCD and loses the E. On the last position the cursor stays put, so X, Y and Z on ABC overwrite
// one another and give ABZ. Ctrl-U brings back the entry value and the start position, so the next
// character empties the field again.
INSTANTIATE_TEST_SUITE_P(
    FieldEditor, TextFieldEdits,
    ::testing::Values(
        TextCase{"TypingAtStartReplacesValue", Pad("SMITH", 15), "", 0, {'J'}, Pad("J", 15)},
        TextCase{"InsertPushesRightAndLosesLast", Pad("SMITH", 15), "", 0, {R, R, 'X'}, Pad("SMXITH", 15)},
        TextCase{"OvertypeReplaces", Pad("SMITH", 15), "", 1, {R, R, 'X'}, Pad("SMXTH", 15)},
        TextCase{"OvertypeAtStartAlsoEmptiesField", Pad("SMITH", 15), "", 1, {'J', 'O'}, Pad("JO", 15)},
        TextCase{"BackToStartEmptiesAgain", "SMITH", "", 0, {R, R, 'X', key::Home, 'Y'}, "Y    "},
        TextCase{"InsertInFullFieldLosesLastCharacter", "ABCDE", "", 0, {R, 'X'}, "AXBCD"},
        TextCase{"EndStopsAfterLastNonBlank", "AB   ", "", 0, {key::End, 'X'}, "ABX  "},
        TextCase{"EndOnBlanksStaysAtStart", "     ", "", 0, {key::End, 'X'}, "X    "},
        TextCase{"EndOnFullFieldIsOnLastCharacter", "ABCDE", "", 0, {key::End, 'X'}, "ABCDX"},
        TextCase{"LastPositionKeepsBeingOverwritten", "ABC", "", 0, {R, R, R, 'X', 'Y', 'Z'}, "ABZ"},
        TextCase{"BackspaceAtStartChangesNothing", "SMITH", "", 0, {Bs}, "SMITH"},
        TextCase{"BackspaceDeletesLeftOfCursor", "SMITH", "", 0, {R, R, Bs}, "SITH "},
        TextCase{"LeftStopsAtStart", "SMITH", "", 0, {L, L, R, 'X'}, "SXMIT"},
        TextCase{"HomeReturnsToStart", "SMITH", "", 0, {R, R, key::Home, 'J'}, "J    "},
        TextCase{"CtrlURestoresEntryValue", "SMITH", "", 0, {'J', 'O', key::CtrlU}, "SMITH"},
        TextCase{"CtrlUPutsCursorAtStart", "SMITH", "", 0, {R, R, key::CtrlU, 'X'}, "X    "},
        TextCase{"KindUUpperCasesTypedOnly", "smith", "U", 0, {R, 'x'}, "sXmit"},
        TextCase{"KindLLowerCases", "     ", "L", 0, {'A', 'b'}, "ab   "},
        TextCase{"OtherKindsKeepCase", "     ", "N", 0, {'a', 'B'}, "aB   "},
        TextCase{"AccentedLetterUpperCased", "   ", "U", 0, {130, 164, 225}, "\x90\xa5\xe1"},
        TextCase{"AccentedLetterLowerCased", "   ", "L", 0, {153, 142}, "\x94\x84 "},
        TextCase{"UnknownKeysIgnored", "AB", "", 0, {123, 127, 200, 0, key::F1}, "AB"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FieldEditor, CursorFollowsTheEdit) {
  UiFixture f;
  f.keys.Press(key::Right);
  f.keys.Press(key::Right);
  f.keys.Press(key::Right);  // stays on the last character of a 3-wide field
  f.keys.Type("X");
  f.keys.Press(key::Enter);
  EditFieldAt(f.ui, 5, 10, "ABC", "");
  // One column is noted for each key read. The two steps to the right lead from 10 to 12, the
  // third is stopped there, and the X typed on the last character does not move the cursor either.
  EXPECT_EQ(f.keys.cursorCols, (std::vector<int>{10, 11, 12, 12, 12}));
  // On leaving, the cursor is put at the field's start and hidden.
  EXPECT_FALSE(f.screen.CursorVisible());
  EXPECT_EQ(f.screen.CursorRow(), 5);
  EXPECT_EQ(f.screen.CursorCol(), 10);
}

TEST(FieldEditor, DrawsInEditColoursAndLeavesExitColours) {
  UiFixture f;
  // Neither pair matches plain defaults by chance, so the colours checked below come from these
  // settings.
  f.ui.EditColours = {15, 12};
  f.ui.ExitColours = {2, 0};
  f.keys.Type("J");
  f.keys.Press(key::Enter);
  EditFieldAt(f.ui, 5, 10, "SMITH", "");
  EXPECT_EQ(f.Text(5, 10, 5), "J    ");
  for (int c = 10; c < 15; ++c) {
    EXPECT_EQ(f.screen.CellAt(5, c).fg, 15);
    EXPECT_EQ(f.screen.CellAt(5, c).bg, 4);  // 12 shown modulo 8
  }
  // The cell after the field must keep its black background, which shows that the drawing stops at
  // the field's width.
  EXPECT_EQ(f.screen.CellAt(5, 15).ch, ' ');
  EXPECT_EQ(f.screen.CellAt(5, 15).bg, 0);
  // The exit colours are left as the screen's current colours, so what the caller writes next
  // appears in them.
  EXPECT_EQ(f.screen.Foreground(), 2);
  EXPECT_EQ(f.screen.Background(), 0);
}

// A field one character wide takes the typed character as its end, without Enter. NavCode is then
// empty, unless a cursor key came first: the Right in the second part has nowhere to go, yet its
// D4 is still there afterwards.
TEST(FieldEditor, OneCharacterFieldEndsOnTypedCharacter) {
  UiFixture f;
  f.keys.Type("m");
  EditFieldAt(f.ui, 5, 10, " ", "U");
  EXPECT_EQ(f.ui.EditValue, "M");
  EXPECT_EQ(NavCodeName(f.ui.NavCode), "");

  f.keys.Press(key::Right);
  f.keys.Type("m");
  EditFieldAt(f.ui, 5, 10, "F", "U");
  EXPECT_EQ(f.ui.EditValue, "M");
  EXPECT_EQ(NavCodeName(f.ui.NavCode), "D4");
  // The field was emptied for the typed character and is not redrawn: the
  // caller shows the final value where it wants it.
  EXPECT_EQ(f.Text(5, 10, 1), " ");
  EXPECT_FALSE(f.screen.CursorVisible());
}

TEST(FieldEditor, CursorKeysRecordTheirCodeUntilAnEndKey) {
  const std::vector<std::pair<KeyCode, std::string>> moves{
      {key::Right, "D4"}, {key::Left, "D5"}, {key::Home, "D6"}, {key::End, "D7"}};
  for (const auto& [k, code] : moves) {
    UiFixture f;
    // A stale code would pass for a cursor key's code if the editor did not clear it on entry.
    f.ui.NavCode = NavCode::Enter;  // cleared when the call starts
    f.keys.Press(k);
    // The typed character ends the one-character field and leaves the code of the cursor key
    // standing.
    f.keys.Type("q");
    EditFieldAt(f.ui, 5, 10, "A", "");
    EXPECT_EQ(NavCodeName(f.ui.NavCode), code);
  }
}

struct EndKeyCase {
  KeyCode key;
  std::string text;     // NavCode in a text field
  // An empty string marks a key that the numeric field ignores, in which case the test's extra Esc
  // ends the field.
  std::string numeric;  // NavCode in a numeric field ("" = ignored there)
};

TEST(FieldEditor, EndKeysGiveTheirNavCodes) {
  const std::vector<EndKeyCase> cases{
      {key::Enter, "D0", "D0"},       {key::Tab, "D1", "D1"},         {key::Down, "D2", "D2"},
      {key::Up, "D3", "D3"},          {key::ShiftTab, "D8", "D8"},    {key::CtrlO, "D8", ""},
      {key::CtrlEnd, "D9", "D9"},     {key::CtrlHome, "D10", "D10"}, {key::PgUp, "D11", ""},
      {key::PgDn, "D12", ""},         {key::Esc, "D00", "D00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    UiFixture f;
    f.keys.Press(c.key);
    EditFieldAt(f.ui, 5, 10, "AB", "");
    EXPECT_EQ(NavCodeName(f.ui.NavCode), c.text);
    EXPECT_EQ(f.ui.EditValue, "AB");

    f.keys.Press(c.key);
    // The Esc keeps the script from running dry on ignored keys. PgUp is skipped, so Esc is read,
    // giving D00 with 0 keys pending. Tab ends the field itself, giving D1 with the Esc still
    // pending.
    f.keys.Press(key::Esc);  // ends the numeric field when the key did not
    EditFieldAt(f.ui, 5, 10, "12", "", "######");
    EXPECT_EQ(NavCodeName(f.ui.NavCode), c.numeric.empty() ? "D00" : c.numeric);
    EXPECT_EQ(f.keys.Pending(), c.numeric.empty() ? 0u : 1u);
  }
}

// Ins flips InsertMode in the ui object, and the field's end does not reset it. The second field
// therefore overtypes, SMITH becoming SMXTH rather than SMXIT, until Ins is pressed again. The
// cursor shape follows the mode: block for 1, underline for 0.
TEST(FieldEditor, InsertModeIsCarriedToTheNextField) {
  UiFixture f;
  f.keys.Press(key::Ins);
  f.keys.Press(key::Enter);
  EditFieldAt(f.ui, 5, 10, "SMITH", "");
  EXPECT_EQ(f.ui.InsertMode, 1);
  EXPECT_EQ(f.screen.Shape(), CursorShape::Block);

  f.keys.Press(key::Right);
  f.keys.Press(key::Right);
  f.keys.Type("X");
  f.keys.Press(key::Enter);
  EditFieldAt(f.ui, 6, 10, "SMITH", "");
  EXPECT_EQ(f.ui.EditValue, "SMXTH");

  f.keys.Press(key::Ins);
  f.keys.Press(key::Enter);
  EditFieldAt(f.ui, 6, 10, "SMITH", "");
  EXPECT_EQ(f.ui.InsertMode, 0);
  EXPECT_EQ(f.screen.Shape(), CursorShape::Underline);
}

TEST(FieldEditor, NumericFieldShowsPictureAndReturnsOnlyTyped) {
  UiFixture f;
  f.keys.Press(key::Enter);
  EditFieldAt(f.ui, 5, 10, "12", "", "######");
  EXPECT_EQ(f.Text(5, 10, 6), "    12");
  // The entry value is shown but not returned. A caller has to read an empty EditValue as "nothing
  // typed" and keep its old number itself.
  EXPECT_EQ(f.ui.EditValue, "");
  EXPECT_EQ(NavCodeName(f.ui.NavCode), "D0");
  // The picture lasts for one call, so the next field is not taken for a numeric one.
  EXPECT_EQ(f.ui.FieldPicture, "");
  EXPECT_EQ(f.keys.cursorCols, std::vector<int>{-1});  // no cursor in a numeric field

  f.keys.Type("3");
  f.keys.Press(key::Enter);
  EditFieldAt(f.ui, 5, 10, "12", "", "######");
  // The first digit starts a new number instead of being added to the 12 on view.
  EXPECT_EQ(f.Text(5, 10, 6), "     3");
  EXPECT_EQ(f.ui.EditValue, "3");
  // Background 15 shows as 7, being reduced modulo 8 in the cell.
  EXPECT_EQ(f.screen.CellAt(5, 15).bg, 7);  // edit colours 0 on 15
}

TEST(FieldEditor, NumericFieldLeavesExitColoursAndHiddenCursorAtItsStart) {
  UiFixture f;
  f.ui.EditColours = {15, 12};
  f.ui.ExitColours = {2, 0};
  // The cursor is switched on first; otherwise the check that it ends up hidden would prove
  // nothing.
  f.screen.ShowCursor(1, 1);
  f.keys.Type("45");
  f.keys.Press(key::Tab);
  EditFieldAt(f.ui, 7, 20, "12", "", "######");
  EXPECT_EQ(f.ui.EditValue, "45");
  EXPECT_EQ(NavCodeName(f.ui.NavCode), "D1");
  EXPECT_EQ(f.Text(7, 20, 6), "    45");
  EXPECT_EQ(f.screen.CellAt(7, 25).fg, 15);
  EXPECT_EQ(f.screen.CellAt(7, 25).bg, 4);
  // Three keys are read, 4, 5 and Tab, and -1 stands for a hidden cursor at each of them.
  EXPECT_EQ(f.keys.cursorCols, (std::vector<int>{-1, -1, -1}));
  EXPECT_FALSE(f.screen.CursorVisible());
  EXPECT_EQ(f.screen.CursorRow(), 7);
  EXPECT_EQ(f.screen.CursorCol(), 20);
  EXPECT_EQ(f.screen.Foreground(), 2);
  EXPECT_EQ(f.screen.Background(), 0);
}

// An entry value wider than the picture is shown whole; the first typed
// character blanks only the picture's width before the picture is written.
TEST(FieldEditor, NumericFieldBlanksThePictureWidthBeforeTheFirstCharacter) {
  UiFixture f;
  f.keys.Type("5");
  f.keys.Press(key::Enter);
  EditFieldAt(f.ui, 5, 10, "1234567", "", "###");
  // The entry value fills columns 10 to 16 and the picture covers 10 to 12. Typing 5 puts "  5" in
  // those three cells, and 4567 stays in columns 13 to 16.
  EXPECT_EQ(f.Text(5, 10, 9), "  534567 ");
  EXPECT_EQ(f.ui.EditValue, "5");
}

struct NumericCase {
  const char* name;
  std::string value;
  std::vector<KeyCode> keys;
  std::string expected;
  // Kept apart from the expected value because the two can differ: 1.5 is returned as typed but
  // shown rounded as 2.
  std::string shown;  // the field's 6 cells afterwards
};
void PrintTo(const NumericCase& c, std::ostream* os) { *os << c.name; }

class NumericFieldEdits : public ::testing::TestWithParam<NumericCase> {};

TEST_P(NumericFieldEdits, GiveTheExpectedValue) {
  const NumericCase& c = GetParam();
  UiFixture f;
  for (KeyCode k : c.keys) f.keys.Press(k);
  f.keys.Press(key::Enter);
  EditFieldAt(f.ui, 5, 10, c.value, "", "######");
  EXPECT_EQ(f.ui.EditValue, c.expected);
  EXPECT_EQ(f.Text(5, 10, 6), c.shown);
}

// Typing is held to the six places of the picture, so the seventh digit is lost. Ctrl-U brings the
// entry value back as if it had been typed: 9, Ctrl-U and 7 on "12" give 127, where a text field
// would start afresh. Backspace with nothing typed leaves an empty value, shown as 0.
INSTANTIATE_TEST_SUITE_P(
    FieldEditor, NumericFieldEdits,
    ::testing::Values(
        NumericCase{"SeventhDigitDropped", "", {'1', '2', '3', '4', '5', '6', '7'}, "123456", "123456"},
        NumericCase{"BackspaceRemovesLastTyped", "12", {'4', '5', Bs}, "4", "     4"},
        NumericCase{"BackspaceOnEmptyStaysEmpty", "12", {Bs}, "", "     0"},
        NumericCase{"CtrlUThenDigitsAppend", "12", {'9', key::CtrlU, '7'}, "127", "   127"},
        NumericCase{"SignAndPointAccepted", "", {'-', '4'}, "-4", "    -4"},
        NumericCase{"FractionRoundedForDisplay", "", {'1', '.', '5'}, "1.5", "     2"},
        NumericCase{"LettersAndCursorKeysIgnored", "", {'a', R, key::Ins, key::Home, '8'}, "8", "     8"}),
    [](const auto& info) { return std::string(info.param.name); });

// Backspace takes away the x and Left is ignored, so y, e and s remain. The prompt adds "? " after
// its 12 characters, which puts the echo 14 columns on, at column 39.
TEST(LinePrompt, EchoesTheLineAndMovesToTheNextRow) {
  UiFixture f;
  f.keys.Type("yx");
  f.keys.Press(key::Backspace);
  f.keys.Press(key::Left);  // not part of a line
  f.keys.Type("es");
  f.keys.Press(key::Enter);
  const std::string line = LinePrompt(f.ui, 23, 25, "Go on (Y/N) ");
  EXPECT_EQ(line, "yes");
  EXPECT_EQ(f.Text(23, 25, 20), "Go on (Y/N) ? yes   ");
  EXPECT_EQ(f.screen.CursorRow(), 24);
  EXPECT_EQ(f.screen.CursorCol(), 1);
  // The cursor stood after the echo while the line was typed.
  EXPECT_EQ(f.keys.cursorCols.front(), 25 + 14);
}

// The first digit comes in as an argument and not from the keyboard, for a caller that has already
// read that key to recognise a number. With just Enter after it, the digit alone is the line.
TEST(LinePrompt, NumberLineStartsWithTheFirstDigit) {
  UiFixture f;
  f.keys.Type("23");
  f.keys.Press(key::Enter);
  EXPECT_EQ(ReadNumberLine(f.ui, 22, 30, "1"), "123");
  EXPECT_EQ(f.Text(22, 29, 5), " 123 ");

  f.keys.Press(key::Enter);
  EXPECT_EQ(ReadNumberLine(f.ui, 22, 30, "7"), "7");
}

}  // namespace
}  // namespace kithly
