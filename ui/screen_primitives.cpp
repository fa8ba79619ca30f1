#include "ui/screen_primitives.h"

namespace kithly {
void DrawDoubleFrame(Ui&) {}
void DrawSingleFrame(Ui&) {}
void ClearWindow(Ui&) {}
void DrawRowDivider(Ui&) {}
void DrawColumnDivider(Ui&) {}
void ClearScreenFramed(Ui&) {}
void SaveWindow(Ui&) {}
void RestoreWindow(Ui&) {}
void DrawDoubleFrameAt(Ui&, int, int, int, int) {}
void DrawRowDividerAt(Ui&, int, int, int) {}
void DrawColumnDividerAt(Ui&, int, int, int) {}
void ClearCells(Ui& ui, int row, int col, int count) { ui.screen.Write(row, col, std::string(count, ' ')); }
void Put(Ui& ui, int row, int col, int fg, std::string_view text) { ui.screen.SetForeground(fg); ui.screen.Write(row, col, text); }
}  // namespace kithly
