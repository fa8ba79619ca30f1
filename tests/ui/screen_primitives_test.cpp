/*
 * Draws frames, dividers, cleared windows and saved rectangles on an in-memory screen and compares
 * the resulting cells with code page 437 characters. Each test builds its own UiFixture, so no
 * colour, window or saved copy carries over from one test to the next. Tests that must show where
 * a drawing stops first fill the screen with a marker, then look for that marker around the
 * drawing. Rows and columns count from 1, and rectangles are given as top, bottom, left, right,
 * both in the calls and in ScreenWindow.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/ui_fixture.h"
#include "ui/screen_primitives.h"

namespace kithly {
namespace {

using test::UiFixture;

// Box characters lie above 127, so where char is signed they are negative: 0xC9 would be -55 and
// not 201. The cast makes them comparable with unsigned cell bytes.
constexpr uint8_t B(char c) { return static_cast<uint8_t>(c); }

// Every cell holds a marker so untouched cells can be told apart.
void FillScreen(Screen& s, char marker = '.') {
  // Each row is written in the colours then in force, so a test that cares about colour sets it
  // before or after the fill on purpose.
  for (int r = 1; r <= Screen::Rows; ++r) s.Write(r, 1, std::string(Screen::Cols, marker));
}

TEST(Frames, FullScreenFrameLeavesLastRowAndColumn) {
  UiFixture f;
  FillScreen(f.screen);
  // A colour that is neither the frame's 5 nor the 7 left behind, so the checks below show that
  // the drawing sets both itself.
  f.screen.SetForeground(9);
  DrawDoubleFrameAt(f.ui, 1, 24, 1, 79);
  EXPECT_EQ(f.screen.CharAt(1, 1), B(box::DTopLeft));
  EXPECT_EQ(f.screen.CharAt(1, 79), B(box::DTopRight));
  EXPECT_EQ(f.screen.CharAt(24, 1), B(box::DBottomLeft));
  EXPECT_EQ(f.screen.CharAt(24, 79), B(box::DBottomRight));
  for (int c = 2; c <= 78; ++c) {
    EXPECT_EQ(f.screen.CharAt(1, c), B(box::DHoriz));
    EXPECT_EQ(f.screen.CharAt(24, c), B(box::DHoriz));
  }
  for (int r = 2; r <= 23; ++r) {
    EXPECT_EQ(f.screen.CharAt(r, 1), B(box::DVert));
    EXPECT_EQ(f.screen.CharAt(r, 79), B(box::DVert));
    EXPECT_EQ(f.screen.CharAt(r, 2), '.');  // inside untouched
  }
  // Row 25 and column 80 lie outside the frame and must keep their markers.
  EXPECT_EQ(f.screen.RowText(25), std::string(80, '.'));
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(f.screen.CharAt(r, 80), '.');
  EXPECT_EQ(f.screen.CellAt(1, 1).fg, 5);
  EXPECT_EQ(f.screen.CellAt(12, 79).fg, 5);
  EXPECT_EQ(f.screen.Foreground(), 7);
}

// With bottom = top + 1 there is no row for the sides, and with right = left + 1 no column for the
// horizontal lines; the four corners must still appear.
TEST(Frames, AdjacentRowsOrColumnsStillGetCorners) {
  UiFixture f;
  FillScreen(f.screen);
  DrawDoubleFrameAt(f.ui, 5, 6, 10, 20);
  EXPECT_EQ(f.Text(5, 10, 11), "\xc9" + std::string(9, '\xcd') + "\xbb");
  EXPECT_EQ(f.Text(6, 10, 11), "\xc8" + std::string(9, '\xcd') + "\xbc");
  EXPECT_EQ(f.Text(4, 10, 11), std::string(11, '.'));
  EXPECT_EQ(f.Text(7, 10, 11), std::string(11, '.'));

  DrawDoubleFrameAt(f.ui, 10, 14, 30, 31);
  EXPECT_EQ(f.Text(10, 30, 2), "\xc9\xbb");
  for (int r = 11; r <= 13; ++r) EXPECT_EQ(f.Text(r, 30, 2), "\xba\xba");
  EXPECT_EQ(f.Text(14, 30, 2), "\xc8\xbc");
  EXPECT_EQ(f.Text(12, 29, 4), ".\xba\xba.");
}

// The rectangle comes from ScreenWindow: columns 4 to 9 make each row 6 cells wide, with 4 cells
// between the corners. The lines are in colour 3, where the double frame has 5.
TEST(Frames, SingleFrame) {
  UiFixture f;
  f.ui.ScreenWindow = {3, 6, 4, 9};
  DrawSingleFrame(f.ui);
  EXPECT_EQ(f.Text(3, 4, 6), "\xda\xc4\xc4\xc4\xc4\xbf");
  EXPECT_EQ(f.Text(4, 4, 6), "\xb3    \xb3");
  EXPECT_EQ(f.Text(6, 4, 6), "\xc0\xc4\xc4\xc4\xc4\xd9");
  EXPECT_EQ(f.screen.CellAt(3, 4).fg, 3);
  EXPECT_EQ(f.screen.Foreground(), 7);
}

// The column divider is drawn first, so the row divider meets a vertical line at column 40 and
// must turn it into a cross. At columns 1 and 79 it meets the frame's sides and makes tees.
TEST(Dividers, RowDividerCrossesVerticalLines) {
  UiFixture f;
  DrawDoubleFrameAt(f.ui, 1, 24, 1, 79);
  DrawColumnDividerAt(f.ui, 40, 1, 24);
  DrawRowDividerAt(f.ui, 10, 1, 79);
  const std::string row = f.screen.RowText(10);
  EXPECT_EQ(B(row[0]), B(box::DTeeRight));
  EXPECT_EQ(B(row[78]), B(box::DTeeLeft));
  // RowText counts from 0, so column c is row[c - 1].
  for (int c = 2; c <= 78; ++c) EXPECT_EQ(B(row[c - 1]), c == 40 ? B(box::DCross) : B(box::DHoriz)) << c;
  EXPECT_EQ(f.screen.CellAt(10, 40).fg, 5);
  EXPECT_EQ(f.screen.Foreground(), 7);
}

// The opposite order to the test above: the row divider is already there, and the later column
// divider must make the cross at row 3 and the tees at rows 1 and 24.
TEST(Dividers, ColumnDividerJoinsFrameAndCrossesHorizontalLines) {
  UiFixture f;
  DrawDoubleFrameAt(f.ui, 1, 24, 1, 79);
  DrawRowDividerAt(f.ui, 3, 1, 79);
  DrawColumnDividerAt(f.ui, 40, 1, 24);
  EXPECT_EQ(f.screen.CharAt(1, 40), B(box::DTeeDown));
  EXPECT_EQ(f.screen.CharAt(24, 40), B(box::DTeeUp));
  EXPECT_EQ(f.screen.CharAt(3, 40), B(box::DCross));
  EXPECT_EQ(f.screen.CharAt(2, 40), B(box::DVert));
  EXPECT_EQ(f.screen.CharAt(23, 40), B(box::DVert));
  EXPECT_EQ(f.screen.CharAt(3, 1), B(box::DTeeRight));
}

// With Left 2 and Right 77 the cleared cells are columns 2 to 78, not 2 to 77, which leaves one
// marker before them and two after. Top ends at Bottom + 1, here 24.
TEST(ClearWindow, RightIsACountAndTopMovesPastBottom) {
  UiFixture f;
  FillScreen(f.screen);
  f.screen.SetColours(14, 1);
  f.ui.ScreenWindow = {22, 23, 2, 77};
  ClearWindow(f.ui);
  EXPECT_EQ(f.ui.ScreenWindow.Top, 24);
  EXPECT_EQ(f.ui.ScreenWindow.Bottom, 23);
  for (int r : {22, 23}) EXPECT_EQ(f.screen.RowText(r), "." + std::string(77, ' ') + "..");
  EXPECT_EQ(f.screen.RowText(21), std::string(80, '.'));
  EXPECT_EQ(f.screen.RowText(24), std::string(80, '.'));
  EXPECT_EQ(f.screen.CellAt(22, 2).bg, 1);
  EXPECT_EQ(f.screen.CellAt(23, 78).fg, 14);
}

TEST(ClearScreenFramed, GreyScreenWithFrame) {
  UiFixture f;
  f.screen.SetForeground(3);
  // A small window that the call must replace with its own 1, 24, 1, 79.
  f.ui.ScreenWindow = {5, 6, 7, 8};
  ClearScreenFramed(f.ui);
  EXPECT_EQ(f.ui.ScreenWindow.Top, 1);
  EXPECT_EQ(f.ui.ScreenWindow.Bottom, 24);
  EXPECT_EQ(f.ui.ScreenWindow.Left, 1);
  EXPECT_EQ(f.ui.ScreenWindow.Right, 79);
  EXPECT_EQ(f.screen.CharAt(24, 79), B(box::DBottomRight));
  EXPECT_EQ(f.screen.CellAt(12, 40).bg, 7);
  // This corner is outside the frame, so the grey background must cover the whole screen and not
  // just the framed part.
  EXPECT_EQ(f.screen.CellAt(25, 80).bg, 7);
  EXPECT_EQ(f.screen.CellAt(12, 40).fg, 3);  // the foreground was kept for the clear
}

TEST(SaveWindow, RestoresTheSavedRectangleWhateverTheWindowIsNow) {
  UiFixture f;
  FillScreen(f.screen, 'a');
  f.screen.SetColours(12, 3);
  f.screen.Write(5, 10, "XYZ");
  f.ui.ScreenWindow = {4, 6, 9, 12};  // saves rows 4-7, columns 9-14
  SaveWindow(f.ui);
  const Cell saved = f.screen.CellAt(5, 10);

  // Other colours and another marker, so both the characters and the colours checked below can
  // come only from the saved copy.
  f.screen.SetColours(7, 0);
  FillScreen(f.screen, '#');
  // Restoring must use the rectangle kept with the copy; if it read ScreenWindow, rows 4-7 would
  // stay '#'.
  f.ui.ScreenWindow = {1, 2, 1, 2};
  RestoreWindow(f.ui);
  EXPECT_EQ(f.screen.CellAt(5, 10), saved);
  EXPECT_EQ(f.Text(5, 9, 6), "aXYZaa");
  EXPECT_EQ(f.Text(7, 9, 6), "aaaaaa");  // the shadow row
  EXPECT_EQ(f.Text(3, 9, 6), "######");
  EXPECT_EQ(f.Text(8, 9, 6), "######");
  EXPECT_EQ(f.Text(5, 8, 1), "#");
  EXPECT_EQ(f.Text(5, 15, 1), "#");
  EXPECT_FALSE(f.ui.Saved.held);

  // The copy is gone: a second restore changes nothing.
  f.screen.Write(5, 10, "QQ");
  RestoreWindow(f.ui);
  EXPECT_EQ(f.Text(5, 10, 2), "QQ");
}

// One row below and two columns to the right of the window are saved as well, which here would
// reach row 26 and column 81. The copy must stop at 25 and 80.
TEST(SaveWindow, ClippedAtTheScreenEdges) {
  UiFixture f;
  FillScreen(f.screen, 'a');
  f.ui.ScreenWindow = {23, 25, 76, 79};  // rows to 26, columns to 81
  SaveWindow(f.ui);
  EXPECT_EQ(f.ui.Saved.bottom, 25);
  EXPECT_EQ(f.ui.Saved.right, 80);
  FillScreen(f.screen, '#');
  RestoreWindow(f.ui);
  for (int r = 23; r <= 25; ++r) EXPECT_EQ(f.Text(r, 75, 6), "#aaaaa");
  EXPECT_EQ(f.Text(22, 76, 5), "#####");
}

TEST(Put, SetsForegroundAndKeepsBackground) {
  UiFixture f;
  f.screen.SetColours(7, 2);
  Put(f.ui, 3, 4, 14, "Hi");
  // Blanks columns 5 to 7, so the 'i' just written goes and the 'H' in column 4 stays.
  ClearCells(f.ui, 3, 5, 3);
  EXPECT_EQ(f.Text(3, 4, 5), "H    ");
  EXPECT_EQ(f.screen.CellAt(3, 4).fg, 14);
  EXPECT_EQ(f.screen.CellAt(3, 4).bg, 2);
  EXPECT_EQ(f.screen.CellAt(3, 7).bg, 2);
}

}  // namespace
}  // namespace kithly
