#include "ui/field_editor.h"

namespace kithly {
void EditField(Ui&) {}
void EditFieldAt(Ui&, int, int, const std::string&, const std::string&, const std::string&) {}
std::string LinePrompt(Ui&, int, int, const std::string&) { return ""; }
std::string ReadNumberLine(Ui&, int, int, const std::string& first) { return first; }
}  // namespace kithly
