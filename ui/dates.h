#pragma once
#include <cstdint>
#include <string>

#include "ui/ui.h"

namespace kithly {

// What CheckDate leaves in EditValue for a refused date.
inline constexpr const char* InvalidDateText = "Invalid";

// Reads ui.EditValue; sets DateMonth/DateDay/DateYear; EditValue becomes
// "Invalid" when the date is refused.
void CheckDate(Ui& ui);
// Reads FormatMonth/FormatDay/FormatYear; sets DateText.
void FormatDate(Ui& ui);
std::string TwoDigits(int16_t n);
// Pure form of FormatDate.
std::string DateTextOf(int month, int day, int year);
// DateTextOf appended to out.
void AppendDateText(std::string& out, int month, int day, int year);

}  // namespace kithly
