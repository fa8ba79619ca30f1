#pragma once
#include <array>
#include <string>

#include "ui/ui.h"

namespace kithly {

// The fixed texts (1-based: entry n is at index n).
extern const std::array<std::string, 4> ProgressMessage;
extern const std::array<std::string, 27> MenuItemText;
extern const std::array<std::string, 28> PrintMenuItemText;

void DrawMenuBox(Ui& ui, int background);
void DrawMainMenu(Ui& ui);
void DrawDisplayDataGroup(Ui& ui);
void ShowProgressBox(Ui& ui, int n);

}  // namespace kithly
