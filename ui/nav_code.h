#pragma once
#include <cstdint>
#include <iosfwd>
#include <string_view>

namespace kithly {

// Which key ended an edit. Each code has a name of its own:
//
//   None      ""     a one-character field ended by its one typed key
//   Enter     "D0"
//   Tab       "D1"
//   Down      "D2"
//   Up        "D3"
//   Right     "D4"   Right, Left, Home and End move the cursor without
//   Left      "D5"   ending the edit; the last of them stays the code until
//   Home      "D6"   a key that ends the edit replaces it
//   End       "D7"
//   ShiftTab  "D8"   also Ctrl-O in a text field
//   CtrlEnd   "D9"
//   CtrlHome  "D10"
//   PgUp      "D11"
//   PgDn      "D12"
//   Esc       "D00"
enum class NavCode : uint8_t {
  None,
  Enter,
  Tab,
  Down,
  Up,
  Right,
  Left,
  Home,
  End,
  ShiftTab,
  CtrlEnd,
  CtrlHome,
  PgUp,
  PgDn,
  Esc,
};

// The code's name from the table above.
std::string_view NavCodeName(NavCode code);

// Writes the name in quotes, as test failures show it.
std::ostream& operator<<(std::ostream& out, NavCode code);

}  // namespace kithly
