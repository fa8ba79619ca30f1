#include "ui/menus.h"

namespace kithly {
const std::array<std::string, 4> ProgressMessage{};
const std::array<std::string, 27> MenuItemText{};
const std::array<std::string, 28> PrintMenuItemText{};
void DrawMenuBox(Ui&, int) {}
void DrawMainMenu(Ui&) {}
void DrawDisplayDataGroup(Ui&) {}
void ShowProgressBox(Ui&, int) {}
}  // namespace kithly
