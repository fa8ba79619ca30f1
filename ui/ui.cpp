/*
 * Joins screen output to key input.
 */
#include "ui/ui.h"

namespace kithly {

KeyCode WaitKey(Ui& ui) {
  // Comes first, so the user never answers a stale screen.
  ui.screen.Present();
  return ui.keyboard.WaitKey();
}

}  // namespace kithly
