#pragma once
#include "tests/support/scripted_keyboard.h"

namespace kithly::test {

// Keys for the main menu that rebuild the indexes and then go through the
// person and marriage lists, the browser and its jumps, the entry screens,
// the notes, the reports and a driver, and both counts screens. Used on damaged family files, where the
// walk may take another way and run out of keys early.
void ScriptMenuWalk(ScriptedKeyboard& k);

}  // namespace kithly::test
