#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kithly {

// One character cell of the text screen: a code-page-437 byte and its colours.
struct Cell {
  uint8_t ch = ' ';
  uint8_t fg = 7;  // 0-15
  uint8_t bg = 0;  // 0-7
  bool blink = false;
  bool operator==(const Cell&) const = default;
};

enum class CursorShape { Underline, Block };

// The 80x25 colour text screen. This base class holds the cells and the
// current colours; the terminal side derives from it and shows the cells on
// Present().
//
// Rows and columns count from 1. Colours follow the PC palette: a foreground
// of 16-31 is that colour minus 16, blinking; a background is shown modulo 8.
class Screen {
 public:
  static constexpr int Rows = 25;
  static constexpr int Cols = 80;

  virtual ~Screen() = default;

  void SetForeground(int fg) { fg_ = fg; }
  void SetBackground(int bg) { bg_ = bg; }
  void SetColours(int fg, int bg) { fg_ = fg; bg_ = bg; }
  int Foreground() const { return fg_; }
  int Background() const { return bg_; }

  // Writes code-page-437 bytes from (row, col) in the current colours; what
  // would pass column 80 or lie off the screen is dropped.
  void Write(int row, int col, std::string_view text);
  // Every cell becomes a blank in the current colours.
  void Clear();

  uint8_t CharAt(int row, int col) const;
  Cell CellAt(int row, int col) const;
  void SetCell(int row, int col, Cell cell);

  void ShowCursor(int row, int col);
  void HideCursor() { cursorVisible_ = false; }
  void SetCursorShape(CursorShape s) { cursorShape_ = s; }
  bool CursorVisible() const { return cursorVisible_; }
  int CursorRow() const { return cursorRow_; }
  int CursorCol() const { return cursorCol_; }
  CursorShape Shape() const { return cursorShape_; }

  void Beep() { ++beeps_; OnBeep(); }
  int Beeps() const { return beeps_; }

  // The characters of a row as text (bytes as stored), for tests and
  // diagnostics.
  std::string RowText(int row) const;

  // Brings the real display up to date; a screen only in memory has nothing
  // to do.
  virtual void Present() {}

  static bool OnScreen(int row, int col) { return row >= 1 && row <= Rows && col >= 1 && col <= Cols; }

 protected:
  Screen() = default;
  virtual void OnBeep() {}
  const Cell& At(int row, int col) const { return cells_[(row - 1) * Cols + (col - 1)]; }

 private:
  Cell Current(uint8_t ch) const;

  std::array<Cell, Rows * Cols> cells_{};
  int fg_ = 7;
  int bg_ = 0;
  bool cursorVisible_ = false;
  int cursorRow_ = 1, cursorCol_ = 1;
  CursorShape cursorShape_ = CursorShape::Underline;
  int beeps_ = 0;
};

}  // namespace kithly
