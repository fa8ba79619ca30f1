#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "ui/ui.h"

namespace kithly {

// The MenuMode of a main-menu option: its letter's place in the alphabet,
// which is also the index of its text in MenuItemText.
constexpr int16_t MenuModeOf(char letter) { return static_cast<int16_t>(letter - 'A' + 1); }
// The letter of the option with that MenuMode.
constexpr char OptionLetterOf(int16_t mode) { return static_cast<char>('A' + mode - 1); }

// The fixed texts (1-based: entry n is at index n).
extern const std::array<std::string, 4> ProgressMessage;
extern const std::array<std::string, 27> MenuItemText;
extern const std::array<std::string, 28> PrintMenuItemText;

void DrawMenuBox(Ui& ui, int background);
void DrawMainMenu(Ui& ui);
void DrawDisplayDataGroup(Ui& ui);
void ShowProgressBox(Ui& ui, int n);

}  // namespace kithly
