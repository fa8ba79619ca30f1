#pragma once
#include <string>
#include <vector>

#include "tests/support/fixed_clock.h"
#include "tests/support/memory_screen.h"
#include "tests/support/scripted_keyboard.h"
#include "ui/ui.h"

namespace kithly::test {

// A scripted keyboard that notes where the cursor stood each time a key was
// waited for, so tests can follow the cursor through an edit.
class WatchingKeyboard : public ScriptedKeyboard {
 public:
  explicit WatchingKeyboard(const Screen& screen) : screen_(screen) {}
  KeyCode WaitKey() override {
    cursorCols.push_back(screen_.CursorVisible() ? screen_.CursorCol() : -1);
    return ScriptedKeyboard::WaitKey();
  }
  std::vector<int> cursorCols;  // -1 while the cursor was hidden

 private:
  const Screen& screen_;
};

// A bare toolkit: in-memory screen, scripted keyboard, clock at 12-20-2026.
struct UiFixture {
  MemoryScreen screen;
  WatchingKeyboard keys{screen};
  FixedClock clock{"12-20-2026", "10:30:00"};
  Ui ui{screen, keys, clock};

  // Text of `count` cells from (row, col).
  std::string Text(int row, int col, int count) const { return screen.RowText(row).substr(col - 1, count); }
};

}  // namespace kithly::test
