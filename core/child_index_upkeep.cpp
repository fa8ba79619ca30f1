/*
 * Rebuilds the children index when its flag says it is out of date. UseCurrentChildIndex saves the
 * screen and calls RebuildOutOfDateChildIndex, which brackets RebuildChildIndex between the flag
 * writes 0 and 1. With the flag already set, both return without touching the screen.
 */
#include "core/child_index_upkeep.h"

#include <vector>

#include "store/child_index.h"
#include "store/family_ops.h"
#include "ui/menus.h"

namespace kithly {
namespace {
constexpr const char* kChildIndexFull = "Children index full: 65535 entries kept - press a key";
}  // namespace

void RebuildChildIndex(Program& prog) {
  BuildChildIndex(prog.store);
  if (prog.store.ChildIndexCut) {
    prog.ui.screen.SetColours(0, 15);
    prog.ui.screen.Write(10, 14, kChildIndexFull);
    WaitKey(prog.ui);
  }
}

void RebuildOutOfDateChildIndex(Program& prog) {
  Store& s = prog.store;
  if (s.Sort.ChildIndexCurrent != 0) return;
  ShowProgressBox(prog.ui, 2);
  prog.ui.screen.Present();
  WriteIndexFlags(s, 0, false);
  RebuildChildIndex(prog);
  // Reached after a cut index too, so an index stopped at its limit counts as current and is not
  // rebuilt at every read.
  WriteIndexFlags(s, 1, false);
}

void UseCurrentChildIndex(Program& prog) {
  if (prog.store.Sort.ChildIndexCurrent != 0) return;
  Ui& ui = prog.ui;
  Screen& screen = ui.screen;
  std::vector<Cell> cells;
  cells.reserve(Screen::Rows * Screen::Cols);
  for (int r = 1; r <= Screen::Rows; ++r)
    for (int c = 1; c <= Screen::Cols; ++c) cells.push_back(screen.CellAt(r, c));
  // Taken before the rebuild, whose full-index message changes the colours.
  const ScreenWindowRect window = ui.ScreenWindow;
  const int fg = screen.Foreground(), bg = screen.Background();
  RebuildOutOfDateChildIndex(prog);
  size_t i = 0;
  for (int r = 1; r <= Screen::Rows; ++r)
    for (int c = 1; c <= Screen::Cols; ++c) screen.SetCell(r, c, cells[i++]);
  ui.ScreenWindow = window;
  screen.SetColours(fg, bg);
  screen.Present();
}

}  // namespace kithly
