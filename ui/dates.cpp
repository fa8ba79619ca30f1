#include "ui/dates.h"

namespace kithly {
void CheckDate(Ui&) {}
void FormatDate(Ui&) {}
std::string TwoDigits(int16_t) { return "00"; }
std::string DateTextOf(int, int, int) { return std::string(10, ' '); }
}  // namespace kithly
