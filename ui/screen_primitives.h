#pragma once
#include "ui/ui.h"

namespace kithly {

// Code-page-437 box characters.
namespace box {
constexpr char DTopLeft = char(201), DTopRight = char(187), DBottomLeft = char(200), DBottomRight = char(188);
constexpr char DHoriz = char(205), DVert = char(186);
constexpr char DTeeRight = char(204), DTeeLeft = char(185), DTeeDown = char(203), DTeeUp = char(202), DCross = char(206);
constexpr char STopLeft = char(218), STopRight = char(191), SBottomLeft = char(192), SBottomRight = char(217);
constexpr char SHoriz = char(196), SVert = char(179);
}  // namespace box

// All work on ui.ScreenWindow.
void DrawDoubleFrame(Ui& ui);
void DrawSingleFrame(Ui& ui);
// The double frame's characters in the current colours (menu boxes draw it
// in their own foreground).
void DrawDoubleFrameLines(Ui& ui);
// Right is a count of blanks; Top becomes Bottom + 1.
void ClearWindow(Ui& ui);
void DrawRowDivider(Ui& ui);
void DrawColumnDivider(Ui& ui);
// Clears the whole screen in `background` (grey unless told) and frames it.
void ClearScreenFramed(Ui& ui, int background = 15);
void SaveWindow(Ui& ui);
void RestoreWindow(Ui& ui);

// Conveniences used by many screens: set the window and draw.
void DrawDoubleFrameAt(Ui& ui, int top, int bottom, int left, int right);
void DrawRowDividerAt(Ui& ui, int row, int left, int right);
void DrawColumnDividerAt(Ui& ui, int col, int top, int bottom);
// `count` blanks at (row, col) in the current colours.
void ClearCells(Ui& ui, int row, int col, int count);
// Writes text at (row, col) in foreground fg (background unchanged).
void Put(Ui& ui, int row, int col, int fg, std::string_view text);
// The same, dropping what would pass column lastCol; returns the column
// after the text as if it had been written whole.
int PutUpTo(Ui& ui, int row, int col, int lastCol, int fg, std::string_view text);

}  // namespace kithly
