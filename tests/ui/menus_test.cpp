/*
 * Checks the menu boxes, the progress box, the option header and the key legends by reading single
 * cells back from the in-memory screen. The drawing routines take their place, mode and colours
 * from the ui object, so a test sets ScreenWindow or MenuMode before the call. Some of them also
 * change that state for whoever draws next, which the tests check too. Backgrounds are compared in
 * their shown form, modulo 8, while the screen's current background keeps the full number.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/ui/ui_fixture.h"
#include "ui/heading.h"
#include "ui/menus.h"
#include "ui/screen_primitives.h"

namespace kithly {
namespace {

using test::UiFixture;

// Plain char may be signed, and a code above 127 would then turn negative in a comparison. The
// cast keeps it between 0 and 255.
constexpr uint8_t B(char c) { return static_cast<uint8_t>(c); }

TEST(MenuBox, ShadowFillAndFrame) {
  UiFixture f;
  ClearScreenFramed(f.ui);
  // The order is top, bottom, left, right, so the corners are at row 2, column 5 and row 7, column
  // 30.
  f.ui.ScreenWindow = {2, 7, 5, 30};
  DrawMenuBox(f.ui, 12);
  // The shadow: one row lower and two columns right, 26 cells wide.
  for (int c = 1; c <= 80; ++c) {
    // The window's columns 5 to 30 moved two to the right give 7 to 32, on row 7 + 1 = 8.
    const bool shadow = c >= 7 && c <= 32;
    EXPECT_EQ(f.screen.CellAt(8, c).bg, shadow ? 0 : 7) << c;
  }
  for (int r = 3; r <= 8; ++r) {
    EXPECT_EQ(f.screen.CellAt(r, 31).bg, 0);
    EXPECT_EQ(f.screen.CellAt(r, 32).bg, 0);
    EXPECT_EQ(f.screen.CellAt(r, 33).bg, 7);
  }
  EXPECT_EQ(f.screen.CellAt(2, 31).bg, 7);  // no shadow beside the top row
  EXPECT_EQ(f.screen.CellAt(8, 6).bg, 7);
  // Fill and frame in white on the box colour (12 shown as red).
  EXPECT_EQ(f.screen.CellAt(4, 10).bg, 4);
  EXPECT_EQ(f.screen.CharAt(2, 5), B(box::DTopLeft));
  EXPECT_EQ(f.screen.CharAt(7, 30), B(box::DBottomRight));
  EXPECT_EQ(f.screen.CharAt(4, 30), B(box::DVert));
  EXPECT_EQ(f.screen.CellAt(2, 5).fg, 15);
  EXPECT_EQ(f.screen.CellAt(7, 30).fg, 15);
  EXPECT_EQ(f.screen.Foreground(), 15);
  // The current colours stay white on the box colour, so text written next matches the fill. The
  // 12 is kept here, although the cells show it as 4.
  EXPECT_EQ(f.screen.Background(), 12);
}

// The menu letters shown: every " X - " on the screen.
std::set<char> ShownOptionLetters(const Screen& s, int* count) {
  std::set<char> letters;
  *count = 0;
  for (int r = 1; r <= Screen::Rows; ++r) {
    const std::string row = s.RowText(r);
    // The bound leaves room for five characters from c on: the blank, the letter and the " - "
    // after it.
    for (size_t c = 0; c + 4 < row.size(); ++c)
      if (row[c] == ' ' && row[c + 1] >= 'A' && row[c + 1] <= 'Z' && row.compare(c + 2, 3, " - ") == 0) {
        letters.insert(row[c + 1]);
        // Counts repeats too, which the set alone would swallow.
        ++*count;
      }
  }
  return letters;
}

TEST(MainMenu, FourGroupsWithFourteenOptions) {
  UiFixture f;
  DrawMainMenu(f.ui);
  int count = 0;
  EXPECT_EQ(ShownOptionLetters(f.screen, &count),
            (std::set<char>{'A', 'B', 'S', 'E', 'F', 'G', 'H', 'I', 'K', 'L', 'M', 'N', 'P', 'Q'}));
  // With 14 different letters in the set, a count of 14 means that no option is drawn twice.
  EXPECT_EQ(count, 14);

  struct Group {
    int top, bottom, left, right, shownBackground;
    std::string title;
    // Indexes into MenuItemText, where 1 is A, so the 19 in the first group is S.
    std::vector<int> items;
  };
  const Group groups[] = {{2, 7, 5, 30, 4, "SYSTEM DATA", {1, 2, 19}},
                          {13, 20, 5, 30, 2, "ADD/UPDATE DATA", {5, 6, 7, 8, 9}},
                          {2, 8, 45, 75, 1, "DISPLAY DATA", {11, 12, 13, 14}},
                          {13, 17, 45, 75, 5, "PRINT INFORMATION", {16, 17}}};
  for (const auto& g : groups) {
    SCOPED_TRACE(g.title);
    EXPECT_EQ(f.Text(g.top + 1, g.left + 7, g.title.size()), g.title);
    EXPECT_EQ(f.screen.CellAt(g.top + 1, g.left + 7).fg, 15);
    EXPECT_EQ(f.screen.CellAt(g.top + 1, g.left + 7).bg, g.shownBackground);
    // Items start on the row under the title, one to a row. In the first group, with its top at 2,
    // the title is on row 3 and the items on rows 4 to 6, which leaves row 7 for the frame.
    int row = g.top + 2;
    for (int item : g.items) {
      EXPECT_EQ(f.Text(row, g.left + 2, MenuItemText[item].size()), MenuItemText[item]);
      EXPECT_EQ(f.screen.CellAt(row, g.left + 2).fg, 15);
      ++row;
    }
    EXPECT_EQ(f.screen.CharAt(g.top, g.left), B(box::DTopLeft));
    EXPECT_EQ(f.screen.CharAt(g.bottom, g.right), B(box::DBottomRight));
    EXPECT_EQ(f.screen.CellAt(g.bottom + 1, g.right + 2).bg, 0);  // shadow
    // The shadow starts two columns in from the left edge, so the cell one column in is still
    // grey.
    EXPECT_EQ(f.screen.CellAt(g.bottom + 1, g.left + 1).bg, 7);
  }
  EXPECT_EQ(f.screen.CellAt(11, 40).bg, 7);  // the grey screen between the boxes
  EXPECT_EQ(f.screen.CharAt(24, 79), B(box::DBottomRight));
  EXPECT_EQ(f.screen.Background(), 0);
}

// The group follows ScreenWindow instead of a fixed place. With top 10 and left 20 the title is at
// row 11, column 27, the four items run from row 12 to 15 at column 22, and the shadow's corner is
// at row 17, column 52.
TEST(MainMenu, DisplayGroupAtTheCallersWindow) {
  UiFixture f;
  f.ui.ScreenWindow = {10, 16, 20, 50};
  DrawDisplayDataGroup(f.ui);
  EXPECT_EQ(f.Text(11, 27, 12), "DISPLAY DATA");
  EXPECT_EQ(f.Text(12, 22, MenuItemText[11].size()), MenuItemText[11]);
  EXPECT_EQ(f.Text(15, 22, MenuItemText[14].size()), MenuItemText[14]);
  EXPECT_EQ(f.screen.CellAt(12, 30).bg, 1);
  EXPECT_EQ(f.screen.CellAt(17, 52).bg, 0);
}

// Up to message 16 the box steps down and right together, at n + 2 for both: 16 stands at 18, 18.
// At 17 the top goes back to row 1 while the left edge moves on to 19. The box is three rows high
// and 36 columns wide, and its place is left in ScreenWindow.
TEST(ProgressBox, PlacedByMessageNumber) {
  struct Case {
    int n, top, left;
  };
  for (const Case c : {Case{1, 3, 3}, Case{2, 4, 4}, Case{3, 5, 5}, Case{16, 18, 18}, Case{17, 1, 19},
                       Case{35, 15, 35}}) {
    SCOPED_TRACE(c.n);
    UiFixture f;
    ClearScreenFramed(f.ui);
    ShowProgressBox(f.ui, c.n);
    EXPECT_EQ(f.ui.ScreenWindow.Top, c.top);
    EXPECT_EQ(f.ui.ScreenWindow.Bottom, c.top + 2);
    EXPECT_EQ(f.ui.ScreenWindow.Left, c.left);
    EXPECT_EQ(f.ui.ScreenWindow.Right, c.left + 35);
    EXPECT_EQ(f.screen.CharAt(c.top, c.left), B(box::DTopLeft));
    EXPECT_EQ(f.screen.CharAt(c.top + 2, c.left + 35), B(box::DBottomRight));
    EXPECT_EQ(f.screen.CellAt(c.top + 3, c.left + 37).bg, 0);  // the shadow's far corner
    // Has to come before the lines below, which use the number as an index into ProgressMessage.
    if (c.n > 3) continue;  // only three messages exist
    EXPECT_EQ(f.Text(c.top + 1, c.left + 5, ProgressMessage[c.n].size()), ProgressMessage[c.n]);
    EXPECT_EQ(f.screen.CellAt(c.top + 1, c.left + 5).bg, 4);
    EXPECT_EQ(f.screen.CellAt(c.top + 1, c.left + 5).fg, 15);
  }
}

// Entry 23 of the print table is blank, which shifts the letters after it: entry 24 is W there but
// X in MenuItemText. A letter must therefore be looked up with the offset of its own table.
TEST(TextTables, PrintMenuLettersSitOneLaterAfterV) {
  for (int n = 1; n <= 15; ++n) EXPECT_EQ(PrintMenuItemText[n], std::string(" ") + char('A' + n - 1) + " -");
  EXPECT_EQ(PrintMenuItemText[23].substr(0, 5), "     ");
  for (int n = 24; n <= 27; ++n) EXPECT_EQ(PrintMenuItemText[n][1], char('A' + n - 2)) << n;
  for (int n = 1; n <= 26; ++n) EXPECT_EQ(MenuItemText[n].substr(0, 4), std::string(" ") + char('A' + n - 1) + " -");
}

struct HeaderCase {
  int mode;
  // Background as the cell shows it, after the modulo 8.
  int shownBar;
};

// The modes are picked at the edges of the colour ranges: 2 and 3, 10 and 11, 15 and 16 are
// neighbours with different bars. Moving a boundary by one makes a case fail.
TEST(OptionHeader, BarColourAndTextFollowMenuMode) {
  for (const HeaderCase c : {HeaderCase{1, 4}, HeaderCase{2, 4}, HeaderCase{3, 2}, HeaderCase{10, 2},
                             HeaderCase{11, 1}, HeaderCase{13, 1}, HeaderCase{15, 1}, HeaderCase{16, 5},
                             HeaderCase{26, 5}}) {
    SCOPED_TRACE(c.mode);
    UiFixture f;
    f.ui.MenuMode = static_cast<int16_t>(c.mode);
    DrawOptionHeader(f.ui);
    for (int col = 40; col <= 78; ++col) {
      EXPECT_EQ(f.screen.CellAt(2, col).bg, c.shownBar);
      EXPECT_EQ(f.screen.CellAt(2, col).fg, 15);
    }
    // The bar begins at column 40, so the cell before it must still be black.
    EXPECT_EQ(f.screen.CellAt(2, 39).bg, 0);
    const std::string& text = MenuItemText[c.mode];
    EXPECT_EQ(f.Text(2, 45, text.size()), text);
  }
}

TEST(OptionHeader, FrameDividersAndFamily) {
  UiFixture f;
  f.ui.MenuMode = 2;
  f.ui.FamilyTitle = "JONES FAMILY   ";
  // Odd colours and old text are put on the screen first, to show that the header clears what was
  // there and does not depend on the colours it finds.
  f.screen.SetColours(3, 5);
  f.screen.Write(10, 10, "old");
  DrawOptionHeader(f.ui);
  EXPECT_EQ(f.Text(2, 45, 18), " B - Record Counts");
  EXPECT_EQ(f.Text(2, 3, 23), "Family: JONES FAMILY   ");
  EXPECT_EQ(f.screen.CellAt(2, 3).fg, 14);
  // "Family: " is 8 characters long from column 3, so the name starts at column 11 in its own
  // colour.
  EXPECT_EQ(f.screen.CellAt(2, 11).fg, 2);
  EXPECT_EQ(f.Text(10, 10, 3), "   ");
  EXPECT_EQ(f.screen.CellAt(10, 10).bg, 0);
  // The dividers join the frame with tee pieces at columns 1 and 79, on the row under the header
  // and on the one above the legends.
  for (int r : {3, 21}) {
    EXPECT_EQ(f.screen.CharAt(r, 1), B(box::DTeeRight));
    EXPECT_EQ(f.screen.CharAt(r, 40), B(box::DHoriz));
    EXPECT_EQ(f.screen.CharAt(r, 79), B(box::DTeeLeft));
  }
  EXPECT_EQ(f.screen.CharAt(24, 1), B(box::DBottomLeft));
  EXPECT_EQ(f.screen.Foreground(), 14);
  EXPECT_EQ(f.screen.Background(), 0);
}

TEST(Legends, InvalidRecordMessage) {
  UiFixture f;
  ShowInvalidRecord(f.ui, 400);
  // The text has a blank on either side of the number, hence the two blanks before 400.
  EXPECT_EQ(f.Text(10, 15, 24), "Invalid Record of  400  ");
  EXPECT_EQ(f.screen.CellAt(10, 15).fg, 15);
  EXPECT_TRUE(f.screen.CellAt(10, 15).blink);
}

TEST(Legends, DisplayKeysClearTheirRowsFirst) {
  UiFixture f;
  // Filling both rows to the full 80 columns makes the edges of the cleared part visible: column 1
  // and columns 79 and 80 must keep their x.
  for (int r : {22, 23}) f.screen.Write(r, 1, std::string(80, 'x'));
  f.ui.EditColours = {15, 12};
  f.ui.ExitColours = {1, 1};
  ShowDisplayKeys(f.ui);
  // Columns 2-78 cleared; the legends at columns 15, 63 and 3.
  std::string row22 = "x" + std::string(77, ' ') + "xx", row23 = row22;
  // Offset 14 is column 15. The replaced length equals that of the legend, so the row stays 80
  // characters long and the later offsets still fit.
  row22.replace(14, 31, "HOME, Father, Mother, Id Number");
  row22.replace(62, 14, "(F2) = Display");
  row23.replace(2, 10, "ESC = Quit");
  EXPECT_EQ(f.screen.RowText(22), row22);
  EXPECT_EQ(f.screen.RowText(23), row23);
  // The keys to press stand out in white (15) and the rest of the legend is yellow (14): the whole
  // of HOME, but just the first letter of Father.
  EXPECT_EQ(f.screen.CellAt(22, 15).fg, 15);  // H
  EXPECT_EQ(f.screen.CellAt(22, 19).fg, 14);  // ,
  EXPECT_EQ(f.screen.CellAt(22, 21).fg, 15);  // F
  EXPECT_EQ(f.screen.CellAt(22, 22).fg, 14);  // a
  EXPECT_EQ(f.screen.CellAt(22, 37).fg, 15);  // I
  EXPECT_EQ(f.screen.CellAt(22, 63).fg, 15);
  EXPECT_EQ(f.screen.CellAt(22, 67).fg, 14);
  EXPECT_EQ(f.screen.CellAt(23, 3).fg, 15);
  EXPECT_EQ(f.screen.CellAt(23, 6).fg, 14);
  EXPECT_EQ(f.screen.Foreground(), 14);
  EXPECT_EQ(f.ui.ScreenWindow.Top, 22);
  EXPECT_EQ(f.ui.ScreenWindow.Left, 40);
  // The call replaces the edit and exit colours set above, and ScreenWindow as well. A screen that
  // wants its own values has to set them after showing the legend.
  EXPECT_EQ(f.ui.EditColours.fg, 0);
  EXPECT_EQ(f.ui.EditColours.bg, 15);
  EXPECT_EQ(f.ui.ExitColours.fg, 2);
  EXPECT_EQ(f.ui.ExitColours.bg, 0);
}

TEST(Legends, PrintKeys) {
  UiFixture f;
  ShowPrintKeys(f.ui);
  EXPECT_EQ(f.Text(22, 50, 7), "Printer");
  EXPECT_EQ(f.Text(23, 50, 9), "Disk File");
  // The first letter of each choice is the key to press, so it is white and the letters after it
  // are yellow.
  EXPECT_EQ(f.screen.CellAt(22, 50).fg, 15);
  EXPECT_EQ(f.screen.CellAt(22, 51).fg, 14);
  EXPECT_EQ(f.screen.CellAt(23, 50).fg, 15);
  EXPECT_EQ(f.screen.CellAt(23, 51).fg, 14);
}

}  // namespace
}  // namespace kithly
