#pragma once
#include <cstddef>
#include <string>

#include "core/program.h"
#include "ui/command_prompt.h"

namespace kithly {

// Options F, H, I, K, L, M and N: list, choose, run the option's screen.
void RunDisplayOption(Program& prog);
// The person screen of option K, for the person a number names.
void BrowsePerson(Program& prog, long person);
// Opens display screen target ('K', 'L', 'M' or 'N') for the home person
// and comes back, with display.ReturnPerson the person to show again;
// returns false (after a beep) when that screen is not there.
bool JumpToScreen(Program& prog, char target);
// The DISPLAY DATA pop-up; returns true when a jump was made (the caller
// redraws), false after Esc (the saved area is back).
bool DisplayDataPopup(Program& prog);

// --- Display screens and their navigation ---------------------------------
//
// A display screen runs until the user leaves it or asks for a jump; it does
// not run the jumped-to screen itself. RunDisplayScreens keeps the screens
// on view on a stack of its own, so jumps nest as deep as the user likes
// without deepening the call stack: a jump pushes the target, Esc pops back
// to the screen that jumped, which is entered again with Resume.

enum class ScreenEntry {
  Start,   // for a chosen number
  Resume,  // after the screen it jumped to ended, for display.ReturnPerson
};
struct ScreenExit {
  char jumpTo = 0;  // 0: the user left the screen; else 'K', 'L', 'M' or 'N'
};
// A screen is entered with the person a number names: the chosen one on
// Start, ReturnPerson on Resume.
using DisplayScreen = ScreenExit (*)(Program&, ScreenEntry, long person);

// The screen behind a jump target, or null when there is none (yet).
DisplayScreen DisplayScreenFor(char target);
inline bool DisplayScreenAvailable(char target) { return DisplayScreenFor(target) != nullptr; }
// Runs screen `first` for `person` and every screen jumped to from it,
// until the user leaves `first`.
void RunDisplayScreens(Program& prog, char first, long person);

// The DISPLAY DATA pop-up without the jump: 0 after Esc (screen restored) or
// after a letter whose screen is missing (beep, screen restored); else the
// chosen letter, with the saved area discarded.
char DisplayDataChoice(Program& prog);

// A display screen's command: `jumpTo` names the screen to go to after a
// jump key (Ctrl-K, Ctrl-L, Ctrl-M, Ctrl-N) or a choice in the DISPLAY DATA
// pop-up; the screen returns it.
struct DisplayCommand {
  CommandChoice choice;
  char jumpTo = 0;
};
// Waits for a display screen's command as ReadCommand does. A jump to a
// screen that is not there beeps, and Esc in the pop-up gives the screen
// back; either way the wait goes on.
DisplayCommand ReadDisplayCommand(Program& prog, std::span<const CommandKeys> keys, const CommandContext& at);

// The keys every display screen has: those of a screen that shows a person,
// the jumps to the display screens and the DISPLAY DATA pop-up.
inline constexpr auto DisplayScreenKeys = JoinKeys(PersonCommandKeys, std::array<CommandKeys, 5>{{
                                                                          {key::CtrlK, Command::JumpK},
                                                                          {key::CtrlL, Command::JumpL},
                                                                          {key::Enter, Command::JumpM},  // also Ctrl-M
                                                                          {key::CtrlN, Command::JumpN},
                                                                          {key::F2, Command::DisplayData},
                                                                      }});

// The person browser as a display screen.
ScreenExit PersonBrowserScreen(Program& prog, ScreenEntry how, long person);

}  // namespace kithly
