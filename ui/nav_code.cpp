/*
 * Gives NavCode values their short names, for lookup and for output.
 */
#include "ui/nav_code.h"

#include <array>
#include <ostream>

namespace kithly {

std::string_view NavCodeName(NavCode code) {
  static constexpr std::array<std::string_view, 15> kNames{
      "", "D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8", "D9", "D10", "D11", "D12", "D00",
  };
  // Catches a missing name as long as Esc is the last code; the names' order is not checked.
  static_assert(kNames.size() == static_cast<size_t>(NavCode::Esc) + 1);
  return kNames[static_cast<size_t>(code)];
}

std::ostream& operator<<(std::ostream& out, NavCode code) { return out << '"' << NavCodeName(code) << '"'; }

}  // namespace kithly
