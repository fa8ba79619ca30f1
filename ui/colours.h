#pragma once
#include "ui/ui.h"

namespace kithly {

// The colours of the usual roles on every screen, from the 16-colour text
// palette (a foreground from 16 on blinks).
namespace colour {
constexpr int Black = 0;     // the screens' background
constexpr int Value = 2;     // values
constexpr int Frame = 5;     // frame lines
constexpr int Normal = 7;    // light grey, between drawings
constexpr int Title = 9;     // section titles
constexpr int Death = 12;    // deaths and divorces
constexpr int Label = 14;    // labels and the words of legends
constexpr int Number = 15;   // numbers, key names, the background of a field being edited
constexpr int Warning = 31;  // blinking white: a message that must be seen
}  // namespace colour

// The field editor's usual colours: black on light grey while editing, green
// on black after.
inline constexpr ColourPair EntryEditColours{colour::Black, colour::Number};
inline constexpr ColourPair EntryExitColours{colour::Value, colour::Black};

// Sets the field editor's usual colours.
inline void UseEntryColours(Ui& ui) {
  ui.EditColours = EntryEditColours;
  ui.ExitColours = EntryExitColours;
}

}  // namespace kithly
