/*
 * Checks how a typed key becomes a command at the prompt, and how a typed number becomes a record.
 * Key tables are scanned by ActionOf, ReadCommand uses such a table to turn scripted keys into a
 * CommandChoice, and RecordAsked and RecordToEdit check a number against the record count. The
 * keys have to be queued before the call, because the prompt reads them from the fixture's
 * keyboard. The last test covers the text made from person and death records, with blanks standing
 * for missing date parts.
 */
#include "ui/command_prompt.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/ui/ui_fixture.h"
#include "ui/numbers.h"
#include "ui/person_text.h"

namespace kithly {
namespace {

using test::UiFixture;

enum class Act { Leave, Digit, Letter, Father };

// The order of lines matters: 'F' also belongs to AnyLetter, so with the two lines swapped it
// would give Letter instead of Father.
constexpr KeyBinding<Act> kTable[] = {
    {key::Esc, Act::Leave},
    {'F', Act::Father},  // before the class of all letters: it wins
    {key::AnyLetter, Act::Letter},
    {key::AnyDigit, Act::Digit},
};

TEST(KeyTable, FirstMatchingLineWinsAndLettersMatchInEitherCase) {
  const struct {
    KeyCode key;
    // Empty when no line of the table matches the key.
    std::optional<Act> action;
  } cases[] = {
      {key::Esc, Act::Leave}, {'F', Act::Father},    {'f', Act::Father},   {'q', Act::Letter},
      {'Z', Act::Letter},     {'0', Act::Digit},     {'9', Act::Digit},    {'+', std::nullopt},
      {key::F2, std::nullopt}, {key::Home, std::nullopt}, {'[', std::nullopt}, {'@', std::nullopt},
      // Ctrl-F and the scan code of F2 are not letters.
      {6, std::nullopt},      {Extended('F'), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ActionOf(kTable, c.key), c.action) << c.key;
}

// Both arrays bind 'A', and the line of the first array hides the one of the second, so 'a' gives
// 1 and not 2. 'B' is bound in the second array alone and is still found.
TEST(KeyTable, JoinedTablesKeepTheirOrder) {
  constexpr auto joined = JoinKeys(std::array<KeyBinding<int>, 1>{{{'A', 1}}},
                                   std::array<KeyBinding<int>, 2>{{{'A', 2}, {'B', 3}}});
  EXPECT_EQ(ActionOf(joined, 'a'), 1);
  EXPECT_EQ(ActionOf(joined, 'B'), 3);
}

// The prompt of a screen that allows every command that names a record.
constexpr CommandKeys kAllKeys[] = {
    {key::Esc, Command::Leave},       {'A', Command::Add},          {key::AnyDigit, Command::Number},
    {'+', Command::NextRecord},       {'-', Command::PreviousRecord}, {'F', Command::Father},
    {'M', Command::Mother},           {key::Home, Command::Home},     {key::F2, Command::DisplayData},
};

struct PromptCase {
  const char* name;
  std::vector<KeyCode> keys;
  Command command;
  // Zero doubles as "no record", which works because the records named in the cases start at 1.
  long record;  // the record the command names; 0 for those that name none
  int beeps;
};

TEST(CommandPrompt, EachCommandNamesWhatComesNext) {
  const PromptCase cases[] = {
      {"Esc leaves", {key::Esc}, Command::Leave, 0, 0},
      {"A asks for a new record", {'a'}, Command::Add, 0, 0},
      {"a typed number", {'4', '2', key::Enter}, Command::Number, 42, 0},
      {"a typed number is rounded", {'4', '.', '5', key::Enter}, Command::Number, 5, 0},
      {"+ the record after", {'+'}, Command::NextRecord, 8, 0},
      {"- the record before", {'-'}, Command::PreviousRecord, 6, 0},
      {"f the father", {'f'}, Command::Father, 3, 0},
      {"M without a mother beeps and waits", {'M', 'm', key::Esc}, Command::Leave, 0, 2},
      {"HOME the home person", {key::Home}, Command::Home, 5, 0},
      {"unbound keys beep", {'Q', key::Ins, key::Esc}, Command::Leave, 0, 2},
      {"other commands come back as they are", {key::F2}, Command::DisplayData, 0, 0},
  };
  for (const PromptCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture for each case keeps beeps and unread keys of one case out of the counts of the
    // next.
    UiFixture f;
    f.ui.EditValue = "before";
    f.ui.HomePerson = 5;
    for (KeyCode k : c.keys) f.keys.Press(k);
    // The expected records follow from these values: '+' gives 7 + 1 = 8, '-' gives 7 - 1 = 6, and
    // 'f' gives 3. Mother 0 means there is none, so 'M' and 'm' beep once each and the prompt
    // waits on until Esc.
    const CommandChoice choice = ReadCommand(f.ui, kAllKeys, {.record = 7, .father = 3, .mother = 0});
    EXPECT_EQ(choice.command, c.command);
    EXPECT_EQ(choice.record, c.record);
    // Start() carries the add request on to the next screen, and it must be set for Add alone, not
    // for other choices whose record is 0.
    EXPECT_EQ(choice.Start().add, c.command == Command::Add);
    // The field editor's text is the field editor's alone.
    EXPECT_EQ(f.ui.EditValue, "before");
    EXPECT_EQ(f.screen.Beeps(), c.beeps);
    // Nothing may stay queued: the Enter that ends a typed number belongs to the prompt and must
    // not reach the next screen.
    EXPECT_EQ(f.keys.Pending(), 0u);
  }
}

TEST(CommandPrompt, TypedNumberIsEchoedWhereTheScreenSays) {
  UiFixture f;
  f.keys.Type("12\r");
  ReadCommand(f.ui, kAllKeys, {.numberRow = 23, .numberCol = 26});
  // The number starts in column 26 as asked, so reading from column 25 shows the blank before it
  // and the one after it.
  EXPECT_EQ(f.Text(23, 25, 4), " 12 ");
}

TEST(CommandPrompt, JumpCommandsNameTheirScreens) {
  EXPECT_EQ(JumpTarget(Command::JumpK), 'K');
  EXPECT_EQ(JumpTarget(Command::JumpN), 'N');
  // Zero marks a command that is no jump.
  EXPECT_EQ(JumpTarget(Command::Father), 0);
}

struct AskedCase {
  std::string typed;
  int count;
  std::optional<int> shown;  // for a screen that shows
  std::optional<int> edited;  // for a screen that edits
  std::string message;        // on row 10 from column 15, for the editing screen
};

// A number below 1 becomes record 1, and one past the end is refused. The two functions part ways
// on an empty file: with "0" of 0 the showing screen still gets 1, while the editing screen gets
// nothing and a message.
TEST(RecordAsked, NumbersBelowOneBeyondTheEndAndInAnEmptyFile) {
  const AskedCase cases[] = {
      {"3", 5, 3, 3, ""},
      {"5", 5, 5, 5, ""},
      {"6", 5, std::nullopt, std::nullopt, "Invalid Record of  6 "},
      {"0", 5, 1, 1, ""},
      {"-4", 5, 1, 1, ""},
      {"0", 0, 1, std::nullopt, "Invalid Record of  0 "},
      {"-2", 0, 1, std::nullopt, "Invalid Record of -2 "},
  };
  for (const AskedCase& c : cases) {
    SCOPED_TRACE(c.typed + " of " + std::to_string(c.count));
    // Two screens, so that the row checked below holds what RecordToEdit wrote and nothing from
    // RecordAsked.
    UiFixture shown, edited;
    EXPECT_EQ(RecordAsked(shown.ui, RoundedLeadingNumber(c.typed), c.count), c.shown);
    EXPECT_EQ(RecordToEdit(edited.ui, RoundedLeadingNumber(c.typed), c.count), c.edited);
    const std::string row = edited.screen.RowText(10);
    if (c.message.empty()) {
      EXPECT_EQ(row.find_first_not_of(' '), std::string::npos);
    } else {
      // The row's text counts from 0 and screen columns from 1, so offset 14 is column 15. In the
      // message a minus sign takes the place of the blank before a positive number: " 6 " but "-2
      // ".
      EXPECT_EQ(row.substr(14, c.message.size()), c.message);
      EXPECT_TRUE(edited.screen.CellAt(10, 15).blink);
    }
  }
}

TEST(PersonText, TagsNamesAndDatesOfPlainRecords) {
  PersonRecord p;
  p.Id = 12;
  p.Surname = Fit("SMITH", 15);
  p.GivenNames = Fit("JOHN PAUL", 15);
  p.BirthMonth = 3, p.BirthDay = 0, p.BirthYear = 1901;
  DeathRecord d;
  EXPECT_EQ(IdTag(-5), "(-5) ");
  EXPECT_EQ(OpenIdTag(32765), "(32765");
  EXPECT_EQ(PersonText(p), "(12) SMITH, JOHN PAUL");
  // The width counts the whole text, comma and blank included: 8 characters reach as far as the J.
  // A width beyond the name, as with 29 below, is filled with blanks.
  EXPECT_EQ(NameText(p, 8), "SMITH, J");
  EXPECT_EQ(NameText(p, 29), Fit("SMITH, JOHN PAUL", 29));
  EXPECT_EQ(BirthDateText(p), "03/  /1901");
  EXPECT_FALSE(HasDied(d));
  EXPECT_EQ(DeathDateText(d), "  /  /    ");
  // The month stays unset here: a day and a year are enough for HasDied, and the missing month is
  // shown as two blanks.
  d.DeathDay = 9, d.DeathYear = 1950;
  EXPECT_TRUE(HasDied(d));
  EXPECT_EQ(DeathDateText(d), "  /09/1950");
}

}  // namespace
}  // namespace kithly
