/*
 * Draws frames, dividers, blank areas and coloured text on ui.screen, and saves and restores the
 * cells around a window. The window routines take their place from ui.ScreenWindow; the forms
 * ending in At set it first and leave it changed, so later code has to set its own.
 * DrawDoubleFrame, DrawSingleFrame and the dividers end with foreground 7, whatever it was before.
 */
#include "ui/screen_primitives.h"

#include <algorithm>
#include <string>

namespace kithly {
namespace {

constexpr int kFrameColour = 5;
constexpr int kSingleFrameColour = 3;
constexpr int kNormalColour = 7;

struct FrameChars {
  char vert, horiz, topLeft, topRight, bottomLeft, bottomRight;
};

constexpr FrameChars kDouble{box::DVert, box::DHoriz, box::DTopLeft, box::DTopRight, box::DBottomLeft,
                             box::DBottomRight};
constexpr FrameChars kSingle{box::SVert, box::SHoriz, box::STopLeft, box::STopRight, box::SBottomLeft,
                             box::SBottomRight};

void Put1(Screen& s, int row, int col, char ch) { s.Write(row, col, std::string_view(&ch, 1)); }

// Sides, then top and bottom lines, then the corners, in the current colours.
void DrawFrameLines(Ui& ui, const FrameChars& f) {
  const auto& w = ui.ScreenWindow;
  Screen& s = ui.screen;
  for (int r = w.Top + 1; r <= w.Bottom - 1; ++r) {
    Put1(s, r, w.Left, f.vert);
    Put1(s, r, w.Right, f.vert);
  }
  for (int c = w.Left + 1; c <= w.Right - 1; ++c) {
    Put1(s, w.Top, c, f.horiz);
    Put1(s, w.Bottom, c, f.horiz);
  }
  Put1(s, w.Top, w.Left, f.topLeft);
  Put1(s, w.Top, w.Right, f.topRight);
  Put1(s, w.Bottom, w.Left, f.bottomLeft);
  Put1(s, w.Bottom, w.Right, f.bottomRight);
}

}  // namespace

// Sets no colour, so that DrawMenuBox gets its frame in the box's own colours.
void DrawDoubleFrameLines(Ui& ui) { DrawFrameLines(ui, kDouble); }

void DrawDoubleFrame(Ui& ui) {
  ui.screen.SetForeground(kFrameColour);
  DrawFrameLines(ui, kDouble);
  ui.screen.SetForeground(kNormalColour);
}

void DrawSingleFrame(Ui& ui) {
  ui.screen.SetForeground(kSingleFrameColour);
  DrawFrameLines(ui, kSingle);
  ui.screen.SetForeground(kNormalColour);
}

// Right serves here as the count of blanks, not as the last column: {22, 23, 2, 77} blanks columns
// 2 to 78. Top ends one row below Bottom, so it has to be set again before the window is reused.
void ClearWindow(Ui& ui) {
  auto& w = ui.ScreenWindow;
  if (w.Right > 0) {
    const std::string blanks(w.Right, ' ');
    for (int r = w.Top; r <= w.Bottom; ++r) ui.screen.Write(r, w.Left, blanks);
  }
  w.Top = w.Bottom + 1;
}

void DrawRowDivider(Ui& ui) {
  const auto& w = ui.ScreenWindow;
  Screen& s = ui.screen;
  s.SetForeground(kFrameColour);
  // Looks at each cell before writing it, so that a double vertical line already there becomes a
  // crossing. DrawColumnDivider does the same for horizontal lines, so the two can be drawn in
  // either order.
  for (int c = w.Left + 1; c <= w.Right - 1; ++c)
    Put1(s, w.Top, c, s.CharAt(w.Top, c) == uint8_t(box::DVert) ? box::DCross : box::DHoriz);
  Put1(s, w.Top, w.Left, box::DTeeRight);
  Put1(s, w.Top, w.Right, box::DTeeLeft);
  s.SetForeground(kNormalColour);
}

void DrawColumnDivider(Ui& ui) {
  const auto& w = ui.ScreenWindow;
  Screen& s = ui.screen;
  s.SetForeground(kFrameColour);
  for (int r = w.Top + 1; r <= w.Bottom - 1; ++r)
    Put1(s, r, w.Left, s.CharAt(r, w.Left) == uint8_t(box::DHoriz) ? box::DCross : box::DVert);
  Put1(s, w.Top, w.Left, box::DTeeDown);
  Put1(s, w.Bottom, w.Left, box::DTeeUp);
  s.SetForeground(kNormalColour);
}

void ClearScreenFramed(Ui& ui, int background) {
  // There is no function-key line on this terminal to hide.
  ui.screen.SetBackground(background);
  ui.screen.Clear();
  ui.ScreenWindow = {1, 24, 1, 79};
  DrawDoubleFrame(ui);
}

// Has to run before the box is drawn. The area reaches one row below and two columns right of the
// window, as far as DrawMenuBox's shadow: {2, 7, 5, 30} saves rows 2 to 8, columns 5 to 32. There
// is one store, so a second save replaces the first.
void SaveWindow(Ui& ui) {
  const auto& w = ui.ScreenWindow;
  SavedWindow& saved = ui.Saved;
  saved.top = std::max(w.Top, 1);
  saved.bottom = std::min(w.Bottom + 1, Screen::Rows);
  saved.left = std::max(w.Left, 1);
  saved.right = std::min(w.Right + 2, Screen::Cols);
  saved.cells.clear();
  for (int r = saved.top; r <= saved.bottom; ++r)
    for (int c = saved.left; c <= saved.right; ++c) saved.cells.push_back(ui.screen.CellAt(r, c));
  saved.held = true;
}

// Walks the cells in the order SaveWindow stored them. A save can be restored once; a further call
// does nothing until the next save.
void RestoreWindow(Ui& ui) {
  SavedWindow& saved = ui.Saved;
  if (!saved.held) return;
  size_t i = 0;
  for (int r = saved.top; r <= saved.bottom; ++r)
    for (int c = saved.left; c <= saved.right; ++c) {
      if (i < saved.cells.size()) ui.screen.SetCell(r, c, saved.cells[i]);
      ++i;
    }
  saved.held = false;
  saved.cells.clear();
}

void DrawDoubleFrameAt(Ui& ui, int top, int bottom, int left, int right) {
  ui.ScreenWindow = {top, bottom, left, right};
  DrawDoubleFrame(ui);
}

// Bottom keeps its old value, which a row divider does not use.
void DrawRowDividerAt(Ui& ui, int row, int left, int right) {
  ui.ScreenWindow.Top = row;
  ui.ScreenWindow.Left = left;
  ui.ScreenWindow.Right = right;
  DrawRowDivider(ui);
}

void DrawColumnDividerAt(Ui& ui, int col, int top, int bottom) {
  ui.ScreenWindow.Top = top;
  ui.ScreenWindow.Bottom = bottom;
  ui.ScreenWindow.Left = col;
  DrawColumnDivider(ui);
}

void ClearCells(Ui& ui, int row, int col, int count) {
  // Without the test a negative count would become a huge string length.
  if (count > 0) ui.screen.Write(row, col, std::string(count, ' '));
}

void Put(Ui& ui, int row, int col, int fg, std::string_view text) {
  ui.screen.SetForeground(fg);
  ui.screen.Write(row, col, text);
}

int PutUpTo(Ui& ui, int row, int col, int lastCol, int fg, std::string_view text) {
  const int room = lastCol - col + 1;
  if (room > 0) Put(ui, row, col, fg, text.substr(0, static_cast<size_t>(room)));
  // Counts the whole text even when it was cut: ten characters at column 70 with lastCol 75 write
  // six and return 80, so a next piece finds no room and writes nothing.
  return col + static_cast<int>(text.size());
}

}  // namespace kithly
