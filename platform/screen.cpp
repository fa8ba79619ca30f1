/*
 * Keeps the text screen as one row-by-row array of cells: writing and clearing stamp the current
 * colours into the cells, so later colour changes leave them alone, and positions off the screen
 * are skipped.
 */
#include "platform/screen.h"

namespace kithly {

Cell Screen::Current(uint8_t ch) const {
  Cell c;
  c.ch = ch;
  c.fg = static_cast<uint8_t>(fg_ & 15);
  c.blink = (fg_ & 16) != 0;
  // C++ remainders keep the sign, hence the added 8: -1 gives -1, then 7, while 9 gives 1.
  c.bg = static_cast<uint8_t>(((bg_ % 8) + 8) % 8);
  return c;
}

void Screen::Write(int row, int col, std::string_view text) {
  if (row < 1 || row > Rows) return;
  for (unsigned char ch : text) {
    if (col > Cols) break;
    // Columns left of the screen still use up text: "ABC" from column 0 puts B in column 1.
    if (col >= 1) cells_[(row - 1) * Cols + (col - 1)] = Current(ch);
    ++col;
  }
}

void Screen::Clear() { cells_.fill(Current(' ')); }

uint8_t Screen::CharAt(int row, int col) const { return OnScreen(row, col) ? At(row, col).ch : ' '; }

Cell Screen::CellAt(int row, int col) const { return OnScreen(row, col) ? At(row, col) : Cell{}; }

void Screen::SetCell(int row, int col, Cell cell) {
  if (OnScreen(row, col)) cells_[(row - 1) * Cols + (col - 1)] = cell;
}

void Screen::ShowCursor(int row, int col) {
  cursorVisible_ = true;
  cursorRow_ = row;
  cursorCol_ = col;
}

std::string Screen::RowText(int row) const {
  std::string s;
  if (row < 1 || row > Rows) return s;
  for (int c = 1; c <= Cols; ++c) s.push_back(static_cast<char>(At(row, c).ch));
  return s;
}

}  // namespace kithly
